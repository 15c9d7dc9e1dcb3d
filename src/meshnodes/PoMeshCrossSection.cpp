#include <Tessaro/meshnodes/PoMeshCrossSection.h>

#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbCartesianGrid3D.h>
#include <Tessaro/mesh/PbHexahedronMesh3D.h>
#include <Tessaro/mesh/PbMesh3D.h>
#include <Tessaro/mesh/PbParalCartesianGrid3D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/mesh/PbTetrahedronMesh3D.h>
#include <Tessaro/meshalgo/PiContouringFilled.h>
#include <Tessaro/meshalgo/PiTextureContouring.h>
#include <Tessaro/platform/SoPreferences.h>

#include <Inventor/elements/SoReplacedElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>

#include "CellCutTopology.h"
#include "GridLevels.h"
#include "GridPlaneCut.h"
#include "internal/ExactClass.h"
#include "internal/Parallel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <typeinfo>

using namespace cellcut;

PO_KIT_SOURCE(PoMeshCrossSection);

struct PoMeshCrossSection::GridCutOutput : gridcut::Workspace {
  /// Set while a section takes the grid cut's points and polygons as they are: the cut then
  /// fills the coordinate and face set below straight, on every thread, rather than the scratch
  /// arrays, whence the calling thread would copy them.
  bool intoNodes = false;
  SoCoordinate3* coordinate = nullptr;
  SoIndexedFaceSet* faceSet = nullptr;
  int numIndices = 0;
  /// Hands the filled nodes over (or drops them), the references given back.
  void release()
  {
    for (SoNode* node : {static_cast<SoNode*>(coordinate), static_cast<SoNode*>(faceSet)})
      if (node)
        node->unref();
    coordinate = nullptr;
    faceSet = nullptr;
    numIndices = 0;
  }
};

void PoMeshCrossSection::initClass()
{
  PO_KIT_INIT_CLASS(PoMeshCrossSection, PoMesh3D, "PoMesh3D");
}

PoMeshCrossSection::PoMeshCrossSection()
{
  PO_KIT_CONSTRUCTOR(PoMeshCrossSection);
  PO_ADD_FIELD(plane, (SbPlane(SbVec3f(0.0f, 0.0f, 1.0f), 0.0f)));
  PO_ADD_PART(groupCrossSection, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&plane});
  storeFieldsChanged(TRUE);
  // The section lies in mesh coordinates: a new domain only replaces the domain transform.
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
  m_cachedNormal = plane.getValue().getNormal();
}

PoMeshCrossSection::~PoMeshCrossSection() = default;

void PoMeshCrossSection::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupCrossSection});
}

void PoMeshCrossSection::basicObjectChange(PbBase* obj)
{
  // Any news from a connected object may concern the mesh's nodes: the distances go stale.
  if (obj &&
      (obj->getChangeType() == PbBase::MESH_GEOMETRY_CHANGED || obj->getChangeType() == PbBase::OBJECT_DESTROYED))
    m_isDistanceStale = TRUE;
  inherited::basicObjectChange(obj);
}

// ---------------------------------------------------------------------------------------------
// Rebuild

int PoMeshCrossSection::chooseMethod(const PbMesh3D* mesh) const
{
  int method = mesh->isCrossSectionOptimal();
  const char* forced = SoPreferences::getValue("OIV_QORVAL_CROSS_SECTION_METHOD");
  if (!forced)
    return method;
  char text[128];
  std::strncpy(text, forced, 127);
  text[127] = '\0';
  for (char* c = text; *c; ++c)
    if (static_cast<signed char>(*c) > 'Z')
      *c = char(*c - 32);
  if (std::strcmp(text, "ISOSURFACE") == 0)
    method = 0;
  else if (std::strcmp(text, "INTERSECTION") == 0)
    method = 1;
  return method;
}

