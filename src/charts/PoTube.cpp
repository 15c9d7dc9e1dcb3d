/*
 * Sweeps the current profile along the curve of a 1D mesh in the plane z = 0. buildParts copies
 * the profile, gets points and colours from the mesh and walks along the points once. For each
 * point sectionDirection finds how the section is turned and stretched, and addPoint gathers this
 * in the current part. A part is closed and extruded at a thickness step, at a non-finite point
 * and after the last point. All parts go through one extrusion object into one group, so the lists
 * have to be emptied after each part.
 */
#include <Tessaro/charts/PoTube.h>

#include "internal/GeneratedParts.h"

#include "ChartNodeValues.h"
#include "ChartShapes.h"
#include "ChartThickness.h"

#include <Tessaro/elements/PoBevelEdgeElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/elements/PoProfileElement.h>
#include <Tessaro/helpers/PiExtrusion.h>
#include <Tessaro/mesh/PbMesh1D.h>

#include <Inventor/SbBox2f.h>
#include <Inventor/SbRotation.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/elements/SoComplexityTypeElement.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>

#include <algorithm>
#include <cmath>
#include <vector>

PO_KIT_SOURCE(PoTube);

namespace {

// The direction of the tube at point i and the stretch of its section in the plane.
void sectionDirection(const std::vector<SbVec2f>& p, int i, SbVec2f& d, float& m)
{
  const int n = int(p.size());
  // The nearest points before and after i that differ from it.
  int before = i - 1;
  // Repeated points would give a zero vector, which has no direction.
  while (before >= 0 && p[size_t(before)] == p[size_t(i)])
    --before;
  int after = i + 1;
  while (after < n && p[size_t(after)] == p[size_t(i)])
    ++after;
  // A non-finite neighbour cuts the tube: the point is an end of its part.
  auto finite = [&](int k) { return std::isfinite(p[size_t(k)][0]) && std::isfinite(p[size_t(k)][1]); };
  if (before >= 0 && !finite(before))
    before = -1;
  if (after < n && !finite(after))
    after = n;
  m = 1.0f;
  // A point with no usable neighbour gets +y, which addPoint turns into no rotation at all.
  if (before < 0 && after >= n) {
    d.setValue(0.0f, 1.0f);
    return;
  }
  // At an end the section stands square to the single segment there and is not stretched.
  if (before < 0 || after >= n) {
    d = before < 0 ? p[size_t(after)] - p[size_t(i)] : p[size_t(i)] - p[size_t(before)];
    d.normalize();
    return;
  }
  SbVec2f a = p[size_t(before)] - p[size_t(i)];
  SbVec2f b = p[size_t(after)] - p[size_t(i)];
  a.normalize();
  b.normalize();
  // a and b point away from the joint, so their sum halves the angle between them, and d, at right
  // angles to it, runs along the bend. For (0,0), (1,0), (1,1) a is (-1,0), b is (0,1), and d
  // comes out as (-0.71,-0.71), which the sign test below turns into (0.71,0.71).
  d.setValue(-(a[1] + b[1]), a[0] + b[0]);
  if (d.length() <= 1e-20f)
    d = b; // a straight joint
  else
    d.normalize();
  // -a is the direction of travel. Keeping d on its side stops the section from flipping over
  // between neighbouring points.
  if (d.dot(-a) < 0.0f)
    d = -d;
  // The slanted section has to be wider to keep the tube's width on both segments: in the
  // right-angled example da is -0.71 and m is 1.41. A da of zero, where the curve doubles back,
  // leaves the section unstretched.
  const float da = d.dot(a);
  m = da != 0.0f ? std::fabs(1.0f / da) : 1.0f;
}

} // namespace

void PoTube::initClass()
{
  PO_KIT_INIT_CLASS(PoTube, PoCurveLine, "PoCurveLine");
}

PoTube::PoTube()
{
  PO_KIT_CONSTRUCTOR(PoTube);
  PO_KIT_INIT_INSTANCE();
  dependsOn({PoBevelEdgeElement::getClassStackIndex(), PoProfileElement::getClassStackIndex(),
             SoComplexityElement::getClassStackIndex(), SoComplexityTypeElement::getClassStackIndex()});
  setLightModel(SoLightModel::PHONG);
}

PoTube::~PoTube() = default;

