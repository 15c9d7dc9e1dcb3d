/*
 * Joins x, y and z axes that leave one common start point, and lays out their texts to suit
 * whichever axis is upright. A rebuild checks the placement, takes a child for each type, and has
 * initAxis look up a layout per axis and apply it. Because that layout changes with
 * verticalAxisName, m_settled remembers which child values the group wrote, so that a later
 * rebuild can replace them without touching the application's choices.
 */
#include <Tessaro/axes/PoGroup3Axis3.h>

#include "internal/EnumFields.h"

#include "AxisGroupSupport.h"

#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>

using namespace AxisGroupSupport;

PO_KIT_SOURCE(PoGroup3Axis3);

namespace {

// Graduation plane and the settled text directions of one axis, by upright axis.
struct Layout {
  PoCartesianAxis::Type type;
  // Each row of the table names a direction here; none leaves the title to the axis.
  int titlePath;
  int gradPath;     // PATH_DEPEND: left to the axis's default
  int gradPosition; // GRAD_DEPEND: likewise
  int reverse;      // AXIS_REVERSE_DEPEND: likewise
};

// The row is the upright axis and the column the axis being laid out, both counted 0, 1, 2 for x,
// y, z, so the enumeration must keep that order. A vertical outside the range uses the z row, but
// axis is not checked and has to be 0 to 2. For example, (1, 0) is x with y upright: plane XY,
// title to the right, the other three left to the axis.
const Layout& layoutOf(int vertical, int axis)
{
  using A = PoAxis;
  static const Layout table[3][3] = {
    // X_AXIS upright
    {{PoCartesianAxis::XZ, A::PATH_UP, A::PATH_UP, A::GRAD_BELOW, A::AXIS_REVERSE},
     {PoCartesianAxis::YX, A::PATH_LEFT, A::PATH_LEFT, A::GRAD_ABOVE, A::AXIS_REVERSE_DEPEND},
     {PoCartesianAxis::ZX, A::PATH_RIGHT, A::PATH_RIGHT, A::GRAD_BELOW, A::AXIS_REVERSE_DEPEND}},
    // Y_AXIS upright
    {{PoCartesianAxis::XY, A::PATH_RIGHT, A::PATH_DEPEND, A::GRAD_DEPEND, A::AXIS_REVERSE_DEPEND},
     {PoCartesianAxis::YX, A::PATH_DOWN, A::PATH_DOWN, A::GRAD_ABOVE, A::AXIS_REVERSE_DEPEND},
     {PoCartesianAxis::ZY, A::PATH_LEFT, A::PATH_LEFT, A::GRAD_ABOVE, A::AXIS_REVERSE_DEPEND}},
    // Z_AXIS upright
    {{PoCartesianAxis::XZ, A::PATH_RIGHT, A::PATH_RIGHT, A::GRAD_BELOW, A::AXIS_REVERSE},
     {PoCartesianAxis::YZ, A::PATH_RIGHT, A::PATH_RIGHT, A::GRAD_BELOW, A::AXIS_REVERSE_DEPEND},
     {PoCartesianAxis::ZY, A::PATH_DOWN, A::PATH_DOWN, A::GRAD_ABOVE, A::AXIS_REVERSE_DEPEND}},
  };
  const int v = vertical >= 0 && vertical <= 2 ? vertical : 2;
  return table[v][axis];
}

} // namespace

void PoGroup3Axis3::initClass()
{
  PO_KIT_INIT_CLASS(PoGroup3Axis3, PoBaseAxis, "PoBaseAxis");
}

PoGroup3Axis3::PoGroup3Axis3() : PoBaseAxis(nullptr)
{
  init(SbVec3f(0, 0, 0), SbVec3f(1, 1, 1), LINEAR, LINEAR, LINEAR, Z_AXIS, nullptr, nullptr, nullptr);
}

PoGroup3Axis3::~PoGroup3Axis3() = default;

