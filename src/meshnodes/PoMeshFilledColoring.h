/*
 * Draws a filled mesh in the steps the mesh types have in common, as templates over the mesh type.
 * filledByColoring picks one builder for the effective colouring; the builders receive the node
 * values and heights, and most take the plain geometry builder as a member pointer that they call
 * at the right moment. What must act on the faces is added to m_group before the geometry, and
 * colours or texture coordinates are filled in afterwards. Average colouring reduces each cell to
 * one value, through PoMeshFilledCellRule when the mapping gives transparencies. A null values
 * pointer means there is nothing to colour by, and several steps are then skipped.
 */
#ifndef TESSARO_POMESHFILLEDCOLORING_H
#define TESSARO_POMESHFILLEDCOLORING_H

// The per-cell colouring of PoMeshFilled and the builder steps that every mesh type takes alike,
// shared by the builder files of the mesh types.

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/meshalgo/PiContouringFilled.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

// The value that colours one cell when the mapping gives transparencies: a cell touching an
// enabled threshold takes the threshold's value, so that it takes the threshold's colour and
// transparency whole instead of a blend.
//   - grids, triangle and quadrangle meshes: the maximum threshold first, then the minimum;
//   - indexed meshes (`lastBeyondDecides`): the last node beyond a threshold decides.
// Without a threshold reached the value is the mean of the corners.
struct PoMeshFilledCellRule {
  int minEnabled = FALSE;
  int maxEnabled = FALSE;
  float minValue = 0.0f;
  float maxValue = 0.0f;
  int lastBeyondDecides = FALSE;

  // Dereferences the mapping at once, so it must not be null; colorCells tests this first. The
  // thresholds are read once here, so one rule serves a whole loop over cells.
  explicit PoMeshFilledCellRule(const PbDataMapping* mapping, int lastBeyond) : lastBeyondDecides(lastBeyond)
  {
    mapping->thresholdsEnabled(minEnabled, maxEnabled);
    mapping->getMinRGBThreshold(minValue);
    mapping->getMaxRGBThreshold(maxValue);
  }

  // The count must not be zero, since the last return divides by it.
  static float mean(float sum, int count)
  {
    // Four and three corners are weighted as the grids and triangles always were.
    if (count == 4)
      return sum * 0.25f;
    if (count == 3)
      return sum * (1.0f / 3.0f);
    return sum / float(count);
  }

