#include <Tessaro/charts/PoCurveLine.h>

#include "internal/GeneratedParts.h"

#include "ChartNodeValues.h"
#include "ChartShapes.h"
#include "ChartThickness.h"

#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh1D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <algorithm>
#include <cmath>
#include <vector>

PO_KIT_SOURCE(PoCurveLine);

void PoCurveLine::initClass()
{
  PO_KIT_INIT_CLASS(PoCurveLine, PoChart, "PoChart");
}

PoCurveLine::PoCurveLine()
{
  PO_KIT_CONSTRUCTOR(PoCurveLine);
  PO_ADD_FIELD(thicknessIndex, (-1));
  PO_ADD_FIELD(thicknessBinding, (PER_VERTEX_THICKNESS));
  PO_ADD_FIELD(thicknessFactor, (1.0f));
  PO_DEFINE_ENUM_VALUE(ThicknessBinding, PER_PART_THICKNESS);
  PO_DEFINE_ENUM_VALUE(ThicknessBinding, PER_VERTEX_THICKNESS);
  PO_SET_ENUM_TYPE(thicknessBinding, ThicknessBinding);
  PO_ADD_PART(curve, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();

  setLightModel(SoLightModel::BASE_COLOR);
  watchFields({&thicknessIndex, &thicknessBinding, &thicknessFactor});
  dependsOn({PoMesh1DHintsElement::getClassStackIndex()});
}

PoCurveLine::~PoCurveLine() = default;

// ---------------------------------------------------------------------------------------------
// Dependencies and connections

void PoCurveLine::setDefaultOnNonWritingFields()
{
  PoChart::setDefaultOnNonWritingFields();
  setPartsDefault({&curve});
}

// ---------------------------------------------------------------------------------------------
// Rebuild

PoBase::RebuildEnd PoCurveLine::buildParts()
{
  SoState* state = isStateValid() ? getState() : nullptr;
  const PbMesh1D* mesh = rebuildMesh1D();
  if (!mesh) {
    setAnyPart("curve", nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, "appearance", "material");
    return REBUILD_EXIT;
  }

  const float* thickness = thicknessIndex.getValue() >= 0 ? chartNodeValues(mesh, thicknessIndex.getValue()) : nullptr;
  int numPoints = 0;
  float* x = nullptr;
  float* y = nullptr;
  SoMaterial* material = nullptr;
  int* nodeVertex = nullptr;
  mesh->getXYGeometry(this, state, numPoints, x, y, material, thickness != nullptr, nodeVertex);
  chartshapes::Skipped skipped;
  skipped.nonFiniteNodes = chartNonFiniteNodes();

  // A single node is still a curve of one vertex. A mesh without nodes keeps an empty group:
  // Coin gets no line set without vertices and no material without colours.
  SoGroup* group = nullptr;
  if (numPoints >= 1)
    group = buildCurve(numPoints, x, y, material, thickness, nodeVertex, mesh->getNumNodes());
  else {
    group = new SoGroup;
    if (material) {
      material->ref();
      material->unref();
      material = nullptr;
    }
  }
  setAnyPart("appearance.material", material);
  setAnyPart("curve", group);
  delete[] x;
  delete[] y;
  delete[] nodeVertex;
  skipped.report("PoCurveLine::rebuild", this);
  return REBUILT;
}

SoGroup* PoCurveLine::buildCurve(int numPoints, const float* x, const float* y, const SoMaterial* material,
                                 const float* thickness, const int* nodeVertex, int numNodes) const
{
  auto* group = new SoGroup;
  // The runs of finite vertices: a non-finite vertex (made from a non-finite node) cuts the
  // curve there, and a piece of one vertex left by a cut is no line. An uncut curve of a single
  // vertex stays.
  auto finite = [&](int v) { return std::isfinite(x[v]) && std::isfinite(y[v]); };
  std::vector<std::pair<int, int>> pieces; // first and last vertex
  bool cut = false;
  for (int v = 0; v < numPoints;) {
    if (!finite(v)) {
      cut = true;
      ++v;
      continue;
    }
    int last = v;
    while (last + 1 < numPoints && finite(last + 1))
      ++last;
    pieces.emplace_back(v, last);
    v = last + 1;
  }
  if (cut) {
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const auto& p) { return p.first == p.second; }),
                 pieces.end());
    if (pieces.empty())
      return group;
  }

  // A binding makes the line set read one colour per vertex (or segment) by index. Without
  // colours of the chart's own (no mapping or no colour set), or with a single colour (a chart
  // material holding one diffuse colour), there is no such list: the material applies to the
  // curve as a whole, rather than indices reading past the colours.
  SoMaterialBinding* binding = nullptr;
  if (material && material->diffuseColor.getNum() >= numPoints && colorBinding.getValue() != INHERITED &&
      getColorSource() != COLOR_SOURCE_INHERITED) {
    binding = new SoMaterialBinding;
    group->addChild(binding);
  }
  const bool perPart = colorBinding.getValue() == PER_PART;

  // Coin gets no non-finite coordinate: such vertices, which no line uses, sit on a drawn one.
  auto* coords = new SoCoordinate3;
  coords->point.setNum(numPoints);
  SbVec3f* points = coords->point.startEditing();
  const SbVec3f stand = cut ? SbVec3f(x[pieces[0].first], y[pieces[0].first], 0.0f) : SbVec3f(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < numPoints; ++i)
    points[i] = finite(i) ? SbVec3f(x[i], y[i], 0.0f) : stand;
  coords->point.finishEditing();
  group->addChild(coords);

  if ((!thickness || !nodeVertex) && !cut) {
    if (binding)
      binding->value = perPart ? SoMaterialBinding::PER_PART : SoMaterialBinding::PER_VERTEX;
    auto* lines = new SoLineSet;
    lines->numVertices.setValue(numPoints);
    group->addChild(lines);
    return group;
  }

  if (binding)
    binding->value = perPart ? SoMaterialBinding::PER_PART_INDEXED : SoMaterialBinding::PER_VERTEX_INDEXED;
  std::vector<int32_t> indices;
  auto addLines = [&] {
    auto* lines = new SoIndexedLineSet;
    lines->coordIndex.setValues(0, int(indices.size()), indices.data());
    if (binding)
      lines->materialIndex.setValues(0, int(indices.size()), indices.data());
    group->addChild(lines);
  };
  if (!thickness || !nodeVertex) {
    for (const auto& piece : pieces) {
      indices.clear();
      for (int v = piece.first; v <= piece.second; ++v)
        indices.push_back(v);
      addLines();
    }
    return group;
  }

  // Runs of equal width: a segment takes the width of the node at its start. Nodes that share a
  // vertex (a stair or histogram step that added nothing) are passed together.
  for (const auto& piece : pieces) {
    int vertex = piece.first;
    int node = vertex == 0 ? 0 : chartthickness::nodeOfVertex(vertex, nodeVertex, numNodes);
    while (vertex < piece.second) {
      const float width = thickness[node];
      indices.assign(1, vertex);
      while (vertex < piece.second) {
        ++vertex;
        indices.push_back(vertex);
        bool reachedNode = false;
        while (node + 1 < numNodes && nodeVertex[node + 1] <= vertex) {
          ++node;
          reachedNode = true;
        }
        if (reachedNode && thickness[node] != width)
          break;
      }
      auto* style = new SoDrawStyle;
      style->lineWidth = thicknessFactor.getValue() * width;
      group->addChild(style);
      addLines();
    }
  }
  return group;
}

void PoCurveLine::computeCurveDistances(const float* x, const float* y, int numPoints, const int* partStart,
                                        float*& segmentLength, float*& partLength)
{
  const int count = numPoints > 0 ? numPoints : 0;
  segmentLength = new float[count]();
  partLength = new float[count]();
  int part = 0;
  int next = 1; // the next entry of partStart
  for (int i = 0; i + 1 < count; ++i) {
    if (partStart && partStart[next] == i) {
      ++part;
      ++next;
      partLength[part] = 0.0f;
    }
    segmentLength[i] = std::hypot(x[i + 1] - x[i], y[i + 1] - y[i]);
    partLength[part] += segmentLength[i];
  }
}
