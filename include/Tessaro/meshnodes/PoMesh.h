#ifndef TESSARO_POMESH_H
#define TESSARO_POMESH_H

#include <Tessaro/meshnodes/PoVolmira.h>

#include <Inventor/SbColor.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFInt32.h>

class PbArrayOfLong;
class PbDataMapping;
class PbIsovaluesList;
class PbMesh;
class PiContouringFilled;
class PiContouringLines;
class PiTextureContouring;
class PoCellFilter;
class SoCoordinate3;
class SoGroup;
class SoMaterial;
class SoMaterialBinding;
class SoShapeHints;
class SoTexture2;
class SoTextureCoordinate2;
class SoTextureCoordinateBinding;

/// Abstract base of every representation that draws a mesh and its data sets.
///
/// Each rebuild resolves its inputs, each from the kit's own pointer when the application set
/// one (the kit is then connected to the object) and otherwise from the traversal state: the
/// mesh (PoMeshElement), the data mapping (PoDataMappingElement), the module data mapping (the
/// mapping the vector representations apply to vector lengths; falls back to the current data
/// mapping) and the isovalues list (PoIsovaluesListElement). It then lowers the requested
/// `coloringType` to what those inputs allow, the effective colouring:
///   - no data mapping, or no values set at `valuesIndex`: COLOR_INHERITED;
///   - a contouring colouring without an isovalues list: COLOR_MAPPING.
///
/// `valuesIndex` names sets 0 to 32767; any other value (negative, or beyond the range of the
/// 16-bit set indices the builders use) means no set.
///
/// The geometry builders of the subclasses share scratch arrays (m_points, m_pointValues,
/// m_coordIndexArray), one set per thread as all scratch of the library (see PoTessaro.h).
///
/// A null colour from the data mapping (a value at an enabled threshold that has no colour) is
/// drawn black and, where the material carries transparencies, fully transparent, so that
/// PoBase::deleteTransparencyParts can take the part away.
///
/// An immediate rebuild (update method 0) outside a traversal cannot read the traversal state;
/// a kit that takes an input from the state then keeps its current parts and rebuilds at the
/// next traversal instead of drawing nothing (see isRebuildDeferred).
class PoMesh : public PoVolmira {
  typedef PoVolmira inherited;
  PO_KIT_ABSTRACT_HEADER(PoMesh);

public:
  enum ColoringType {
    /// No generated colour: the geometry takes the material of the traversal state.
    COLOR_INHERITED = 0,
    /// One colour per cell, from the mean of its node values.
    COLOR_AVERAGE = 1,
    /// One colour per node through the data mapping, interpolated over the faces.
    COLOR_MAPPING = 2,
    /// Flat bands between successive isovalues, coloured through the data mapping.
    COLOR_CONTOURING = 3,
    /// A band texture addressed by per-node texture coordinates.
    COLOR_TEXTURE_CONTOURING = 4
  };

  /// Values set to colour by; -1 (default) for none.
  SoSFInt32 valuesIndex;
  /// Values set whose per-cell value is handed to the current cell filter; -1 (default).
  SoSFInt32 valuesIndexForCellFilter;
  /// Vectors set of the vector and stream representations; -1 (default).
  SoSFInt32 vecsIndex;
  /// Requested colouring (ColoringType); COLOR_INHERITED by default.
  SoSFEnum coloringType;

  static void initClass();

  /// Each setter moves the kit's connection from the previous object to the new one, stores it
  /// and then requests a rebuild (PoBase::touchKit), so that an immediate rebuild already uses
  /// it. Null returns to the object of the traversal state. The objects stay the caller's.
  void setMesh(PbMesh* mesh);
  void setDataMapping(PbDataMapping* dataMapping);
  void setModuleDataMapping(PbDataMapping* dataMapping);
  void setIsovaluesList(PbIsovaluesList* isovaluesList);

  /// The kit's own object; otherwise, during a rebuild decision, the one of the traversal state;
  /// otherwise null.
  const PbMesh* getMesh() const;
  const PbDataMapping* getDataMapping() const;
  /// Falls back to the current data mapping.
  const PbDataMapping* getModuleDataMapping() const;
  const PbIsovaluesList* getIsovaluesList() const;
  /// The cell filter of the traversal state, during a rebuild decision; otherwise null.
  const PoCellFilter* getCellFilter() const;

