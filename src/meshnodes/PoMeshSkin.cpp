#include <Tessaro/meshnodes/PoMeshSkin.h>

#include "MeshBuilders.h"
#include "internal/MappingColors.h"
#include "internal/NodeLabel.h"
#include "internal/Parallel.h"

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoCellFilterElement.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbCellFilterIterator.h>
#include <Tessaro/mesh/PbGrid3D.h>
#include <Tessaro/mesh/PbIndexedMesh3D.h>
#include <Tessaro/meshalgo/PiContouringFilled.h>
#include <Tessaro/meshalgo/PiMeshSkin.h>
#include <Tessaro/meshalgo/PiTextureContouring.h>
#include <Tessaro/properties/PoCellFilter.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <algorithm>
#include <cmath>
#include <memory>

PO_KIT_SOURCE(PoMeshSkin);

namespace {

// The six faces of a grid skin in drawing order: the axis held fixed (at 0 or at its end), then
// the outer and inner axes of the vertex loops with their directions.
struct GridFace {
  int fixedAxis;
  int atEnd;
  int outerAxis;
  int outerDescending;
  int innerAxis;
  int innerDescending;
};

const GridFace c_gridFaces[6] = {
  {0, 0, 2, 0, 1, 0}, // i = 0:      k up,   j up
  {0, 1, 2, 1, 1, 0}, // i = NX-1:   k down, j up
  {1, 0, 0, 1, 2, 1}, // j = 0:      i down, k down
  {1, 1, 0, 0, 2, 1}, // j = NY-1:   i up,   k down
  {2, 0, 0, 1, 1, 0}, // k = 0:      i down, j up
  {2, 1, 0, 0, 1, 0}, // k = NZ-1:   i up,   j up
};

uint32_t packed(const SbColor& color, float transparency)
{
  return color.getPackedValue(transparency);
}

} // namespace

void PoMeshSkin::initClass()
{
  PO_KIT_INIT_CLASS(PoMeshSkin, PoMesh3D, "PoMesh3D");
}

PoMeshSkin::PoMeshSkin()
{
  PO_KIT_CONSTRUCTOR(PoMeshSkin);
  PO_ADD_PART(groupSkin, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  dependsOn({PoDataMappingElement::getClassStackIndex()}, [this] { return isColoredByMapping(); });
  dependsOn({PoIsovaluesListElement::getClassStackIndex()}, [this] { return isColoredByContouring(); });
  dependsOn({PoCellFilterElement::getClassStackIndex()});
  // The skin lies in mesh coordinates: a new domain only replaces the domain transform.
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoMeshSkin::~PoMeshSkin()
{
  delete m_collector;
}

void PoMeshSkin::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupSkin});
}

PoBase::RebuildEnd PoMeshSkin::buildParts()
{
  const PbMesh3D* mesh = m_resolvedMesh3D;
  if (!mesh || mesh->isEmpty()) {
    clearShapeParts("groupSkin");
    return REBUILT;
  }
  m_group = new SoGroup;
  m_group->ref();
  addFaceShapeHints();
  m_numValues = 0;
  forgetPropertyNodes();

  const PoCellFilter* filter = getCellFilter();
  if (filter)
    mesh->meshSkinFilter(this, filter);
  else
    mesh->meshSkin(this);

  handOverShapeParts("groupSkin");
  // A grid face the pruning turned into an indexed shape reads the whole material by index: its
  // own colour slice no longer applies.
  for (int c = 0; c < m_group->getNumChildren(); ++c)
    if (m_group->getChild(c)->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) {
      auto* shape = static_cast<SoIndexedTriangleStripSet*>(m_group->getChild(c));
      if (shape->vertexProperty.getValue())
        shape->vertexProperty.setValue(nullptr);
    }
  m_group->unrefNoDelete();
  forgetRebuildNodes();
  return REBUILT;
}

// ---------------------------------------------------------------------------------------------
// Faces over the nodes: unstructured skins and every filtered skin