PoBase::RebuildEnd PoMeshCrossSection::buildParts()
{
  m_isStripSet = SoPreferences::getBool("OIV_QORVAL_USE_TRIANGLE_STRIP_SET", TRUE);
  const PbMesh3D* mesh = m_resolvedMesh3D;
  if (!mesh || mesh->isEmpty()) {
    clearShapeParts("groupCrossSection");
    emptyListFieldsChanged();
    return REBUILT;
  }

  m_group = new SoGroup;
  m_group->ref();
  SoNormalBinding* normalBinding = new SoNormalBinding;
  normalBinding->value.setValue(SoNormalBinding::OVERALL);
  m_group->addChild(normalBinding);
  SbVec3f normal = plane.getValue().getNormal();
  SoNormal* normalNode = new SoNormal;
  normalNode->vector.setValue(normal);
  m_group->addChild(normalNode);
  m_shapeHints = new SoShapeHints;
  m_shapeHints->vertexOrdering.setValue(SoShapeHints::COUNTERCLOCKWISE);
  m_group->addChild(m_shapeHints);
  forgetPropertyNodes();
  m_levelSurfShape = nullptr;
  m_numValues = 0;

  m_lastMethod = chooseMethod(mesh);
  if (m_lastMethod == 1) {
    m_foundFaces.clear();
    m_numPoints = 0;
    mesh->meshCrossSection(this);
  } else {
    // The distances of a grid are left to the engine, which stores them only on need; a
    // subclass may read them in its own assembly.
    m_deferDistances = tessaro::exactclass::is<PoMeshCrossSection>(*this) && gridlevels::isAllowed();
    buildMeshLevelSurf(mesh, &normal);
    m_deferDistances = FALSE;
    if (m_separableLevels && m_separable->isStored)
      m_isDistanceComputed = TRUE;
    m_separableLevels = nullptr;
  }

  handOverShapeParts("groupCrossSection");
  m_group->unrefNoDelete();
  emptyListFieldsChanged();
  forgetRebuildNodes();
  return REBUILT;
}

// ---------------------------------------------------------------------------------------------
// Plane distances

namespace {

// normal . getNodeCoord(n) for every node, in that order of sums: from the grid's separable form
// when it has one (`form`, else null); the meshes whose exact type is known give their nodes from
// their own arrays rather than through a virtual call per node.
void nodeDistances(const PbMesh3D* mesh, int numNodes, const SbVec3f& normal, const gridlevels::Separable* form,
                   float* out)
{
  const float a = normal[0], b = normal[1], c = normal[2];
  if (form) {
    form->fill(out);
    return;
  }
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  if (tessaro::exactclass::is<PbCartesianGrid3D>(*mesh)) {
    int numX = 0, numY = 0, numZ = 0;
    static_cast<const PbGrid3D*>(mesh)->getGeometry(numX, numY, numZ, x, y, z);
  } else if (tessaro::exactclass::isAnyOf<PbIndexedMesh3D, PbTetrahedronMesh3D, PbHexahedronMesh3D>(*mesh)) {
    int count = 0;
    static_cast<const PbIndexedMesh3D*>(mesh)->getNodes(count, x, y, z);
    if (count != numNodes)
      x = nullptr;
  }
  if (x && y && z) {
    tessaro::parallel::forRange(std::size_t(std::max(numNodes, 0)), std::size_t(1) << 18,
                                [&](std::size_t begin, std::size_t end) {
                                  float* __restrict to = out;
                                  for (std::size_t n = begin; n < end; ++n)
                                    to[n] = a * x[n] + b * y[n] + c * z[n];
                                });
    return;
  }
  for (int n = 0; n < numNodes; ++n)
    out[n] = normal.dot(mesh->getNodeCoord(n));
}

} // namespace

