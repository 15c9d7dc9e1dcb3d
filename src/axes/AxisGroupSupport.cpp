/*
 * Chooses, creates and updates the child axes of a group. takeAxis settles which node stands in a
 * part; the placing and following helpers then write into that node, comparing first so that a
 * rebuild that changes nothing leaves it alone. checkPlacement is the test for the numbers that
 * position the group, and startsAtChildAxis traces a notification back to a child. No state is
 * kept here: the caller supplies the group, the axis and the domain given last.
 */
#include "AxisGroupSupport.h"
#include "internal/NodeLabel.h"

#include <Tessaro/axes/PoGenAxis.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>
#include <Tessaro/base/PoDebugError.h>

#include <Inventor/lists/SoFieldList.h>
#include <Inventor/misc/SoNotification.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>

#include <cmath>

namespace AxisGroupSupport {

SoType axisClass(int axisType)
{
  // Any value other than 1 or 2, negative ones included, gives the linear class.
  switch (axisType) {
  case 1: return PoLogAxis::getClassTypeId();
  case 2: return PoGenAxis::getClassTypeId();
  default: return PoLinearAxis::getClassTypeId();
  }
}

namespace {

// Copies the non-default fields (not the parts) that both axes have.
void carryOverFields(const PoCartesianAxis& from, PoCartesianAxis& to)
{
  const SoNodekitCatalog* catalog = from.getNodekitCatalog();
  SoFieldList fields;
  const int n = from.getFields(fields);
  for (int i = 0; i < n; ++i) {
    SoField* f = fields[i];
    SbName name;
    // Skipping defaults lets the new class keep its own.
    if (f->isDefault() || !from.getFieldName(f, name))
      continue;
    // Parts are fields too; copying one would put the old axis's part node under the new axis.
    if (catalog && catalog->getPartNumber(name) != SO_CATALOG_NAME_NOT_FOUND)
      continue;
    SoField* target = to.getField(name);
    // A field the new class lacks, or holds with another type, is dropped.
    if (target && target->getTypeId() == f->getTypeId())
      target->copyFrom(*f);
  }
}

} // namespace

PoCartesianAxis* takeAxis(PoBase& group, const char* part, int axisType)
{
  const SoType wanted = axisClass(axisType);
  auto* axis = static_cast<PoCartesianAxis*>(group.getPart(part, FALSE));
  if (!axis) {
    // Setting an empty part makes one of its default class first, which the set then throws
    // away: where that class is the one wanted, the part made is the axis.
    const SoNodekitCatalog* catalog = group.getNodekitCatalog();
    const int number = catalog->getPartNumber(part);
    if (number != SO_CATALOG_NAME_NOT_FOUND && catalog->getDefaultType(number) == wanted)
      axis = static_cast<PoCartesianAxis*>(group.getPart(part, TRUE));
  }
  // The type must match exactly, so an instance of a subclass is replaced as well.
  if (!axis || axis->getTypeId() != wanted) {
    auto* created = static_cast<PoCartesianAxis*>(wanted.createInstance());
    // A new node has no references; this one holds it until the group's part does, after which
    // unref leaves the group as owner.
    created->ref();
    if (axis)
      carryOverFields(*axis, *created);
    // Fields are carried over before this call because replacing the part may destroy the old
    // axis.
    group.setPart(part, created);
    created->unref();
    axis = created;
  }
  axis->enableDomainTransform(FALSE);
  return axis;
}

void setIfDiffers(SoSFEnum& field, int value)
{
  if (field.getValue() != value)
    field.setValue(value);
}

void setIfDiffers(SoSFFloat& field, float value)
{
  // Exact comparison without tolerance; a NaN differs even from itself and would be written every
  // time.
  if (field.getValue() != value)
    field.setValue(value);
}

void setIfDiffers(SoSFString& field, const SbString& value)
{
  if (field.getValue() != value)
    field.setValue(value);
}

void setIfDiffers(SoSFVec2f& field, const SbVec2f& value)
{
  if (field.getValue() != value)
    field.setValue(value);
}

void setIfDiffers(SoSFVec3f& field, const SbVec3f& value)
{
  if (field.getValue() != value)
    field.setValue(value);
}

void setIfDiffers(SoSFUShort& field, unsigned short value)
{
  if (field.getValue() != value)
    field.setValue(value);
}

void setTitles(std::initializer_list<std::pair<SoSFString*, const char*>> titles)
{
  for (const auto& t : titles)
    if (t.second)
      setIfDiffers(*t.first, SbString(t.second));
}

void setTypes(std::initializer_list<std::pair<SoSFEnum*, int>> types)
{
  for (const auto& t : types)
    setIfDiffers(*t.first, t.second);
}

void settle(SoSFEnum& field, int depend, int value)
{
  if (field.getValue() == depend)
    field.setValue(value);
}

bool startsAtChildAxis(const PoBase& group, SoNotList* list)
{
  // The first record is where the notification began; the group's own field changes are ruled out
  // below.
  const SoNotRec* first = list ? list->getFirstRec() : nullptr;
  const SoBase* origin = first ? first->getBase() : nullptr;
  if (!origin || origin == &group || !origin->isOfType(PoCartesianAxis::getClassTypeId()))
    return false;
  const SoNodekitCatalog* catalog = group.getNodekitCatalog();
  for (int i = 0; catalog && i < catalog->getNumEntries(); ++i) {
    if (catalog->getType(i) != PoCartesianAxis::getClassTypeId())
      continue;
    // Reading the part's field, not getPart, leaves an absent part absent.
    const SoField* part = group.getField(catalog->getName(i));
    if (part && part->isOfType(SoSFNode::getClassTypeId()) && static_cast<const SoSFNode*>(part)->getValue() == origin)
      return true;
  }
  return false;
}

void placeAxis(PoCartesianAxis& axis, const SbVec3f& start, float end, PoCartesianAxis::Type type)
{
  setIfDiffers(axis.start, start);
  setIfDiffers(axis.end, end);
  setIfDiffers(axis.type, type);
}

void followGroup(PoCartesianAxis& axis, const PoBase& group, PbDomain* own, PbDomain* previous)
{
  if (axis.getUpdateMethod() != group.getUpdateMethod())
    axis.setUpdateMethod(group.getUpdateMethod());
  // Outside a traversal an axis reports the domain it was given (or its own default).
  if (own != previous || (own && axis.getDomain() != own))
    axis.setDomain(own);
}

void followWithTitle(PoCartesianAxis& axis, const PoBase& group, PbDomain* own, PbDomain* previous,
                     const SbString& title)
{
  followGroup(axis, group, own, previous);
  setIfDiffers(axis.titleString, title);
  // Once turned ON the field no longer reads DEPEND, so later calls leave it alone.
  settle(axis.titleVisibility, PoAxis::VISIBILITY_DEPEND, PoAxis::VISIBILITY_ON);
}

bool checkPlacement(const PoBase& group, const char* method, const float* start, const float* end, int count)
{
  // A bad start ends the check, so at most one error is posted.
  return checkFinite(group, method, "start", start, count) && checkFinite(group, method, "end", end, count);
}

bool checkFinite(const PoBase& group, const char* method, const char* field, const float* values, int count)
{
  // Components count from 0: a NaN in the second is reported as component 1.
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) {
      const char* label = tessaro::nodelabel::of(&group);
      PoDebugError::post(method, "%s: %s component %d is %g; must be finite, the axes are left as they are", label,
                         field, i, double(values[i]));
      return false;
    }
  return true;
}

} // namespace AxisGroupSupport
