#include <Tessaro/meshnodes/PoMeshFilled.h>

#include "MeshBuilders.h"

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/mesh/PbMesh2D.h>
#include <Tessaro/meshalgo/PiContouringFilled.h>
#include <Tessaro/meshalgo/PiTextureContouring.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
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
#include <vector>

using namespace meshbuild;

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

void PoMeshFilled::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupFilled});
}

PoBase::RebuildEnd PoMeshFilled::buildParts()
{
  const PbMesh2D* mesh = m_resolvedMesh2D;
  if (!mesh || mesh->isEmpty()) {
    // Nothing is drawn, so nothing is coloured: no white material for a band texture either.
    clearShapeParts("groupFilled");
    return REBUILT;
  }

  forgetRebuildNodes();
  m_group = new SoGroup;
  m_group->ref();
  addFlatNormal(mesh);
  addFaceShapeHints();
  // Only sets bound per node colour the faces.
  const int index = getValuesIndex();
  if (index >= 0 && m_effectiveColoring != COLOR_INHERITED && mesh->getValuesBinding(index) == PbMesh::PER_CELL)
    m_effectiveColoring = COLOR_INHERITED;
  mesh->meshFilled(this);

  handOverShapeParts("groupFilled");
  m_group->unrefNoDelete();
  forgetRebuildNodes();
  return REBUILT;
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

// ---------------------------------------------------------------------------------------------
// The build shared by every mesh type

const float* PoMeshFilled::nodeValues(const PbMesh2D* mesh) const
{
  const int index = getValuesIndex();
  return index >= 0 && mesh->getValuesBinding(index) == PbMesh::PER_NODE ? mesh->getValuesSet(index) : nullptr;
}

void PoMeshFilled::drawFilled(const PbMesh2D* mesh, const FilledSurface& surface, const float* z)
{
  const float* values = nodeValues(mesh);
  const int numNodes = surface.coordinate->point.getNum();
  NonFinitePoints points(surface.coordinate->point.getValues(0), numNodes);
  const DrawnCells drawn(surface.cells, points);
  points.clear(surface.coordinate->point);
  points.report("PoMeshFilled::rebuild", this, "cells");
  // Held for the draw, which may leave it unused (contour bands).
  surface.coordinate->ref();
  switch (m_effectiveColoring) {
  case COLOR_AVERAGE:
    if (values)
      addMaterialBinding(surface.cells.isGrid() ? SoMaterialBinding::PER_FACE : SoMaterialBinding::PER_PART);
    addSurface(surface, drawn);
    colorCells(surface, drawn, values);
    break;
  case COLOR_MAPPING:
    if (values)
      addMaterialBinding(SoMaterialBinding::PER_VERTEX_INDEXED);
    addSurface(surface, drawn);
    if (values)
      mapColor(numNodes, values);
    break;
  case COLOR_TEXTURE_CONTOURING:
    addTextureCoordinates(values);
    addSurface(surface, drawn);
    fillTextureCoordinates(numNodes, values);
    break;
  case COLOR_CONTOURING:
    if (values)
      fillContourBands(mesh, values, z);
    else
      addSurface(surface, drawn);
    break;
  default: addSurface(surface, drawn); break;
  }
  surface.coordinate->unref();
}

void PoMeshFilled::addSurface(const FilledSurface& surface, const DrawnCells& drawn)
{
  const MeshCells& cells = surface.cells;
  m_coordinate = surface.coordinate;
  if (cells.isGrid() && !m_hasFlatNormal)
    addGridNormals(surface, drawn);
  m_group->addChild(m_coordinate);
  if (cells.isGrid() && drawn.all() && cells.count() > 0) {
    SoQuadMesh* quadMesh = new SoQuadMesh;
    quadMesh->verticesPerColumn.setValue(cells.numX());
    quadMesh->verticesPerRow.setValue(cells.numY());
    m_group->addChild(quadMesh);
    return;
  }
  int scratch[4];
  const int* nodes = nullptr;
  int numIndices = 0;
  for (int k = 0; k < drawn.count(); ++k)
    numIndices += cells.corners(drawn[k], scratch, nodes) + 1;
  SoIndexedFaceSet* faceSet = new SoIndexedFaceSet;
  faceSet->coordIndex.setNum(numIndices);
  int32_t* index = faceSet->coordIndex.startEditing();
  for (int k = 0; k < drawn.count(); ++k) {
    const int size = cells.corners(drawn[k], scratch, nodes);
    if (cells.isReversed(drawn[k]))
      index = std::reverse_copy(nodes, nodes + size, index);
    else
      index = std::copy(nodes, nodes + size, index);
    *index++ = SO_END_FACE_INDEX;
  }
  faceSet->coordIndex.finishEditing();
  m_group->addChild(faceSet);
}

// The scene-graph library makes the normals of a quad mesh as if its faces turned
// counter-clockwise whatever the shape hints say, so a clockwise quad mesh left to it is unlit
// from both sides. The grids therefore carry their own normals: at each node the mean of the
// normals of the faces around it, facing the side from which the faces turn clockwise, as the
// flat grids' single normal (0, 0, -1) does. They go first in the group, where the flat normal
// would be.
void PoMeshFilled::addGridNormals(const FilledSurface& surface, const DrawnCells& drawn)
{
  const int numNodes = m_coordinate->point.getNum();
  const SbVec3f* points = m_coordinate->point.getValues(0);
  SoNormal* normal = new SoNormal;
  normal->vector.setNum(numNodes);
  SbVec3f* normals = normal->vector.startEditing();
  for (int n = 0; n < numNodes; ++n)
    normals[n].setValue(0.0f, 0.0f, 0.0f);
  int scratch[4];
  const int* c = nullptr;
  for (int k = 0; k < drawn.count(); ++k) {
    surface.cells.corners(drawn[k], scratch, c);
    // The diagonals' cross product: twice the area, counter-clockwise from the first node to
    // the node across the row.
    const SbVec3f face = (points[c[2]] - points[c[0]]).cross(points[c[3]] - points[c[1]]);
    for (int m = 0; m < 4; ++m)
      normals[c[m]] -= face;
  }
  for (int n = 0; n < numNodes; ++n)
    if (normals[n].normalize() == 0.0f)
      normals[n].setValue(0.0f, 0.0f, -1.0f);
  normal->vector.finishEditing();

  SoNormalBinding* binding = new SoNormalBinding;
  // Indexed, so that the normals still follow the nodes once faces are pruned into strips.
  binding->value.setValue(SoNormalBinding::PER_VERTEX_INDEXED);
  m_group->insertChild(normal, 0);
  m_group->insertChild(binding, 0);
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

namespace {

// The value that colours one cell when the mapping gives transparencies: a cell touching an
// enabled threshold takes the threshold's value, so that it takes the threshold's colour and
// transparency whole instead of a blend.
//   - grids, triangle and quadrangle meshes: the maximum threshold first, then the minimum;
//   - indexed meshes (`lastBeyondDecides`): the last node beyond a threshold decides.
// Without a threshold reached, or when the mapping gives no transparencies, the value is the mean
// of the corners.
struct CellRule {
  int withTransparency = FALSE;
  int minEnabled = FALSE;
  int maxEnabled = FALSE;
  float minValue = 0.0f;
  float maxValue = 0.0f;
  int lastBeyondDecides = FALSE;

  CellRule(const PbDataMapping* mapping, int lastBeyond)
    : withTransparency(mapping->isTransparencyEnabled()), lastBeyondDecides(lastBeyond)
  {
    mapping->thresholdsEnabled(minEnabled, maxEnabled);
    mapping->getMinRGBThreshold(minValue);
    mapping->getMaxRGBThreshold(maxValue);
  }

  static float mean(float sum, int count)
  {
    // Four and three corners are weighted as the grids and triangles always were.
    if (count == 4)
      return sum * 0.25f;
    if (count == 3)
      return sum * (1.0f / 3.0f);
    return sum / float(count);
  }

  float value(int count, const int* nodes, const float* values) const
  {
    if (!withTransparency) {
      float sum = 0.0f;
      for (int k = 0; k < count; ++k)
        sum += values[nodes[k]];
      return mean(sum, count);
    }
    if (lastBeyondDecides) {
      enum { NONE, ABOVE, BELOW } mark = NONE;
      float sum = 0.0f;
      for (int k = 0; k < count; ++k) {
        const float v = values[nodes[k]];
        if (maxEnabled && v >= maxValue)
          mark = ABOVE;
        else if (minEnabled && v <= minValue)
          mark = BELOW;
        else
          sum += v;
      }
      if (mark == ABOVE)
        return maxValue;
      if (mark == BELOW)
        return minValue;
      return sum / float(count);
    }
    int above = FALSE;
    int below = FALSE;
    float sum = 0.0f;
    for (int k = 0; k < count; ++k) {
      const float v = values[nodes[k]];
      above = above || (maxEnabled && v >= maxValue);
      below = below || (minEnabled && v <= minValue);
      sum += v;
    }
    if (above)
      return maxValue;
    if (below)
      return minValue;
    return mean(sum, count);
  }
};

} // namespace

void PoMeshFilled::colorCells(const FilledSurface& surface, const DrawnCells& drawn, const float* values)
{
  if (drawn.count() <= 0 || !values || !m_resolvedDataMapping)
    return;
  const CellRule rule(m_resolvedDataMapping, surface.lastBeyondDecides);
  std::vector<float> cellValues(size_t(drawn.count()));
  int scratch[4];
  const int* nodes = nullptr;
  for (int k = 0; k < drawn.count(); ++k) {
    const int count = surface.cells.corners(drawn[k], scratch, nodes);
    cellValues[size_t(k)] = rule.value(count, nodes, values);
  }
  mapColor(drawn.count(), cellValues.data());
}

void PoMeshFilled::fillContourBands(const PbMesh2D* mesh, const float* values, const float* z)
{
  filledEngine()->setMesh(mesh, z);
  m_material = reusedOrNew<SoMaterial>();
  m_material->unrefNoDelete();
  m_materialBinding = new SoMaterialBinding;
  m_contouringFilled->setDataMapping(m_resolvedDataMapping);
  m_contouringFilled->setIsovaluesList(m_resolvedIsovaluesList);
  m_contouringFilled->fillSurf(values, z, m_group, m_material, m_materialBinding);
  // The engine adds its coordinates and then its face set.
  const int last = m_group->getNumChildren() - 1;
  if (last < 1 || !m_group->getChild(last)->isOfType(SoIndexedFaceSet::getClassTypeId()) ||
      !m_group->getChild(last - 1)->isOfType(SoCoordinate3::getClassTypeId()))
    return;
  SoMFVec3f& points = static_cast<SoCoordinate3*>(m_group->getChild(last - 1))->point;
  NonFinitePoints nonFinite(points.getValues(0), points.getNum());
  leaveOutFaces(static_cast<SoIndexedFaceSet*>(m_group->getChild(last)), nonFinite, m_material);
  nonFinite.clear(points);
}