const float* PoMeshCrossSection::getIsosurfDataSet()
{
  const PbMesh3D* mesh = m_resolvedMesh3D;
  if (!mesh)
    return nullptr;
  const SbPlane current = plane.getValue();
  const SbVec3f normal = current.getNormal();
  m_level = current.getDistanceFromOrigin();
  // The distances belong to one mesh, node count and geometry: a mesh of the state is known by
  // the identity of the node that set it (a change gives it a new one).
  uint32_t nodeId = 0;
  if (mesh != getOwnMesh() && isStateValid() && getState()) {
    const SoElement* element = getState()->getConstElement(PoMeshElement::getClassStackIndex());
    nodeId = uint32_t(static_cast<const SoReplacedElement*>(element)->getNodeId());
  }
  const int numNodes = mesh->getNumNodes();
  // A plane moved along its own normal keeps the distances; only the level changes.
  const bool same = !m_isDistanceStale && mesh == m_cachedMesh && numNodes == m_cachedNumNodes &&
                    nodeId == m_cachedMeshNodeId && normal == m_cachedNormal;
  if (same && m_separableLevels)
    return m_distances.get();
  if (!m_separable)
    m_separable.reset(new gridlevels::Separable);
  // The grid's separable form, made once for the cached mesh and normal.
  auto separable = [&]() {
    if (!m_isSeparableKnown) {
      m_isSeparable = gridlevels::make(mesh, normal, *m_separable);
      m_isSeparableKnown = true;
    }
    return m_isSeparable;
  };
  // During a build by the level-surface engine a grid's distances are lent as axis sums, which
  // spare it reading every node; it stores them only when it needs them.
  auto lendAxisSums = [&](bool stored) {
    if (!m_deferDistances || !separable() || m_separable->order == 0)
      return false;
    m_separable->storage = m_distances.get();
    m_separable->isStored = stored;
    m_separableLevels = m_separable.get();
    return true;
  };
  if (same && m_isDistanceComputed) {
    lendAxisSums(true);
    return m_distances.get();
  }
  m_cachedNormal = normal;
  m_cachedMesh = mesh;
  m_cachedNumNodes = numNodes;
  m_cachedMeshNodeId = nodeId;
  m_isDistanceStale = FALSE;
  m_isDistanceComputed = FALSE;
  m_separableLevels = nullptr;
  m_isSeparableKnown = false;
  const std::size_t count = std::size_t(std::max(numNodes, 0));
  if (!m_distances || count > m_distanceCapacity) {
    // Not cleared: a build that takes the form may never write it.
    m_distances.reset(new float[std::max<std::size_t>(count, 1)]);
    m_distanceCapacity = count;
  }
  if (lendAxisSums(false))
    return m_distances.get();
  nodeDistances(mesh, numNodes, normal, separable() ? m_separable.get() : nullptr, m_distances.get());
  m_isDistanceComputed = TRUE;
  return m_distances.get();
}

float PoMeshCrossSection::getIsosurfValue()
{
  return m_level;
}

// ---------------------------------------------------------------------------------------------
// Colouring of an intersection, the same for every mesh type

