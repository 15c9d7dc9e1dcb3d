/*
 * Common base of the polar axes: an axis that runs outward along a radius, with circular arcs as
 * grid lines. A derived buildParts calls startRebuildP first, which checks the fields, saves the
 * attributes and sets the transform; it then draws in a local frame where the axis lies along x
 * and the pole sits at x = -offset. buildGridLines and buildPolarMultFactorP supply the arcs and
 * the power-of-ten factor in that frame. The factor's position and distance are kept in members,
 * from which getMultFactor answers once the axis is built.
 */
#include <Tessaro/axes/PoPolarAxis.h>

#include "internal/EnumFields.h"

#include "AxisFiniteFields.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/helpers/PiCircleArc2.h>

#include <Inventor/SbRotation.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>

PO_KIT_SOURCE(PoPolarAxis);

namespace enumfields = tessaro::enumfields;

// Registers under PoAxis; the linear and logarithmic polar axes in turn register under this class.
void PoPolarAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoPolarAxis, PoAxis, "PoAxis");
}

PoPolarAxis::PoPolarAxis(float offsetValue, float startRadiusValue, float endRadiusValue, float thetaValue)
{
  PO_KIT_CONSTRUCTOR(PoPolarAxis);
  PO_ADD_FIELD(offset, (0.0f));
  PO_ADD_FIELD(startRadius, (0.0f));
  PO_ADD_FIELD(endRadius, (1.0f));
  PO_ADD_FIELD(theta, (0.0f));
  PO_ADD_FIELD(multFactorPosition, (MULT_FACTOR_END));
  PO_ADD_FIELD(multFactorDistAxis, (0.0f));
  PO_ADD_HIDDEN_PART(multFactorSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(multFactorApp, SoAppearanceKit, "multFactorSep", "");
  PO_ADD_PART(multFactor, SoGroup, "multFactorSep", "");
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_START);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_END);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_EXTR);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_GRAD);
  PO_SET_ENUM_TYPE(multFactorPosition, MultFactorPosition);
  PO_KIT_INIT_INSTANCE();

  // A field is set only when the argument differs from its default, since setting a field clears
  // its default flag and the value would then be written out with the scene. A NaN argument
  // differs from everything, so it is stored, and startRebuildP refuses it.
  if (offset.getValue() != offsetValue)
    offset.setValue(offsetValue);
  if (startRadius.getValue() != startRadiusValue)
    startRadius.setValue(startRadiusValue);
  if (endRadius.getValue() != endRadiusValue)
    endRadius.setValue(endRadiusValue);
  if (theta.getValue() != thetaValue)
    theta.setValue(thetaValue);
  watchFields({&offset, &startRadius, &endRadius, &theta, &multFactorPosition, &multFactorDistAxis});
}

PoPolarAxis::~PoPolarAxis() = default;

void PoPolarAxis::getMultFactor(MultFactorPosition& position, float& distance) const
{
  // After a build the answer is what the drawing used. The stored position can be -1, which is not
  // in the enumeration, and it is then reported as MULT_FACTOR_END.
  if (isBuilt()) {
    position = enumfields::has(multFactorPosition, m_multFactorPosition) ? MultFactorPosition(m_multFactorPosition)
                                                                         : MULT_FACTOR_END;
    distance = m_multFactorDistAxis;
  } else {
    position = enumfields::valueOr(multFactorPosition, MULT_FACTOR_END);
    distance = multFactorDistAxis.getValue();
  }
}

void PoPolarAxis::saveAxisAttr()
{
  PoAxis::saveAxisAttr();
  // -1, a position no case draws, for a value outside the enumeration.
  m_multFactorPosition = enumfields::checked(multFactorPosition, "PoPolarAxis::rebuild").value_or(-1);
  m_multFactorDistAxis = multFactorDistAxis.getValue();
}

void PoPolarAxis::setDefaultOnNonWritingFields()
{
  PoAxis::setDefaultOnNonWritingFields();
  setPartsDefault({&multFactorSep, &multFactorApp, &multFactor});
}