void PoMeshSkin::drawFaceSkin(const PbMesh3D* mesh, FaceSkin& skin, int bands, const char* method)
{
  int perNode = 1;
  ColoringType coloring = COLOR_INHERITED;
  const float* values = coloringValues(mesh, perNode, coloring);
  const int numNodes = int(skin.points.size());

  // Faces of fewer than three nodes or touching a non-finite node are not drawn.
  meshbuild::NonFinitePoints bad(skin.points.data(), numNodes);
  std::vector<int> indices;
  std::vector<float> faceValues;
  indices.reserve(skin.indices.size());
  for (size_t start = 0, face = 0; start < skin.indices.size(); ++face) {
    size_t end = start;
    while (end < skin.indices.size() && skin.indices[end] >= 0)
      ++end;
    const int count = int(end - start);
    if (count >= 3 && bad.keep(skin.indices.data() + start, count)) {
      indices.insert(indices.end(), skin.indices.begin() + long(start), skin.indices.begin() + long(end));
      indices.push_back(-1);
      if (values && !perNode)
        faceValues.push_back(values[skin.cells[face]]);
    }
    start = end + 1;
  }
  bad.report(method, this, "faces");

  if (perNode && coloring == COLOR_CONTOURING && bands) {
    filledEngine();
    m_contouringFilled->initGeometry();
    for (size_t start = 0; start < indices.size();) {
      size_t end = start;
      while (end < indices.size() && indices[end] >= 0)
        ++end;
      m_contouringFilled->addElems(int(end - start), indices.data() + start);
      start = end + 1;
    }
    fillBands(numNodes, skin.points.data(), values);
    return;
  }

  const int colored = coloring != COLOR_INHERITED;
  if (colored && !perNode) {
    m_materialBinding = new SoMaterialBinding;
    m_materialBinding->value.setValue(SoMaterialBinding::PER_FACE);
    m_group->addChild(m_materialBinding);
  } else if (colored && coloring == COLOR_TEXTURE_CONTOURING) {
    m_textureCoordinateBinding = new SoTextureCoordinateBinding;
    m_textureCoordinateBinding->value.setValue(SoTextureCoordinateBinding::PER_VERTEX_INDEXED);
    m_group->addChild(m_textureCoordinateBinding);
    m_texture = m_textureContouring ? m_textureContouring->getTexture() : nullptr;
    m_textureCoordinate = new SoTextureCoordinate2;
    m_group->addChild(m_textureCoordinate);
    if (m_textureContouring && numNodes > 0) {
      m_textureCoordinate->point.setNum(numNodes);
      m_textureContouring->getTextureCoords(numNodes, values, m_textureCoordinate->point.startEditing());
      m_textureCoordinate->point.finishEditing();
    }
  } else if (colored) {
    m_materialBinding = new SoMaterialBinding;
    m_materialBinding->value.setValue(SoMaterialBinding::PER_VERTEX_INDEXED);
    m_group->addChild(m_materialBinding);
  }

  m_coordinate = new SoCoordinate3;
  m_coordinate->point.setValues(0, numNodes, skin.points.data());
  // Points that no drawn face uses may be non-finite: keep them out of the bounding box.
  if (bad.any()) {
    SbVec3f* points = m_coordinate->point.startEditing();
    const SbVec3f anchor = indices.empty() ? SbVec3f(0, 0, 0) : skin.points[size_t(indices[0])];
    for (int n = 0; n < numNodes; ++n)
      if (!std::isfinite(points[n][0]) || !std::isfinite(points[n][1]) || !std::isfinite(points[n][2]))
        points[n] = anchor;
    m_coordinate->point.finishEditing();
  }
  m_group->addChild(m_coordinate);
  if (!indices.empty()) {
    SoIndexedFaceSet* faces = new SoIndexedFaceSet;
    faces->coordIndex.setValues(0, int(indices.size()), indices.data());
    m_group->addChild(faces);
  }
  if (colored && !perNode)
    mapColor(int(faceValues.size()), faceValues.data());
  else if (colored && coloring != COLOR_TEXTURE_CONTOURING)
    mapColor(mesh->getNumNodes(), values);
}

// The band engine, given its faces, fills the group over `points` coloured by `values`.
void PoMeshSkin::fillBands(int numPoints, const SbVec3f* points, const float* values)
{
  SoCoordinate3* coordinate = new SoCoordinate3;
  coordinate->ref();
  tessaro::parallel::fillField(coordinate->point, numPoints, points);
  m_contouringFilled->setPoints(numPoints, coordinate);
  coordinate->unref();
  m_material = new SoMaterial;
  m_materialBinding = new SoMaterialBinding;
  m_contouringFilled->setDataMapping(m_resolvedDataMapping);
  m_contouringFilled->setIsovaluesList(m_resolvedIsovaluesList);
  m_contouringFilled->fillSurf(values, values, m_group, m_material, m_materialBinding);
}

void PoMeshSkin::unstructuredSkin(const PbIndexedMesh3D* mesh)
{
  FaceSkin skin;
  const int numNodes = mesh->getNumNodes();
  skin.points.resize(size_t(numNodes));
  int n = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  mesh->getNodes(n, x, y, z);
  for (int k = 0; k < numNodes && x && y && z; ++k)
    skin.points[size_t(k)].setValue(x[k], y[k], z[k]);
  mesh->updateSkin();
  PbMeshSkinData& faces = mesh->getSkinData();
  skin.indices.reserve(size_t(5 * faces.getNumFace4p() + 4 * faces.getNumFace3p()));
  int cell = 0, a = 0, b = 0, c = 0, d = 0;
  faces.startGettingFace4p();
  while (faces.getFace4p(cell, a, b, c, d)) {
    skin.indices.insert(skin.indices.end(), {a, b, c, d, -1});
    skin.cells.push_back(cell);
  }
  faces.startGettingFace3p();
  while (faces.getFace3p(cell, a, b, c)) {
    skin.indices.insert(skin.indices.end(), {a, b, c, -1});
    skin.cells.push_back(cell);
  }
  drawFaceSkin(mesh, skin, TRUE, "PoMeshSkin::unstructuredSkin");
}

