#ifndef TESSARO_FIELDMAPPING_H
#define TESSARO_FIELDMAPPING_H
// The data mapping of the chart kits drawn from their own value lists (PoPointsFieldBars,
// PoValuedMarkerField): which mapping they colour with, and which items it deletes.

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/base/PoBase.h>
#include <Tessaro/elements/PoDataMappingElement.h>

namespace fieldmapping {

/// The kit's own mapping when it has one, or when no traversal state is kept; else the mapping
/// of the kept state.
inline const PbDataMapping* current(const PbDataMapping* own, const PoBase* kit)
{
  if (own || !kit->isStateValid())
    return own;
  return PoDataMappingElement::get(kit->getState());
}

/// The colour of one item through the mapping.
struct ItemColor {
  const SbColor* rgb = nullptr; ///< null when the mapping gives no colour (a threshold without one)
  float transparency = 0.0f;
  bool deleted = false;         ///< transparent enough for the mapping to delete the item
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
