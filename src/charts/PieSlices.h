#ifndef TESSARO_PIESLICES_H
#define TESSARO_PIESLICES_H
// Conventions shared by the pie charts (PoPieChart and its kinds, PoPieChartRep): the name that
// marks a generated slice node, and the pair of fields that pulls chosen slices out of the pie.

class SoMFFloat;
class SoMFShort;
class SoNode;

namespace pieslices {

/// The slice number of a node named "Slice" followed by a decimal number ("Slice3", "Slice-1").
/// False for any other name, "Slice" alone or "SliceX" included: such a node is the
/// application's, not a slice of ours.
bool sliceNumberOf(const SoNode* node, int& number);

/// Sets the distance of slice `number`: the first entry of that number below the common count of
/// the two fields, or a new entry at that count. A number outside the 16-bit range of the number
/// field is refused with an error from `method`, as it would wrap round and move another slice.
void setTranslation(SoMFShort& numbers, SoMFFloat& distances, int number, float distance, const char* method);

/// The distance of the first entry of slice `number` below the common count; 0 when none.
float translation(const SoMFShort& numbers, const SoMFFloat& distances, int number);

} // namespace pieslices

#endif