void PoMeshCrossSection::buildCrossSection(const PbMesh3D* mesh, const SectionGeometry& geometry)
{
  int perNode = 1;
  ColoringType coloring = COLOR_INHERITED;
  const float* values = coloringValues(mesh, perNode, coloring);
  forgetPropertyNodes();

  if (perNode && coloring == COLOR_CONTOURING) {
    geometry(values, 1, FALSE);
    if (m_numPoints == 0 || m_coordIndexArray->getNum() == 0)
      return;
    startFilledContouring(FALSE);
    m_coordinate = new SoCoordinate3;
    m_coordinate->ref();
    m_coordinate->point.setValues(0, m_numPoints, m_points);
    m_contouringFilled->setPoints(m_numPoints, m_coordinate);
    m_material = new SoMaterial;
    m_materialBinding = new SoMaterialBinding;
    m_contouringFilled->setDataMapping(m_resolvedDataMapping);
    m_contouringFilled->setIsovaluesList(m_resolvedIsovaluesList);
    m_contouringFilled->fillSurf(m_pointValues, m_pointValues, m_group, m_material, m_materialBinding);
    m_coordinate->unref();
    m_coordinate = nullptr;
    return;
  }

  // The geometry first, so that nothing but the normal and hints is left when the plane misses.
  const int colored = coloring != COLOR_INHERITED;
  cutOutput();
  GridCutOutput& cut = *m_gridCutOutput;
  cut.release();
  cut.intoNodes = true;
  const SectionGrid grid = colored ? geometry(values, perNode, TRUE) : geometry(nullptr, 1, TRUE);
  cut.intoNodes = false;
  const int numIndices = cut.coordinate ? cut.numIndices : m_coordIndexArray->getNum();
  const int numFaces = grid.rows > 0 ? (grid.rows - 1) * (grid.columns - 1) : numIndices;
  if (m_numPoints == 0 || numFaces <= 0) {
    cut.release();
    return;
  }

  if (colored && !perNode) {
    m_materialBinding = new SoMaterialBinding;
    m_materialBinding->value.setValue(SoMaterialBinding::PER_FACE);
    m_group->addChild(m_materialBinding);
    mapColor(0, nullptr);
  } else if (colored && coloring == COLOR_TEXTURE_CONTOURING) {
    m_textureCoordinateBinding = new SoTextureCoordinateBinding;
    m_textureCoordinateBinding->value.setValue(SoTextureCoordinateBinding::PER_VERTEX_INDEXED);
    m_group->addChild(m_textureCoordinateBinding);
    m_texture = m_textureContouring ? m_textureContouring->getTexture() : nullptr;
    m_textureCoordinate = new SoTextureCoordinate2;
    m_group->addChild(m_textureCoordinate);
    if (m_textureContouring && m_numValues >= m_numPoints) {
      m_textureCoordinate->point.setNum(m_numPoints);
      m_textureContouring->getTextureCoords(m_numPoints, m_pointValues, m_textureCoordinate->point.startEditing());
      m_textureCoordinate->point.finishEditing();
    }
  } else if (colored) {
    m_materialBinding = new SoMaterialBinding;
    m_materialBinding->value.setValue(SoMaterialBinding::PER_VERTEX_INDEXED);
    m_group->addChild(m_materialBinding);
    mapColor(0, nullptr);
  }

  if (cut.coordinate) {
    m_coordinate = cut.coordinate;
    m_group->addChild(m_coordinate);
    m_group->addChild(cut.faceSet);
    cut.release();
    return;
  }
  m_coordinate = new SoCoordinate3;
  tessaro::parallel::fillField(m_coordinate->point, m_numPoints, m_points);
  m_group->addChild(m_coordinate);
  if (grid.rows > 0) {
    SoQuadMesh* quadMesh = new SoQuadMesh;
    quadMesh->verticesPerColumn.setValue(grid.rows);
    quadMesh->verticesPerRow.setValue(grid.columns);
    m_group->addChild(quadMesh);
  } else {
    SoIndexedFaceSet* faceSet = new SoIndexedFaceSet;
    tessaro::parallel::fillField(faceSet->coordIndex, m_coordIndexArray->getNum(), m_coordIndexArray->get());
    m_group->addChild(faceSet);
  }
}

// ---------------------------------------------------------------------------------------------
// Plane-by-cell intersection

void PoMeshCrossSection::beginIntersection(const PbMesh3D* mesh)
{
  const SbPlane current = plane.getValue();
  const SbVec3f normal = current.getNormal();
  m_a = normal[0];
  m_b = normal[1];
  m_c = normal[2];
  m_d = current.getDistanceFromOrigin();
  m_slab = mesh->getLongestEdgeLength();
  m_numPoints = 0;
  m_numValues = 0;
  initSurfPointList();
  m_coordIndexArray->empty();
  m_foundFaces.clear();
  std::fill(m_foundFaceHash.begin(), m_foundFaceHash.end(), -1);
}

