#ifndef TESSARO_POBASE_H
#define TESSARO_POBASE_H

#include <Inventor/fields/SoSFNode.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLightModel.h>

#include <Tessaro/attributes/PbBase.h>
#include <Tessaro/base/PoSubClass.h>
#include <Tessaro/platform/SoGetView.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class PbBase;
class PbDomain;
class SoCache;
class SoCallback;
class SoFieldSensor;
class SoSensor;
class SoState;
// Shapes and attributes of the pruning of invisible parts.
class PbDataMapping;
class SoGroup;
class SoIndexedFaceSet;
class SoIndexedLineSet;
class SoIndexedTriangleStripSet;
class SoLineSet;
class SoMaterial;
class SoMaterialBinding;
class SoQuadMesh;
namespace tessaro::filevalues {
class ListStandIns;
}

/// Rebuildable nodekit: the base of every chart and mesh-representation nodekit.
///
/// A subclass names its watched fields once (watchFields in its constructor), overrides
/// `buildParts` to set its generated parts below `alternateRep`, and names once the
/// traversal-state elements its geometry reads (dependsOn in its constructor): preRebuild records
/// them in the rebuild cache and addElementsAllCaches reads them for enclosing render caches.
/// `rebuild` brackets every build: preRebuild(), buildParts(), then postRebuild() unless the
/// build took one of the exits that leave the kit unbuilt.
///
/// When a watched field or a connected attribute object (PbBase) changes, the kit rebuilds at
/// once (UPDATE_IMMEDIATE) or is marked modified (UPDATE_AT_TRAVERSAL, the default). The part
/// `catchActionCallback` runs first in every action that traverses the kit and, under the PoBase
/// class lock, rebuilds the kit when it is modified, when an element recorded by its last
/// rebuild no longer matches the state (rebuild cache) or when the domain changed (domain
/// cache). Search actions looking for all nodes and the writing stage of a write action never
/// rebuild. A rebuild made at once outside a traversal cannot see the traversal state, so the
/// next traversal rebuilds the kit again with it.
///
/// A kit never replaces its parts while an action is inside them. An action that reaches the
/// kit while another one is inside it (a search applied to the current path of the first, an
/// application's action run from a callback below the kit) uses the parts as they are; the kit
/// stays due for its rebuild, which the next traversal makes.
///
/// After every rebuild, a generated part that holds a non-finite value (coordinate, normal,
/// texture coordinate, size, transform) or reaches beyond 1e18 from the origin once the domain
/// transform is applied is left out, with one warning per rebuild naming the kit and the parts:
/// Coin cannot draw the one, nor fit a camera to the other, and either would blank the whole
/// picture.
///
/// Parts (all null by default, public):
///
/// @verbatim
///   this
///   +-- callbackList               (SoBaseKit)
///   +-- catchActionCallback        SoCallback, runs the rebuild decision
///   +-- alternateRep               SoSeparator, everything the kit generates
///       +-- catchActionLevel2Callback   SoCallback, text outlining while rendering
///       +-- appearance             SoAppearanceKit, for the application
///       +-- domainTransform        SoMatrixTransform of the domain
///       +-- (subclass parts)
/// @endverbatim
///
/// A part that holds others takes the parts below it along when it is emptied or given another
/// node, and `catchActionCallback` cannot be emptied nor given another node (see setPart). Part
/// fields take no value from a field connection: a connected part keeps the kit's own node.
///
/// In scene files, a part that the constructor fills and the application emptied is written as a
/// node of the part's type named "Tessaro_null_part", which a read empties again; a kit that a
/// field connection reaches before the scene does is written whole where Coin meets it first. What
/// a write marks as left out of the file holds only while the write counts and writes the kit: a
/// copy made after a write is the kit, and a write that counts the kit without writing it (applied
/// to a path that passes the kit by) leaves the next one as if it had not been.
///
/// A traversal that a rebuild callback of the kit applies to it (to write or draw it) does not
/// rebuild it again, and the rebuild goes on with the state of the traversal that made it.
///
/// The process-wide switches (text type, node write format, VRML2 mode, rebuild block) are
/// plain statics without a lock: set them before traversals start.
class PoBase : public SoBaseKit, public SoGetView {
  typedef SoBaseKit inherited;
  PO_KIT_HEADER(PoBase);
  PO_OWN_TYPE_MEMBER();

