#ifndef TESSARO_SHAPEKITSUPPORT_H
#define TESSARO_SHAPEKITSUPPORT_H
// What the annotation shape kits share.

#include "internal/FiniteFields.h"

#include <initializer_list>

class SbVec3f;
class SoField;
class SoGroup;
class SoFieldContainer;

namespace shapekit {

/// True when every value of `fields` is finite; otherwise one error naming the kit and the field.
inline bool allFinite(const char* method, const SoFieldContainer* kit, std::initializer_list<const SoField*> fields)
{
  return tessaro::finitefields::fieldsAreFinite(method, kit, fields, "the shape is left as it was");
}

/// A new group holding the four corners and one face through them.
SoGroup* quadGroup(const SbVec3f (&corners)[4]);

/// The 2D arc and circle sweep of a full turn (2 pi in single precision).
const float kFullTurn = 6.2831855f;

} // namespace shapekit

// The fields, enumeration and parts that PoArrow and PoArrow3 share, declared in their
// constructors (between PO_KIT_CONSTRUCTOR and PO_KIT_INIT_INSTANCE).
#define TESSARO_ARROW_KIT_DECLARATIONS(_pointDefault_)                                                                 \
  PO_ADD_FIELD(point, _pointDefault_);                                                                                 \
  PO_ADD_FIELD(startPatternType, (NO_PATTERN));                                                                        \
  PO_ADD_FIELD(endPatternType, (NO_PATTERN));                                                                          \
  PO_ADD_FIELD(patternWidth, (0.05f));                                                                                 \
  PO_ADD_FIELD(patternHeight, (0.03f));                                                                                \
  PO_DEFINE_ENUM_VALUE(PatternType, NO_PATTERN);                                                                       \
  PO_DEFINE_ENUM_VALUE(PatternType, DIRECT_TRIANGLE);                                                                  \
  PO_DEFINE_ENUM_VALUE(PatternType, INDIRECT_TRIANGLE);                                                                \
  PO_DEFINE_ENUM_VALUE(PatternType, RECTANGLE);                                                                        \
  PO_SET_ENUM_TYPE(startPatternType, PatternType);                                                                     \
  PO_SET_ENUM_TYPE(endPatternType, PatternType);                                                                       \
  PO_ADD_PART(bodySep, SoSeparator, "alternateRep", "");                                                               \
  PO_ADD_PART(bodyApp, SoAppearanceKit, "bodySep", "");                                                                \
  PO_ADD_PART(body, SoGroup, "bodySep", "");                                                                           \
  PO_ADD_PART(startSep, SoSeparator, "alternateRep", "");                                                              \
  PO_ADD_PART(startApp, SoAppearanceKit, "startSep", "");                                                              \
  PO_ADD_PART(start, SoGroup, "startSep", "");                                                                         \
  PO_ADD_PART(endSep, SoSeparator, "alternateRep", "");                                                                \
  PO_ADD_PART(endApp, SoAppearanceKit, "endSep", "");                                                                  \
  PO_ADD_PART(end, SoGroup, "endSep", "")

#endif
