#ifndef TESSARO_AXISFINITEFIELDS_H
#define TESSARO_AXISFINITEFIELDS_H
// Every axis checks its numeric fields before building: one NaN or infinity (a start, an arrow
// height, a font size...) would put non-finite vertices in its parts and make the bounding box
// of the whole scene non-finite.

class SoFieldContainer;

/// True when every float field of `axis` (single or multiple floats, 2D and 3D vectors) holds
/// finite values; otherwise posts one error from `method` naming the axis and the first such
/// field, and the axis keeps the parts it has.
bool axisFieldsAreFinite(const char* method, const SoFieldContainer* axis);

#endif
