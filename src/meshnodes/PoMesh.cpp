/*
 * Resolves what a mesh representation is built from and lends its builders colours, scratch arrays
 * and reusable nodes. Own objects take precedence over those of the traversal state. preRebuild
 * stores the resolved objects and the effective colouring, on which mapColor and adjustIsovalList
 * rely. After the build, handOverShapeParts installs the nodes and forgetRebuildNodes records
 * their reference counts, from which reusedOrNewNode decides in the next build whether it may
 * refill them. The point and value scratch belongs to the thread, not to the instance.
 */
#include <Tessaro/meshnodes/PoMesh.h>

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/elements/PoCellFilterElement.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/meshalgo/PiContouringFilled.h>
#include <Tessaro/meshalgo/PiContouringLines.h>
#include <Tessaro/meshalgo/PiIsovalueMove.h>
#include <Tessaro/meshalgo/PiTextureContouring.h>
#include <Tessaro/properties/PoCellFilter.h>

#include "internal/EnumFields.h"
#include "internal/Parallel.h"

#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedShape.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/SoOutput.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

PO_KIT_ABSTRACT_SOURCE(PoMesh);

// Instances that build in the same thread share these arrays and their counts, so content lasts
// from one build to the next until a count is reset. Capacities are in elements and hold 500
// before anything is allocated; makeScratch allocates that many.
thread_local SbVec3f* PoMesh::m_points = nullptr;
thread_local int PoMesh::m_numPoints = 0;
thread_local int PoMesh::m_allocPoints = 500;
thread_local float* PoMesh::m_pointValues = nullptr;
thread_local int PoMesh::m_numValues = 0;
thread_local int PoMesh::m_allocPointValues = 500;
thread_local PbArrayOfLong* PoMesh::m_coordIndexArray = nullptr;

namespace {

// The set indices the builders reach: signed 16-bit, negative meaning none.
const int MAX_SET_INDEX = 32767;

// A level equal to every value of the three arrays together has nothing to separate.
const PiIsovalueMove::AllEqualRule kAllEqualRule = PiIsovalueMove::AllEqualRule::ALL_VALUES;

} // namespace

void PoMesh::initClass()
{
  PO_KIT_INIT_ABSTRACT_CLASS(PoMesh, PoVolmira, "PoVolmira");
  // Serves the thread that initializes the classes; preRebuild does the same for whichever thread
  // rebuilds.
  makeScratch();
}

void PoMesh::makeScratch()
{
  // The three buffers are made together, so m_points alone tells whether this thread has them.
  // They come from malloc because they are grown with realloc.
  if (!m_points) {
    m_points = static_cast<SbVec3f*>(std::malloc(sizeof(SbVec3f) * size_t(m_allocPoints)));
    m_pointValues = static_cast<float*>(std::malloc(sizeof(float) * size_t(m_allocPointValues)));
    m_coordIndexArray = new PbArrayOfLong(500, 500);
  }
}

PoMesh::PoMesh()
{
  PO_KIT_CONSTRUCTOR(PoMesh);
  PO_ADD_FIELD(valuesIndex, (-1));
  PO_ADD_FIELD(valuesIndexForCellFilter, (-1));
  PO_ADD_FIELD(vecsIndex, (-1));
  PO_ADD_FIELD(coloringType, (COLOR_INHERITED));
  PO_DEFINE_ENUM_VALUE(ColoringType, COLOR_INHERITED);
  PO_DEFINE_ENUM_VALUE(ColoringType, COLOR_AVERAGE);
  PO_DEFINE_ENUM_VALUE(ColoringType, COLOR_MAPPING);
  PO_DEFINE_ENUM_VALUE(ColoringType, COLOR_CONTOURING);
  PO_DEFINE_ENUM_VALUE(ColoringType, COLOR_TEXTURE_CONTOURING);
  PO_SET_ENUM_TYPE(coloringType, ColoringType);
  PO_KIT_INIT_INSTANCE();

  watchFields({&valuesIndex, &valuesIndexForCellFilter, &vecsIndex, &coloringType});
  dependsOn({PoMeshElement::getClassStackIndex()});
  // preRebuild lowers every representation's colouring by what the state holds.
  dependsOn({PoDataMappingElement::getClassStackIndex()}, [this] { return isColoredByMapping(); });
  // The condition reads the coloringType field, so the isovalues of the state count only while one
  // of the two contouring types is requested.
  dependsOn({PoIsovaluesListElement::getClassStackIndex()}, [this] { return isColoredByContouring(); });
}