  /// The effective colouring resolved by the last rebuild.
  ColoringType getEffectiveColoring() const { return m_effectiveColoring; }

  void basicObjectChange(PbBase* obj) override;
  /// Puts back, once the write is done, the marks that kept the generated material out of it.
  void write(SoWriteAction* action) override;

protected:
  PoMesh();
  ~PoMesh() override;

  void setDefaultOnNonWritingFields() override;
  void preRebuild() override;
  void postRebuild() override;

  /// `valuesIndex` as a set index: 0 to 32767, or -1 for none.
  int getValuesIndex() const;
  /// `vecsIndex` by the same rule.
  int getVecsIndex() const;
  /// The mesh the kit draws when the application set it: its own mesh here, the own typed mesh
  /// in the 2D and 3D bases. It decides the effective colouring before any mesh of the state.
  virtual const PbMesh* getOwnMesh() const;
  /// True when this rebuild must wait for a traversal: it runs outside one while the kit takes
  /// an input from the traversal state (no own mesh; no own data mapping for a generated
  /// colouring; no own isovalues list for a contouring one). The kit's parts then stay as they
  /// are, viewers are told, and the next traversal rebuilds it, since a rebuild made at once
  /// outside a traversal leaves no valid rebuild cache.
  int isRebuildDeferred() override;

  /// Whether `coloringType` asks for colours through a data mapping (anything but
  /// COLOR_INHERITED), and whether it asks for a contouring one: the conditions under which a
  /// representation reads the data mapping and the isovalues list of the state.
  bool isColoredByMapping() const;
  bool isColoredByContouring() const;

  /// A new material (the current material) with one colour per value through the resolved data
  /// mapping, and one transparency per value when the mapping gives transparencies. Null values
  /// take m_pointValues / m_numValues. Nothing is created without values or a mapping.
  void mapColor(int count, const float* values);
  /// As mapColor, into the last build's material when nothing else holds it (reusedOrNew): a build
  /// that makes the same colours again keeps their storage.
  void mapColorRefilled(int count, const float* values);
  /// Fills `color` (and `transparency` when asked) for `value`; a value the mapping gives no
  /// colour is black and fully transparent.
  void getMappedColor(float value, SbColor& color, float* transparency) const;

  /// The kit's vector scratch array with room for at least n vectors; it never shrinks.
  SbVec3f* newSbVec3f(int n);

  /// Moves `iso` off the values equal to it (see the level-surface builders); m_isIsovalueAdjusted
  /// tells whether it moved.
  void adjustIsoval(int n, const float* values, float& iso);
  void adjustIsovalMultiple(int n1, const float* v1, int n2, const float* v2, int n3, const float* v3, float& iso);
  /// Copies the resolved isovalues into m_adjustedIsovalues and adjusts each copy.
  void adjustIsovalList(int n1, const float* v1, int n2, const float* v2, int n3, const float* v3);

  /// Scratch appends shared by the builders; each grows its array by doubling.
  static void appendPoint(const SbVec3f& point);
  /// appendPoint for `count` points at once.
  static void appendPoints(int count, const SbVec3f* points);
  static void appendPointValue(float value);
  /// Room for `count` more points (values) at the end, counted already, for the caller to fill;
  /// null when it cannot be had. The filling may run on worker threads.
  static SbVec3f* extendPoints(int count);
  static float* extendPointValues(int count);