  PO_KIT_CATALOG_ENTRY_HEADER(catchActionCallback);
  PO_KIT_CATALOG_ENTRY_HEADER(alternateRep);
  PO_KIT_CATALOG_ENTRY_HEADER(catchActionLevel2Callback);
  PO_KIT_CATALOG_ENTRY_HEADER(appearance);
  PO_KIT_CATALOG_ENTRY_HEADER(domainTransform);

public:
  enum UpdateMethodType { UPDATE_IMMEDIATE = 0, UPDATE_AT_TRAVERSAL = 1 };
  enum NodeWriteFormat { FIELDS_WRITE_FORMAT = 0, PARTS_WRITE_FORMAT = 1 };
  enum TextType { TEXT3 = 0, ANNO_TEXT3 = 1 };

  /// One field sensor per watched field of a subclass.
  struct FieldSensorList {
    int num = 0;
    SoFieldSensor** sensors = nullptr;
  };

  typedef void RebuildCB(void* data, PoBase* kit);

  /// Starts the library once: the scene-graph library, then every class of the library. Later
  /// calls do nothing.
  static void init();
  static void initClass();

  using SoBaseKit::setPart;

  // Process-wide switches.
  static void setTextType(TextType type) { m_textType = type; }
  static TextType getTextType() { return m_textType; }
  static void setNodeWriteFormat(NodeWriteFormat format) { m_nodeWriteFormat = format; }
  static NodeWriteFormat getNodeWriteFormat() { return m_nodeWriteFormat; }
  static void setVRML2Mode(int onOff) { m_isVRML2Mode = onOff; }
  static int isVRML2Mode() { return m_isVRML2Mode; }
  /// While on, no traversal rebuilds any kit; changes still mark kits modified.
  static void blockRebuild(int onOff) { m_isRebuildBlocked = onOff; }

  // Pruning of invisible parts. A part (face, strip piece, polyline piece) is kept when its
  // transparency in `material` is below mapping->getTransparencyValueDeletedParts().
  /// Replaces every quad mesh, indexed triangle strip set, indexed face set and indexed line set
  /// under `group` by an indexed shape holding only its visible parts, adjusting `binding`;
  /// empties the material's transparencies when every part kept is opaque. Does nothing without
  /// a mapping, a material or a binding, when the material has fewer transparencies than diffuse
  /// colours, or when the threshold is above 1.
  static void deleteTransparencyParts(const PbDataMapping* mapping, const SoMaterial* material,
                                      SoMaterialBinding* binding, SoGroup* group);
  /// One shape, child `index` of `parent`. Quad meshes become triangle strip sets; the other
  /// kinds stay of their kind; a line set is left as it is. Coordinates are shared with the old
  /// shape; normal and texture indices running parallel to the coordinate indices go along.
  static void deleteTransparencyParts(const PbDataMapping* mapping, const SoMaterial* material,
                                      SoMaterialBinding* binding, SoQuadMesh* shape, SoGroup* parent, int index);
  static void deleteTransparencyParts(const PbDataMapping* mapping, const SoMaterial* material,
                                      SoMaterialBinding* binding, SoIndexedTriangleStripSet* shape, SoGroup* parent,
                                      int index);
  static void deleteTransparencyParts(const PbDataMapping* mapping, const SoMaterial* material,
                                      SoMaterialBinding* binding, SoIndexedFaceSet* shape, SoGroup* parent, int index);
  static void deleteTransparencyParts(const PbDataMapping* mapping, const SoMaterial* material,
                                      SoMaterialBinding* binding, SoIndexedLineSet* shape, SoGroup* parent, int index);
  static void deleteTransparencyParts(const PbDataMapping* mapping, const SoMaterial* material,
                                      SoMaterialBinding* binding, SoLineSet* shape, SoGroup* parent, int index);

