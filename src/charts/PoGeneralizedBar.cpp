/*
 * Draws bars from arbitrary scene nodes, each stretched to its bar's length. buildParts() lends
 * one bounding box action to the inherited rebuildBars() through m_boxAction; buildBar() measures
 * a node with it and adds a matrix transform and the node to the separator.
 */
#include <Tessaro/charts/PoGeneralizedBar.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/SbMatrix.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <memory>

PO_KIT_SOURCE(PoGeneralizedBar);

void PoGeneralizedBar::initClass()
{
  PO_KIT_INIT_CLASS(PoGeneralizedBar, PoBar, "PoBar");
}

PoGeneralizedBar::PoGeneralizedBar()
{
  PO_KIT_CONSTRUCTOR(PoGeneralizedBar);
  PO_ADD_FIELD(bars, (nullptr));
  PO_ADD_FIELD(scaleFactor, (1.0f, 1.0f, 1.0f));
  PO_KIT_INIT_INSTANCE();
  watchFields({&bars, &scaleFactor});
  setLightModel(SoLightModel::PHONG);
}

PoGeneralizedBar::~PoGeneralizedBar() = default;

PoBase::RebuildEnd PoGeneralizedBar::buildParts()
{
  // One measuring action for the whole rebuild.
  SoGetBoundingBoxAction action{SbViewportRegion()};
  m_boxAction = &action;
  const RebuildEnd ending = rebuildBars();
  // The action lives on this function's stack, so the pointer must not outlast the call;
  // buildBar() can run only while it is set.
  m_boxAction = nullptr;
  return ending;
}

bool PoGeneralizedBar::prepareBars(SoState*)
{
  // buildBar() takes an index modulo the number of nodes, so it needs at least one.
  return bars.getNum() > 0;
}

bool PoGeneralizedBar::buildBar(SoSeparator* sep, int index, const SbVec3f&, float d, const SbVec3f& center)
{
  SoNode* node = bars[index % bars.getNum()];
  if (!node || d == 0.0f)
    return false;
  m_boxAction->apply(node);
  const SbBox3f box = m_boxAction->getBoundingBox();
  float xmin, ymin, zmin, xmax, ymax, zmax;
  box.getBounds(xmin, ymin, zmin, xmax, ymax, zmax);
  const float h = box.isEmpty() ? 0.0f : ymax - ymin;
  // r keeps the sign of d: height 2 and d = -6 give r = -3, which becomes a scale of 3 and a turn.
  // A zero height is caught by the test below before r is used.
  const float r = d / h;
  if (!(h > 0.0f) || !std::isfinite(r)) {
    // No height to scale to the bar's length.
    ++m_skippedBars;
    m_skippedReason = "their bar nodes have no height along y";
    return false;
  }

  const bool horizontal = orientation.getValue() == HORIZONTAL;
  const SbVec3f& factor = scaleFactor.getValue();
  const float s1 = horizontal ? factor[0] : factor[1];
  const float s2 = horizontal ? factor[1] : factor[2];
  // A negative factor follows the bar's length.
  auto across = [r](float s) { return s >= 0.0f ? s : std::fabs(r * s); };
  // The turn is about z: -90 degrees takes the node's +y to +x, +90 degrees to -x, and 180 degrees
  // points it down.
  float angle = 0.0f;
  if (horizontal)
    angle = r >= 0.0f ? float(-M_PI / 2) : float(M_PI / 2);
  else if (r < 0.0f)
    angle = float(M_PI);

  SbMatrix matrix, step;
  // The order matters: centring first makes the scale and the turn act about the node's middle, so
  // the last step puts that middle exactly on center.
  matrix.setTranslate(-box.getCenter());
  step.setScale(SbVec3f(across(s1), std::fabs(r), across(s2)));
  matrix.multRight(step);
  step.setRotate(SbRotation(SbVec3f(0.0f, 0.0f, 1.0f), angle));
  matrix.multRight(step);
  step.setTranslate(center);
  matrix.multRight(step);
  auto* transform = new SoMatrixTransform;
  transform->matrix = matrix;
  sep->addChild(transform);
  sep->addChild(node);
  return true;
}
