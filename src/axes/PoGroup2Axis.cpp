/*
 * Joins an x and a y axis that start at the same corner of a rectangle given by start and end. A
 * rebuild checks the two corners, takes a child axis for each type, lets initAxis pass titles,
 * domain and placement down, and then stores the children as parts. The domain last handed down is
 * kept in m_givenDomain for the next rebuild.
 */
#include <Tessaro/axes/PoGroup2Axis.h>

#include "internal/EnumFields.h"

#include "AxisGroupSupport.h"

#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>

#include <cmath>

using namespace AxisGroupSupport;

PO_KIT_SOURCE(PoGroup2Axis);

void PoGroup2Axis::initClass()
{
  PO_KIT_INIT_CLASS(PoGroup2Axis, PoBaseAxis, "PoBaseAxis");
}

PoGroup2Axis::PoGroup2Axis() : PoBaseAxis(nullptr)
{
  init(SbVec2f(0, 0), SbVec2f(1, 1), LINEAR, LINEAR, nullptr, nullptr);
}

PoGroup2Axis::~PoGroup2Axis() = default;

void PoGroup2Axis::init(const SbVec2f& startValue, const SbVec2f& endValue, AxisType xType, AxisType yType,
                        const char* xTitleValue, const char* yTitleValue)
{
  PO_KIT_CONSTRUCTOR(PoGroup2Axis);
  PO_ADD_FIELD(start, (0.0f, 0.0f));
  PO_ADD_FIELD(end, (1.0f, 1.0f));
  PO_ADD_FIELD(xTitle, (""));
  PO_ADD_FIELD(yTitle, (""));
  PO_ADD_FIELD(xAxisType, (LINEAR));
  PO_ADD_FIELD(yAxisType, (LINEAR));
  PO_DEFINE_ENUM_VALUE(AxisType, LINEAR);
  PO_DEFINE_ENUM_VALUE(AxisType, LOGARITHMIC);
  PO_SET_ENUM_TYPE(xAxisType, AxisType);
  PO_SET_ENUM_TYPE(yAxisType, AxisType);
  PO_AXIS_GROUP_PART(xAxis, axisClass(xType));
  PO_AXIS_GROUP_PART(yAxis, axisClass(yType));
  PO_KIT_INIT_INSTANCE();

  setIfDiffers(start, startValue);
  setIfDiffers(end, endValue);
  setTitles({{&xTitle, xTitleValue}, {&yTitle, yTitleValue}});
  setTypes({{&xAxisType, xType}, {&yAxisType, yType}});
  takeAxis(*this, "xAxis", xType);
  takeAxis(*this, "yAxis", yType);

  watchFields({&start, &end, &xTitle, &yTitle, &xAxisType, &yAxisType});
}

void PoGroup2Axis::setDefaultOnNonWritingFields()
{
  PoBaseAxis::setDefaultOnNonWritingFields();
  setPartsDefault({&xAxis, &yAxis});
}

void PoGroup2Axis::notify(SoNotList* list)
{
  // The flag is set before the base class handles the notification, so it is already up when the
  // change travels on.
  if (isNotifyEnabled() && startsAtChildAxis(*this, list))
    m_isModified = TRUE;
  PoBaseAxis::notify(list);
}

PoBase::RebuildEnd PoGroup2Axis::buildParts()
{
  const SbVec2f s = start.getValue();
  const SbVec2f e = end.getValue();
  // Corners that fail the check end the rebuild before a child is touched, and the outcome is
  // still REBUILT.
  if (!checkPlacement(*this, "PoGroup2Axis::rebuild", s.getValue(), e.getValue(), 2)) {
    return REBUILT;
  }
  PoCartesianAxis* x =
    takeAxis(*this, "xAxis", tessaro::enumfields::checkedOr(xAxisType, int(LINEAR), "PoGroup2Axis::rebuild"));
  PoCartesianAxis* y =
    takeAxis(*this, "yAxis", tessaro::enumfields::checkedOr(yAxisType, int(LINEAR), "PoGroup2Axis::rebuild"));
  initAxis(x, y);
  setPart("xAxis", x);
  setPart("yAxis", y);
  return REBUILT;
}

void PoGroup2Axis::initAxis(PoCartesianAxis* x, PoCartesianAxis* y)
{
  const SbVec2f s = start.getValue();
  const SbVec2f e = end.getValue();
  // Null stands for the embedded domain; the children get a domain only when m_domain points
  // elsewhere.
  PbDomain* own = m_domain != m_embeddedDomain ? m_domain : nullptr;

  followWithTitle(*x, *this, own, m_givenDomain, xTitle.getValue());
  // The grid of x spans the height and that of y the width: from (0, 0) to (4, 3) x gets 3 and y
  // gets 4. The absolute value keeps a length positive when end lies below start.
  setIfDiffers(x->gridLengthGradOtherSide, std::fabs(e[1] - s[1]));
  placeAxis(*x, SbVec3f(s[0], s[1], 0), e[0], PoCartesianAxis::XY);

  followWithTitle(*y, *this, own, m_givenDomain, yTitle.getValue());
  setIfDiffers(y->gridLengthGradOtherSide, std::fabs(e[0] - s[0]));
  placeAxis(*y, SbVec3f(s[0], s[1], 0), e[1], PoCartesianAxis::YX);
  // Updated last, because both children above still need the domain of the previous rebuild.
  m_givenDomain = own;
}