void PoMeshSkin::indexed3DSkinFilter(const PbIndexedMesh3D* mesh, const PoCellFilter* filter)
{
  FaceSkin skin;
  const int numNodes = mesh->getNumNodes();
  skin.points.resize(size_t(numNodes));
  for (int n = 0; n < numNodes; ++n)
    skin.points[size_t(n)] = mesh->getNodeCoord(n);
  if (!m_collector)
    m_collector = new PiMeshSkin(mesh->getNumCells());
  else
    m_collector->clear(mesh->getNumCells());
  // Only a set bound per cell can be read at cell indices.
  int filterSet = valuesIndexForCellFilter.getValue();
  if (filterSet < 0 || filterSet > 32767 || !mesh->getValuesSet(filterSet) ||
      mesh->getValuesBinding(filterSet) != PbMesh::PER_CELL)
    filterSet = -1;
  PbCellFilterIterator it(mesh, filter, filterSet);
  PbArrayOfInt facet(4, 4);
  for (it.moveAtBegin(); *it; ++it) {
    const PbCell* cell = *it;
    for (int f = 0; f < cell->getNumFacets(); ++f) {
      cell->getNodesIndexOfFacet(f, facet);
      m_collector->addFace(cell->getIndex(), facet);
    }
  }
  // The collector gives the faces' nodes; their cells come along as values.
  std::vector<float> cellOfFace;
  std::vector<float> cellIndices(size_t(mesh->getNumCells()));
  for (int c = 0; c < mesh->getNumCells(); ++c)
    cellIndices[size_t(c)] = float(c);
  m_collector->getFaceNodesAndCellData(cellIndices.data(), skin.indices, cellOfFace);
  for (float c : cellOfFace)
    skin.cells.push_back(int(c));
  drawFaceSkin(mesh, skin, FALSE, "PoMeshSkin::indexed3DSkinFilter");
}

void PoMeshSkin::grid3DSkinFilter(const PbGrid3D* mesh, const PoCellFilter* filter)
{
  int nx = 0, ny = 0, nz = 0;
  mesh->getDim(nx, ny, nz);
  FaceSkin skin;
  const int numNodes = mesh->getNumNodes();
  skin.points.resize(size_t(numNodes));
  for (int n = 0; n < numNodes; ++n)
    skin.points[size_t(n)] = mesh->getNodeCoord(n);
  // The filter reads the `valuesIndex` set, when it is bound per cell.
  const int index = getValuesIndex();
  const float* cellValues =
    index >= 0 && mesh->getValuesBinding(index) == PbMesh::PER_CELL ? mesh->getValuesSet(index) : nullptr;
  auto node = [ny, nz](int i, int j, int k) { return (i * ny + j) * nz + k; };
  auto cellOf = [ny, nz](int i, int j, int k) { return (i * (ny - 1) + j) * (nz - 1) + k; };
  const int cx = nx - 1, cy = ny - 1, cz = nz - 1;
  if (cx < 1 || cy < 1 || cz < 1) {
    drawFaceSkin(mesh, skin, FALSE, "PoMeshSkin::grid3DSkinFilter");
    return;
  }
  // Each cell asked once.
  std::vector<unsigned char> accepted(size_t(cx) * size_t(cy) * size_t(cz));
  for (int c = 0; c < int(accepted.size()); ++c)
    accepted[size_t(c)] = filter->acceptCell(c, cellValues ? cellValues[c] : 0.0f) ? 1 : 0;
  auto add = [&](std::initializer_list<int> nodes, int cell) {
    skin.indices.insert(skin.indices.end(), nodes);
    skin.indices.push_back(-1);
    skin.cells.push_back(cell);
  };
  for (int i = 0; i < cx; ++i)
    for (int j = 0; j < cy; ++j)
      for (int k = 0; k < cz; ++k) {
        const int cell = cellOf(i, j, k);
        const bool a = accepted[size_t(cell)];
        const int bx = i > 0 ? cellOf(i - 1, j, k) : -1;
        if (a != (bx >= 0 && accepted[size_t(bx)]))
          add({node(i, j, k), node(i, j, k + 1), node(i, j + 1, k + 1), node(i, j + 1, k)}, a ? cell : bx);
        const int by = j > 0 ? cellOf(i, j - 1, k) : -1;
        if (a != (by >= 0 && accepted[size_t(by)]))
          add({node(i, j, k), node(i + 1, j, k), node(i + 1, j, k + 1), node(i, j, k + 1)}, a ? cell : by);
        const int bz = k > 0 ? cellOf(i, j, k - 1) : -1;
        if (a != (bz >= 0 && accepted[size_t(bz)]))
          add({node(i, j, k), node(i, j + 1, k), node(i + 1, j + 1, k), node(i + 1, j, k)}, a ? cell : bz);
      }
  for (int j = 0; j < cy; ++j)
    for (int k = 0; k < cz; ++k)
      if (accepted[size_t(cellOf(cx - 1, j, k))])
        add({node(cx, j, k), node(cx, j, k + 1), node(cx, j + 1, k + 1), node(cx, j + 1, k)}, cellOf(cx - 1, j, k));
  for (int i = 0; i < cx; ++i)
    for (int k = 0; k < cz; ++k)
      if (accepted[size_t(cellOf(i, cy - 1, k))])
        add({node(i, cy, k), node(i + 1, cy, k), node(i + 1, cy, k + 1), node(i, cy, k + 1)}, cellOf(i, cy - 1, k));
  for (int i = 0; i < cx; ++i)
    for (int j = 0; j < cy; ++j)
      if (accepted[size_t(cellOf(i, j, cz - 1))])
        add({node(i, j, cz), node(i, j + 1, cz), node(i + 1, j + 1, cz), node(i + 1, j, cz)}, cellOf(i, j, cz - 1));
  drawFaceSkin(mesh, skin, FALSE, "PoMeshSkin::grid3DSkinFilter");
}

