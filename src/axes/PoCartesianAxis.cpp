/*
 * Defines an axis lying in one of six coordinate planes and prepares its rebuilds. beginRebuildP
 * checks the fields, resets the attributes for the chosen plane, sets the transform part and
 * reports the range along the axis. computeTransfo supplies that transform and leaves its scales
 * in m_axisAttr for the layout that follows.
 */
#include <Tessaro/axes/PoCartesianAxis.h>

#include "internal/EnumFields.h"

#include "AxisFiniteFields.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/base/PoDebugError.h>

#include <Inventor/nodes/SoMatrixTransform.h>

#include <cmath>
#include <optional>

PO_KIT_SOURCE(PoCartesianAxis);

void PoCartesianAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoCartesianAxis, PoAxis, "PoAxis");
}

PoCartesianAxis::PoCartesianAxis()
{
  PO_KIT_CONSTRUCTOR(PoCartesianAxis);
  PO_ADD_FIELD(start, (0.0f, 0.0f, 0.0f));
  // A single coordinate along the axis, compared with getStartAlong; start is a full point.
  PO_ADD_FIELD(end, (1.0f));
  PO_ADD_FIELD(type, (XY));
  PO_DEFINE_ENUM_VALUE(Type, XY);
  PO_DEFINE_ENUM_VALUE(Type, XZ);
  PO_DEFINE_ENUM_VALUE(Type, YX);
  PO_DEFINE_ENUM_VALUE(Type, YZ);
  PO_DEFINE_ENUM_VALUE(Type, ZX);
  PO_DEFINE_ENUM_VALUE(Type, ZY);
  PO_SET_ENUM_TYPE(type, Type);
  PO_KIT_INIT_INSTANCE();

  watchFields({&start, &end, &type});
}

PoCartesianAxis::~PoCartesianAxis() = default;

// Without a domain the three deltas count as 1. transfo may be null when only the scales are
// wanted; they are returned and stored in m_axisAttr in either case.
void PoCartesianAxis::computeTransfo(const SbVec3f& startPoint, SoMatrixTransform* transfo, float& alongScale,
                                     float& acrossScale)
{
  const PbDomain* domain = getDomain();
  const float dX = domain ? domain->getDeltaX() : 1.0f;
  const float dY = domain ? domain->getDeltaY() : 1.0f;
  const float dZ = domain ? domain->getDeltaZ() : 1.0f;
  const SbMatrix m = PiAxisGraduation::placement(type.getValue(), startPoint, dX, dY, dZ, alongScale, acrossScale);
  if (transfo)
    transfo->matrix.setValue(m);
  m_axisAttr.alongScale = alongScale;
  m_axisAttr.acrossScale = acrossScale;
}

float PoCartesianAxis::getStartAlong() const
{
  return PiAxisGraduation::startAlong(type.getValue(), start.getValue());
}

// Returns true only when there is a range to lay out. On false, ending tells the caller how to
// finish: REBUILT after rejected fields, REBUILD_EXIT for an axis of zero length.
bool PoCartesianAxis::beginRebuildP(const char* method, bool reportRange, float& startAlong, float& endAlong,
                                    RebuildEnd& ending)
{
  ending = REBUILT;
  if (!axisFieldsAreFinite(method, this))
    return false;
  // A plane outside the enumeration lays out nothing; the axis keeps its parts.
  const std::optional<Plane> plane = tessaro::enumfields::checkedAs<Plane>(type, method);
  if (!plane)
    return false;
  // The current attributes are saved before the defaults for the plane overwrite them, and
  // computeTransfo comes after so that its scales are not reset.
  saveAxisAttr();
  setDefaultAttr(*plane);

  auto* transfo = new SoMatrixTransform;
  float along = 1, across = 1;
  computeTransfo(start.getValue(), transfo, along, across);
  setPartP("transform", transfo);

  startAlong = getStartAlong();
  endAlong = end.getValue();
  if (!std::isfinite(startAlong) || !std::isfinite(endAlong)) {
    if (reportRange)
      PoDebugError::post(method, "%s: start %g and end %g must be finite; the axis keeps its parts", labelP(),
                         double(startAlong), double(endAlong));
    return false;
  }
  // The test is exact: start 1 and end 1 leave nothing to graduate, while any difference, in
  // either direction, goes on to the layout.
  if (startAlong == endAlong)
    ending = REBUILD_EXIT;
  return startAlong != endAlong;
}
