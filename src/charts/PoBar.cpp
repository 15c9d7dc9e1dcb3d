/*
 * Builds one bar for each filtered mesh point, reaching from the threshold to the point's value
 * along the chosen orientation. rebuildBars fetches the geometry, works out the signed length and
 * centre of each bar, and passes a separator to buildBar to be filled. The buildBar here returns
 * false, which drops the bar, so a chart gets its shapes from an override. prepareBars runs once
 * before the geometry is read, and a false result leaves the chart without bars.
 */
#include <Tessaro/charts/PoBar.h>

#include "ChartNodeValues.h"
#include "ChartShapes.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoBevelEdgeElement.h>
#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh1D.h>

#include <Inventor/SbMatrix.h>
#include <Inventor/SbRotation.h>
#include <Inventor/lists/SoNodeList.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>

PO_KIT_SOURCE(PoBar);

void PoBar::initClass()
{
  PO_KIT_INIT_CLASS(PoBar, PoChart, "PoChart");
}

PoBar::PoBar()
{
  PO_KIT_CONSTRUCTOR(PoBar);
  PO_ADD_FIELD(orientation, (VERTICAL));
  PO_ADD_FIELD(threshold, (0.0f));
  PO_DEFINE_ENUM_VALUE(Orientation, HORIZONTAL);
  PO_DEFINE_ENUM_VALUE(Orientation, VERTICAL);
  PO_SET_ENUM_TYPE(orientation, Orientation);
  PO_ADD_PART(bar, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&orientation, &threshold});
  dependsOn({PoMesh1DHintsElement::getClassStackIndex(), PoMesh1DFilterElement::getClassStackIndex(),
             PoBevelEdgeElement::getClassStackIndex()});
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoBar::~PoBar() = default;

void PoBar::setDefaultOnNonWritingFields()
{
  PoChart::setDefaultOnNonWritingFields();
  setPartsDefault({&bar});
}

bool PoBar::prepareBars(SoState*)
{
  return true;
}

bool PoBar::buildBar(SoSeparator*, int, const SbVec3f&, float, const SbVec3f&)
{
  return false;
}

void PoBar::addPlaced(SoSeparator* sep, SoNode* shape, float angle, const SbVec3f& center)
{
  SbMatrix matrix;
  matrix.setTransform(center, SbRotation(SbVec3f(0.0f, 0.0f, 1.0f), angle), SbVec3f(1.0f, 1.0f, 1.0f));
  auto* transform = new SoMatrixTransform;
  transform->matrix = matrix;
  // The transform has to come before the shape, since it acts only on what follows it in the
  // separator. The shape is turned about z around its own origin and then moved to the centre.
  sep->addChild(transform);
  sep->addChild(shape);
}

SbVec3f PoBar::thresholdPoint(const SbVec3f& point) const
{
  const float t = threshold.getValue();
  // Projects the point onto the threshold line: with t = 2, point (5, 3) gives (2, 3, 0) when
  // HORIZONTAL and (5, 2, 0) otherwise.
  return orientation.getValue() == HORIZONTAL ? SbVec3f(t, point[1], 0.0f) : SbVec3f(point[0], t, 0.0f);
}

PoBase::RebuildEnd PoBar::rebuildBars()
{
  // A rebuild made at once on a change has no traversal state: it finds no mesh, and the next
  // traversal rebuilds with one.
  SoState* state = isStateValid() ? getState() : nullptr;
  const PbMesh1D* mesh = rebuildMesh1D();
  if (!mesh || !prepareBars(state)) {
    setAnyPart("bar", nullptr);
    return REBUILD_EXIT;
  }

  int n = 0;
  float* x = nullptr;
  float* y = nullptr;
  SoMaterial* material = nullptr;
  mesh->getFilteredXYGeometry(this, state, n, x, y, material);
  // The bars take single-valued materials; the multi-valued one is not installed.
  SoNodeList* materials = nullptr;
  if (material) {
    // The ref and unref pair frees a material that nobody else holds. The list stays usable
    // because decomposeSoMaterial copies the values into new nodes.
    material->ref();
    materials = decomposeSoMaterial(material);
    material->unref();
  }

  const float t = threshold.getValue();
  const bool horizontal = orientation.getValue() == HORIZONTAL;
  m_skippedBars = 0;
  m_skippedReason = nullptr;
  chartshapes::Skipped skipped;
  skipped.nonFiniteNodes = chartNonFiniteNodes();
  auto* root = new SoGroup;
  for (int i = 0; i < n; ++i) {
    const SbVec3f point(x[i], y[i], 0.0f);
    // The length is signed: with t = 1, a value of 4 gives d = 3 and centre 2.5, and a value of -1
    // gives d = -2 and centre 0.
    const float d = horizontal ? x[i] - t : y[i] - t;
    const SbVec3f center = horizontal ? SbVec3f(t + 0.5f * d, y[i], 0.0f) : SbVec3f(x[i], t + 0.5f * d, 0.0f);
    // Centre and length are tested besides the point, because a non-finite threshold, or a
    // subtraction that overflows, spoils them even when the point is finite.
    if (!chartshapes::isFinite(point) || !chartshapes::isFinite(center) || !std::isfinite(d)) {
      ++skipped.nonFinite;
      continue;
    }
    auto* sep = new SoSeparator;
    sep->ref();
    // A chart material of single values gives one material for every bar.
    if (materials && materials->getLength() > 0)
      sep->addChild((*materials)[i % materials->getLength()]);
    if (buildBar(sep, i, point, d, center))
      root->addChild(sep);
    // Destroys the separator when buildBar returned false; otherwise the root's reference keeps it
    // alive.
    sep->unref();
  }
  setAnyPart("bar", root);
  // The list drops its references here, and materials in use live on through the separators that
  // hold them. The coordinate arrays also belong to this method and are released after the loop.
  delete materials;
  delete[] x;
  delete[] y;

  const SbString method = SbString(getTypeId().getName().getString()) + "::rebuild";
  skipped.report(method.getString(), this);
  if (m_skippedBars > 0 && m_skippedReason)
    PoDebugError::postWarning(method.getString(), "%s: %d bars are left out: %s", tessaro::nodelabel::of(this),
                              m_skippedBars, m_skippedReason);
  return REBUILT;
}