// ---------------------------------------------------------------------------------------------
// Grid skins: six quad meshes over one coordinate list

// The skin of a grid, side after side: each side's vertices in rows, with their nodes, and the
// cells of its quads; the colours and texture coordinates once they are known.
struct PoMeshSkin::GridSkin {
  struct Side {
    int rows, columns, start; // start: the side's first vertex
    int numQuads() const { return std::max(rows - 1, 0) * std::max(columns - 1, 0); }
  };
  // What the later steps read, besides the points.
  enum Needs { NODES = 1, CELLS = 2, NORMALS = 4, QUAD_NORMALS = 8 };
  Side sides[6];
  int firstQuad[6];
  int firstRow[7];
  int vertexCount = 0, quadCount = 0;
  // The vertices: in the coordinate field when the skin draws its sides, else in ownPoints.
  SbVec3f* points = nullptr;
  std::vector<SbVec3f> ownPoints;
  std::vector<int> nodes;
  std::vector<int> quadCells;
  std::vector<unsigned char> finiteRows; // per vertex row of every side: all its points finite
  std::vector<SbVec3f> quadNormals;      // per quad, as drawn: the side's quads turn clockwise
  std::vector<uint32_t> rgba;
  std::vector<SbVec2f> textureCoords;
  SbVec3f sideNormals[6]; // unit, towards the front
  /// Whether the skin is large enough for its loops to share out over the library's threads.
  bool split = false;

  /// Calls body(begin, end) over ranges covering [0, n) once: on the library's threads when the
  /// skin is split (and `anyThread`), else as one range on the calling thread.
  template <class Body>
  void forRanges(int n, Body&& body, bool anyThread = true) const
  {
    if (n <= 0)
      return;
    if (!split || !anyThread) {
      body(0, n);
      return;
    }
    tessaro::parallel::forRange(std::size_t(n), 1,
                                [&body](std::size_t begin, std::size_t end) { body(int(begin), int(end)); });
  }

  // The sides of a grid of counts[0] x counts[1] x counts[2] nodes.
  void layOut(const int (&counts)[3]);
  int numVertices() const { return vertexCount; }
  bool isFinite(int v) const
  {
    const SbVec3f& p = points[v];
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
  }
  bool isSideFinite(int f) const
  {
    return std::all_of(finiteRows.begin() + firstRow[f], finiteRows.begin() + firstRow[f + 1],
                       [](unsigned char finite) { return finite != 0; });
  }
  // The normal of a quad of side `f`, its corner at row r and column c.
  SbVec3f quadNormal(int f, int r, int c) const;
  // The side's own normal, towards the front: the sum of its quads' in quad order (not unit).
  SbVec3f sideNormal(int f) const;
  // Puts a point of a drawn side in place of every non-finite point.
  void replaceNonFinite();
};

namespace {

constexpr std::size_t c_minSkinVerticesPerThread = std::size_t(1) << 15;

// The vertex rows of every side as one range, so that a loop over rows spreads over the threads.
// The side of a row of the range, and the row within it.
int sideOf(const int (&firstRow)[7], int row, int& local)
{
  int f = 0;
  while (row >= firstRow[f + 1])
    ++f;
  local = row - firstRow[f];
  return f;
}

// What SbVec3f::normalize does, without its message for a zero vector: worker threads call no Coin
// messages.
float normalizeQuietly(SbVec3f& v)
{
  const float length = v.length();
  if (length > 0.0f)
    v /= length;
  return length;
}

} // namespace

