#include <Tessaro/meshnodes/PoMeshFilled.h>

#include "PoMeshFilledColoring.h"

#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>
#include <Tessaro/mesh/PbIndexedMesh2D.h>
#include <Tessaro/meshalgo/PiTextureContouring.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>

#include <vector>

PO_KIT_SOURCE(PoMeshFilled);

void PoMeshFilled::initClass()
{
  PO_KIT_INIT_CLASS(PoMeshFilled, PoMesh2D, "PoMesh2D");
}

PoMeshFilled::PoMeshFilled()
{
  PO_KIT_CONSTRUCTOR(PoMeshFilled);
  PO_ADD_PART(groupFilled, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  // The faces lie in mesh coordinates: a new domain only replaces the domain transform.
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoMeshFilled::~PoMeshFilled() = default;

void PoMeshFilled::preRebuild()
{
  inherited::preRebuild();
  addDataMappingInCache();
  addIsovaluesListInCache(0);
}

void PoMeshFilled::addElementsAllCaches()
{
  inherited::addElementsAllCaches();
  if (!getState())
    return;
  PoDataMappingElement::get(getState());
  PoIsovaluesListElement::get(getState());
}

void PoMeshFilled::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  if (getNodeWriteFormat() == FIELDS_WRITE_FORMAT)
    groupFilled.setDefault(TRUE);
}

void PoMeshFilled::rebuild()
{
  if (deferRebuildWithoutState())
    return;
  preRebuild();
  const PbMesh2D* mesh = m_resolvedMesh2D;
  if (!mesh || mesh->isEmpty()) {
    setFilledParts(nullptr, nullptr, nullptr);
    // Nothing is drawn, so nothing is coloured: no white material for a band texture either.
    m_effectiveColoring = COLOR_INHERITED;
    postRebuild();
    return;
  }

  m_group = new SoGroup;
  m_group->ref();
  addFlatNormal(mesh);
  addShapeHints();
  // Only sets bound per node colour the faces.
  const int index = getValuesIndex();
  if (index >= 0 && m_effectiveColoring != COLOR_INHERITED && mesh->getValuesBinding(index) == PbMesh::PER_CELL)
    m_effectiveColoring = COLOR_INHERITED;
  mesh->meshFilled(this);

  setFilledParts(m_texture, m_material, m_group);
  deleteTransparencyParts(m_resolvedDataMapping, m_material, m_materialBinding, m_group);
  m_group->unrefNoDelete();
  postRebuild();
  forgetCurrentNodes();
}

void PoMeshFilled::setFilledParts(SoNode* texture, SoNode* material, SoNode* group)
{
  setAnyPart("appearance.texture2", texture);
  setAnyPart("appearance.material", material);
  setAnyPart("groupFilled", group);
}

void PoMeshFilled::addFlatNormal(const PbMesh2D* mesh)
{
  // One normal for the whole of a flat axis-aligned grid; the other grids get one per node.
  m_hasFlatNormal = mesh->hasSidesNormals() && zValuesIndex.getValue() < 0 && !mesh->getZcoord();
  if (!m_hasFlatNormal)
    return;
  SoNormalBinding* normalBinding = new SoNormalBinding;
  normalBinding->value.setValue(SoNormalBinding::OVERALL);
  m_group->addChild(normalBinding);
  SoNormal* normal = new SoNormal;
  normal->vector.setValue(0.0f, 0.0f, -1.0f);
  m_group->addChild(normal);
}

void PoMeshFilled::addShapeHints()
{
  m_shapeHints = new SoShapeHints;
  m_shapeHints->vertexOrdering.setValue(SoShapeHints::CLOCKWISE);
  m_shapeHints->creaseAngle.setValue(0.8f);
  m_group->addChild(m_shapeHints);
}

void PoMeshFilled::forgetCurrentNodes()
{
  // The nodes belong to the parts now; a later rebuild makes new ones.
  m_group = nullptr;
  m_shapeHints = nullptr;
  m_coordinate = nullptr;
  m_material = nullptr;
  m_materialBinding = nullptr;
  m_texture = nullptr;
  m_textureCoordinate = nullptr;
  m_textureCoordinateBinding = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Steps shared by the builders

void PoMeshFilled::beginBuilder(const PbMesh2D* mesh, const float*& values, const float*& z)
{
  z = getNodesZ(mesh);
  const int index = getValuesIndex();
  values = index >= 0 && mesh->getValuesBinding(index) == PbMesh::PER_NODE ? mesh->getValuesSet(index) : nullptr;
  m_material = nullptr;
  m_materialBinding = nullptr;
  m_textureCoordinateBinding = nullptr;
  m_textureCoordinate = nullptr;
  m_texture = nullptr;
}

void PoMeshFilled::addMaterialBinding(int binding)
{
  m_materialBinding = new SoMaterialBinding;
  m_materialBinding->value.setValue(binding);
  m_group->addChild(m_materialBinding);
}

void PoMeshFilled::addTextureCoordinates(const float* values)
{
  if (values) {
    m_textureCoordinateBinding = new SoTextureCoordinateBinding;
    m_textureCoordinateBinding->value.setValue(SoTextureCoordinateBinding::PER_VERTEX_INDEXED);
    m_group->addChild(m_textureCoordinateBinding);
  }
  m_texture = m_textureContouring ? m_textureContouring->getTexture() : nullptr;
  m_textureCoordinate = new SoTextureCoordinate2;
  m_group->addChild(m_textureCoordinate);
}

void PoMeshFilled::fillTextureCoordinates(int numNodes, const float* values)
{
  if (!values || !m_textureContouring || numNodes <= 0)
    return;
  m_textureCoordinate->point.setNum(numNodes);
  m_textureContouring->getTextureCoords(numNodes, values, m_textureCoordinate->point.startEditing());
  m_textureCoordinate->point.finishEditing();
}

void PoMeshFilled::colorGridCells(int numX, int numY, const float* values)
{
  const int cellsPerRow = numY - 1;
  const int numCells = numX > 1 && numY > 1 ? (numX - 1) * cellsPerRow : 0;
  colorCells(
    numCells, values,
    [numY, cellsPerRow](int cell, int* scratch, const int*& nodes) {
      const int i = cell / cellsPerRow;
      const int j = cell % cellsPerRow;
      const int n = i * numY + j;
      scratch[0] = n;
      scratch[1] = n + numY;
      scratch[2] = n + numY + 1;
      scratch[3] = n + 1;
      nodes = scratch;
      return 4;
    },
    FALSE);
}

void PoMeshFilled::addGridQuadMesh(int numX, int numY)
{
  if (!m_hasFlatNormal)
    addGridNormals(numX, numY);
  m_group->addChild(m_coordinate);
  SoQuadMesh* quadMesh = new SoQuadMesh;
  quadMesh->verticesPerColumn.setValue(numX);
  quadMesh->verticesPerRow.setValue(numY);
  m_group->addChild(quadMesh);
}

// The scene-graph library makes the normals of a quad mesh as if its faces turned
// counter-clockwise whatever the shape hints say, so a clockwise quad mesh left to it is unlit
// from both sides. The grids therefore carry their own normals: at each node the mean of the
// normals of the faces around it, facing the side from which the faces turn clockwise, as the
// flat grids' single normal (0, 0, -1) does. They go first in the group, where the flat normal
// would be.
void PoMeshFilled::addGridNormals(int numX, int numY)
{
  if (numX < 1 || numY < 1)
    return;
  const SbVec3f* points = m_coordinate->point.getValues(0);
  SoNormal* normal = new SoNormal;
  normal->vector.setNum(numX * numY);
  SbVec3f* normals = normal->vector.startEditing();
  for (int n = 0; n < numX * numY; ++n)
    normals[n].setValue(0.0f, 0.0f, 0.0f);
  for (int i = 0; i + 1 < numX; ++i)
    for (int j = 0; j + 1 < numY; ++j) {
      const int n = i * numY + j;
      // The diagonals' cross product: twice the area, counter-clockwise from the first node to
      // the node across the row.
      const SbVec3f face = (points[n + numY + 1] - points[n]).cross(points[n + 1] - points[n + numY]);
      normals[n] -= face;
      normals[n + 1] -= face;
      normals[n + numY] -= face;
      normals[n + numY + 1] -= face;
    }
  for (int n = 0; n < numX * numY; ++n)
    if (normals[n].normalize() == 0.0f)
      normals[n].setValue(0.0f, 0.0f, -1.0f);
  normal->vector.finishEditing();

  SoNormalBinding* binding = new SoNormalBinding;
  // Indexed, so that the normals still follow the nodes once faces are pruned into strips.
  binding->value.setValue(SoNormalBinding::PER_VERTEX_INDEXED);
  m_group->insertChild(normal, 0);
  m_group->insertChild(binding, 0);
}

void PoMeshFilled::addNodeCoordinates(int numNodes, const float* x, const float* y, const float* z)
{
  m_coordinate = new SoCoordinate3;
  m_coordinate->point.setNum(numNodes);
  SbVec3f* points = m_coordinate->point.startEditing();
  for (int n = 0; n < numNodes; ++n)
    points[n].setValue(x[n], y[n], z ? z[n] : 0.0f);
  m_coordinate->point.finishEditing();
  m_group->addChild(m_coordinate);
}

void PoMeshFilled::addIndexedFaces(const PbIndexedMesh2D* mesh, int numCells, const int* cellNodes,
                                   const int* cellSizes, int fixedSize)
{
  const int* flags = mesh->getElemOrientation() != PbIndexedMesh2D::NO_ORIENTATION ? mesh->getOrientFlags() : nullptr;
  int numIndices = 0;
  for (int c = 0; c < numCells; ++c)
    numIndices += (cellSizes ? cellSizes[c] : fixedSize) + 1;
  SoIndexedFaceSet* faceSet = new SoIndexedFaceSet;
  faceSet->coordIndex.setNum(numIndices);
  int32_t* index = faceSet->coordIndex.startEditing();
  const int* nodes = cellNodes;
  for (int c = 0; c < numCells; ++c) {
    const int size = cellSizes ? cellSizes[c] : fixedSize;
    if (!flags || flags[c] == 1)
      for (int k = 0; k < size; ++k)
        *index++ = nodes[k];
    else
      for (int k = size - 1; k >= 0; --k)
        *index++ = nodes[k];
    *index++ = SO_END_FACE_INDEX;
    nodes += size;
  }
  faceSet->coordIndex.finishEditing();
  m_group->addChild(faceSet);
}

void PoMeshFilled::colorIndexedCells(int numCells, const int* cellNodes, const int* cellSizes, int fixedSize,
                                     const float* values, int lastBeyondDecides)
{
  if (!values)
    return;
  std::vector<int> offsets;
  if (cellSizes) {
    offsets.resize(size_t(numCells));
    for (int c = 0, offset = 0; c < numCells; offset += cellSizes[c], ++c)
      offsets[size_t(c)] = offset;
  }
  colorCells(
    numCells, values,
    [&](int cell, int*, const int*& nodes) {
      nodes = cellNodes + (cellSizes ? offsets[size_t(cell)] : cell * fixedSize);
      return cellSizes ? cellSizes[cell] : fixedSize;
    },
    lastBeyondDecides);
}
