/*
 * Frames a rectangle with four axes: an x axis along the bottom and another along the top, a y
 * axis on the left and another on the right. Each pair shares one axis type, fixed in init. A
 * rebuild checks the corners, takes the four children, and lets initAxis place them, with the
 * title and the grid of each pair going to the bottom and left axes alone.
 */
#include <Tessaro/axes/PoGroup4Axis.h>

#include "AxisGroupSupport.h"

#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>

#include <cmath>

using namespace AxisGroupSupport;

PO_KIT_SOURCE(PoGroup4Axis);

void PoGroup4Axis::initClass()
{
  PO_KIT_INIT_CLASS(PoGroup4Axis, PoBaseAxis, "PoBaseAxis");
}

PoGroup4Axis::PoGroup4Axis() : PoBaseAxis(nullptr)
{
  init(SbVec2f(0, 0), SbVec2f(1, 1), LINEAR, LINEAR, nullptr, nullptr);
}

PoGroup4Axis::~PoGroup4Axis() = default;

void PoGroup4Axis::init(const SbVec2f& startValue, const SbVec2f& endValue, AxisType xType, AxisType yType,
                        const char* xTitleValue, const char* yTitleValue)
{
  PO_KIT_CONSTRUCTOR(PoGroup4Axis);
  PO_ADD_FIELD(start, (0.0f, 0.0f));
  PO_ADD_FIELD(end, (1.0f, 1.0f));
  PO_ADD_FIELD(xTitle, (""));
  PO_ADD_FIELD(yTitle, (""));
  PO_AXIS_GROUP_PART(xUpAxis, axisClass(xType));
  PO_AXIS_GROUP_PART(xDownAxis, axisClass(xType));
  PO_AXIS_GROUP_PART(yLeftAxis, axisClass(yType));
  PO_AXIS_GROUP_PART(yRightAxis, axisClass(yType));
  PO_KIT_INIT_INSTANCE();

  setIfDiffers(start, startValue);
  setIfDiffers(end, endValue);
  setTitles({{&xTitle, xTitleValue}, {&yTitle, yTitleValue}});
  // The types are plain members here and not fields, so they are missing from the watched list
  // below, and buildParts uses them without an enumeration check.
  m_xType = xType;
  m_yType = yType;
  takeAxis(*this, "xUpAxis", m_xType);
  takeAxis(*this, "xDownAxis", m_xType);
  takeAxis(*this, "yLeftAxis", m_yType);
  takeAxis(*this, "yRightAxis", m_yType);

  watchFields({&start, &end, &xTitle, &yTitle});
}

void PoGroup4Axis::setDefaultOnNonWritingFields()
{
  PoBaseAxis::setDefaultOnNonWritingFields();
  setPartsDefault({&xUpAxis, &xDownAxis, &yLeftAxis, &yRightAxis});
}

void PoGroup4Axis::notify(SoNotList* list)
{
  if (isNotifyEnabled() && startsAtChildAxis(*this, list))
    m_isModified = TRUE;
  PoBaseAxis::notify(list);
}

PoBase::RebuildEnd PoGroup4Axis::buildParts()
{
  const SbVec2f s = start.getValue();
  const SbVec2f e = end.getValue();
  // On a failed check the four children stay as they are.
  if (!checkPlacement(*this, "PoGroup4Axis::rebuild", s.getValue(), e.getValue(), 2)) {
    return REBUILT;
  }
  PoCartesianAxis* xUp = takeAxis(*this, "xUpAxis", m_xType);
  PoCartesianAxis* xDown = takeAxis(*this, "xDownAxis", m_xType);
  PoCartesianAxis* yLeft = takeAxis(*this, "yLeftAxis", m_yType);
  PoCartesianAxis* yRight = takeAxis(*this, "yRightAxis", m_yType);
  initAxis(xUp, xDown, yLeft, yRight);
  setPart("xUpAxis", xUp);
  setPart("xDownAxis", xDown);
  setPart("yLeftAxis", yLeft);
  setPart("yRightAxis", yRight);
  return REBUILT;
}

void PoGroup4Axis::initAxis(PoCartesianAxis* xUp, PoCartesianAxis* xDown, PoCartesianAxis* yLeft,
                            PoCartesianAxis* yRight)
{
  const SbVec2f s = start.getValue();
  const SbVec2f e = end.getValue();
  // Null unless m_domain points at something other than the embedded domain.
  PbDomain* own = m_domain != m_embeddedDomain ? m_domain : nullptr;
  const int dependV = PoAxis::VISIBILITY_DEPEND;

  followWithTitle(*xDown, *this, own, m_givenDomain, xTitle.getValue());
  // The bottom grid reaches up to the top axis, so its length is the height of the rectangle,
  // positive even when end lies below start.
  setIfDiffers(xDown->gridLengthGradOtherSide, std::fabs(e[1] - s[1]));
  // The DEPEND value is passed as the one to be replaced, so the arrow goes off only where the
  // application has not decided.
  settle(xDown->arrowVisibility, dependV, PoAxis::VISIBILITY_OFF);
  placeAxis(*xDown, SbVec3f(s[0], s[1], 0), e[0], PoCartesianAxis::XY);

  // The top axis follows the group without a title and gets no grid length, because the bottom
  // axis already supplies both for the pair.
  followGroup(*xUp, *this, own, m_givenDomain);
  settle(xUp->gradPosition, PoAxis::GRAD_DEPEND, PoAxis::GRAD_ABOVE);
  settle(xUp->arrowVisibility, dependV, PoAxis::VISIBILITY_OFF);
  // Only the height differs from the bottom axis: for (0, 0) to (4, 3) this one runs from (0, 3)
  // to x = 4.
  placeAxis(*xUp, SbVec3f(s[0], e[1], 0), e[0], PoCartesianAxis::XY);

  followWithTitle(*yLeft, *this, own, m_givenDomain, yTitle.getValue());
  setIfDiffers(yLeft->gridLengthGradOtherSide, std::fabs(e[0] - s[0]));
  settle(yLeft->titlePath, PoAxis::PATH_DEPEND, PoAxis::PATH_LEFT);
  settle(yLeft->titlePosition, PoAxis::TITLE_DEPEND, PoAxis::TITLE_MIDDLE);
  settle(yLeft->arrowVisibility, dependV, PoAxis::VISIBILITY_OFF);
  placeAxis(*yLeft, SbVec3f(s[0], s[1], 0), e[1], PoCartesianAxis::YX);

  followGroup(*yRight, *this, own, m_givenDomain);
  settle(yRight->gradPosition, PoAxis::GRAD_DEPEND, PoAxis::GRAD_BELOW);
  settle(yRight->arrowVisibility, dependV, PoAxis::VISIBILITY_OFF);
  // The right axis starts at the end of the bottom one, at (4, 0) in the same example, and runs to
  // y = 3.
  placeAxis(*yRight, SbVec3f(e[0], s[1], 0), e[1], PoCartesianAxis::YX);
  // Stored once all four children have been given the previous domain.
  m_givenDomain = own;
}
