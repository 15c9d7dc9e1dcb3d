#include <Tessaro/charts/PoLinearBar.h>

#include "internal/GeneratedParts.h"

#include "ChartNodeValues.h"
#include "ChartShapes.h"

#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh1D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <vector>

PO_KIT_SOURCE(PoLinearBar);

namespace {

// Keeps values `kept` of every field of `material` that holds one value per point, so that the
// colours stay with their segments when segments are left out.
template <class Field>
void keepValues(Field& field, const std::vector<int>& kept, int numPoints)
{
  if (field.getNum() != numPoints)
    return;
  Field copy;
  copy = field;
  field.setNum(int(kept.size()));
  for (size_t k = 0; k < kept.size(); ++k)
    field.set1Value(int(k), copy[kept[k]]);
}

void keepMaterialValues(SoMaterial* material, const std::vector<int>& kept, int numPoints)
{
  keepValues(material->ambientColor, kept, numPoints);
  keepValues(material->diffuseColor, kept, numPoints);
  keepValues(material->specularColor, kept, numPoints);
  keepValues(material->emissiveColor, kept, numPoints);
  keepValues(material->shininess, kept, numPoints);
  keepValues(material->transparency, kept, numPoints);
}

} // namespace

void PoLinearBar::initClass()
{
  PO_KIT_INIT_CLASS(PoLinearBar, PoBar, "PoBar");
}

PoLinearBar::PoLinearBar()
{
  PO_KIT_CONSTRUCTOR(PoLinearBar);
  PO_KIT_INIT_INSTANCE();
  setLightModel(SoLightModel::BASE_COLOR);
}

PoLinearBar::~PoLinearBar() = default;

PoBase::RebuildEnd PoLinearBar::buildParts()
{
  // A rebuild made at once on a change has no traversal state: the next traversal completes it.
  SoState* state = isStateValid() ? getState() : nullptr;
  const PbMesh1D* mesh = rebuildMesh1D();
  if (!mesh) {
    setAnyPart("bar", nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, "appearance", "material");
    return REBUILD_EXIT;
  }
  int n = 0;
  float* x = nullptr;
  float* y = nullptr;
  SoMaterial* material = nullptr;
  mesh->getFilteredXYGeometry(this, state, n, x, y, material);
  if (material)
    material->ref();

  chartshapes::Skipped skipped;

  skipped.nonFiniteNodes = chartNonFiniteNodes();
  std::vector<SbVec3f> points;
  std::vector<int> kept;
  for (int i = 0; i < n; ++i) {
    const SbVec3f point(x[i], y[i], 0.0f);
    const SbVec3f foot = thresholdPoint(point);
    if (!chartshapes::isFinite(point) || !chartshapes::isFinite(foot)) {
      ++skipped.nonFinite;
      continue;
    }
    points.push_back(point);
    points.push_back(foot);
    kept.push_back(i);
  }
  if (material && int(kept.size()) < n)
    keepMaterialValues(material, kept, n);

  auto* group = new SoGroup;
  // One colour per segment when the material holds one per point; a single colour (a chart
  // material of single values) applies to every segment without a binding.
  if (material && material->diffuseColor.getNum() >= int(kept.size()) && colorBinding.getValue() != INHERITED &&
      getColorSource() != COLOR_SOURCE_INHERITED) {
    auto* binding = new SoMaterialBinding;
    binding->value = SoMaterialBinding::PER_PART;
    group->addChild(binding);
  }
  auto* coords = new SoCoordinate3;
  coords->point.setNum(int(points.size()));
  SbVec3f* p = coords->point.startEditing();
  for (size_t k = 0; k < points.size(); ++k)
    p[k] = points[k];
  coords->point.finishEditing();
  auto* lines = new SoLineSet;
  lines->numVertices.setNum(int(kept.size()));
  int32_t* counts = lines->numVertices.startEditing();
  for (size_t k = 0; k < kept.size(); ++k)
    counts[k] = 2;
  lines->numVertices.finishEditing();
  group->addChild(coords);
  group->addChild(lines);

  setAnyPart("appearance.material", material);
  setAnyPart("bar", group);
  if (material)
    material->unref();
  delete[] x;
  delete[] y;
  skipped.report("PoLinearBar::rebuild", this);
  return REBUILT;
}
