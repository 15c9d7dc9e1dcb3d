#include <Tessaro/meshnodes/PoMeshSkin.h>

#include "MeshBuilders.h"
#include "internal/NodeLabel.h"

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

#include <cmath>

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
    if (!m_contouringFilled)
      m_contouringFilled = new PiContouringFilled;
    m_contouringFilled->initGeometry();
    for (size_t start = 0; start < indices.size();) {
      size_t end = start;
      while (end < indices.size() && indices[end] >= 0)
        ++end;
      m_contouringFilled->addElems(int(end - start), indices.data() + start);
      start = end + 1;
    }
    SoCoordinate3* coordinate = new SoCoordinate3;
    coordinate->ref();
    coordinate->point.setValues(0, numNodes, skin.points.data());
    m_contouringFilled->setPoints(numNodes, coordinate);
    coordinate->unref();
    m_material = new SoMaterial;
    m_materialBinding = new SoMaterialBinding;
    m_contouringFilled->setDataMapping(m_resolvedDataMapping);
    m_contouringFilled->setIsovaluesList(m_resolvedIsovaluesList);
    m_contouringFilled->fillSurf(values, values, m_group, m_material, m_materialBinding);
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

void PoMeshSkin::gridSkin(const PbGrid3D* mesh, const std::function<SbVec3f(int, int, int)>& point, int curved)
{
  int perNode = 1;
  ColoringType coloring = COLOR_INHERITED;
  const float* values = coloringValues(mesh, perNode, coloring);
  int counts[3] = {0, 0, 0};
  mesh->getDim(counts[0], counts[1], counts[2]);
  const int ny = counts[1], nz = counts[2];

  // Skin vertices face after face, each with its node; the quads' cells face after face.
  struct Face {
    int rows, columns, start;
  };
  Face faces[6];
  std::vector<SbVec3f> points;
  std::vector<int> nodes;
  std::vector<int> quadCells;
  for (int f = 0; f < 6; ++f) {
    const GridFace& g = c_gridFaces[f];
    const int rows = counts[g.outerAxis];
    const int columns = counts[g.innerAxis];
    faces[f] = {rows, columns, int(points.size())};
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        int ijk[3];
        ijk[g.fixedAxis] = g.atEnd ? counts[g.fixedAxis] - 1 : 0;
        ijk[g.outerAxis] = g.outerDescending ? rows - 1 - r : r;
        ijk[g.innerAxis] = g.innerDescending ? columns - 1 - c : c;
        points.push_back(point(ijk[0], ijk[1], ijk[2]));
        nodes.push_back((ijk[0] * ny + ijk[1]) * nz + ijk[2]);
      }
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < columns; ++c) {
        int ijk[3];
        ijk[g.fixedAxis] = g.atEnd ? std::max(counts[g.fixedAxis] - 2, 0) : 0;
        ijk[g.outerAxis] = g.outerDescending ? rows - 2 - r : r;
        ijk[g.innerAxis] = g.innerDescending ? columns - 2 - c : c;
        quadCells.push_back((ijk[0] * (counts[1] - 1) + ijk[1]) * (counts[2] - 1) + ijk[2]);
      }
  }
  const int numVertices = int(points.size());

  if (perNode && coloring == COLOR_CONTOURING) {
    // Bands: the quads of the six faces handed to the band engine over the skin vertices.
    if (!m_contouringFilled)
      m_contouringFilled = new PiContouringFilled;
    m_contouringFilled->initGeometry();
    bool anyBad = false;
    for (const SbVec3f& p : points)
      anyBad = anyBad || !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]);
    std::vector<float> vertexValues(static_cast<size_t>(numVertices));
    for (int v = 0; v < numVertices; ++v)
      vertexValues[size_t(v)] = values[nodes[size_t(v)]];
    int skipped = 0;
    for (const Face& face : faces)
      for (int r = 0; r + 1 < face.rows; ++r)
        for (int c = 0; c + 1 < face.columns; ++c) {
          const int a = face.start + r * face.columns + c;
          int quad[4] = {a, a + face.columns, a + face.columns + 1, a + 1};
          if (anyBad) {
            bool finite = true;
            for (int q : quad)
              finite = finite && std::isfinite(points[size_t(q)][0]) && std::isfinite(points[size_t(q)][1]) &&
                       std::isfinite(points[size_t(q)][2]);
            if (!finite) {
              ++skipped;
              continue;
            }
          }
          m_contouringFilled->addElems(4, quad);
        }
    if (skipped)
      PoDebugError::postWarning("PoMeshSkin::gridSkin",
                                "%s leaves out %d faces touching a non-finite point; node coordinates must be finite",
                                tessaro::nodelabel::of(this), skipped);
    SoCoordinate3* coordinate = new SoCoordinate3;
    coordinate->ref();
    coordinate->point.setValues(0, numVertices, points.data());
    m_contouringFilled->setPoints(numVertices, coordinate);
    coordinate->unref();
    m_material = new SoMaterial;
    m_materialBinding = new SoMaterialBinding;
    m_contouringFilled->setDataMapping(m_resolvedDataMapping);
    m_contouringFilled->setIsovaluesList(m_resolvedIsovaluesList);
    m_contouringFilled->fillSurf(vertexValues.data(), vertexValues.data(), m_group, m_material, m_materialBinding);
    return;
  }

  // Colours: one per skin vertex, or per quad with fillers so that each face's block starts at
  // its quad mesh's startIndex.
  const int colored = coloring != COLOR_INHERITED && coloring != COLOR_TEXTURE_CONTOURING;
  std::vector<uint32_t> rgba;
  if (colored) {
    m_material = new SoMaterial;
    const int withTransparency = m_resolvedDataMapping->isTransparencyEnabled();
    m_material->diffuseColor.setNum(numVertices);
    if (withTransparency)
      m_material->transparency.setNum(numVertices);
    SbColor* colors = m_material->diffuseColor.startEditing();
    float* transparencies = withTransparency ? m_material->transparency.startEditing() : nullptr;
    rgba.resize(size_t(numVertices));
    size_t quad = 0;
    for (const Face& face : faces) {
      for (int v = 0; v < face.rows * face.columns; ++v) {
        const int entry = face.start + v;
        float transparency = 0.0f;
        const int numQuads = std::max(face.rows - 1, 0) * std::max(face.columns - 1, 0);
        if (perNode) {
          getMappedColor(values[nodes[size_t(entry)]], colors[entry], &transparency);
        } else if (v < numQuads) {
          getMappedColor(values[quadCells[quad++]], colors[entry], &transparency);
        } else {
          colors[entry].setValue(0.0f, 0.0f, 0.0f);
          transparency = 1.0f;
        }
        if (transparencies)
          transparencies[entry] = transparency;
        rgba[size_t(entry)] = packed(colors[entry], withTransparency ? transparency : 0.0f);
      }
    }
    m_material->diffuseColor.finishEditing();
    if (withTransparency)
      m_material->transparency.finishEditing();
    m_materialBinding = new SoMaterialBinding;
    m_materialBinding->value.setValue(perNode ? SoMaterialBinding::PER_VERTEX : SoMaterialBinding::PER_FACE);
    m_group->insertChild(m_materialBinding, 0);
  }
  std::vector<SbVec2f> textureCoords;
  if (perNode && coloring == COLOR_TEXTURE_CONTOURING && m_textureContouring) {
    m_textureCoordinateBinding = new SoTextureCoordinateBinding;
    m_textureCoordinateBinding->value.setValue(SoTextureCoordinateBinding::PER_VERTEX);
    m_group->addChild(m_textureCoordinateBinding);
    m_texture = m_textureContouring->getTexture();
    m_textureCoordinate = new SoTextureCoordinate2;
    m_group->addChild(m_textureCoordinate);
    textureCoords.resize(size_t(numVertices));
    for (int v = 0; v < numVertices; ++v)
      textureCoords[size_t(v)].setValue(m_textureContouring->getTextureCoord(values[nodes[size_t(v)]]), 0.0f);
    m_textureCoordinate->point.setValues(0, numVertices, textureCoords.data());
  }

  m_coordinate = new SoCoordinate3;
  m_coordinate->point.setValues(0, numVertices, points.data());
  m_group->addChild(m_coordinate);
  SoNormalBinding* normalBinding = new SoNormalBinding;
  normalBinding->value.setValue(curved ? SoNormalBinding::PER_VERTEX : SoNormalBinding::OVERALL);
  m_group->addChild(normalBinding);

  int skipped = 0;
  for (const Face& face : faces) {
    bool finite = true;
    for (int v = face.start; v < face.start + face.rows * face.columns; ++v)
      finite = finite && std::isfinite(points[size_t(v)][0]) && std::isfinite(points[size_t(v)][1]) &&
               std::isfinite(points[size_t(v)][2]);
    // A face of one row has no quad to draw: the scene-graph library would complain.
    if (face.rows < 2 || face.columns < 2)
      continue;
    if (!finite) {
      ++skipped;
      continue;
    }
    // Front-side normals, the side from which the quads turn clockwise: the mean of the quads'
    // normals at each vertex for a curved grid, the face's own for a flat one.
    const SbVec3f* p = points.data() + face.start;
    std::vector<SbVec3f> normals(size_t(face.rows * face.columns), SbVec3f(0, 0, 0));
    SbVec3f total(0, 0, 0);
    for (int r = 0; r + 1 < face.rows; ++r)
      for (int c = 0; c + 1 < face.columns; ++c) {
        const int n = r * face.columns + c;
        const SbVec3f q = (p[n + face.columns + 1] - p[n]).cross(p[n + 1] - p[n + face.columns]);
        for (int corner : {n, n + 1, n + face.columns, n + face.columns + 1})
          normals[size_t(corner)] -= q;
        total -= q;
      }
    SoNormal* normal = new SoNormal;
    if (curved) {
      for (SbVec3f& n : normals)
        if (n.normalize() == 0.0f)
          n = total.length() > 0.0f ? total / total.length() : SbVec3f(0, 0, 1);
      normal->vector.setValues(0, int(normals.size()), normals.data());
    } else {
      if (total.normalize() == 0.0f)
        total.setValue(0, 0, 1);
      normal->vector.setValue(total);
    }
    m_group->addChild(normal);
    SoQuadMesh* quadMesh = new SoQuadMesh;
    quadMesh->verticesPerColumn.setValue(face.rows);
    quadMesh->verticesPerRow.setValue(face.columns);
    quadMesh->startIndex.setValue(face.start);
    // The scene-graph library restarts colours and texture coordinates at 0 for every quad mesh:
    // each carries its own slice.
    if (!rgba.empty() || !textureCoords.empty()) {
      SoVertexProperty* property = new SoVertexProperty;
      const int count = face.rows * face.columns;
      if (!rgba.empty()) {
        property->orderedRGBA.setValues(0, count, rgba.data() + face.start);
        property->materialBinding.setValue(perNode ? SoVertexProperty::PER_VERTEX : SoVertexProperty::PER_FACE);
      }
      if (!textureCoords.empty())
        property->texCoord.setValues(0, count, textureCoords.data() + face.start);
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