  // Update control.
  void setUpdateMethod(UpdateMethodType method) { m_updateMethod = method; }
  UpdateMethodType getUpdateMethod() const { return m_updateMethod; }
  /// Forces a rebuild by the update method.
  void touchKit();
  int isModified() const { return m_isModified; }
  int isBuilt() const { return m_isBuilt; }

  /// Reacts to a change of a connected object (see PbBase::ChangeType). PoBase handles its
  /// domain; subclasses call this first, then manageBasicObjectChange for each of their own
  /// attribute pointers equal to `obj`.
  virtual void basicObjectChange(PbBase* obj);

  // Domain.
  /// Uses `domain` (connected to the kit) instead of the domain of the traversal state; null
  /// returns to the state's domain.
  void setDomain(PbDomain* domain);
  /// The kit's own domain, or, during a rebuild decision, the domain of the state.
  const PbDomain* getDomain() const;
  void enableDomainTransform(int onOff) { m_isDomainTransformEnabled = onOff; }
  int isDomainTransformEnabled() const { return m_isDomainTransformEnabled; }
  int isDomainUsedForRebuild() const { return m_isDomainUsedForRebuild; }

  // Rebuild.
  /// preRebuild(), buildParts(), and postRebuild() when the build ended REBUILT; nothing at all
  /// while isRebuildDeferred().
  virtual void rebuild();
  /// One application callback each, called at the start (end) of every rebuild; a new one
  /// replaces the previous.
  void addPreRebuildCallback(RebuildCB* callback, void* data);
  void addPostRebuildCallback(RebuildCB* callback, void* data);
  static void catchActionCB(void* kit, SoAction* action);
  static void catchActionLevel2CB(void* data, SoAction* action);
  int isStateValid() const { return m_isStateValid; }
  int isCacheValid() const { return m_isCacheValid; }
  int isCacheAlwaysRebuild() const { return m_isCacheAlwaysRebuild; }
  void setState(SoAction* action);
  /// The state of the running rebuild decision; meaningful only while isStateValid().
  SoState* getState() const { return m_state; }

  // Copy and write.
  /// A copy with this kit's update method, its own callback parts, the embedded default domain
  /// and no connections; built at once when the update method is UPDATE_AT_TRAVERSAL.
  virtual SoNode* copy(int copyConnections = FALSE);
  /// Writes the stand-ins counted in this write in the emptied parts, with the marks of what the
  /// file leaves out that the count set (see addWriteReference).
  virtual void write(SoWriteAction* action);
  /// The counting stage of a write, which marks what the file leaves out, on the kit and on the
  /// kits its parts hold, for the time of the count and of the kit's writing stage. A part that the
  /// reader's constructor would fill and the application emptied is written as a stand-in, a node
  /// of the part's type named "Tessaro_null_part", so that a read leaves it empty; the stand-ins
  /// stand in the parts only while the write counts and writes the kit. A reference from a field
  /// connection that comes before the scene's is counted after it, so that Coin, which counts a
  /// kit's fields only when the scene reaches it first, writes the kit whole at the connection.
  virtual void addWriteReference(SoOutput* out, SbBool isFromField = FALSE);
  virtual SbBool affectsState() const;