void PoMeshCrossSection::crossPlaneAndCell(int shape, int cellIndex, const float* x, const float* y, const float* z,
                                           const float* values, const int* pointNodes, const int* coordNodes,
                                           int& numPoints, PbArrayOfLong* indices, int perNode)
{
  const CutTopology& topology = c_topology[shape];
  numPoints = 0;
  const float* pointValues = perNode ? values : nullptr;
  CutRecord records[12];
  int numRecords = 0;
  float dist[8];
  int onPlane[8];
  int numOnPlane = 0;
  int newPoints = 0;
  for (int k = 0; k < topology.numNodes; ++k) {
    const int n = coordNodes[k];
    dist[k] = m_a * x[n] + m_b * y[n] + m_c * z[n] - m_d;
    if (dist[k] == 0.0f)
      onPlane[numOnPlane++] = k;
  }
  // A degenerate cell with more than four nodes in the plane has no single face there.
  if (numOnPlane > 4)
    return;
  for (int q = 0; q < numOnPlane; ++q) {
    const int k = onPlane[q];
    int index = 0;
    newPoints += addSurfPoint(pointNodes[k], pointNodes[k], index);
    computeCrossPointCoord(index, x, y, z, pointValues, coordNodes[k], coordNodes[k], 0.0f, 0.0f);
    records[numRecords++] = {index, topology.nodeMask[k], FALSE};
  }
  // A face of the cell lying in the plane is drawn by the first cell that has it.
  if (numOnPlane > 2 && isFaceAlreadyFound(newPoints, numOnPlane, firstIndices(records, numOnPlane).data()))
    return;
  for (int e = 0; e < topology.numEdges; ++e) {
    const int e0 = topology.edges[e][0];
    const int e1 = topology.edges[e][1];
    if (!(dist[e0] * dist[e1] < 0.0f))
      continue;
    int index = 0;
    addSurfPoint(pointNodes[e0], pointNodes[e1], index);
    computeCrossPointCoord(index, x, y, z, pointValues, coordNodes[e0], coordNodes[e1], dist[e0], dist[e1]);
    if (numRecords < 12)
      records[numRecords++] = {index, topology.edgeMask[e], FALSE};
  }

  const int r = numRecords;
  if (r < 3 || r > topology.largestPolygon)
    return;
  const int start = indices->getNum();
  numPoints = chainCutPolygon(records, r, [indices](int index) { indices->add(index); });
  orientPolygon(indices, start, m_a, m_b, m_c);
  if (!perNode && values)
    appendPointValue(values[cellIndex]);
}

PoMeshCrossSection::SectionGrid PoMeshCrossSection::gridSection(const int* counts, const float* const* axes,
                                                                const float* const* nodes, const float* values,
                                                                int perNode)
{
  gridcut::Grid grid;
  grid.numX = counts[0];
  grid.numY = counts[1];
  grid.numZ = counts[2];
  for (int a = 0; a < 3; ++a)
    grid.axes[a] = axes ? axes[a] : nullptr;
  if (nodes) {
    grid.x = nodes[0];
    grid.y = nodes[1];
    grid.z = nodes[2];
  }
  grid.values = values;
  grid.perNode = perNode;
  const gridcut::Plane cutPlane{m_a, m_b, m_c, m_d, m_slab};
  const std::size_t numCells = std::size_t(std::max(counts[0] - 1, 0)) * std::size_t(std::max(counts[1] - 1, 0)) *
                               std::size_t(std::max(counts[2] - 1, 0));
  // Worth a thread from about 32^3 cells on.
  const std::size_t numParts = tessaro::parallel::partsFor(numCells, std::size_t(1) << 15);
  cutOutput();
  GridCutOutput& cut = *m_gridCutOutput;
  // The cut goes straight into the scratch arrays, or into the section's nodes: on several
  // threads, no copy is left to the calling thread. The room is asked for on the calling thread.
  auto room = [this, &cut](std::size_t numPoints, std::size_t numValues, std::size_t numIndices) {
    gridcut::Room r;
    const int points = m_numPoints, values = m_numValues, indices = m_coordIndexArray->getNum();
    const std::size_t limit = std::size_t(std::numeric_limits<int>::max()) - std::size_t(indices);
    if (numPoints > limit || numValues > limit || numIndices > limit)
      return r;
    // The scratch points keep their count and room (the colouring reads the count), unwritten
    // when the nodes take the points.
    r.points = reinterpret_cast<float*>(extendPoints(int(numPoints)));
    r.values = extendPointValues(int(numValues));
    if (cut.intoNodes && r.points && r.values && points == 0 && indices == 0 && numPoints > 0) {
      cut.coordinate = reusedOrNew<SoCoordinate3>();
      r.points = reinterpret_cast<float*>(tessaro::parallel::freshValues(cut.coordinate->point, int(numPoints)));
      cut.faceSet = reusedOrNew<SoIndexedFaceSet>();
      cut.numIndices = int(numIndices);
      r.indices = numIndices > 0 ? tessaro::parallel::freshValues(cut.faceSet->coordIndex, int(numIndices)) : nullptr;
      return r;
    }
    if (r.points && r.values && numIndices > 0) {
      const int end = indices + int(numIndices);
      (*m_coordIndexArray)[end - 1] = -1; // grows the array to its new end
      if (m_coordIndexArray->getNum() == end)
        r.indices = const_cast<int32_t*>(m_coordIndexArray->get()) + indices;
    }
    if (!r.points || !r.values || (numIndices > 0 && !r.indices)) {
      m_numPoints = points;
      m_numValues = values;
      return gridcut::Room();
    }
    return r;
  };
  const bool made = gridcut::cut(grid, cutPlane, numParts, *m_gridCutOutput, room);
  if (cut.coordinate) {
    cut.coordinate->point.finishEditing();
    cut.faceSet->coordIndex.finishEditing();
    if (!made)
      cut.release();
  }
  return SectionGrid();
}