void PoGroup3Axis3::init(const SbVec3f& startValue, const SbVec3f& endValue, AxisType xType, AxisType yType,
                         AxisType zType, AxisName verticalAxis, const char* xTitleValue, const char* yTitleValue,
                         const char* zTitleValue)
{
  PO_KIT_CONSTRUCTOR(PoGroup3Axis3);
  PO_ADD_FIELD(start, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(end, (1.0f, 1.0f, 1.0f));
  PO_ADD_FIELD(verticalAxisName, (Z_AXIS));
  PO_ADD_FIELD(xTitle, (""));
  PO_ADD_FIELD(yTitle, (""));
  PO_ADD_FIELD(zTitle, (""));
  PO_ADD_FIELD(xAxisType, (LINEAR));
  PO_ADD_FIELD(yAxisType, (LINEAR));
  PO_ADD_FIELD(zAxisType, (LINEAR));
  PO_DEFINE_ENUM_VALUE(AxisType, LINEAR);
  PO_DEFINE_ENUM_VALUE(AxisType, LOGARITHMIC);
  PO_DEFINE_ENUM_VALUE(AxisName, X_AXIS);
  PO_DEFINE_ENUM_VALUE(AxisName, Y_AXIS);
  PO_DEFINE_ENUM_VALUE(AxisName, Z_AXIS);
  PO_SET_ENUM_TYPE(verticalAxisName, AxisName);
  PO_SET_ENUM_TYPE(xAxisType, AxisType);
  PO_SET_ENUM_TYPE(yAxisType, AxisType);
  PO_SET_ENUM_TYPE(zAxisType, AxisType);
  // The class of each part follows the type passed in, so this has to be known before the kit
  // instance is set up.
  PO_AXIS_GROUP_PART(xAxis, axisClass(xType));
  PO_AXIS_GROUP_PART(yAxis, axisClass(yType));
  PO_AXIS_GROUP_PART(zAxis, axisClass(zType));
  PO_KIT_INIT_INSTANCE();

  // Values can be written only from here on, once the macros above have created the fields with
  // their defaults.
  setIfDiffers(start, startValue);
  setIfDiffers(end, endValue);
  setTitles({{&xTitle, xTitleValue}, {&yTitle, yTitleValue}, {&zTitle, zTitleValue}});
  setTypes({{&xAxisType, xType}, {&yAxisType, yType}, {&zAxisType, zType}});
  setIfDiffers(verticalAxisName, verticalAxis);
  takeAxis(*this, "xAxis", xType);
  takeAxis(*this, "yAxis", yType);
  takeAxis(*this, "zAxis", zType);

  watchFields({&start, &end, &verticalAxisName, &xTitle, &yTitle, &zTitle, &xAxisType, &yAxisType, &zAxisType});
}

void PoGroup3Axis3::setDefaultOnNonWritingFields()
{
  PoBaseAxis::setDefaultOnNonWritingFields();
  setPartsDefault({&xAxis, &yAxis, &zAxis});
}

void PoGroup3Axis3::notify(SoNotList* list)
{
  if (isNotifyEnabled() && startsAtChildAxis(*this, list))
    m_isModified = TRUE;
  PoBaseAxis::notify(list);
}

PoBase::RebuildEnd PoGroup3Axis3::buildParts()
{
  const SbVec3f s = start.getValue();
  const SbVec3f e = end.getValue();
  // A failed check leaves the children and the m_settled record as the last rebuild left them.
  if (!checkPlacement(*this, "PoGroup3Axis3::rebuild", s.getValue(), e.getValue(), 3)) {
    return REBUILT;
  }
  PoCartesianAxis* x =
    takeAxis(*this, "xAxis", tessaro::enumfields::checkedOr(xAxisType, int(LINEAR), "PoGroup3Axis3::rebuild"));
  PoCartesianAxis* y =
    takeAxis(*this, "yAxis", tessaro::enumfields::checkedOr(yAxisType, int(LINEAR), "PoGroup3Axis3::rebuild"));
  PoCartesianAxis* z =
    takeAxis(*this, "zAxis", tessaro::enumfields::checkedOr(zAxisType, int(LINEAR), "PoGroup3Axis3::rebuild"));
  // The upright axis is z for a name outside the enumeration.
  initAxis(x, y, z, tessaro::enumfields::checkedOr(verticalAxisName, Z_AXIS, "PoGroup3Axis3::rebuild"));
  setPart("xAxis", x);
  setPart("yAxis", y);
  setPart("zAxis", z);
  return REBUILT;
}

// The copy needs the record as well as the children. Without it, the directions the group had
// settled would look like the application's own, and a later change of verticalAxisName on the
// copy would leave them in place.
void PoGroup3Axis3::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
  PoBaseAxis::copyContents(from, copyConnections);
  // The copied children hold the values the original settled.
  m_settled = static_cast<const PoGroup3Axis3*>(from)->m_settled;
}