PoMesh::~PoMesh()
{
  delete[] m_vec3fArray;
  changeConnection(m_dataMapping, nullptr);
  changeConnection(m_moduleDataMapping, nullptr);
  changeConnection(m_isovaluesList, nullptr);
  // A capacity of 0 means that adjustIsovalList has allocated no buffer.
  if (m_adjustedIsovaluesCapacity != 0)
    std::free(m_adjustedIsovalues);
  delete m_textureContouring;
  delete m_contouringFilled;
  delete m_contouringLines;
  changeConnection(m_mesh, nullptr);
  releaseLastNodes();
}

// ---------------------------------------------------------------------------------------------
// Attribute objects

void PoMesh::setMesh(PbMesh* mesh)
{
  // The connection is changed while m_mesh still names the old object, and touchKit comes last so
  // that a rebuild it causes finds the new mesh. The other setters keep the same order.
  changeConnection(m_mesh, mesh);
  m_mesh = mesh;
  touchKit();
}

void PoMesh::setDataMapping(PbDataMapping* dataMapping)
{
  changeConnection(m_dataMapping, dataMapping);
  m_dataMapping = dataMapping;
  touchKit();
}

void PoMesh::setModuleDataMapping(PbDataMapping* dataMapping)
{
  changeConnection(m_moduleDataMapping, dataMapping);
  m_moduleDataMapping = dataMapping;
  touchKit();
}

void PoMesh::setIsovaluesList(PbIsovaluesList* isovaluesList)
{
  changeConnection(m_isovaluesList, isovaluesList);
  m_isovaluesList = isovaluesList;
  touchKit();
}

const PbMesh* PoMesh::getMesh() const
{
  // The own mesh wins over the state's. Without one, and outside a valid state, the result is
  // null, which callers have to expect.
  if (m_mesh)
    return m_mesh;
  return isStateValid() && getState() ? PoMeshElement::getMesh(getState()) : nullptr;
}

const PbDataMapping* PoMesh::getDataMapping() const
{
  if (m_dataMapping)
    return m_dataMapping;
  return isStateValid() && getState() ? PoDataMappingElement::get(getState()) : nullptr;
}

const PbDataMapping* PoMesh::getModuleDataMapping() const
{
  if (m_moduleDataMapping)
    return m_moduleDataMapping;
  // This is the same state element that getDataMapping reads, so a node without own mappings gets
  // one object for both roles.
  return isStateValid() && getState() ? PoDataMappingElement::get(getState()) : nullptr;
}

const PbIsovaluesList* PoMesh::getIsovaluesList() const
{
  if (m_isovaluesList)
    return m_isovaluesList;
  return isStateValid() && getState() ? PoIsovaluesListElement::get(getState()) : nullptr;
}

const PoCellFilter* PoMesh::getCellFilter() const
{
  return isStateValid() && getState() ? PoCellFilterElement::get(getState()) : nullptr;
}

void PoMesh::basicObjectChange(PbBase* obj)
{
  inherited::basicObjectChange(obj);
  if (!obj)
    return;
  // Copied before the members are cleared, so that the loop at the end can still match a dying
  // object. An object held in two roles, say as data mapping and as module data mapping, is
  // handled once for each.
  PbBase* held[4] = {m_dataMapping, m_moduleDataMapping, m_isovaluesList, m_mesh};
  // A dying object leaves every pointer before any rebuild made at once could read it.
  if (obj->getChangeType() == PbBase::OBJECT_DESTROYED) {
    if (m_dataMapping == obj)
      m_dataMapping = nullptr;
    if (m_moduleDataMapping == obj)
      m_moduleDataMapping = nullptr;
    if (m_isovaluesList == obj)
      m_isovaluesList = nullptr;
    if (m_mesh == obj)
      m_mesh = nullptr;
  }
  for (PbBase* pointer : held)
    if (pointer == obj)
      manageBasicObjectChange(obj, &pointer);
}