gridcut::Result& PoMeshCrossSection::cutOutput()
{
  if (!m_gridCutOutput)
    m_gridCutOutput.reset(new GridCutOutput);
  return m_gridCutOutput->result;
}

bool PoMeshCrossSection::takeCut(bool made)
{
  if (!made)
    return false;
  const gridcut::Result& cut = cutOutput();
  appendPoints(int(cut.points.size() / 3), reinterpret_cast<const SbVec3f*>(cut.points.data()));
  for (float value : cut.values)
    appendPointValue(value);
  m_coordIndexArray->add(int(cut.indices.size()), cut.indices.data());
  return true;
}

void PoMeshCrossSection::orientPolygon(PbArrayOfLong* indices, int start, float a, float b, float c)
{
  const int end = indices->getNum();
  if (end - start < 3)
    return;
  int32_t* p = const_cast<int32_t*>(indices->get());
  const SbVec3f p0 = m_points[p[start]];
  const SbVec3f p1 = m_points[p[start + 1]];
  const SbVec3f p2 = m_points[p[start + 2]];
  if (SbVec3f(a, b, c).dot((p1 - p0).cross(p2 - p0)) < 0.0f)
    std::reverse(p + start + 1, p + end);
}

int PoMeshCrossSection::isFaceAlreadyFound(int newPoints, int n, int* points)
{
  std::sort(points, points + n);
  FoundFace face = {{n, -1, -1, -1, -1}};
  for (int k = 0; k < n; ++k)
    face.points[k + 1] = points[k];
  if (m_foundFaceHash.empty())
    m_foundFaceHash.assign(64, -1);
  auto slotOf = [this](const FoundFace& f) {
    uint64_t h = 0;
    for (int k = 0; k < 5; ++k)
      h = (h ^ uint32_t(f.points[k])) * 0x9E3779B97F4A7C15ull;
    return unsigned(h >> 32) & unsigned(m_foundFaceHash.size() - 1);
  };
  const unsigned mask = unsigned(m_foundFaceHash.size() - 1);
  unsigned slot = slotOf(face);
  // A face with a point made just now was drawn by no cell before.
  if (newPoints == 0)
    for (int found; (found = m_foundFaceHash[slot]) >= 0; slot = (slot + 1) & mask)
      if (std::memcmp(m_foundFaces[size_t(found)].points, face.points, sizeof face.points) == 0)
        return 1;
  m_foundFaces.push_back(face);
  if (m_foundFaces.size() * 2 > m_foundFaceHash.size()) {
    m_foundFaceHash.assign(m_foundFaceHash.size() * 2, -1);
    const unsigned grown = unsigned(m_foundFaceHash.size() - 1);
    for (int k = 0; k < int(m_foundFaces.size()); ++k) {
      unsigned s = slotOf(m_foundFaces[size_t(k)]);
      while (m_foundFaceHash[s] >= 0)
        s = (s + 1) & grown;
      m_foundFaceHash[s] = k;
    }
    return 0;
  }
  while (m_foundFaceHash[slot] >= 0)
    slot = (slot + 1) & mask;
  m_foundFaceHash[slot] = int(m_foundFaces.size()) - 1;
  return 0;
}
