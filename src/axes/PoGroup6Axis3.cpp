/*
 * Frames a box with six axes: four around the rectangle at the starting z, as bottom, top, left
 * and right, and two z axes rising from opposite corners of it. The type fields choose the child
 * classes, one type for each pair. A rebuild checks the placement, takes the children, configures
 * them in initAxis and stores them as parts. Text directions and arrows are settled only where a
 * child still holds its DEPEND value, while placement and grid lengths are written from the group.
 */
#include <Tessaro/axes/PoGroup6Axis3.h>

#include "internal/EnumFields.h"

#include "AxisGroupSupport.h"

#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>

#include <cmath>

using namespace AxisGroupSupport;

PO_KIT_SOURCE(PoGroup6Axis3);

void PoGroup6Axis3::initClass()
{
  PO_KIT_INIT_CLASS(PoGroup6Axis3, PoBaseAxis, "PoBaseAxis");
}

PoGroup6Axis3::PoGroup6Axis3() : PoBaseAxis(nullptr)
{
  init(SbVec3f(0, 0, 0), SbVec3f(1, 1, 1), LINEAR, LINEAR, LINEAR, nullptr, nullptr, nullptr);
}

PoGroup6Axis3::~PoGroup6Axis3() = default;

void PoGroup6Axis3::init(const SbVec3f& startValue, const SbVec3f& endValue, AxisType xType, AxisType yType,
                         AxisType zType, const char* xTitleValue, const char* yTitleValue, const char* zTitleValue)
{
  PO_KIT_CONSTRUCTOR(PoGroup6Axis3);
  PO_ADD_FIELD(start, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(end, (1.0f, 1.0f, 1.0f));
  PO_ADD_FIELD(xTitle, (""));
  PO_ADD_FIELD(yTitle, (""));
  PO_ADD_FIELD(zTitle, (""));
  PO_ADD_FIELD(xAxisType, (LINEAR));
  PO_ADD_FIELD(yAxisType, (LINEAR));
  PO_ADD_FIELD(zAxisType, (LINEAR));
  PO_DEFINE_ENUM_VALUE(AxisType, LINEAR);
  PO_DEFINE_ENUM_VALUE(AxisType, LOGARITHMIC);
  PO_SET_ENUM_TYPE(xAxisType, AxisType);
  PO_SET_ENUM_TYPE(yAxisType, AxisType);
  PO_SET_ENUM_TYPE(zAxisType, AxisType);
  // Both axes of a pair get their class from the same type, here and again in each rebuild.
  PO_AXIS_GROUP_PART(xUpAxis, axisClass(xType));
  PO_AXIS_GROUP_PART(xDownAxis, axisClass(xType));
  PO_AXIS_GROUP_PART(yLeftAxis, axisClass(yType));
  PO_AXIS_GROUP_PART(yRightAxis, axisClass(yType));
  PO_AXIS_GROUP_PART(zUpAxis, axisClass(zType));
  PO_AXIS_GROUP_PART(zDownAxis, axisClass(zType));
  PO_KIT_INIT_INSTANCE();

  setIfDiffers(start, startValue);
  setIfDiffers(end, endValue);
  setTitles({{&xTitle, xTitleValue}, {&yTitle, yTitleValue}, {&zTitle, zTitleValue}});
  // The type fields must agree with the classes just given to the parts, since the next rebuild
  // chooses the classes from the fields.
  setTypes({{&xAxisType, xType}, {&yAxisType, yType}, {&zAxisType, zType}});
  takeAxis(*this, "xUpAxis", xType);
  takeAxis(*this, "xDownAxis", xType);
  takeAxis(*this, "yLeftAxis", yType);
  takeAxis(*this, "yRightAxis", yType);
  takeAxis(*this, "zUpAxis", zType);
  takeAxis(*this, "zDownAxis", zType);

  watchFields({&start, &end, &xTitle, &yTitle, &zTitle, &xAxisType, &yAxisType, &zAxisType});
}

void PoGroup6Axis3::setDefaultOnNonWritingFields()
{
  PoBaseAxis::setDefaultOnNonWritingFields();
  setPartsDefault({&xUpAxis, &xDownAxis, &yLeftAxis, &yRightAxis, &zUpAxis, &zDownAxis});
}

void PoGroup6Axis3::notify(SoNotList* list)
{
  // Raised before the base class passes the change on, so that an edit made directly on a child
  // also marks the group as modified.
  if (isNotifyEnabled() && startsAtChildAxis(*this, list))
    m_isModified = TRUE;
  PoBaseAxis::notify(list);
}

PoBase::RebuildEnd PoGroup6Axis3::buildParts()
{
  const SbVec3f s = start.getValue();
  const SbVec3f e = end.getValue();
  // Corners that fail the check stop the rebuild before the types are read or a child is taken.
  if (!checkPlacement(*this, "PoGroup6Axis3::rebuild", s.getValue(), e.getValue(), 3)) {
    return REBUILT;
  }
  // Each type read once: a value outside its enumeration warns once, then both axes take the default.
  const int xType = tessaro::enumfields::checkedOr(xAxisType, int(LINEAR), "PoGroup6Axis3::rebuild");
  const int yType = tessaro::enumfields::checkedOr(yAxisType, int(LINEAR), "PoGroup6Axis3::rebuild");
  const int zType = tessaro::enumfields::checkedOr(zAxisType, int(LINEAR), "PoGroup6Axis3::rebuild");
  PoCartesianAxis* xUp = takeAxis(*this, "xUpAxis", xType);
  PoCartesianAxis* xDown = takeAxis(*this, "xDownAxis", xType);
  PoCartesianAxis* yLeft = takeAxis(*this, "yLeftAxis", yType);
  PoCartesianAxis* yRight = takeAxis(*this, "yRightAxis", yType);
  PoCartesianAxis* zUp = takeAxis(*this, "zUpAxis", zType);
  PoCartesianAxis* zDown = takeAxis(*this, "zDownAxis", zType);
  // The children are placed and settled before setPart receives them.
  initAxis(xUp, xDown, yLeft, yRight, zUp, zDown);
  setPart("xUpAxis", xUp);
  setPart("xDownAxis", xDown);
  setPart("yLeftAxis", yLeft);
  setPart("yRightAxis", yRight);
  setPart("zUpAxis", zUp);
  setPart("zDownAxis", zDown);
  return REBUILT;
}

void PoGroup6Axis3::initAxis(PoCartesianAxis* xUp, PoCartesianAxis* xDown, PoCartesianAxis* yLeft,
                             PoCartesianAxis* yRight, PoCartesianAxis* zUp, PoCartesianAxis* zDown)
{
  const SbVec3f s = start.getValue();
  const SbVec3f e = end.getValue();
  // Null while the group uses its embedded domain, so that one is not handed to the children as if
  // it had been set.
  PbDomain* own = m_domain != m_embeddedDomain ? m_domain : nullptr;
  const int dependV = PoAxis::VISIBILITY_DEPEND;

  followWithTitle(*xDown, *this, own, m_givenDomain, xTitle.getValue());
  setIfDiffers(xDown->gridLengthGradOtherSide, std::fabs(e[1] - s[1]));
  settle(xDown->arrowVisibility, dependV, PoAxis::VISIBILITY_OFF);
  // Bottom and left axes both start at s itself; these two carry the titles and grids of the x and
  // y pairs.
  placeAxis(*xDown, s, e[0], PoCartesianAxis::XY);

  // The top axis repeats the bottom one at y = e[1], without a title or a grid length of its own.
  followGroup(*xUp, *this, own, m_givenDomain);
  settle(xUp->gradPath, PoAxis::PATH_DEPEND, PoAxis::PATH_LEFT);
  settle(xUp->gradPosition, PoAxis::GRAD_DEPEND, PoAxis::GRAD_ABOVE);
  settle(xUp->arrowVisibility, dependV, PoAxis::VISIBILITY_OFF);
  // The z of the start is kept, so the four x and y axes lie in one plane.
  placeAxis(*xUp, SbVec3f(s[0], e[1], s[2]), e[0], PoCartesianAxis::XY);

  followWithTitle(*yLeft, *this, own, m_givenDomain, yTitle.getValue());
  setIfDiffers(yLeft->gridLengthGradOtherSide, std::fabs(e[0] - s[0]));
  settle(yLeft->gradPath, PoAxis::PATH_DEPEND, PoAxis::PATH_LEFT);
  settle(yLeft->titlePath, PoAxis::PATH_DEPEND, PoAxis::PATH_LEFT);
  settle(yLeft->titlePosition, PoAxis::TITLE_DEPEND, PoAxis::TITLE_MIDDLE);
  settle(yLeft->arrowVisibility, dependV, PoAxis::VISIBILITY_OFF);
  placeAxis(*yLeft, s, e[1], PoCartesianAxis::YX);

  followGroup(*yRight, *this, own, m_givenDomain);
  settle(yRight->gradPosition, PoAxis::GRAD_DEPEND, PoAxis::GRAD_BELOW);
  settle(yRight->gradPath, PoAxis::PATH_DEPEND, PoAxis::PATH_RIGHT);
  settle(yRight->arrowVisibility, dependV, PoAxis::VISIBILITY_OFF);
  // Starts where the bottom axis ends and runs parallel to the left one, up to e[1].
  placeAxis(*yRight, SbVec3f(e[0], s[1], s[2]), e[1], PoCartesianAxis::YX);

  // The vertical axes leave out their first graduation, which would stand on the bottom axes.
  struct Upright {
    PoCartesianAxis* axis;
    // The start point; the axis runs from here to z = e[2].
    SbVec3f from;
    PoCartesianAxis::Type type;
    // The grid length, which is the box's width for the ZX axis and its height for the ZY axis.
    float grid;
    int gradPosition;
  } uprights[2] = {
    {zUp, SbVec3f(s[0], e[1], s[2]), PoCartesianAxis::ZX, std::fabs(e[0] - s[0]), PoAxis::GRAD_BELOW},
    {zDown, SbVec3f(e[0], s[1], s[2]), PoCartesianAxis::ZY, std::fabs(e[1] - s[1]), PoAxis::GRAD_ABOVE},
  };
  // For a box from (0, 0, 0) to (4, 3, 2), zUp rises from (0, 3, 0) with a grid of 4 and zDown
  // from (4, 0, 0) with a grid of 3, both to z = 2. Unlike the x and y pairs, both z axes carry
  // the title.
  for (const Upright& u : uprights) {
    PoCartesianAxis* z = u.axis;
    followWithTitle(*z, *this, own, m_givenDomain, zTitle.getValue());
    setIfDiffers(z->gridLengthGradOtherSide, u.grid);
    settle(z->reverseFlag, PoAxis::AXIS_REVERSE_DEPEND, PoAxis::AXIS_REVERSE);
    // Written outright and not settled, so a value the application sets on the child is replaced
    // at the next rebuild.
    setIfDiffers(z->tickFirstGrad, 2);
    settle(z->gradPosition, PoAxis::GRAD_DEPEND, u.gradPosition);
    settle(z->gradPath, PoAxis::PATH_DEPEND, PoAxis::PATH_UP);
    // The z axes show their arrows, while the four others have theirs turned off.
    settle(z->arrowVisibility, dependV, PoAxis::VISIBILITY_ON);
    settle(z->titlePath, PoAxis::PATH_DEPEND, PoAxis::PATH_UP);
    settle(z->titlePosition, PoAxis::TITLE_DEPEND, PoAxis::TITLE_END);
    placeAxis(*z, u.from, e[2], u.type);
  }
  // Kept until the end because all six children need the domain given at the previous rebuild.
  m_givenDomain = own;
}
