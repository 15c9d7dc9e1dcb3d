/*
 * Draws its values through drawOneBoxLegend, with a field that chooses how they are distributed.
 * Both constructors go through init, which declares the fields and their defaults; buildParts
 * reads those fields again at each rebuild.
 */
#include <Tessaro/legends/PoLinearValueLegend.h>

#include "internal/EnumFields.h"

#include <algorithm>

PO_KIT_SOURCE(PoLinearValueLegend);

void PoLinearValueLegend::initClass()
{
  PO_KIT_INIT_CLASS(PoLinearValueLegend, PoAutoValueLegend, "PoAutoValueLegend");
}

PoLinearValueLegend::PoLinearValueLegend()
{
  init(ALL_VALUES);
}

PoLinearValueLegend::PoLinearValueLegend(const SbVec2f& startValue, const SbVec2f& endValue,
                                         ValueDistribution distribution)
  : PoAutoValueLegend(startValue, endValue)
{
  init(distribution);
}

PoLinearValueLegend::~PoLinearValueLegend() = default;

void PoLinearValueLegend::init(ValueDistribution distribution)
{
  PO_KIT_CONSTRUCTOR(PoLinearValueLegend);
  PO_ADD_FIELD(valueDistribution, (ALL_VALUES));
  PO_ADD_FIELD(maxValueSize, (0.6f));
  PO_ADD_FIELD(lowerUpperBoxes, (TRUE));
  PO_DEFINE_ENUM_VALUE(ValueDistribution, ALL_VALUES);
  PO_DEFINE_ENUM_VALUE(ValueDistribution, LINEAR_VALUES);
  PO_DEFINE_ENUM_VALUE(ValueDistribution, MIN_MAX_VALUES);
  PO_SET_ENUM_TYPE(valueDistribution, ValueDistribution);
  // Assigned only when it differs, because an Inventor field that has been set no longer counts as
  // default and would be written to file.
  if (valueDistribution.getValue() != distribution)
    valueDistribution = distribution;
  PO_KIT_INIT_INSTANCE();
  watchFields({&valueDistribution, &maxValueSize, &lowerUpperBoxes});
}

PoBase::RebuildEnd PoLinearValueLegend::buildParts()
{
  // Kept within 0 to 1, so a field value of 1.5 counts as 1.
  m_labelShare = std::clamp(maxValueSize.getValue(), 0.0f, 1.0f);
  // An enum field can hold a number outside its enumeration. When the check yields nothing, no box
  // is drawn, yet the rebuild still ends as REBUILT.
  if (const auto distribution =
        tessaro::enumfields::checkedAs<ValDistrib>(valueDistribution, "PoLinearValueLegend::rebuild"))
    drawOneBoxLegend(*distribution, TRUE, lowerUpperBoxes.getValue());
  return REBUILT;
}