  // Traversal: the base kit's, with the action recorded as inside the kit while it runs.
  virtual void doAction(SoAction* action);
  virtual void callback(SoCallbackAction* action);
  virtual void GLRender(SoGLRenderAction* action);
  virtual void getBoundingBox(SoGetBoundingBoxAction* action);
  virtual void getMatrix(SoGetMatrixAction* action);
  virtual void handleEvent(SoHandleEventAction* action);
  virtual void rayPick(SoRayPickAction* action);
  virtual void search(SoSearchAction* action);
  virtual void getPrimitiveCount(SoGetPrimitiveCountAction* action);

protected:
  explicit PoBase(void (*catchCB)(void*, SoAction*) = nullptr);
  virtual ~PoBase();
  /// Detaches the field sensors while the fields of every class level still exist.
  virtual void destroy();
  /// Turns the stand-ins that files hold for null and repeated entries of node lists back into
  /// nulls and into the one node that the repeats share, and empties again the parts that a file
  /// holds stand-ins for: a part that a new kit fills, holding a node of the part's type named
  /// "Tessaro_null_part" with no child and every field at its default (any other node of that
  /// name stays). A file whose field descriptions name a
  /// field the kit does not have is refused with a read error; a kit whose read fails is left as
  /// the scene-graph library leaves it, with its connections off: its kit reader would set them
  /// up on parts it cleared or set half, so setUpConnections waits for the end of the read.
  virtual SbBool readInstance(SoInput* in, unsigned short flags);
  /// A part name that gives a list index to a part that is not a list, or a dot to a part that
  /// holds no kit, is refused (FALSE), as an unknown part name is: the scene-graph library would
  /// take the part for a list or a kit and crash.
  virtual SbBool setAnyPart(const SbName& partname, SoNode* from, SbBool anypart = TRUE);
  /// While the kit is being read, every node that the file gives a part is kept while the kit
  /// lives, for a later USE of its name in the file; one of another type than its part's is taken
  /// out of the part again, as the scene-graph library refuses it (it would crash on it in a part
  /// that holds other parts).
  virtual void notify(SoNotList* list);

