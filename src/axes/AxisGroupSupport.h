#ifndef TESSARO_AXISGROUPSUPPORT_H
#define TESSARO_AXISGROUPSUPPORT_H
// Shared steps of the axis groups: their catalog entries, the choice of each child's class and
// the writing of the children's fields.

#include <Tessaro/axes/PoCartesianAxis.h>

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/fields/SoSFVec2f.h>

#include <initializer_list>
#include <utility>

class PbDomain;
class PoBase;
class SoNotList;

// Declares an axis part: type PoCartesianAxis, created as `_default_` when missing, public,
// under `alternateRep`.
#define PO_AXIS_GROUP_PART(_part_, _default_) PO_AXIS_PART_UNDER(_part_, "alternateRep", _default_)

// The same under another parent part.
#define PO_AXIS_PART_UNDER(_part_, _parent_, _default_)                                                                \
  do {                                                                                                                 \
    SbThreadAutoWriteLock poClassLock(classMutex);                                                                     \
    this->_part_.setValue(nullptr);                                                                                    \
    this->_part_.setContainer(this);                                                                                   \
    if (firstInstance) {                                                                                               \
      fieldData->addField(this, #_part_, &this->_part_);                                                               \
      if (!nodekitCatalog->addEntry(#_part_, PoCartesianAxis::getClassTypeId(), (_default_), TRUE, (_parent_), "",     \
                                    FALSE, SoType::badType(), SoType::badType(), TRUE))                                \
        this->catalogError();                                                                                          \
    }                                                                                                                  \
  } while (0)

namespace AxisGroupSupport {

// The axis types of the groups and the box: LINEAR 0, LOGARITHMIC 1, GENERALIZED 2.
SoType axisClass(int axisType);

// The child axis of `part`: the existing one when it is of the class `axisType` asks for;
// otherwise a new axis of that class, which takes over the fields the application set on the
// one it replaces. Its own domain transform is off (the group's applies).
PoCartesianAxis* takeAxis(PoBase& group, const char* part, int axisType);

// Writes `value` into `field` only when it differs, so that an unchanged child is not touched.
void setIfDiffers(SoSFEnum& field, int value);
void setIfDiffers(SoSFFloat& field, float value);
void setIfDiffers(SoSFString& field, const SbString& value);
void setIfDiffers(SoSFVec2f& field, const SbVec2f& value);
void setIfDiffers(SoSFVec3f& field, const SbVec3f& value);
void setIfDiffers(SoSFUShort& field, unsigned short value);

// Writes the values a group's constructor was given, each only when it differs; a null title
// leaves its field as it is.
void setTitles(std::initializer_list<std::pair<SoSFString*, const char*>> titles);
void setTypes(std::initializer_list<std::pair<SoSFEnum*, int>> types);

// Settles a field still at its DEPEND value; a value the application chose stays.
void settle(SoSFEnum& field, int depend, int value);

// Whether a notification reaching the group started at one of its child axes: a field of the
// child changed, or the child was touched. The group writes into its children at every rebuild,
// so it must rebuild then; otherwise a child field it places would show the application's value
// until some other change rebuilds the group, where a new group overwrites it at once.
bool startsAtChildAxis(const PoBase& group, SoNotList* list);

// Start point, end value and type of a child, or of an axis its constructor places.
void placeAxis(PoCartesianAxis& axis, const SbVec3f& start, float end, PoCartesianAxis::Type type);

// Update method of the group, and the domain the application gave the group (null: the
// children follow the traversal state, as the group does). `previous` is the domain given last.
void followGroup(PoCartesianAxis& axis, const PoBase& group, PbDomain* own, PbDomain* previous);

// Follows the group (as followGroup) and shows `title` on the child unless the application
// chose the title visibility.
void followWithTitle(PoCartesianAxis& axis, const PoBase& group, PbDomain* own, PbDomain* previous,
                     const SbString& title);

// Whether the start and end that place the group (`count` components each) are finite; reports
// the group's field otherwise.
bool checkPlacement(const PoBase& group, const char* method, const float* start, const float* end, int count);

// Whether the values that place the group are finite; reports the group's field otherwise.
bool checkFinite(const PoBase& group, const char* method, const char* field, const float* values, int count);

} // namespace AxisGroupSupport

#endif
