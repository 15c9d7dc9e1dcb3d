#include <Tessaro/meshnodes/PoMeshCrossSection.h>

#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh3D.h>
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

#include <algorithm>
#include <array>
#include <cstring>

PO_KIT_SOURCE(PoMeshCrossSection);

namespace {

// Cell topology of the intersection, in the cutter's own local numbering. A face mask holds one
// bit per face; a node's mask the faces holding the node, an edge's the two faces holding it.
struct CutTopology {
  int numNodes;
  int numEdges;
  int largestPolygon;
  int edges[12][2];
  int nodeMask[8];
  int edgeMask[12];
};

//   hexahedron: 0 1 2 3 one face, 4 5 6 7 the opposite one, 0-7, 1-6, 2-5, 3-4 joined
//   wedge:      triangles 0 1 5 and 2 3 4, joined 0-3, 1-2, 5-4
//   pyramid:    base 0 1 2 3, apex 4
//   tetrahedron
struct ShapeFaces {
  int numNodes;
  int numFaces;
  int faces[6][4]; // -1 pads a triangle
  int numEdges;
  int edges[12][2];
  int largestPolygon;
};

const ShapeFaces c_shapes[4] = {
  {4,
   4,
   {{0, 1, 3, -1}, {1, 2, 3, -1}, {0, 2, 3, -1}, {0, 1, 2, -1}},
   6,
   {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
   4},
  {5,
   5,
   {{0, 1, 2, 3}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {0, 3, 4, -1}},
   8,
   {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}},
   5},
  {6,
   5,
   {{0, 1, 5, -1}, {2, 3, 4, -1}, {0, 1, 2, 3}, {0, 3, 4, 5}, {1, 2, 4, 5}},
   9,
   {{0, 1}, {1, 5}, {5, 0}, {3, 2}, {2, 4}, {4, 3}, {0, 3}, {1, 2}, {5, 4}},
   5},
  {8,
   6,
   {{0, 1, 2, 3}, {1, 2, 5, 6}, {4, 5, 6, 7}, {0, 3, 4, 7}, {0, 1, 6, 7}, {2, 3, 4, 5}},
   12,
   {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 7}, {1, 6}, {2, 5}, {3, 4}},
   6},
};

CutTopology makeTopology(const ShapeFaces& shape)
{
  CutTopology t = {};
  t.numNodes = shape.numNodes;
  t.numEdges = shape.numEdges;
  t.largestPolygon = shape.largestPolygon;
  for (int f = 0; f < shape.numFaces; ++f)
    for (int k = 0; k < 4; ++k)
      if (shape.faces[f][k] >= 0)
        t.nodeMask[shape.faces[f][k]] |= 1 << f;
  for (int e = 0; e < shape.numEdges; ++e) {
    t.edges[e][0] = shape.edges[e][0];
    t.edges[e][1] = shape.edges[e][1];
    t.edgeMask[e] = t.nodeMask[shape.edges[e][0]] & t.nodeMask[shape.edges[e][1]];
  }
  return t;
}

const CutTopology c_topology[4] = {makeTopology(c_shapes[0]), makeTopology(c_shapes[1]), makeTopology(c_shapes[2]),
                                   makeTopology(c_shapes[3])};

// A point of a cut cell: its index and the mask of the cell faces it lies on.
struct CutRecord {
  int index;
  int mask;
  int taken;
};

// The point indices of the first n (at most four) records.
std::array<int, 4> firstIndices(const CutRecord* records, int n)
{
  std::array<int, 4> points{};
  for (int q = 0; q < n && q < 4; ++q)
    points[size_t(q)] = records[q].index;
  return points;
}

// Chains the r points of a cut cell into its polygon: a triangle as it came; otherwise from the
// first point, each time to the first point not yet taken that shares a face with the last one.
// Returns how many points were appended.
template <class Append>
int chainCutPolygon(CutRecord* records, int r, Append append)
{
  if (r == 3) {
    for (int q = 0; q < 3; ++q)
      append(records[q].index);
    return 3;
  }
  append(records[0].index);
  int mask = records[0].mask;
  int numPoints = 1;
  while (numPoints < r) {
    int next = -1;
    for (int q = 1; q < r; ++q)
      if (!records[q].taken && (records[q].mask & mask)) {
        next = q;
        break;
      }
    if (next < 0)
      break;
    records[next].taken = TRUE;
    append(records[next].index);
    mask = records[next].mask;
    ++numPoints;
  }
  return numPoints;
}

} // namespace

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
  dependsOn({PoDataMappingElement::getClassStackIndex()}, [this] { return isColoredByMapping(); });
  dependsOn({PoIsovaluesListElement::getClassStackIndex()}, [this] { return isColoredByContouring(); });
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
    buildMeshLevelSurf(mesh, &normal);
  }

  handOverShapeParts("groupCrossSection");
  m_group->unrefNoDelete();
  emptyListFieldsChanged();
  forgetRebuildNodes();
  return REBUILT;
}