// ---------------------------------------------------------------------------------------------
// Connections and writing

void PoMesh::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  if (getNodeWriteFormat() == PARTS_WRITE_FORMAT)
    return;
  // The material is generated: the application's appearance settings are written, it is not.
  if (!getAnyPart("appearance.material", FALSE))
    return;
  SoNode* appearanceKit = getAnyPart("appearance", FALSE);
  SoField* material = appearanceKit ? appearanceKit->getField("material") : nullptr;
  if (material && !material->isDefault()) {
    // A default field is not written. The mark makes write() undo this, since the field still
    // holds a material that the kit needs.
    material->setDefault(TRUE);
    m_isMaterialWriteMarked = TRUE;
  }
}

void PoMesh::write(SoWriteAction* action)
{
  inherited::write(action);
  // A write action first counts references and then writes. Restoring the flag in the counting
  // pass would bring the generated material back into the output, so it waits for the WRITE stage.
  if (!m_isMaterialWriteMarked || action->getOutput()->getStage() != SoOutput::WRITE)
    return;
  m_isMaterialWriteMarked = FALSE;
  SoNode* appearanceKit = getAnyPart("appearance", FALSE);
  SoField* material = appearanceKit ? appearanceKit->getField("material") : nullptr;
  if (material)
    material->setDefault(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Rebuild

int PoMesh::getValuesIndex() const
{
  const int index = valuesIndex.getValue();
  // Whatever lies out of range becomes -1, so callers need only test the sign: 32767 passes, while
  // 32768 and -5 both give -1.
  return index >= 0 && index <= MAX_SET_INDEX ? index : -1;
}

int PoMesh::getVecsIndex() const
{
  const int index = vecsIndex.getValue();
  return index >= 0 && index <= MAX_SET_INDEX ? index : -1;
}

const PbMesh* PoMesh::getOwnMesh() const
{
  // Unlike getMesh, this does not fall back on the state; null tells isRebuildDeferred that the
  // mesh would have to come from there.
  return m_mesh;
}

int PoMesh::isRebuildDeferred()
{
  if (isStateValid())
    return FALSE;
  const int requested = coloringType.getValue();
  const int isContouring = requested == COLOR_CONTOURING || requested == COLOR_TEXTURE_CONTOURING;
  // Outside a valid state the rebuild waits if something it needs could come only from the state.
  // With an own mesh but no own mapping, COLOR_MAPPING is deferred and COLOR_INHERITED is not, as
  // it needs no mapping.
  const int needsState =
    !getOwnMesh() || (requested != COLOR_INHERITED && !m_dataMapping) || (isContouring && !m_isovaluesList);
  if (!needsState)
    return FALSE;
  // The change that asked for the rebuild may not have reached the viewers (a destroyed object
  // is handled with notification off): tell them, so that the next traversal makes the geometry.
  const SbBool notify = enableNotify(TRUE);
  startNotify();
  // Puts back the setting found on entry, so notification is forced on for this one call only.
  enableNotify(notify);
  return TRUE;
}

void PoMesh::preRebuild()
{
  inherited::preRebuild();
  makeScratch(); // the builders of this rebuild may run in a thread that has none yet

  // The state's objects only while the kit depends on them, so that a cache depends on no more.
  const bool readsMapping = dependsNowOn(PoDataMappingElement::getClassStackIndex());
  m_resolvedDataMapping = readsMapping ? getDataMapping() : m_dataMapping;
  m_resolvedModuleDataMapping = readsMapping ? getModuleDataMapping() : m_moduleDataMapping;
  m_resolvedIsovaluesList =
    dependsNowOn(PoIsovaluesListElement::getClassStackIndex()) ? getIsovaluesList() : m_isovaluesList;
  m_resolvedMesh = getMesh();

  // A colouring outside the enumeration colours nothing, with a warning.
  int coloring = tessaro::enumfields::checked(coloringType, "PoMesh::rebuild").value_or(COLOR_INHERITED);
  // Without isovalues there are no bands to draw, so contouring falls back to plain mapped
  // colours.
  if ((coloring == COLOR_CONTOURING || coloring == COLOR_TEXTURE_CONTOURING) && !m_resolvedIsovaluesList)
    coloring = COLOR_MAPPING;

  if (coloring == COLOR_TEXTURE_CONTOURING) {
    set("appearance.complexity", "textureQuality 0.1");
    if (!m_textureContouring)
      m_textureContouring = new PiTextureContouring;
    // The engine is kept from one rebuild to the next, so it is given the objects resolved this
    // time before it builds the texture.
    m_textureContouring->setDataMapping(m_resolvedDataMapping);
    m_textureContouring->setIsovaluesList(m_resolvedIsovaluesList);
    m_textureContouring->buildTexture();
  } else {
    set("appearance.complexity", "textureQuality 0.5");
  }

  const PbMesh* mesh = getOwnMesh() ? getOwnMesh() : m_resolvedMesh;
  // From here on, an effective colouring other than COLOR_INHERITED implies a mapping and, if a
  // mesh is known, a values set in it. With no mesh known the set goes unchecked here;
  // PoMesh2D::preRebuild repeats the test on its resolved 2D mesh.
  if (!m_resolvedDataMapping)
    coloring = COLOR_INHERITED;
  else if (mesh && (getValuesIndex() < 0 || !mesh->getValuesSet(getValuesIndex())))
    coloring = COLOR_INHERITED;
  m_effectiveColoring = ColoringType(coloring);
}

void PoMesh::postRebuild()
{
  inherited::postRebuild();
  // The colours are in the texture, and white leaves them unchanged where the texture modulates
  // the material. A material that is already there stays.
  if (m_effectiveColoring == COLOR_TEXTURE_CONTOURING && !getAnyPart("appearance.material", FALSE))
    set("appearance.material", "diffuseColor 1 1 1");
}

bool PoMesh::isColoredByMapping() const
{
  // Looks at the requested type and not at m_effectiveColoring: that one is lowered when the state
  // has no mapping, and a dependency based on it would miss the mapping that arrives later.
  return coloringType.getValue() != COLOR_INHERITED;
}

bool PoMesh::isColoredByContouring() const
{
  const int requested = coloringType.getValue();
  return requested == COLOR_CONTOURING || requested == COLOR_TEXTURE_CONTOURING;
}

// ---------------------------------------------------------------------------------------------
// Colours

void PoMesh::getMappedColor(float value, SbColor& color, float* transparency) const
{
  // Needs a resolved mapping, which mapColorInto checks before its loop. A value for which the
  // mapping returns no colour becomes black and, where transparency is asked for, fully
  // transparent.
  const SbColor* mapped =
    transparency ? m_resolvedDataMapping->getRGBColor(value, *transparency) : m_resolvedDataMapping->getRGBColor(value);
  if (mapped) {
    color = *mapped;
    return;
  }
  color.setValue(0.0f, 0.0f, 0.0f);
  if (transparency)
    *transparency = 1.0f;
}

void PoMesh::mapColor(int count, const float* values)
{
  mapColorInto(count, values, false);
}

void PoMesh::mapColorRefilled(int count, const float* values)
{
  mapColorInto(count, values, true);
}

void PoMesh::mapColorInto(int count, const float* values, bool refill)
{
  // Null values stand for this thread's scratch values, and the count passed in is then replaced
  // by m_numValues.
  if (!values) {
    values = m_pointValues;
    count = m_numValues;
  }
  if (count <= 0 || !values || !m_resolvedDataMapping)
    return;
  if (refill) {
    m_material = reusedOrNew<SoMaterial>();
    // The node arrives with a reference, which is given up without deleting it. A new material is
    // then in the same condition as one from plain new: without an owner until a part or group
    // takes it.
    m_material->unrefNoDelete();
  } else {
    m_material = new SoMaterial;
  }
  const int withTransparency = m_resolvedDataMapping->isTransparencyEnabled();
  // Both fields are written in place, and finishEditing below notifies once for the whole array
  // instead of once per colour.
  SbColor* colors = tessaro::parallel::freshValues(m_material->diffuseColor, count);
  float* transparencies = withTransparency ? tessaro::parallel::freshValues(m_material->transparency, count) : nullptr;
  for (int i = 0; i < count; ++i)
    getMappedColor(values[i], colors[i], transparencies ? transparencies + i : nullptr);
  m_material->diffuseColor.finishEditing();
  if (withTransparency)
    m_material->transparency.finishEditing();
}

// ---------------------------------------------------------------------------------------------
// Scratch

SbVec3f* PoMesh::newSbVec3f(int n)
{
  // The array only grows, and growing discards its contents and ends earlier pointers to it.
  // Asking for 100 and then 50 returns the same array of 100. It belongs to this object, so
  // callers must not delete it.
  if (n > m_vec3fArraySize) {
    delete[] m_vec3fArray;
    m_vec3fArray = new SbVec3f[size_t(n)];
    m_vec3fArraySize = n;
  }
  return m_vec3fArray;
}

void PoMesh::appendPoint(const SbVec3f& point)
{
  if (m_numPoints >= m_allocPoints) {
    const int capacity = 2 * m_allocPoints;
    // The result goes to a temporary because a failed realloc leaves the old block allocated;
    // m_points, its count and its capacity then stay as they were.
    SbVec3f* grown = static_cast<SbVec3f*>(std::realloc(m_points, sizeof(SbVec3f) * size_t(capacity)));
    if (!grown)
      return;
    m_points = grown;
    m_allocPoints = capacity;
  }
  m_points[m_numPoints++] = point;
}

void PoMesh::appendPoints(int count, const SbVec3f* points)
{
  if (count <= 0)
    return;
  // The source must not lie in the scratch itself, since extendPoints may move that block before
  // the copy.
  if (SbVec3f* to = extendPoints(count))
    std::memcpy(to, points, sizeof(SbVec3f) * size_t(count));
}

namespace {

// Room for `count` more of the `size` elements of `array` (capacity `alloc`), grown by doubling.
template <class T>
T* extendScratch(T*& array, int& size, int& alloc, int count)
{
  if (count < 0)
    return nullptr;
  if (size + count > alloc) {
    // Doubling alone may not be enough for a large request: with 400 of 500 elements used and 700
    // more wanted, the capacity becomes max(1000, 1100) = 1100.
    const int capacity = std::max(2 * alloc, size + count);
    T* grown = static_cast<T*>(std::realloc(array, sizeof(T) * size_t(capacity)));
    if (!grown)
      return nullptr;
    array = grown;
    alloc = capacity;
  }
  // The new elements are counted at once but not initialized, so the caller has to fill them all.
  // The pointer holds until the array next grows. Null means that nothing was added.
  T* room = array + size;
  size += count;
  return room;
}

} // namespace

SbVec3f* PoMesh::extendPoints(int count)
{
  return extendScratch(m_points, m_numPoints, m_allocPoints, count);
}

float* PoMesh::extendPointValues(int count)
{
  return extendScratch(m_pointValues, m_numValues, m_allocPointValues, count);
}

void PoMesh::appendPointValue(float value)
{
  if (m_numValues >= m_allocPointValues) {
    const int capacity = 2 * m_allocPointValues;
    float* grown = static_cast<float*>(std::realloc(m_pointValues, sizeof(float) * size_t(capacity)));
    if (!grown)
      return;
    m_pointValues = grown;
    m_allocPointValues = capacity;
  }
  m_pointValues[m_numValues++] = value;
}

// ---------------------------------------------------------------------------------------------
// Isovalue adjustment

void PoMesh::adjustIsoval(int n, const float* values, float& iso)
{
  adjustIsovalMultiple(n, values, 0, nullptr, 0, nullptr, iso);
}

void PoMesh::adjustIsovalMultiple(int n1, const float* v1, int n2, const float* v2, int n3, const float* v3, float& iso)
{
  const PiIsovalueMove::Values arrays[3] = {{n1, v1}, {n2, v2}, {n3, v3}};
  // iso is changed in place, and the flag tells about the latest adjustment only, since each call
  // overwrites it.
  m_isIsovalueAdjusted = PiIsovalueMove::moveIsovalue(iso, arrays, 3, kAllEqualRule) ? TRUE : FALSE;
}

void PoMesh::adjustIsovalList(int n1, const float* v1, int n2, const float* v2, int n3, const float* v3)
{
  if (!m_resolvedIsovaluesList)
    return;
  int count = 0;
  float min = 0.0f;
  float max = 0.0f;
  float step = 0.0f;
  int isRegular = 0;
  const float* isovalues = m_resolvedIsovaluesList->getIsoList(count, min, max, step, isRegular);
  // A missing array counts as an empty list, so the adjusted levels of an earlier call are not
  // taken for current ones.
  if (!isovalues)
    count = 0;
  if (count > m_adjustedIsovaluesCapacity) {
    // Twice the need is allocated: 10 levels make room for 20, and a later list of up to 20 needs
    // no new allocation.
    float* grown = static_cast<float*>(std::realloc(m_adjustedIsovalues, sizeof(float) * size_t(2) * size_t(count)));
    if (!grown)
      return;
    m_adjustedIsovalues = grown;
    m_adjustedIsovaluesCapacity = 2 * count;
  }
  // Set only once the buffer is large enough; after a failed allocation the former count still
  // fits the former buffer.
  m_numAdjustedIsovalues = count;
  if (count > 0)
    std::memcpy(m_adjustedIsovalues, isovalues, sizeof(float) * size_t(count));
  // The levels are moved in this object's copy, so the isovalues list, which other nodes may
  // share, keeps its values.
  const PiIsovalueMove::Values arrays[3] = {{n1, v1}, {n2, v2}, {n3, v3}};
  m_isIsovalueAdjusted =
    PiIsovalueMove::moveIsovalues(m_adjustedIsovalues, count, arrays, 3, kAllEqualRule) ? TRUE : FALSE;
}

void PoMesh::addFaceShapeHints()
{
  m_shapeHints = new SoShapeHints;
  m_shapeHints->vertexOrdering.setValue(SoShapeHints::CLOCKWISE);
  // The angle is in radians, about 46 degrees: faces that meet at a smaller angle are shaded
  // smoothly across their edge.
  m_shapeHints->creaseAngle.setValue(0.8f);
  // Hints act on the shapes after them, so this has to be called once m_group exists and before
  // the faces are added.
  m_group->addChild(m_shapeHints);
}

void PoMesh::clearShapeParts(const char* groupPart)
{
  setAnyPart("appearance.texture2", nullptr);
  setAnyPart("appearance.material", nullptr);
  setAnyPart(groupPart, nullptr);
  releaseLastNodes();
  // Keeps postRebuild from putting a white material into the appearance just cleared, which it
  // would do under COLOR_TEXTURE_CONTOURING.
  m_effectiveColoring = COLOR_INHERITED;
}

void PoMesh::handOverShapeParts(const char* groupPart)
{
  setAnyPart("appearance.texture2", m_texture);
  setAnyPart("appearance.material", m_material);
  setAnyPart(groupPart, m_group);
  deleteTransparencyParts(m_resolvedDataMapping, m_material, m_materialBinding, m_group);
  // The group of the last build goes now, with the children this build did not take over.
  releaseLastNodes();
  // The references taken here, besides those of the kit, keep the group and material alive until
  // the next build can ask for them.
  m_lastGroup = m_group;
  if (m_lastGroup)
    m_lastGroup->ref();
  m_lastMaterial = m_material;
  if (m_lastMaterial)
    m_lastMaterial->ref();
}

void PoMesh::releaseLastNodes()
{
  if (m_lastGroup)
    m_lastGroup->unref();
  if (m_lastMaterial)
    m_lastMaterial->unref();
  m_lastGroup = nullptr;
  m_lastMaterial = nullptr;
  // Zero counts switch reuse off until forgetRebuildNodes records new ones.
  m_lastGroupRefs = m_lastMaterialRefs = 0;
}

namespace {

// The field a build writes again in full, by the kind of node.
const char* refilledField(SoType type)
{
  if (type.isDerivedFrom(SoCoordinate3::getClassTypeId()))
    return "point";
  if (type.isDerivedFrom(SoIndexedShape::getClassTypeId()))
    return "coordIndex";
  if (type.isDerivedFrom(SoMaterial::getClassTypeId()))
    return "diffuseColor";
  return "";
}

// Whether `node` has no name and no field set but the one its build refills.
bool onlyRefilledSet(SoNode* node)
{
  // A refill overwrites a single field, so anything else set on the node, such as a material's
  // transparency, would carry over into the new build. A named node may be looked up by its name,
  // so it is left alone too.
  if (node->getName().getLength() != 0)
    return false;
  const SbName refilled(refilledField(node->getTypeId()));
  SoFieldList fields;
  const int count = node->getFields(fields);
  for (int f = 0; f < count; ++f) {
    SbName name;
    node->getFieldName(fields[f], name);
    if (name != refilled && !fields[f]->isDefault())
      return false;
  }
  return true;
}

} // namespace

SoNode* PoMesh::reusedOrNewNode(SoType type)
{
  SoNode* reused = nullptr;
  // Held by anything but this kit (the application, a path, another group), the last build's
  // nodes keep what they show.
  if (type == SoMaterial::getClassTypeId()) {
    // An unchanged count means that nobody has taken hold of the material since
    // forgetRebuildNodes. If 2 was recorded and the application has since added a reference, the
    // count is 3 and a new node is made.
    if (m_lastMaterial && m_lastMaterialRefs > 0 && m_lastMaterial->getRefCount() == m_lastMaterialRefs &&
        onlyRefilledSet(m_lastMaterial)) {
      reused = m_lastMaterial;
      m_lastMaterialRefs = 0; // taken once: a second ask in this build gets a new one
    }
  } else if (m_lastGroup && m_lastGroupRefs > 0 && m_lastGroup->getRefCount() == m_lastGroupRefs) {
    for (int c = 0; c < m_lastGroup->getNumChildren() && !reused; ++c) {
      SoNode* child = m_lastGroup->getChild(c);
      // A count of 1 means that the old group alone holds the child. The reference taken below
      // raises it to 2, so while the caller keeps it a second request of this type moves on to
      // another child.
      if (child->getTypeId() == type && child->getRefCount() == 1 && onlyRefilledSet(child))
        reused = child;
    }
  }
  SoNode* node = reused ? reused : static_cast<SoNode*>(type.createInstance());
  // The caller receives this reference and has to give it up. It also keeps a reused child alive
  // if the old group is released first.
  node->ref();
  return node;
}

PiContouringFilled* PoMesh::filledEngine()
{
  if (!m_contouringFilled) {
    m_contouringFilled = new PiContouringFilled;
    // The callback captures this object; it cannot outlive it, because the destructor deletes the
    // engine.
    m_contouringFilled->m_nodeSource = [this](SoType type) { return reusedOrNewNode(type); };
  }
  return m_contouringFilled;
}

void PoMesh::forgetPropertyNodes()
{
  // Nothing is unreferenced here: the pointers are merely forgotten, and the nodes live on through
  // whatever holds them.
  m_coordinate = nullptr;
  m_material = nullptr;
  m_materialBinding = nullptr;
  m_texture = nullptr;
  m_textureCoordinate = nullptr;
  m_textureCoordinateBinding = nullptr;
}

void PoMesh::forgetRebuildNodes()
{
  // What holds the nodes handed over once the build has let them go: the kit alone.
  if (m_group && m_group == m_lastGroup)
    m_lastGroupRefs = m_group->getRefCount();
  // This method has to run after the build has dropped its own references. Counts taken earlier
  // would include them, would not match in the next build, and would prevent reuse.
  if (m_material && m_material == m_lastMaterial)
    m_lastMaterialRefs = m_material->getRefCount();
  // Cleared only now, because the counts above are read through these pointers.
  m_group = nullptr;
  m_shapeHints = nullptr;
  forgetPropertyNodes();
}
