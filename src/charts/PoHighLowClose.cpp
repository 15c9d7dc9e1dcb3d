/*
 * Draws a vertical line from high to low at each x, with a horizontal tick at the close value.
 * buildParts() collects two segments per entry in one list and turns it into a single line group,
 * so lines and ticks share one part and one appearance.
 */
#include <Tessaro/charts/PoHighLowClose.h>

#include "ChartShapes.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/nodes/SoGroup.h>

#include <algorithm>

PO_KIT_SOURCE(PoHighLowClose);

void PoHighLowClose::initClass()
{
  PO_KIT_INIT_CLASS(PoHighLowClose, PoPloxan, "PoPloxan");
}

PoHighLowClose::PoHighLowClose()
{
  PO_KIT_CONSTRUCTOR(PoHighLowClose);
  PO_ADD_FIELD(valuesX, (0.0f));
  PO_ADD_FIELD(valuesHigh, (0.0f));
  PO_ADD_FIELD(valuesLow, (0.0f));
  PO_ADD_FIELD(valuesClose, (0.0f));
  PO_ADD_FIELD(horCloseBarPosition, (LEFT));
  PO_DEFINE_ENUM_VALUE(HorCloseBarPosition, LEFT);
  PO_DEFINE_ENUM_VALUE(HorCloseBarPosition, MIDDLE);
  PO_DEFINE_ENUM_VALUE(HorCloseBarPosition, RIGHT);
  PO_SET_ENUM_TYPE(horCloseBarPosition, HorCloseBarPosition);
  PO_ADD_PART(highLowClose, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&valuesX, &valuesHigh, &valuesLow, &valuesClose, &horCloseBarPosition});
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
}

PoHighLowClose::~PoHighLowClose() = default;

void PoHighLowClose::setDefaultOnNonWritingFields()
{
  PoPloxan::setDefaultOnNonWritingFields();
  setPartsDefault({&highLowClose});
}

PoBase::RebuildEnd PoHighLowClose::buildParts()
{
  static const char* const kRebuild = "PoHighLowClose::rebuild";
  // The shortest of the four fields sets the number of entries; the rest of the longer ones is
  // ignored.
  const int n = std::min({valuesX.getNum(), valuesHigh.getNum(), valuesLow.getNum(), valuesClose.getNum()});
  if (n == 0) {
    setAnyPart("highLowClose", nullptr);
    return REBUILT;
  }
  const float* x = valuesX.getValues(0);
  // Dereferencing the result needs at least one value, which the return for n == 0 ensures.
  const float xmin = *std::min_element(x, x + n);
  const float xmax = *std::max_element(x, x + n);
  // The tick length follows the mean spacing: x = 1, 2, 3, 4 gives 3 / (4 * 1.75), about 0.43. A
  // single entry gives 0.
  const float w = (xmax - xmin) / (float(n) * 1.75f);
  const int position = horCloseBarPosition.getValue();
  // This only warns: the high-low lines are still drawn, and from and to stay equal in the loop.
  if (position < LEFT || position > RIGHT)
    PoDebugError::postWarning(kRebuild, "%s: horCloseBarPosition %d is not in [0, 2]; the ticks have no length",
                              tessaro::nodelabel::of(this), position);

  chartshapes::Shapes lines;
  for (int i = 0; i < n; ++i) {
    const float c = valuesClose[i];
    lines.add(SbVec3f(x[i], valuesHigh[i], 0.0f), SbVec3f(x[i], valuesLow[i], 0.0f));
    float from = x[i], to = x[i];
    if (position == LEFT)
      to = x[i] - w;
    else if (position == MIDDLE) {
      // A middle tick reaches w to both sides, so it is twice as long as a left or right one.
      from = x[i] - w;
      to = x[i] + w;
    } else if (position == RIGHT)
      to = x[i] + w;
    lines.add(SbVec3f(from, c, 0.0f), SbVec3f(to, c, 0.0f));
  }
  chartshapes::Skipped skipped;
  setAnyPart("highLowClose", chartshapes::lineGroup(lines, skipped));
  skipped.report(kRebuild, this);
  return REBUILT;
}