  // Needs at least one corner. With thresholds 2 and 8 both enabled, corners 9, 5, 1 give 2 when
  // the last node beyond decides, as 1 comes after 9, but 8 otherwise, as the maximum goes first.
  // Corners 3, 5, 7 reach neither threshold and give the mean, 5.
  float value(int count, const int* nodes, const float* values) const
  {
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
      // Reached only when no corner was beyond a threshold, so the sum holds all of them and the
      // full count is the right divisor.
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

// Fills a new m_material with one colour per cell, in cell order. The corners callable returns a
// cell's corner count; it may write the node numbers into scratch, which has room for four, and a
// larger cell needs nodes pointed at other storage.
template <class Corners>
void PoMeshFilled::colorCells(int numCells, const float* values, Corners corners, int lastBeyondDecides)
{
  if (numCells <= 0 || !values || !m_resolvedDataMapping)
    return;
  m_material = new SoMaterial;
  const int withTransparency = m_resolvedDataMapping->isTransparencyEnabled();
  const PoMeshFilledCellRule rule(m_resolvedDataMapping, lastBeyondDecides);
  m_material->diffuseColor.setNum(numCells);
  SbColor* colors = m_material->diffuseColor.startEditing();
  // Stays null without transparencies, which is how the calls below tell getMappedColor that none
  // is wanted.
  float* transparencies = nullptr;
  if (withTransparency) {
    m_material->transparency.setNum(numCells);
    transparencies = m_material->transparency.startEditing();
  }
  int scratch[4];
  for (int c = 0; c < numCells; ++c) {
    const int* nodes = scratch;
    const int count = corners(c, scratch, nodes);
    // A cell without corners still takes a colour, that of value 0, so that later colours keep
    // their cell's index and no mean divides by zero.
    if (count <= 0) {
      getMappedColor(0.0f, colors[c], transparencies ? transparencies + c : nullptr);
      continue;
    }
    if (withTransparency) {
      getMappedColor(rule.value(count, nodes, values), colors[c], transparencies + c);
    } else {
      // Thresholds are not consulted here: with a maximum of 8, corners 1, 2, 3, 10 give 16 * 0.25
      // = 4, where the rule would give 8.
      float sum = 0.0f;
      for (int k = 0; k < count; ++k)
        sum += values[nodes[k]];
      getMappedColor(PoMeshFilledCellRule::mean(sum, count), colors[c], nullptr);
    }
  }
  m_material->diffuseColor.finishEditing();
  if (withTransparency)
    m_material->transparency.finishEditing();
}

template <class Mesh>
void PoMeshFilled::fillContourBands(const Mesh* mesh, const float* values, const float* z)
{
  // The engine is created on first use and kept, so mesh, mapping and isovalues are set again
  // before each fillSurf.
  if (!m_contouringFilled)
    m_contouringFilled = new PiContouringFilled;
  m_contouringFilled->setMesh(mesh, z);
  m_material = new SoMaterial;
  m_materialBinding = new SoMaterialBinding;
  m_contouringFilled->setDataMapping(m_resolvedDataMapping);
  m_contouringFilled->setIsovaluesList(m_resolvedIsovaluesList);
  m_contouringFilled->fillSurf(values, z, m_group, m_material, m_materialBinding);
}

template <class Mesh>
void PoMeshFilled::filledByColoring(const Mesh* mesh, const ColoringBuilders<Mesh>& builders)
{
  const float* values = nullptr;
  const float* z = nullptr;
  beginBuilder(mesh, values, z);
  switch (m_effectiveColoring) {
  case COLOR_AVERAGE:
    (this->*builders.avergColr)(mesh, values, z);
    break;
  case COLOR_MAPPING:
    (this->*builders.mapColr)(mesh, values, z);
    break;
  case COLOR_CONTOURING:
    (this->*builders.contColr)(mesh, values, z);
    break;
  case COLOR_TEXTURE_CONTOURING:
    (this->*builders.texContColr)(mesh, values, z);
    break;
  default:
    (this->*builders.inhColr)(mesh, z);
    break;
  }
}

// The binding goes into the group before the faces because it affects only the nodes traversed
// after it. Colours are mapped per node, not per cell, and the indexed binding lets faces sharing
// a node share its colour.
template <class Mesh>
void PoMeshFilled::filledMapColr(const Mesh* mesh, const float* values, const float* z, GeometryBuilder<Mesh> inhColr)
{
  if (values)
    addMaterialBinding(SoMaterialBinding::PER_VERTEX_INDEXED);
  (this->*inhColr)(mesh, z);
  if (values)
    mapColor(mesh->getNumNodes(), values);
}

template <class Mesh>
void PoMeshFilled::filledContColr(const Mesh* mesh, const float* values, const float* z, GeometryBuilder<Mesh> inhColr)
{
  if (values)
    fillContourBands(mesh, values, z);
  else
    (this->*inhColr)(mesh, z);
}

// The texture coordinate node has to precede the faces in the group, so it is added empty and
// filled once the geometry is built.
template <class Mesh>
void PoMeshFilled::filledTexContColr(const Mesh* mesh, const float* values, const float* z,
                                     GeometryBuilder<Mesh> inhColr)
{
  addTextureCoordinates(values);
  (this->*inhColr)(mesh, z);
  fillTextureCoordinates(mesh->getNumNodes(), values);
}

template <class Mesh>
void PoMeshFilled::gridFilledAvergColr(const Mesh* mesh, const float* values, const float* z,
                                       GeometryBuilder<Mesh> inhColr)
{
  if (values)
    addMaterialBinding(SoMaterialBinding::PER_FACE);
  (this->*inhColr)(mesh, z);
  int numX = 0;
  int numY = 0;
  mesh->getDim(numX, numY);
  colorGridCells(numX, numY, values);
}

template <class Mesh>
void PoMeshFilled::fixedCellsFilledInhColr(const Mesh* mesh, const float* z, int cellSize)
{
  int numNodes = 0;
  int numCells = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const int* cellNodes = nullptr;
  mesh->getGeometry(numNodes, x, y, numCells, cellNodes);
  addNodeCoordinates(numNodes, x, y, z);
  addIndexedFaces(mesh, numCells, cellNodes, nullptr, cellSize);
}

// The geometry is fetched a second time because fixedCellsFilledInhColr keeps its own copy of
// these pointers and counts local.
template <class Mesh>
void PoMeshFilled::fixedCellsFilledAvergColr(const Mesh* mesh, const float* values, const float* z, int cellSize)
{
  if (values)
    addMaterialBinding(SoMaterialBinding::PER_PART);
  fixedCellsFilledInhColr(mesh, z, cellSize);
  int numNodes = 0;
  int numCells = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const int* cellNodes = nullptr;
  mesh->getGeometry(numNodes, x, y, numCells, cellNodes);
  colorIndexedCells(numCells, cellNodes, nullptr, cellSize, values, FALSE);
}

#endif
