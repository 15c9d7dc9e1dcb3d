#include <Tessaro/charts/PoCurveFilling.h>

#include "internal/GeneratedParts.h"

#include "ChartNodeValues.h"
#include "ChartShapes.h"
#include "ChartThickness.h"

#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh1D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <algorithm>
#include <vector>

PO_KIT_SOURCE(PoCurveFilling);

namespace {

// Vertices, faces (each closed by -1) and material indices of the band.
struct Band {
  std::vector<SbVec3f> points;
  std::vector<int> faces;
  std::vector<int> materials;
  bool perVertex = false; // material indices parallel to the face indices, else one per face

  // One face over the vertices v, whose material indices are m (per vertex) or mf (per face).
  void face(std::initializer_list<int> v, std::initializer_list<int> m, int mf)
  {
    faces.insert(faces.end(), v);
    faces.push_back(-1);
    if (perVertex) {
      materials.insert(materials.end(), m);
      materials.push_back(-1);
    } else
      materials.push_back(mf);
  }
};

// The polyline of the band: curve points c and base points b on the threshold line.
struct Outline {
  std::vector<SbVec3f> c, b;
};

// Appends the section of point j with half-depth e: (b, +e), (b, -e), (c, -e), (c, +e).
int appendSection(Band& band, const Outline& o, int j, float e)
{
  const int at = int(band.points.size());
  const SbVec3f& b = o.b[size_t(j)];
  const SbVec3f& c = o.c[size_t(j)];
  band.points.emplace_back(b[0], b[1], e);
  band.points.emplace_back(b[0], b[1], -e);
  band.points.emplace_back(c[0], c[1], -e);
  band.points.emplace_back(c[0], c[1], e);
  return at;
}

// The four faces joining section s to section t = s + 4, with material indices js and jt.
void joinSections(Band& band, int s, int js, int jt, int jf)
{
  const int t = s + 4;
  band.face({s, t, t + 3, s + 3}, {js, jt, jt, js}, jf);
  band.face({s, s + 1, t + 1, t}, {js, js, jt, jt}, jf);
  band.face({s + 1, s + 2, t + 2, t + 1}, {js, js, jt, jt}, jf);
  band.face({s + 2, t + 2, t + 3, s + 3}, {js, jt, jt, js}, jf);
}

void buildFlatBand(Band& band, const Outline& o)
{
  const int count = int(o.c.size());
  for (int j = 0; j < count; ++j) {
    band.points.push_back(o.b[size_t(j)]);
    band.points.push_back(o.c[size_t(j)]);
  }
  for (int j = 0; j + 1 < count; ++j)
    band.face({2 * j, 2 * j + 2, 2 * j + 3, 2 * j + 1}, {j, j + 1, j + 1, j}, j);
}

void buildSmoothSlab(Band& band, const Outline& o, const std::vector<float>& halfDepth)
{
  const int count = int(o.c.size());
  for (int j = 0; j < count; ++j)
    appendSection(band, o, j, halfDepth[size_t(j)]);
  // Side by side: the +E faces, the -E faces, the base, the curve.
  for (int j = 0; j + 1 < count; ++j)
    band.face({4 * j, 4 * j + 4, 4 * j + 7, 4 * j + 3}, {j, j + 1, j + 1, j}, j);
  for (int j = 0; j + 1 < count; ++j)
    band.face({4 * j + 2, 4 * j + 6, 4 * j + 5, 4 * j + 1}, {j, j + 1, j + 1, j}, j);
  for (int j = 0; j + 1 < count; ++j)
    band.face({4 * j + 1, 4 * j + 5, 4 * j + 4, 4 * j}, {j, j + 1, j + 1, j}, j);
  for (int j = 0; j + 1 < count; ++j)
    band.face({4 * j + 3, 4 * j + 7, 4 * j + 6, 4 * j + 2}, {j, j + 1, j + 1, j}, j);
  const int last = count - 1;
  band.face({0, 3, 2, 1}, {0, 0, 0, 0}, 0);
  // A single point has no segment before its end cap: index 0, not -1.
  band.face({4 * last, 4 * last + 1, 4 * last + 2, 4 * last + 3}, {last, last, last, last}, std::max(count - 2, 0));
}

// Depth constant from one node to the next, with a step wall at each node: a second section of
// the node's point with the new depth. A step at the last point starts nothing.
void buildSteppedSlab(Band& band, const Outline& o, float h, const float* thickness, const int* nodeVertex,
                      int numNodes)
{
  const int count = int(o.c.size());
  float e = h * thickness[0];
  int next = 1;
  for (int j = 0; j < count; ++j) {
    const bool last = j == count - 1;
    const int s = appendSection(band, o, j, e);
    if (j == 0)
      band.face({s, s + 3, s + 2, s + 1}, {j, j, j, j}, j);
    if (last)
      band.face({s, s + 1, s + 2, s + 3}, {j, j, j, j}, j);
    else
      joinSections(band, s, j, j + 1, j);
    bool step = false;
    while (next < numNodes && nodeVertex[next] <= j) {
      e = h * thickness[next];
      ++next;
      step = true;
    }
    if (step && !last)
      joinSections(band, appendSection(band, o, j, e), j, j + 1, j);
  }
}

} // namespace

