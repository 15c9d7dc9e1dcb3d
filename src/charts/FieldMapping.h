#ifndef TESSARO_FIELDMAPPING_H
#define TESSARO_FIELDMAPPING_H
// The data mapping of the chart kits drawn from their own value lists (PoPointsFieldBars,
// PoValuedMarkerField): which items it colours and deletes.

#include <Tessaro/attributes/PbDataMapping.h>

namespace fieldmapping {

/// The colour of one item through the mapping.
struct ItemColor {
  const SbColor* rgb = nullptr; ///< null when the mapping gives no colour (a threshold without one)
  float transparency = 0.0f;
  bool deleted = false; ///< transparent enough for the mapping to delete the item
};

inline ItemColor colorOf(const PbDataMapping& mapping, float value)
{
  ItemColor item;
  item.rgb = mapping.getRGBColor(value, item.transparency);
  item.deleted = item.transparency >= mapping.getTransparencyValueDeletedParts();
  return item;
}

} // namespace fieldmapping

#endif
