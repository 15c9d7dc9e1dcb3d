/*
 * Draws the curve of a 1D mesh as a flat band that follows x and y and extends along z to both
 * sides of the plane z = 0. buildParts gets points and colours from the mesh, turns each point
 * into a pair of vertices and joins the pairs into triangle strips, whose width is constant,
 * varies along the curve or jumps at the mesh nodes. Strip and material indices are kept in
 * parallel until they have been cleaned, and then become the nodes of the curve part.
 */
#include <Tessaro/charts/PoRibbon.h>

#include "internal/GeneratedParts.h"

#include "ChartNodeValues.h"
#include "ChartShapes.h"
#include "ChartThickness.h"

#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh1D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <vector>

PO_KIT_SOURCE(PoRibbon);

void PoRibbon::initClass()
{
  PO_KIT_INIT_CLASS(PoRibbon, PoCurveLine, "PoCurveLine");
}

PoRibbon::PoRibbon()
{
  PO_KIT_CONSTRUCTOR(PoRibbon);
  PO_ADD_FIELD(width, (1.0f));
  PO_KIT_INIT_INSTANCE();
  watchFields({&width});
  setLightModel(SoLightModel::PHONG);
}

PoRibbon::~PoRibbon() = default;

PoBase::RebuildEnd PoRibbon::buildParts()
{
  SoState* state = isStateValid() ? getState() : nullptr;
  const PbMesh1D* mesh = rebuildMesh1D();
  if (!mesh) {
    setAnyPart("curve", nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, "appearance", "material");
    return REBUILD_EXIT;
  }
  const float* thickness = thicknessIndex.getValue() >= 0 ? chartNodeValues(mesh, thicknessIndex.getValue()) : nullptr;
  int n = 0;
  float* x = nullptr;
  float* y = nullptr;
  SoMaterial* material = nullptr;
  int* nodeVertex = nullptr;
  mesh->getXYGeometry(this, state, n, x, y, material, thickness != nullptr, nodeVertex);
  // Held until the part has taken the material, as a node without references could be deleted by
  // the first ref and unref on the way.
  if (material)
    material->ref();

  // Indexed colours need one colour per point; a single colour applies to the whole ribbon.
  const bool colored = material && material->diffuseColor.getNum() >= n && colorBinding.getValue() != INHERITED &&
                       getColorSource() != COLOR_SOURCE_INHERITED;
  const bool perVertex = colorBinding.getValue() == PER_VERTEX;
  // Half the ribbon's width per unit of thickness: factor 2 and width 1 give h = 1, so a thickness
  // of 3 spans z from -3 to 3.
  const float h = thicknessFactor.getValue() * width.getValue() * 0.5f;
  const int numNodes = mesh->getNumNodes();

  std::vector<SbVec3f> points;
  std::vector<int> strip, materials;
  auto pair = [&](int i, float v) {
    points.emplace_back(x[i], y[i], -v);
    points.emplace_back(x[i], y[i], v);
    strip.push_back(int(points.size()) - 2);
    strip.push_back(int(points.size()) - 1);
  };
  // With nodeVertex 0, 2, 4 and thickness 1, 3, 2, points 0 to 2 are drawn with 1 and points 2 to
  // 4 with 3. Point 2 appears in both strips, and the last thickness is not used. Where several
  // nodes fall on one point, the last of them counts.
  if (thickness && thicknessBinding.getValue() == PER_PART_THICKNESS) {
    // One strip per part between node vertices; a step at the last point starts nothing.
    float v = h * thickness[0];
    int next = 1;
    for (int i = 0; i < n; ++i) {
      pair(i, v);
      materials.insert(materials.end(), {i, i});
      bool step = false;
      while (next < numNodes && nodeVertex[next] <= i) {
        v = h * thickness[next];
        ++next;
        step = true;
      }
      if (step && i < n - 1) {
        strip.push_back(-1);
        materials.push_back(-1);
        pair(i, v);
        materials.insert(materials.end(), {i, i});
      }
    }
  } else {
    std::vector<float> halfWidth(size_t(n), width.getValue() / 2);
    if (thickness) {
      halfWidth = chartthickness::valuesAlong(x, y, n, thickness, nodeVertex, numNodes);
      for (float& v : halfWidth)
        v *= h;
    }
    for (int i = 0; i < n; ++i) {
      pair(i, halfWidth[size_t(i)]);
      materials.insert(materials.end(), {i, i});
    }
  }
  if (!strip.empty())
    strip.push_back(-1);
  // The resize gives the closing -1 of the strip its counterpart, so that both lists have the same
  // length and breaks.
  if (!colored)
    materials.clear();
  else
    materials.resize(strip.size(), -1);

  chartshapes::Skipped skipped;

  skipped.nonFiniteNodes = chartNonFiniteNodes();
  chartshapes::cleanIndexed(points, strip, materials, false, true, skipped);
  // This has to follow the cleaning, which works on one material entry per strip entry; afterwards
  // the two lists no longer match.
  if (colored && !perVertex) {
    // Per face: triangle t of a strip takes the entry of its vertex t, so a strip's last pair
    // gives none.
    std::vector<int> perFace;
    size_t start = 0;
    for (size_t k = 0; k < materials.size(); ++k)
      if (materials[k] < 0 || strip[k] < 0) {
        // Three pairs with entries 0, 0, 1, 1, 2, 2 make four triangles, which take 0, 0, 1, 1.
        for (size_t t = start; t + 2 < k; ++t)
          perFace.push_back(materials[t]);
        start = k + 1;
      }
    materials.swap(perFace);
  }

  SoGroup* group = nullptr;
  if (n > 0) {
    group = new SoGroup;
    auto* hints = new SoShapeHints;
    // With the shape type left unknown, a stated ordering makes Inventor light both sides of the
    // band.
    hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    group->addChild(hints);
    if (colored) {
      auto* binding = new SoMaterialBinding;
      binding->value = perVertex ? SoMaterialBinding::PER_VERTEX_INDEXED : SoMaterialBinding::PER_FACE_INDEXED;
      group->addChild(binding);
    }
    auto* coords = new SoCoordinate3;
    coords->point.setValues(0, int(points.size()), points.data());
    group->addChild(coords);
    auto* strips = new SoIndexedTriangleStripSet;
    strips->coordIndex.setValues(0, int(strip.size()), strip.data());
    // setValues can grow a field but does not shrink it, so setNum fixes the length, also for an
    // empty strip.
    strips->coordIndex.setNum(int(strip.size()));
    if (colored) {
      strips->materialIndex.setValues(0, int(materials.size()), materials.data());
      strips->materialIndex.setNum(int(materials.size()));
    }
    group->addChild(strips);
  }
  setAnyPart("appearance.material", material);
  setAnyPart("curve", group);
  if (material)
    material->unref();
  delete[] x;
  delete[] y;
  delete[] nodeVertex;
  skipped.report("PoRibbon::rebuild", this);
  return REBUILT;
}