PoBase::RebuildEnd PoTube::buildParts()
{
  SoState* state = isStateValid() ? getState() : nullptr;
  // Without a state there is neither mesh nor profile, and the test below clears the parts.
  const PbMesh1D* mesh = state ? PoMeshElement::getMesh1D(state) : nullptr;
  const SbVec2f* profile = nullptr;
  int profileCount = 0;
  if (state) {
    const SbBox2f box = PoProfileElement::getBBox(state);
    // The larger side of the profile's box goes into the step angle; an empty box counts as size
    // 0.
    float size = 0.0f;
    if (!box.isEmpty()) {
      float width = 0.0f, height = 0.0f;
      box.getSize(width, height);
      size = std::max(width, height);
    }
    profile = PoProfileElement::getProfile(state, computeStepAngle(state, size), profileCount);
  }
  if (!profile || profileCount <= 0 || !mesh || !chartNodeValues(mesh, yValuesIndex.getValue())) {
    setAnyPart("curve", nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, "appearance", "material");
    return REBUILD_EXIT;
  }
  // The profile polygon lives in a buffer shared by the profile users until their next call.
  const std::vector<SbVec2f> section(profile, profile + profileCount);

  const float* thickness = thicknessIndex.getValue() >= 0 ? chartNodeValues(mesh, thicknessIndex.getValue()) : nullptr;
  int n = 0;
  float* x = nullptr;
  float* y = nullptr;
  SoMaterial* material = nullptr;
  int* nodeVertex = nullptr;
  mesh->getXYGeometry(this, state, n, x, y, material, thickness != nullptr, nodeVertex);
  if (material)
    material->ref();

  const bool colored = material && material->diffuseColor.getNum() >= n && colorBinding.getValue() != INHERITED &&
                       getColorSource() != COLOR_SOURCE_INHERITED;
  const bool stepped = thickness && thicknessBinding.getValue() == PER_PART_THICKNESS;
  const int numNodes = mesh->getNumNodes();
  const float factor = thicknessFactor.getValue();

  std::vector<SbVec2f> p;
  for (int i = 0; i < n; ++i)
    p.emplace_back(x[i], y[i]);
  std::vector<float> along;
  if (thickness && !stepped)
    along = chartthickness::valuesAlong(x, y, n, thickness, nodeVertex, numNodes);

  PiExtrusion extrusion;
  extrusion.setCrossSection(int(section.size()), section.data());
  // The turn of the section comes from the orientations passed with each part.
  extrusion.setSectionAlignedSpine(FALSE);
  // A profile of two points sweeps a flat band, whose caps would be faces of two vertices.
  extrusion.setCapVisibility(section.size() >= 3, section.size() >= 3);
  if (colored)
    extrusion.setColorBinding(colorBinding.getValue() == PER_VERTEX ? PiExtrusion::PER_VERTEX : PiExtrusion::PER_PART);

  chartshapes::Skipped skipped;

  skipped.nonFiniteNodes = chartNonFiniteNodes();
  auto* group = new SoGroup;
  std::vector<SbVec3f> spine;
  std::vector<SbRotation> orientations;
  std::vector<SbVec2f> scales;
  int partStart = 0;
  // Builds the part gathered so far; a part of one point is no tube.
  auto buildPart = [&] {
    if (spine.size() >= 2) {
      // Colours are indexed by point over the whole curve, so a part that begins at point 4 has to
      // start at colour 4.
      extrusion.setMaterialStartIndex(partStart);
      extrusion.setSpinePoints(int(spine.size()), spine.data());
      extrusion.setOrientations(int(orientations.size()), orientations.data());
      extrusion.setScales(int(scales.size()), scales.data());
      extrusion.build(group);
    }
    spine.clear();
    orientations.clear();
    scales.clear();
  };
  auto addPoint = [&](int i, float value) {
    SbVec2f d;
    float m = 1.0f;
    sectionDirection(p, i, d, m);
    const float t = thickness ? factor * value : 1.0f;
    // Thickness scales both axes of the section, the stretch at a joint just the one in the plane.
    // Factor 0.5, value 4 and m 1.41 give (2.82, 2).
    const SbVec2f scale = thickness ? SbVec2f(m * t, t) : SbVec2f(m, 1.0f);
    const SbVec3f point(x[i], y[i], 0.0f);
    if (!chartshapes::isFinite(point) || !std::isfinite(scale[0]) || !std::isfinite(scale[1]) || !std::isfinite(d[0]) ||
        !std::isfinite(d[1])) {
      // A tube cannot pass through it: the tube is cut there.
      ++skipped.nonFinite;
      buildPart();
      partStart = i + 1;
      return;
    }
    if (spine.empty())
      partStart = i;
    spine.push_back(point);
    // Rotates about z so that +y falls on d: for d = (1,0) the angle is -90 degrees.
    orientations.emplace_back(SbVec3f(0.0f, 0.0f, 1.0f), std::atan2(-d[0], d[1]));
    scales.push_back(scale);
  };

  int next = 1;
  float value = thickness ? thickness[0] : 1.0f;
  for (int i = 0; i < n; ++i) {
    addPoint(i, stepped ? value : (thickness ? along[size_t(i)] : 1.0f));
    if (!stepped)
      continue;
    bool step = false;
    // With seven points, nodeVertex 0, 3, 6 and thickness 1, 2, 5, points 0 to 3 form a part of
    // thickness 1 and points 3 to 6 one of thickness 2. Point 3 is added twice with the same
    // direction, so the two parts meet in one plane.
    while (next < numNodes && nodeVertex[next] <= i) {
      value = thickness[next];
      ++next;
      step = true;
    }
    // The part that ends at the last point is the last one.
    if (step && i < n - 1) {
      buildPart();
      addPoint(i, value);
    }
  }
  buildPart();

  // No part had two points. A node is not deleted directly, so the ref and unref pair disposes of
  // the empty group.
  if (group->getNumChildren() == 0) {
    group->ref();
    group->unref();
    group = nullptr;
  }
  // Without a tube the material is withdrawn too.
  setAnyPart("appearance.material", group ? material : nullptr);
  setAnyPart("curve", group);
  if (material)
    material->unref();
  // The arrays filled by getXYGeometry belong to this method; section, p and the part lists are
  // copies that do not depend on them.
  delete[] x;
  delete[] y;
  delete[] nodeVertex;
  skipped.report("PoTube::rebuild", this);
  return REBUILT;
}