  virtual void copyContents(const SoFieldContainer* from, SbBool copyConnections);
  /// Every part change passes here. A part that holds others takes the parts below along: an
  /// emptied one leaves them in its old node, and the kit makes its generated parts and its own
  /// callback again at the next traversal; one given another node moves them into it. An
  /// emptied `catchActionCallback` is made again: the kit's rebuilds start from it; so is one given
  /// any node but its own catcher (an application's callback node, another kit's catcher).
  virtual SbBool setPart(const int partNum, SoNode* node);
  /// The part fields of each class level take no value from a connection (the parts are the
  /// kit's own nodes; Coin would name another kit's there).
  virtual void createDefaultParts();
  virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);
  /// Keeps the callback parts out of scene files, and with node write format 0 also the
  /// generated `alternateRep` and `domainTransform`, and `appearance` as setPartsDefault leaves a
  /// part out. Subclasses call it first.
  virtual void setDefaultOnNonWritingFields();

  /// Change handling for one attribute pointer of the kit: a destroyed object is dropped
  /// (`*ptr` becomes null); every change rebuilds or marks the kit by the update method.
  /// For a typed pointer: `PbBase* p = m_mapping; manageBasicObjectChange(obj, &p);
  /// m_mapping = static_cast<PbDataMapping*>(p);`
  virtual void manageBasicObjectChange(PbBase* obj, PbBase** ptr);

  /// How a build ended.
  enum RebuildEnd {
    /// The parts hold what the kit could make of its input (possibly nothing): postRebuild follows.
    REBUILT,
    /// An exit that leaves the kit unbuilt: no postRebuild, so no post-rebuild callback.
    REBUILD_EXIT
  };
  /// The kit's own steps between preRebuild and postRebuild; PoBase builds nothing.
  virtual RebuildEnd buildParts();
  /// Whether a rebuild asked now must wait for the next traversal; rebuild then does nothing.
  virtual int isRebuildDeferred();
  /// The application's pre-rebuild callback, then every declared element (dependsOn) recorded
  /// in the rebuild cache.
  virtual void preRebuild();
  virtual void postRebuild();
  /// Reads the domain and every declared element, so that enclosing render caches record them.
  virtual void addElementsAllCaches();

  /// The geometry of this class level reads the elements of these stacks (getClassStackIndex of
  /// each element class), while `when` holds, or always. Each class level calls it once in its
  /// constructor, after PO_KIT_INIT_INSTANCE.
  void dependsOn(std::initializer_list<int> stackIndices, std::function<bool()> when = nullptr);
  /// Whether a declared dependency on the element of that stack holds now.
  bool dependsNowOn(int stackIndex) const;

  /// Records the top element of that stack in the rebuild cache (from preRebuild).
  void addElementCache(int stackIndex);
  /// Disconnects from `oldObject` and connects to `newObject` (either may be null).
  void changeConnection(PbBase* oldObject, PbBase* newObject);
  /// With the fields write format, marks the generated `parts` default so that they stay out of
  /// scene files (from setDefaultOnNonWritingFields). A part holding a kit that has something to
  /// write (an appearance kit holding a font, say) is marked as written instead: Coin would write
  /// it all the same, named as if shared. So is a part holding any node where a new kit's part
  /// holds a kit with something to write, which a read would otherwise give it (an application's
  /// empty appearance kit, the stand-in of an emptied part). A kit that leaves out a part inside
  /// such a kit (a histogram's own bar material) marks it before.
  static void setPartsDefault(std::initializer_list<SoSFNode*> parts);
  /// setPartsDefault for every part the kit's catalog lists after the entries of `base` (the
  /// catalog of the class whose parts are not generated).
  void setPartsDefaultAfter(const SoNodekitCatalog* base);

  // Attribute pointers. A kit keeps each attribute object in a slot that holds the object the
  // application set or, when it set none, the kit's embedded default (null for attributes
  // without one).
  /// The application's setter: moves the connection and stores `object`, or the default for null.
  template <class T>
  void setAttribute(T*& slot, T* embedded, T* object)
  {
    changeConnection(slot == embedded ? nullptr : slot, object);
    slot = object ? object : embedded;
  }
  /// The application's object; else, during a rebuild decision, the traversal state's (the
  /// element's); else the default.
  template <class Element, class T>
  const T* currentAttribute(const T* slot, const T* embedded) const
  {
    if (slot != embedded)
      return slot;
    return isStateValid() ? Element::get(getState()) : embedded;
  }
  /// The change handling of one slot (from basicObjectChange): a destroyed object gives way to
  /// the default before any rebuild can read it; every change rebuilds or marks the kit.
  template <class T>
  void attributeChanged(PbBase* obj, T*& slot, T* embedded)
  {
    if (!obj || obj != slot || slot == embedded)
      return;
    PbBase* held = slot;
    if (obj->getChangeType() == PbBase::OBJECT_DESTROYED)
      slot = embedded;
    manageBasicObjectChange(obj, &held);
  }
  /// The destructor's side: the kit leaves the application's object.
  template <class T>
  void releaseAttribute(T* slot, T* embedded)
  {
    if (slot != embedded)
      slot->removeConnection(this);
  }
  void setDomainTransform(const PbDomain* domain);
  void setDomainUsedForRebuild(int onOff) { m_isDomainUsedForRebuild = onOff; }
  /// Replaces `*slot` by a new cache opened one level above the current state depth.
  void rebuildCache(SoCache** slot);
  /// Whether another action than `action` is inside the kit: `action` then started from within
  /// the other's traversal and must leave the parts as they are.
  bool isNestedTraversal(const SoAction* action) const;

  // Field watching.
  /// Watches `fields`, fields of this kit: a change of any of them rebuilds or marks the kit by
  /// its update method, and with node write format 1 they stay out of scene files (the
  /// generated parts stand for them). Each class level calls it once in its constructor, after
  /// PO_KIT_INIT_INSTANCE; the sensors come and go with setUpConnections. A field that is not
  /// one of the kit's own is refused with an error message.
  void watchFields(std::initializer_list<SoField*> fields);
  /// Every watched field, base classes first.
  const SoFieldList& getWatchedFields() const { return m_watchedFields; }
  void createFieldSensorList(int count, FieldSensorList* list);
  void attachFieldSensorList(const FieldSensorList& list, const SoFieldList& fields);
  void detachFieldSensorList(const FieldSensorList& list);
  void deleteFieldSensorList(FieldSensorList* list);
  void storeFieldsChanged(int onOff) { m_storeFieldsChanged = onOff; }
  void emptyListFieldsChanged() { m_listFieldsChanged.truncate(0); }
  int isFieldHasChanged(const SoField* field) const;
  void setListFieldsDefault(const SoFieldList& fields);
  void setLightModel(SoLightModel::Model model);
  void setDrawStyleAK(const char* appearanceKitPart, SoDrawStyle::Style style);

  static void fieldSensorCB(void* kit, SoSensor* sensor);

  SoFieldList m_listFieldsChanged;
  int m_storeFieldsChanged = FALSE;
  int m_isStateValid = FALSE;
  UpdateMethodType m_updateMethod = UPDATE_AT_TRAVERSAL;
  int m_isModified = FALSE;
  int m_isBuilt = FALSE;
  int m_isDomainTransformEnabled = TRUE;
  int m_isDomainUsedForRebuild = TRUE;
  int m_isFieldChanged = FALSE;
  PbDomain* m_domain = nullptr;
  /// The kit's own default domain, owned by the kit.
  PbDomain* m_embeddedDomain = nullptr;
  void (*m_catchActionCB)(void*, SoAction*) = nullptr;
  int m_isCacheAlwaysRebuild = FALSE;
  SoState* m_state = nullptr;
  SoCache* m_rebuildCache = nullptr;
  SoCache* m_domainCache = nullptr;
  int m_isCacheValid = FALSE;
  SoWriteAction* m_writeAction = nullptr;
  RebuildCB* m_preRebuildCB = nullptr;
  RebuildCB* m_postRebuildCB = nullptr;
  void* m_preRebuildData = nullptr;
  void* m_postRebuildData = nullptr;

  static TextType m_textType;
  static NodeWriteFormat m_nodeWriteFormat;
  static int m_isVRML2Mode;
  static int m_isRebuildBlocked;