// ---------------------------------------------------------------------------------------------
// Plane distances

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
  if (m_isDistanceComputed && !m_isDistanceStale && mesh == m_cachedMesh && numNodes == m_cachedNumNodes &&
      nodeId == m_cachedMeshNodeId && normal == m_cachedNormal)
    return m_distances.data();
  m_cachedNormal = normal;
  m_cachedMesh = mesh;
  m_cachedNumNodes = numNodes;
  m_cachedMeshNodeId = nodeId;
  m_isDistanceStale = FALSE;
  m_distances.assign(size_t(std::max(numNodes, 0)), 0.0f);
  for (int n = 0; n < numNodes; ++n)
    m_distances[size_t(n)] = normal.dot(mesh->getNodeCoord(n));
  m_isDistanceComputed = TRUE;
  return m_distances.data();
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
  const SectionGrid grid = colored ? geometry(values, perNode, TRUE) : geometry(nullptr, 1, TRUE);
  const int numFaces = grid.rows > 0 ? (grid.rows - 1) * (grid.columns - 1) : m_coordIndexArray->getNum();
  if (m_numPoints == 0 || numFaces <= 0)
    return;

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

  m_coordinate = new SoCoordinate3;
  m_coordinate->point.setValues(0, m_numPoints, m_points);
  m_group->addChild(m_coordinate);
  if (grid.rows > 0) {
    SoQuadMesh* quadMesh = new SoQuadMesh;
    quadMesh->verticesPerColumn.setValue(grid.rows);
    quadMesh->verticesPerRow.setValue(grid.columns);
    m_group->addChild(quadMesh);
  } else {
    SoIndexedFaceSet* faceSet = new SoIndexedFaceSet;
    faceSet->coordIndex.setValues(0, m_coordIndexArray->getNum(), m_coordIndexArray->get());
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

namespace {

// The corners of a grid cell in the cutter's order, as offsets along (i, j, k).
const int c_gridCorner[8][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}};

// Slot tables of the grid path: on-plane nodes, k-edges and j-edges of the lower and upper
// node layer, i-edges between them.
enum { NODE_LOW, NODE_HIGH, K_LOW, K_HIGH, J_LOW, J_HIGH, I_EDGES };

// Where the point of a corner, or of a hexahedron edge, is kept: table, and slot from the
// cell's (j, k) as (dj, dk).
struct GridSlot {
  int table;
  int dj;
  int dk;
};

GridSlot cornerSlot(int c)
{
  const int* p = c_gridCorner[c];
  return {p[0] ? NODE_HIGH : NODE_LOW, p[1], p[2]};
}

GridSlot edgeSlot(int e0, int e1)
{
  const int* p = c_gridCorner[e0];
  const int* q = c_gridCorner[e1];
  const int lo[3] = {std::min(p[0], q[0]), std::min(p[1], q[1]), std::min(p[2], q[2])};
  if (p[0] != q[0])
    return {I_EDGES, lo[1], lo[2]};
  if (p[1] != q[1])
    return {lo[0] ? J_HIGH : J_LOW, lo[1], lo[2]};
  return {lo[0] ? K_HIGH : K_LOW, lo[1], lo[2]};
}

struct GridCutSlots {
  GridSlot corners[8];
  GridSlot edges[12];
};

GridCutSlots makeGridCutSlots()
{
  GridCutSlots s;
  for (int c = 0; c < 8; ++c)
    s.corners[c] = cornerSlot(c);
  const CutTopology& t = c_topology[3]; // the hexahedron
  for (int e = 0; e < 12; ++e)
    s.edges[e] = edgeSlot(t.edges[e][0], t.edges[e][1]);
  return s;
}

const GridCutSlots c_gridCutSlots = makeGridCutSlots();

} // namespace

// Points of the grid path by node and edge of the two node layers of the current cell layer:
// on-plane nodes and k-edges and j-edges of each layer, and i-edges between them. A slot is
// valid when not below the point count at which its table took its layer, so that no table is
// cleared between layers.
struct PoMeshCrossSection::GridCut {
  std::vector<int> slots[7];
  int* at[7] = {};
  int base[7] = {};
  int layer = -1;
  int numZ = 0;
  /// Polygons (each ended by -1) and points made, handed over by endGridCut; the first point
  /// made is surface point firstPoint.
  std::vector<int32_t> indices;
  std::vector<SbVec3f> points;
  int firstPoint = 0;
};

void PoMeshCrossSection::beginGridCut(int numY, int numZ)
{
  static thread_local GridCut scratch;
  m_gridCut = &scratch;
  GridCut& g = *m_gridCut;
  const size_t size = size_t(std::max(numY, 0)) * size_t(std::max(numZ, 0));
  for (int t = 0; t < 7; ++t) {
    g.slots[t].assign(size, -1);
    g.at[t] = g.slots[t].data();
    g.base[t] = 0;
  }
  g.layer = -1;
  g.numZ = numZ;
  g.indices.clear();
  g.points.clear();
  g.firstPoint = getNumSurfPoints();
}