// Returns true when the caller may go on drawing. On false the caller returns ending as it stands:
// REBUILT when a field is not finite, REBUILD_EXIT when the radii describe no axis.
bool PoPolarAxis::startRebuildP(const char* method, RebuildEnd& ending)
{
  ending = REBUILT;
  if (!axisFieldsAreFinite(method, this))
    return false;
  saveAxisAttr();
  setDefaultAttr(PLANE_XY);
  const float o = offset.getValue();
  const float r0 = startRadius.getValue();
  const float r1 = endRadius.getValue();
  const float t = theta.getValue();
  // Tested before the radii are compared, because comparisons with NaN are false and would let it
  // through.
  if (!std::isfinite(o) || !std::isfinite(r0) || !std::isfinite(r1) || !std::isfinite(t)) {
    PoDebugError::post(method,
                       "%s: offset %g, startRadius %g, endRadius %g and theta %g must be "
                       "finite; the axis keeps its parts",
                       labelP(), double(o), double(r0), double(r1), double(t));
    return false;
  }
  // The axis must not pass the pole, and must have a length.
  if (-o > r0 || r0 >= r1) {
    ending = REBUILD_EXIT;
    return false;
  }

  // The pole at the origin: along x by the offset, then turned by theta.
  SbMatrix shift, turn;
  shift.setTranslate(SbVec3f(o, 0, 0));
  turn.setRotate(SbRotation(SbVec3f(0, 0, 1), t));
  // Inventor multiplies row vectors, so multRight applies the turn after the shift. With offset 1
  // and theta of a quarter turn, coordinate 2 goes to (3, 0) and then to (0, 3).
  SbMatrix m = shift;
  m.multRight(turn);
  auto* transfo = new SoMatrixTransform;
  transfo->matrix.setValue(m);
  setPartP("transform", transfo);
  return true;
}

// Draws up to two arcs for each graduation, one on either side of the axis. The grid lengths serve
// here as angles in radians, not as distances, and their sign is ignored.
void PoPolarAxis::buildGridLines(int count, const float* coords, SoGroup* group)
{
  const AxisAttr& a = m_axisAttr;
  if (a.gridVisibility != VISIBILITY_ON || count <= 0 || coords == nullptr)
    return;
  const float twoPi = float(2.0 * M_PI);
  const bool above = a.gradAttr.gradPosition != GRAD_BELOW;
  // Counter-clockwise from the axis, and clockwise back to it.
  const float ccw = std::fabs(above ? a.gridLengthGradSide : a.gridLengthGradOtherSide);
  const float cw = std::fabs(above ? a.gridLengthGradOtherSide : a.gridLengthGradSide);
  const float o = offset.getValue();
  // In the local frame the pole lies at -offset, so a graduation at coords[i] has radius offset +
  // coords[i]; with offset 1, coordinate 2 gives an arc of radius 3.
  const SbVec2f centre(-o, 0);
  for (int i = 0; i < count; ++i) {
    const float r = o + coords[i];
    if (!(r > 0.0f))
      continue; // an arc at the pole draws nothing
    if (ccw > 0.0f) {
      PiCircleArc2 arc;
      arc.setValues(centre, r, 0.0f, std::min(ccw, twoPi));
      arc.build(group);
    }
    // Compares after the subtraction rather than testing cw > 0: a cw too small to change twoPi in
    // float would give an arc of no length. A cw beyond a full turn is cut to one by the max
    // below.
    if (twoPi - cw < twoPi) {
      PiCircleArc2 arc;
      arc.setValues(centre, r, std::max(twoPi - cw, 0.0f), twoPi);
      arc.build(group);
    }
  }
}

// An empty group is still set as the part when nothing is to be drawn, so a factor left by an
// earlier rebuild does not stay on the axis.
void PoPolarAxis::buildPolarMultFactorP(int tenPower, SoNode* font)
{
  const GradAttr& g = m_axisAttr.gradAttr;
  const float r0 = startRadius.getValue();
  const float r1 = endRadius.getValue();
  auto* group = new SoGroup;
  if (tenPower != 0 && g.gradFontSize != 0.0f && g.gradVisibility == VISIBILITY_ON) {
    // A reference to the member, so the helper works on the stored distance itself; in the
    // MULT_FACTOR_EXTR case both calls share it.
    float& distance = m_multFactorDistAxis;
    switch (m_multFactorPosition) {
    // The extremity that receives the factor is passed last, the opposite one before it; that is
    // why the radii change places between start and end.
    case MULT_FACTOR_START: buildMultFactorAtExtr(tenPower, r1, r0, distance, group); break;
    case MULT_FACTOR_END: buildMultFactorAtExtr(tenPower, r0, r1, distance, group); break;
    case MULT_FACTOR_EXTR:
      buildMultFactorAtExtr(tenPower, r0, r1, distance, group);
      buildMultFactorAtExtr(tenPower, r1, r0, distance, group);
      break;
    // Takes in -1, which is an invalid field value, and MULT_FACTOR_GRAD, for which the linear
    // axis appends the factor to each label instead.
    default: break;
    }
  }
  setPartP("multFactor", group);
  setPartP("multFactorApp.font", font);
}

// Replaces the graduation coordinates with empty lists; the derived classes call it once drawing
// is done, just before finishRebuildP.
void PoPolarAxis::dropGradCoordsP()
{
  setGradCoordsP(0, nullptr, 0, nullptr, 0);
}