SbVec3f PoMeshSkin::GridSkin::quadNormal(int f, int r, int c) const
{
  // (p11 - p00) x (p01 - p10), with the cross product written out as Coin computes it.
  const Side& side = sides[f];
  const SbVec3f* p = points + side.start + r * side.columns + c;
  const SbVec3f &p00 = p[0], &p01 = p[1], &p10 = p[side.columns], &p11 = p[side.columns + 1];
  const float u[3] = {p11[0] - p00[0], p11[1] - p00[1], p11[2] - p00[2]};
  const float v[3] = {p01[0] - p10[0], p01[1] - p10[1], p01[2] - p10[2]};
  return SbVec3f(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
}

SbVec3f PoMeshSkin::GridSkin::sideNormal(int f) const
{
  const Side& side = sides[f];
  const SbVec3f* q = quadNormals.empty() ? nullptr : quadNormals.data() + firstQuad[f];
  SbVec3f total(0, 0, 0);
  for (int r = 0; r + 1 < side.rows; ++r)
    for (int c = 0; c + 1 < side.columns; ++c)
      total -= q ? q[r * (side.columns - 1) + c] : quadNormal(f, r, c);
  return total;
}

void PoMeshSkin::GridSkin::layOut(const int (&counts)[3])
{
  vertexCount = quadCount = 0;
  firstRow[0] = 0;
  for (int f = 0; f < 6; ++f) {
    const GridFace& g = c_gridFaces[f];
    sides[f] = {counts[g.outerAxis], counts[g.innerAxis], vertexCount};
    firstRow[f + 1] = firstRow[f] + std::max(sides[f].rows, 0);
    vertexCount += sides[f].rows * sides[f].columns;
    firstQuad[f] = quadCount;
    quadCount += sides[f].numQuads();
  }
}

// Fills the laid out skin: its `points` are in place, not written yet.
void PoMeshSkin::GridSkin::replaceNonFinite()
{
  if (std::all_of(finiteRows.begin(), finiteRows.end(), [](unsigned char finite) { return finite != 0; }))
    return;
  SbVec3f anchor(0, 0, 0);
  for (int f = 5; f >= 0; --f)
    if (sides[f].rows >= 2 && sides[f].columns >= 2 && isSideFinite(f))
      anchor = points[sides[f].start];
  for (int row = 0; row < firstRow[6]; ++row) {
    int r = 0;
    const Side& side = sides[sideOf(firstRow, row, r)];
    for (int v = side.start + r * side.columns; !finiteRows[size_t(row)] && v < side.start + (r + 1) * side.columns;
         ++v)
      if (!isFinite(v))
        points[v] = anchor;
  }
}

void PoMeshSkin::gatherGridSkin(const PbGrid3D* mesh, const GridNodes& where, int needs, GridSkin& skin)
{
  int counts[3] = {0, 0, 0};
  mesh->getDim(counts[0], counts[1], counts[2]);
  const int strides[3] = {counts[1] * counts[2], counts[2], 1};
  const int numVertices = skin.vertexCount, numQuads = skin.quadCount;
  const int numRows = skin.firstRow[6];
  const bool withNodes = needs & GridSkin::NODES, withCells = needs & GridSkin::CELLS;
  const bool withQuadNormals = needs & GridSkin::QUAD_NORMALS;
  const bool withNormals = withQuadNormals || (needs & GridSkin::NORMALS);
  const bool alongAxes = where.axes[0] && where.axes[1] && where.axes[2];
  const bool atNodes = !alongAxes && where.coords[0] && where.coords[1] && where.coords[2];
  skin.nodes.resize(withNodes ? size_t(numVertices) : 0);
  skin.quadCells.resize(withCells ? size_t(numQuads) : 0);
  skin.finiteRows.resize(size_t(numRows));
  skin.quadNormals.resize(withQuadNormals ? size_t(numQuads) : 0);
  skin.split = tessaro::parallel::partsFor(size_t(numVertices), c_minSkinVerticesPerThread) > 1;

  // Each row writes its own vertices and quads: the rows go to the threads in any order. The
  // quads' normals read the next row too, in a phase of their own once every row is there.
  skin.forRanges(numRows, [&](int beginRow, int endRow) {
    for (int row = beginRow; row < endRow; ++row) {
      int r = 0;
      const int f = sideOf(skin.firstRow, row, r);
      const GridFace& g = c_gridFaces[f];
      const GridSkin::Side& side = skin.sides[f];
      skin.finiteRows[size_t(row)] = true;
      if (side.columns <= 0)
        continue;
      int ijk[3];
      ijk[g.fixedAxis] = g.atEnd ? counts[g.fixedAxis] - 1 : 0;
      ijk[g.outerAxis] = g.outerDescending ? side.rows - 1 - r : r;
      // Along the row only the inner index moves, from `first` by `step`.
      const int first = g.innerDescending ? side.columns - 1 : 0, step = g.innerDescending ? -1 : 1;
      ijk[g.innerAxis] = first;
      const int firstNode = ijk[0] * strides[0] + ijk[1] * strides[1] + ijk[2] * strides[2];
      const int nodeStep = step * strides[g.innerAxis];
      SbVec3f* points = skin.points + side.start + r * side.columns;
      bool finite = true;
      if (alongAxes) {
        SbVec3f fixed(where.axes[0][ijk[0]], where.axes[1][ijk[1]], where.axes[2][ijk[2]]);
        finite = std::isfinite(fixed[0]) && std::isfinite(fixed[1]) && std::isfinite(fixed[2]);
        const float* inner = where.axes[g.innerAxis] + first;
        for (int c = 0; c < side.columns; ++c) {
          const float position = inner[step * c];
          points[c] = fixed;
          points[c][g.innerAxis] = position;
          finite = finite && std::isfinite(position);
        }
      } else if (atNodes) {
        for (int c = 0, n = firstNode; c < side.columns; ++c, n += nodeStep) {
          points[c].setValue(where.coords[0][n], where.coords[1][n], where.coords[2][n]);
          finite = finite && skin.isFinite(side.start + r * side.columns + c);
        }
      } else {
        for (int c = 0; c < side.columns; ++c)
          points[c].setValue(0.0f, 0.0f, 0.0f);
      }
      if (withNodes) {
        int* nodes = skin.nodes.data() + side.start + r * side.columns;
        for (int c = 0, n = firstNode; c < side.columns; ++c, n += nodeStep)
          nodes[c] = n;
      }
      skin.finiteRows[size_t(row)] = finite;
      if (!withCells || r + 1 >= side.rows)
        continue;
      ijk[g.fixedAxis] = g.atEnd ? std::max(counts[g.fixedAxis] - 2, 0) : 0;
      ijk[g.outerAxis] = g.outerDescending ? side.rows - 2 - r : r;
      for (int c = 0; c + 1 < side.columns; ++c) {
        ijk[g.innerAxis] = g.innerDescending ? side.columns - 2 - c : c;
        skin.quadCells[size_t(skin.firstQuad[f] + r * (side.columns - 1) + c)] =
          (ijk[0] * (counts[1] - 1) + ijk[1]) * (counts[2] - 1) + ijk[2];
      }
    }
  });
  if (withQuadNormals)
    skin.forRanges(numRows, [&](int beginRow, int endRow) {
      for (int row = beginRow; row < endRow; ++row) {
        int r = 0;
        const int f = sideOf(skin.firstRow, row, r);
        const GridSkin::Side& side = skin.sides[f];
        SbVec3f* q = skin.quadNormals.data() + skin.firstQuad[f] + r * (side.columns - 1);
        for (int c = 0; r + 1 < side.rows && c + 1 < side.columns; ++c)
          q[c] = skin.quadNormal(f, r, c);
      }
    });
  // Each side's own normal is one chain of additions in quad order: the sides go to threads of
  // their own.
  if (withNormals) {
    auto sideNormal = [&skin](std::size_t f) {
      SbVec3f normal = skin.sideNormal(int(f));
      if (normalizeQuietly(normal) == 0.0f)
        normal.setValue(0, 0, 1);
      skin.sideNormals[f] = normal;
    };
    if (skin.split)
      tessaro::parallel::forEach(6, sideNormal);
    else
      for (std::size_t f = 0; f < 6; ++f)
        sideNormal(f);
  }
}

void PoMeshSkin::gridSkin(const PbGrid3D* mesh, const GridNodes& where, int curved)
{
  int perNode = 1;
  ColoringType coloring = COLOR_INHERITED;
  const float* values = coloringValues(mesh, perNode, coloring);
  const int bands = perNode && coloring == COLOR_CONTOURING;
  const int texture = perNode && coloring == COLOR_TEXTURE_CONTOURING && m_textureContouring;
  const int colors = !bands && coloring != COLOR_INHERITED && coloring != COLOR_TEXTURE_CONTOURING;
  int needs = 0;
  if (bands || texture || (colors && perNode))
    needs |= GridSkin::NODES;
  if (colors && !perNode)
    needs |= GridSkin::CELLS;
  if (!bands)
    needs |= curved ? GridSkin::QUAD_NORMALS : GridSkin::NORMALS;
  int counts[3] = {0, 0, 0};
  mesh->getDim(counts[0], counts[1], counts[2]);
  GridSkin skin;
  skin.layOut(counts);
  // The drawn skin's vertices go straight into its coordinate field (sized here, on Coin's
  // thread), the band engine's into a list of their own.
  if (bands) {
    skin.ownPoints.resize(size_t(skin.vertexCount));
    skin.points = skin.ownPoints.data();
  } else {
    m_coordinate = new SoCoordinate3;
    m_coordinate->point.setNum(skin.vertexCount);
    skin.points = m_coordinate->point.startEditing();
  }
  gatherGridSkin(mesh, where, needs, skin);
  if (!bands) {
    // Points of the sides left out may be non-finite: a point of a drawn side takes their place,
    // so that the coordinates stay within the box of what is drawn.
    skin.replaceNonFinite();
    m_coordinate->point.finishEditing();
  }
  if (bands) {
    drawGridBands(skin, values);
    return;
  }
  if (colors)
    colorGridSkin(skin, values, perNode);
  if (texture)
    textureGridSkin(skin, values);
  m_group->addChild(m_coordinate);
  SoNormalBinding* normalBinding = new SoNormalBinding;
  normalBinding->value.setValue(curved ? SoNormalBinding::PER_VERTEX : SoNormalBinding::OVERALL);
  m_group->addChild(normalBinding);
  drawGridSides(skin, curved, perNode);
}

// Bands: the quads of the six sides handed to the band engine over the skin vertices.
void PoMeshSkin::drawGridBands(const GridSkin& skin, const float* values)
{
  const int numVertices = skin.numVertices();
  filledEngine();
  m_contouringFilled->initGeometry();
  const bool anyBad =
    !std::all_of(skin.finiteRows.begin(), skin.finiteRows.end(), [](unsigned char finite) { return finite != 0; });
  std::vector<float> vertexValues(static_cast<size_t>(numVertices));
  skin.forRanges(numVertices, [&](int begin, int end) {
    for (int v = begin; v < end; ++v)
      vertexValues[size_t(v)] = values[skin.nodes[size_t(v)]];
  });
  int skipped = 0;
  for (const GridSkin::Side& side : skin.sides)
    for (int r = 0; r + 1 < side.rows; ++r)
      for (int c = 0; c + 1 < side.columns; ++c) {
        const int a = side.start + r * side.columns + c;
        int quad[4] = {a, a + side.columns, a + side.columns + 1, a + 1};
        if (anyBad &&
            !(skin.isFinite(quad[0]) && skin.isFinite(quad[1]) && skin.isFinite(quad[2]) && skin.isFinite(quad[3]))) {
          ++skipped;
          continue;
        }
        m_contouringFilled->addElems(4, quad);
      }
  if (skipped)
    PoDebugError::postWarning("PoMeshSkin::gridSkin",
                              "%s leaves out %d faces touching a non-finite point; node coordinates must be finite",
                              tessaro::nodelabel::of(this), skipped);
  fillBands(numVertices, skin.points, vertexValues.data());
}

// Colours: one per skin vertex, or per quad with fillers so that each side's block starts at its
// quad mesh's startIndex.
void PoMeshSkin::colorGridSkin(GridSkin& skin, const float* values, int perNode)
{
  const int numVertices = skin.numVertices();
  const tessaro::mappingcolors::Colors mapping(m_resolvedDataMapping);
  const int withTransparency = m_resolvedDataMapping->isTransparencyEnabled();
  // The colours are computed apart, then copied into the field's fresh block split evenly over
  // the threads: the threads of the computation would all start on its first (huge) page at
  // once, and wait for each other's page clearing.
  std::unique_ptr<SbVec3f[]> colors(new SbVec3f[size_t(numVertices)]);
  std::unique_ptr<float[]> transparencies(withTransparency ? new float[size_t(numVertices)] : nullptr);
  skin.rgba.resize(size_t(numVertices));
  // A mapping of the application's is asked on this thread only.
  skin.forRanges(
    skin.firstRow[6],
    [&](int beginRow, int endRow) {
      for (int row = beginRow; row < endRow; ++row) {
        int r = 0;
        const int f = sideOf(skin.firstRow, row, r);
        const GridSkin::Side& side = skin.sides[f];
        for (int v = r * side.columns; v < (r + 1) * side.columns; ++v) {
          const int entry = side.start + v;
          float transparency = 0.0f;
          const SbColor* color = nullptr;
          SbColor computed;
          if (perNode)
            color = mapping.of(values[skin.nodes[size_t(entry)]], &computed, &transparency);
          else if (v < side.numQuads())
            color = mapping.of(values[skin.quadCells[size_t(skin.firstQuad[f] + v)]], &computed, &transparency);
          if (!color) {
            computed.setValue(0.0f, 0.0f, 0.0f);
            color = &computed;
            transparency = 1.0f;
          }
          colors[size_t(entry)] = *color;
          if (withTransparency)
            transparencies[size_t(entry)] = transparency;
          skin.rgba[size_t(entry)] = packed(*color, withTransparency ? transparency : 0.0f);
        }
      }
    },
    mapping.onAnyThread());
  m_material = new SoMaterial;
  tessaro::parallel::copy(tessaro::parallel::freshValues(m_material->diffuseColor, numVertices), colors.get(),
                          sizeof(SbVec3f) * size_t(numVertices));
  m_material->diffuseColor.finishEditing();
  if (withTransparency) {
    tessaro::parallel::copy(tessaro::parallel::freshValues(m_material->transparency, numVertices), transparencies.get(),
                            sizeof(float) * size_t(numVertices));
    m_material->transparency.finishEditing();
  }
  m_materialBinding = new SoMaterialBinding;
  m_materialBinding->value.setValue(perNode ? SoMaterialBinding::PER_VERTEX : SoMaterialBinding::PER_FACE);
  m_group->insertChild(m_materialBinding, 0);
}

void PoMeshSkin::textureGridSkin(GridSkin& skin, const float* values)
{
  const int numVertices = skin.numVertices();
  m_textureCoordinateBinding = new SoTextureCoordinateBinding;
  m_textureCoordinateBinding->value.setValue(SoTextureCoordinateBinding::PER_VERTEX);
  m_group->addChild(m_textureCoordinateBinding);
  m_texture = m_textureContouring->getTexture();
  m_textureCoordinate = new SoTextureCoordinate2;
  m_group->addChild(m_textureCoordinate);
  skin.textureCoords.resize(size_t(numVertices));
  const PiTextureContouring* contouring = m_textureContouring;
  skin.forRanges(numVertices, [&](int begin, int end) {
    for (int v = begin; v < end; ++v)
      skin.textureCoords[size_t(v)].setValue(contouring->getTextureCoord(values[skin.nodes[size_t(v)]]), 0.0f);
  });
  tessaro::parallel::fillField(m_textureCoordinate->point, numVertices, skin.textureCoords.data());
}

// One quad mesh per side with its normals; a side touching a non-finite point is left out.
void PoMeshSkin::drawGridSides(const GridSkin& skin, int curved, int perNode)
{
  // Front-side normals, the side from which the quads turn clockwise: the mean of the quads'
  // normals at each vertex for a curved grid, each vertex taking its quads in quad order; where
  // they cancel, the side's own.
  std::vector<SbVec3f> normals;
  if (curved) {
    normals.resize(size_t(skin.numVertices()));
    skin.forRanges(skin.numVertices(), [&](int begin, int end) {
      for (int v = begin; v < end; ++v) {
        int f = 0;
        while (f < 5 && v >= skin.sides[f + 1].start)
          ++f;
        const GridSkin::Side& side = skin.sides[f];
        const int r = (v - side.start) / side.columns, c = (v - side.start) % side.columns;
        const SbVec3f* q = skin.quadNormals.data() + skin.firstQuad[f];
        SbVec3f normal(0, 0, 0);
        for (int qr = r - 1; qr <= r; ++qr)
          for (int qc = c - 1; qc <= c; ++qc)
            if (qr >= 0 && qr + 1 < side.rows && qc >= 0 && qc + 1 < side.columns)
              normal -= q[qr * (side.columns - 1) + qc];
        if (normalizeQuietly(normal) == 0.0f)
          normal = skin.sideNormals[f];
        normals[size_t(v)] = normal;
      }
    });
  }
  int skipped = 0;
  for (int f = 0; f < 6; ++f) {
    const GridSkin::Side& side = skin.sides[f];
    // A side of one row has no quad to draw: the scene-graph library would complain.
    if (side.rows < 2 || side.columns < 2)
      continue;
    if (!skin.isSideFinite(f)) {
      ++skipped;
      continue;
    }
    const int count = side.rows * side.columns;
    SoNormal* normal = new SoNormal;
    if (curved)
      tessaro::parallel::fillField(normal->vector, count, normals.data() + side.start);
    else
      normal->vector.setValue(skin.sideNormals[f]);
    m_group->addChild(normal);
    SoQuadMesh* quadMesh = new SoQuadMesh;
    quadMesh->verticesPerColumn.setValue(side.rows);
    quadMesh->verticesPerRow.setValue(side.columns);
    quadMesh->startIndex.setValue(side.start);
    // The scene-graph library restarts colours and texture coordinates at 0 for every quad mesh:
    // each carries its own slice.
    if (!skin.rgba.empty() || !skin.textureCoords.empty()) {
      SoVertexProperty* property = new SoVertexProperty;
      if (!skin.rgba.empty()) {
        tessaro::parallel::fillField(property->orderedRGBA, count, skin.rgba.data() + side.start);
        property->materialBinding.setValue(perNode ? SoVertexProperty::PER_VERTEX : SoVertexProperty::PER_FACE);
      }
      if (!skin.textureCoords.empty())
        tessaro::parallel::fillField(property->texCoord, count, skin.textureCoords.data() + side.start);
      quadMesh->vertexProperty.setValue(property);
    }
    m_group->addChild(quadMesh);
  }
  if (skipped)
    PoDebugError::postWarning("PoMeshSkin::gridSkin",
                              "%s leaves out %d grid sides touching a non-finite point; node coordinates must be "
                              "finite",
                              tessaro::nodelabel::of(this), skipped);
}