void PoCurveFilling::initClass()
{
  PO_KIT_INIT_CLASS(PoCurveFilling, PoCurveLine, "PoCurveLine");
}

PoCurveFilling::PoCurveFilling()
{
  PO_KIT_CONSTRUCTOR(PoCurveFilling);
  PO_ADD_FIELD(threshold, (0.0f));
  PO_ADD_FIELD(width, (1.0f));
  PO_ADD_FIELD(orientation, (VERTICAL));
  PO_DEFINE_ENUM_VALUE(Orientation, HORIZONTAL);
  PO_DEFINE_ENUM_VALUE(Orientation, VERTICAL);
  PO_SET_ENUM_TYPE(orientation, Orientation);
  PO_KIT_INIT_INSTANCE();
  watchFields({&threshold, &width, &orientation});
  setLightModel(SoLightModel::PHONG);
}

PoCurveFilling::~PoCurveFilling() = default;

PoBase::RebuildEnd PoCurveFilling::buildParts()
{
  SoState* state = isStateValid() ? getState() : nullptr;
  const PbMesh1D* mesh = rebuildMesh1D();
  if (!mesh) {
    setAnyPart("curve", nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, "appearance", "material");
    return REBUILD_EXIT;
  }
  const float w = width.getValue();
  const float t = threshold.getValue();
  const bool vertical = orientation.getValue() != HORIZONTAL;
  const float* thickness =
    thicknessIndex.getValue() >= 0 && w != 0.0f ? chartNodeValues(mesh, thicknessIndex.getValue()) : nullptr;

  int count = 0;
  float* x = nullptr;
  float* y = nullptr;
  SoMaterial* material = nullptr;
  int* nodeVertex = nullptr;
  int numCrossings = 0;
  int* crossingVertex = nullptr;
  mesh->getGeometryInterThreshold(this, state, vertical ? 1 : 0, t, count, x, y, material, thickness != nullptr,
                                  nodeVertex, numCrossings, crossingVertex);
  if (material)
    material->ref();

  Outline outline;
  for (int j = 0; j < count; ++j) {
    outline.c.emplace_back(x[j], y[j], 0.0f);
    // The base under a non-finite point goes with it: no face of the band reaches the gap.
    if (chartshapes::isFinite(outline.c.back()))
      outline.b.push_back(vertical ? SbVec3f(x[j], t, 0.0f) : SbVec3f(t, y[j], 0.0f));
    else
      outline.b.push_back(outline.c.back());
  }
  // Indexed colours need one colour per point; a single colour (a chart material of single
  // values) or none applies to the band as a whole.
  const bool colored = material && material->diffuseColor.getNum() >= count && colorBinding.getValue() != INHERITED &&
                       getColorSource() != COLOR_SOURCE_INHERITED;
  Band band;
  band.perVertex = colorBinding.getValue() == PER_VERTEX;
  const float h = thicknessFactor.getValue() * w * 0.5f;
  const int numNodes = mesh->getNumNodes();
  if (count > 0) {
    if (thickness && thicknessBinding.getValue() == PER_PART_THICKNESS)
      buildSteppedSlab(band, outline, h, thickness, nodeVertex, numNodes);
    else if (w == 0.0f)
      buildFlatBand(band, outline);
    else {
      std::vector<float> halfDepth(size_t(count), w / 2);
      if (thickness) {
        halfDepth = chartthickness::valuesAlong(x, y, count, thickness, nodeVertex, numNodes);
        for (float& e : halfDepth)
          e *= h;
      }
      buildSmoothSlab(band, outline, halfDepth);
    }
  }

  chartshapes::Skipped skipped;

  skipped.nonFiniteNodes = chartNonFiniteNodes();
  if (!colored)
    band.materials.clear();
  chartshapes::cleanIndexed(band.points, band.faces, band.materials, !band.perVertex, false, skipped);

  SoGroup* group = nullptr;
  if (count > 0) {
    group = new SoGroup;
    auto* hints = new SoShapeHints;
    hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    hints->creaseAngle = 0.5f;
    group->addChild(hints);
    if (colored) {
      auto* binding = new SoMaterialBinding;
      binding->value = band.perVertex ? SoMaterialBinding::PER_VERTEX_INDEXED : SoMaterialBinding::PER_FACE_INDEXED;
      group->addChild(binding);
    }
    auto* coords = new SoCoordinate3;
    coords->point.setValues(0, int(band.points.size()), band.points.data());
    group->addChild(coords);
    auto* faces = new SoIndexedFaceSet;
    faces->coordIndex.setValues(0, int(band.faces.size()), band.faces.data());
    faces->coordIndex.setNum(int(band.faces.size()));
    if (colored) {
      faces->materialIndex.setValues(0, int(band.materials.size()), band.materials.data());
      faces->materialIndex.setNum(int(band.materials.size()));
    }
    group->addChild(faces);
  }
  setAnyPart("appearance.material", material);
  setAnyPart("curve", group);
  if (material)
    material->unref();
  delete[] x;
  delete[] y;
  delete[] nodeVertex;
  delete[] crossingVertex;
  skipped.report("PoCurveFilling::rebuild", this);
  return REBUILT;
}