void PoGroup3Axis3::initAxis(PoCartesianAxis* x, PoCartesianAxis* y, PoCartesianAxis* z, AxisName vertical)
{
  const SbVec3f s = start.getValue();
  const SbVec3f e = end.getValue();
  // Null means that the group still uses its embedded domain.
  PbDomain* own = m_domain != m_embeddedDomain ? m_domain : nullptr;
  PoCartesianAxis* axes[3] = {x, y, z};
  const char* const parts[3] = {"xAxis", "yAxis", "zAxis"};
  const SbString titles[3] = {xTitle.getValue(), yTitle.getValue(), zTitle.getValue()};
  for (int i = 0; i < 3; ++i) {
    PoCartesianAxis* axis = axes[i];
    const Layout& l = layoutOf(vertical, i);
    followWithTitle(*axis, *this, own, m_givenDomain, titles[i]);
    // The title position is the same whichever axis is upright, so it needs no entry in m_settled
    // and goes through the plain settle.
    settle(axis->titlePosition, PoAxis::TITLE_DEPEND, PoAxis::TITLE_END);
    settleLayout(parts[i], axis->titlePath, PoAxis::PATH_DEPEND, l.titlePath);
    settleLayout(parts[i], axis->gradPath, PoAxis::PATH_DEPEND, l.gradPath);
    settleLayout(parts[i], axis->gradPosition, PoAxis::GRAD_DEPEND, l.gradPosition);
    settleLayout(parts[i], axis->reverseFlag, PoAxis::AXIS_REVERSE_DEPEND, l.reverse);
    // All three axes start at s, and axis i runs to coordinate e[i]: from (0, 0, 0) to (4, 3, 2)
    // they end at x = 4, y = 3 and z = 2.
    placeAxis(*axis, s, e[i], l.type);
  }
  // Stored after the loop, since each child is given the previous domain along with the new one.
  m_givenDomain = own;
}

// The layout of the upright axis changes with verticalAxisName: a field that still holds what an
// earlier rebuild settled is the group's, and takes the new layout as a DEPEND value would; one
// the application set since stays. A child that replaced another of the wrong class carries the
// old one's values over, so the record goes by part.
void PoGroup3Axis3::settleLayout(const char* part, SoSFEnum& field, int depend, int value)
{
  SbName name;
  field.getContainer()->getFieldName(&field, name);
  // A key such as "xAxis.gradPath" names the part and not the node, so it still matches after the
  // child has been replaced.
  const std::string key = std::string(part) + "." + name.getString();
  const auto settled = m_settled.find(key);
  // The field counts as the group's only while it equals the recorded value; an application that
  // sets that very value is not told apart.
  const bool ours = settled != m_settled.end() && field.getValue() == settled->second;
  // The old entry goes in either case and is written again only below, so a field the application
  // has changed drops out of the record until it returns to its DEPEND value.
  if (settled != m_settled.end())
    m_settled.erase(settled);
  if (field.getValue() != depend && !ours)
    return;
  setIfDiffers(field, value);
  // A DEPEND value needs no entry, as the test above accepts it anyway. With z upright the
  // gradPath of x is settled to PATH_RIGHT and recorded; when y becomes upright, the field goes
  // back to PATH_DEPEND and its entry is gone.
  if (value != depend)
    m_settled[key] = value;
}