private:
  /// Records an action as inside the kit for its scope.
  class Inside;

  void createCallbackParts();
  /// A new callback part that runs the rebuild decision of this kit.
  SoCallback* newCatcher();
  /// Makes the callback node this kit's catcher: it runs the kit's rebuild decision.
  SoCallback* makeCatcher(SoCallback* callback);
  /// The last catcher made: the one node that the callback part takes as it is.
  const SoNode* m_ownCatcher = nullptr;
  void createLevel2Callback();
  /// rebuild(), then dropUnviewableParts(), with the kit named in what the builders report.
  void rebuildChecked();
  /// Leaves out every generated part that Coin could not draw or frame: a non-finite value, or
  /// an extent beyond single precision. One warning names the kit and the parts.
  void dropUnviewableParts();
  /// Rebuilds now, outside the traversal machinery (update method 0).
  void rebuildNow();
  /// Marks the kit for the next traversal and tells the viewers.
  void markModified();
  void reactToDroppedObject();
  void releaseCache(SoCache** slot);
  /// Whether `state` enables every element the rebuild cache recorded.
  bool isCacheCheckable(SoState* state) const;
  void keepVisibleWhileBlocked(SoState* state);

  struct ElementDependency {
    int stackIndex;
    std::function<bool()> when;
  };

  SoFieldList m_watchedFields;
  FieldSensorList m_watchedSensors;
  /// Every declared element, base classes first.
  std::vector<ElementDependency> m_dependencies;
  /// The stand-ins of the node lists in files, kept from a write's counting stage to its writing
  /// stage, and those a read took out of the lists.
  std::unique_ptr<tessaro::filevalues::ListStandIns> m_listStandIns;
  /// The element stacks the rebuild cache recorded: an action that does not enable all of them
  /// (a search action has no complexity) cannot have the cache checked against its state.
  std::vector<int> m_cacheStackIndices;
  /// The actions inside the kit now, outermost first (one action may enter twice: a base kit
  /// method may call another).
  std::vector<const SoAction*> m_actionsInside;

  static int m_isInitialized;
};

#endif