void PoMeshCrossSection::nextGridCutLayer()
{
  GridCut& g = *m_gridCut;
  if (++g.layer == 0)
    return;
  // The upper layer becomes the lower one; the old lower tables take the new upper layer.
  const int now = getNumSurfPoints();
  for (int t : {NODE_LOW, K_LOW, J_LOW}) {
    std::swap(g.at[t], g.at[t + 1]);
    g.base[t] = g.base[t + 1];
    g.base[t + 1] = now;
  }
  g.base[I_EDGES] = now;
}

void PoMeshCrossSection::crossPlaneAndGridCell(int j, int k, int cellIndex, const float* x, const float* y,
                                               const float* z, const float* dist, const float* values, const int* nodes,
                                               int& numPoints, int perNode)
{
  const CutTopology& topology = c_topology[HEXAHEDRON_CELL];
  GridCut& g = *m_gridCut;
  const int numZ = g.numZ;
  numPoints = 0;
  const float* pointValues = perNode ? values : nullptr;
  CutRecord records[12];
  int numRecords = 0;
  int onPlane[8];
  int numOnPlane = 0;
  int newPoints = 0;
  for (int c = 0; c < 8; ++c)
    if (dist[c] == 0.0f)
      onPlane[numOnPlane++] = c;
  if (numOnPlane > 4)
    return;
  // A point is computed when it is made, as computeCrossPointCoord does.
  auto newPoint = [&](int i, int j, float di, float dj) {
    if (i == j) {
      if (pointValues)
        appendPointValue(pointValues[i]);
      g.points.push_back(SbVec3f(x[i], y[i], z[i]));
      return;
    }
    const float t = di / (di - dj);
    if (pointValues)
      appendPointValue(pointValues[i] + t * (pointValues[j] - pointValues[i]));
    g.points.push_back(SbVec3f(x[i] + t * (x[j] - x[i]), y[i] + t * (y[j] - y[i]), z[i] + t * (z[j] - z[i])));
  };
  for (int q = 0; q < numOnPlane; ++q) {
    const int c = onPlane[q];
    const GridSlot& s = c_gridCutSlots.corners[c];
    int index = 0;
    const int made =
      addSurfPointInSlot(g.at[s.table][(j + s.dj) * numZ + k + s.dk], g.base[s.table], nodes[c], nodes[c], index);
    if (made)
      newPoint(c, c, 0.0f, 0.0f);
    newPoints += made;
    records[numRecords++] = {index, topology.nodeMask[c], FALSE};
  }
  // A face of the cell lying in the plane is drawn by the first cell that has it.
  if (numOnPlane > 2 && isFaceAlreadyFound(newPoints, numOnPlane, firstIndices(records, numOnPlane).data()))
    return;
  for (int e = 0; e < 12; ++e) {
    const int e0 = topology.edges[e][0];
    const int e1 = topology.edges[e][1];
    if (!(dist[e0] * dist[e1] < 0.0f))
      continue;
    const GridSlot& s = c_gridCutSlots.edges[e];
    int index = 0;
    if (addSurfPointInSlot(g.at[s.table][(j + s.dj) * numZ + k + s.dk], g.base[s.table], std::min(nodes[e0], nodes[e1]),
                           std::max(nodes[e0], nodes[e1]), index))
      newPoint(e0, e1, dist[e0], dist[e1]);
    if (numRecords < 12)
      records[numRecords++] = {index, topology.edgeMask[e], FALSE};
  }

  const int r = numRecords;
  if (r < 3 || r > topology.largestPolygon)
    return;
  std::vector<int32_t>& indices = g.indices;
  const size_t start = indices.size();
  numPoints = chainCutPolygon(records, r, [&indices](int index) { indices.push_back(index); });
  // As orientPolygon.
  if (numPoints >= 3) {
    int32_t* p = indices.data() + start;
    const SbVec3f p0 = g.points[size_t(p[0] - g.firstPoint)];
    const SbVec3f p1 = g.points[size_t(p[1] - g.firstPoint)];
    const SbVec3f p2 = g.points[size_t(p[2] - g.firstPoint)];
    if (SbVec3f(m_a, m_b, m_c).dot((p1 - p0).cross(p2 - p0)) < 0.0f)
      std::reverse(p + 1, p + numPoints);
  }
  if (!perNode && values)
    appendPointValue(values[cellIndex]);
  if (numPoints)
    indices.push_back(-1);
}

void PoMeshCrossSection::endGridCut()
{
  GridCut& g = *m_gridCut;
  m_coordIndexArray->add(int(g.indices.size()), g.indices.data());
  appendPoints(int(g.points.size()), g.points.data());
  g.indices.clear();
  g.points.clear();
  m_gridCut = nullptr;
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