  // The steps around a surface kit's build (the filled, lines, skin, level-surface and
  // cross-section kits).
  /// Adds to m_group the shape hints of the faces (clockwise, crease angle 0.8), kept in
  /// m_shapeHints.
  void addFaceShapeHints();
  /// Empties the appearance's texture and material parts and the group part `groupPart`: nothing
  /// is drawn, so nothing is coloured.
  void clearShapeParts(const char* groupPart);
  /// Hands the current texture, material and group over to the parts (the group to `groupPart`)
  /// and takes the transparent ones away where the data mapping asks it.
  void handOverShapeParts(const char* groupPart);
  /// Forgets the current coordinate, material, binding and texture nodes: the parts hold them
  /// now, and a later build makes new ones.
  void forgetPropertyNodes();
  /// Forgets the current group and shape hints as well.
  void forgetRebuildNodes();
  /// A coordinate node, indexed shape or material of exactly `type` for the current build, ref'd
  /// for the caller, whose points, indices or diffuse colours the build then writes in full: the
  /// last build's material, or a child of its group, when nothing but this kit holds that
  /// material or group, nothing but the group holds the child, and the node has no name and no
  /// other field set; else a new node. A block of values kept so needs no fresh memory (nor its
  /// first touch) at every build.
  SoNode* reusedOrNewNode(SoType type);
  template <class Node>
  Node* reusedOrNew()
  {
    return static_cast<Node*>(reusedOrNewNode(Node::getClassTypeId()));
  }
  /// The filled-band engine, made on first need; it takes its nodes through reusedOrNewNode.
  PiContouringFilled* filledEngine();

  // Inputs resolved by the last preRebuild.
  const PbMesh* m_resolvedMesh = nullptr;
  const PbDataMapping* m_resolvedDataMapping = nullptr;
  const PbDataMapping* m_resolvedModuleDataMapping = nullptr;
  const PbIsovaluesList* m_resolvedIsovaluesList = nullptr;
  ColoringType m_effectiveColoring = COLOR_INHERITED;

  // Nodes of the current rebuild, shared by rebuild and builders; they belong to the scene graph
  // once added to it.
  SoCoordinate3* m_coordinate = nullptr;
  SoMaterial* m_material = nullptr;
  SoMaterialBinding* m_materialBinding = nullptr;
  SoTextureCoordinate2* m_textureCoordinate = nullptr;
  SoTexture2* m_texture = nullptr;
  SoTextureCoordinateBinding* m_textureCoordinateBinding = nullptr;
  SoGroup* m_group = nullptr;
  SoShapeHints* m_shapeHints = nullptr;

  // Contouring engines, made on first need and kept for the later rebuilds: the band texture
  // (made by preRebuild for COLOR_TEXTURE_CONTOURING), filled bands, contour lines.
  PiTextureContouring* m_textureContouring = nullptr;
  PiContouringFilled* m_contouringFilled = nullptr;
  PiContouringLines* m_contouringLines = nullptr;

  // Isovalue adjustment.
  int m_adjustedIsovaluesCapacity = 0;
  int m_numAdjustedIsovalues = 0;
  float* m_adjustedIsovalues = nullptr;
  int m_isIsovalueAdjusted = FALSE;

  // Builder scratch of this thread, made by its first rebuild (makeScratch) and kept until the
  // process ends.
  static thread_local SbVec3f* m_points;
  static thread_local int m_numPoints;
  static thread_local int m_allocPoints;
  static thread_local float* m_pointValues;
  static thread_local int m_numValues;
  static thread_local int m_allocPointValues;
  static thread_local PbArrayOfLong* m_coordIndexArray;
  static void makeScratch();

private:
  /// mapColor into a new material, or the refilled one with `refill`.
  void mapColorInto(int count, const float* values, bool refill);

  PbMesh* m_mesh = nullptr;
  PbDataMapping* m_dataMapping = nullptr;
  PbDataMapping* m_moduleDataMapping = nullptr;
  PbIsovaluesList* m_isovaluesList = nullptr;

  SbVec3f* m_vec3fArray = nullptr;
  int m_vec3fArraySize = 0;
  /// The appearance kit's material field was marked default for the running write.
  int m_isMaterialWriteMarked = FALSE;
  /// The group and the material handed over by the last build (ref'd), and their reference
  /// counts once the build ended (0: unknown, nothing of them is reused).
  SoGroup* m_lastGroup = nullptr;
  SoMaterial* m_lastMaterial = nullptr;
  int m_lastGroupRefs = 0;
  int m_lastMaterialRefs = 0;
  void releaseLastNodes();
};

#endif
