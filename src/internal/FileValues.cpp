#include "internal/FileValues.h"
#include "internal/FiniteFields.h"

#include <Inventor/SbName.h>
#include <Inventor/SoOutput.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFBitMask.h>
#include <Inventor/fields/SoMFEnum.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFBitMask.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFPlane.h>
#include <Inventor/nodes/SoInfo.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const char* const c_nullText = "NULL";

// Whether the enumeration's names cover the value: one of them, or for a bit mask, bits of them.
template <class Field>
bool namesCover(const Field& field, int value, bool isBitMask)
{
  SbName name;
  int bits = 0;
  for (int i = 0; i < field.getNumEnums(); ++i) {
    const int named = field.getEnum(i, name);
    if (named == value)
      return true;
    bits |= named;
  }
  return isBitMask && (value & ~bits) == 0;
}

bool enumStorable(const SoField* field, bool binary)
{
  if (field->isOfType(SoSFEnum::getClassTypeId())) {
    const auto& f = *static_cast<const SoSFEnum*>(field);
    if (f.getNumEnums() == 0)
      return !binary;
    return namesCover(f, f.getValue(), field->isOfType(SoSFBitMask::getClassTypeId()));
  }
  const auto& f = *static_cast<const SoMFEnum*>(field);
  if (f.getNumEnums() == 0)
    return !binary || f.getNum() == 0;
  const bool isBitMask = field->isOfType(SoMFBitMask::getClassTypeId());
  for (int i = 0; i < f.getNum(); ++i)
    if (!namesCover(f, f[i], isBitMask))
      return false;
  return true;
}

bool isStandIn(const SoNode* node)
{
  if (!node || node->getTypeId() != SoInfo::getClassTypeId())
    return false;
  return static_cast<const SoInfo*>(node)->string.getValue() == c_nullText;
}

// The nodes that the running writes put in lists in place of others, each held with a
// reference, with the entry it stands for (held too; null for a null entry).
std::unordered_map<SoNode*, SoNode*>& liveSubstitutes()
{
  static std::unordered_map<SoNode*, SoNode*> live;
  return live;
}

// Calls `change(nodes, index)` for every entry of the container's multiple node fields, with the
// fields' notifications off and their default marks kept.
template <class Change>
void changeEntries(SoFieldContainer* container, Change change)
{
  const SoFieldData* fields = container->getFieldData();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoField* field = fields->getField(container, i);
    if (!field->isOfType(SoMFNode::getClassTypeId()) || static_cast<SoMFNode*>(field)->getNum() == 0)
      continue;
    auto* nodes = static_cast<SoMFNode*>(field);
    const SbBool wasDefault = field->isDefault();
    const SbBool notified = field->enableNotify(FALSE);
    for (int j = 0; j < nodes->getNum(); ++j)
      change(*nodes, j);
    field->enableNotify(notified);
    field->setDefault(wasDefault);
  }
}

} // namespace

namespace tessaro::filevalues {

bool isStorable(const SoField* field, bool binary)
{
  if (field->isOfType(SoSFEnum::getClassTypeId()) || field->isOfType(SoMFEnum::getClassTypeId()))
    return enumStorable(field, binary);
  if (field->getTypeId() == SoSFPlane::getClassTypeId()) {
    const SbPlane& plane = static_cast<const SoSFPlane*>(field)->getValue();
    const float values[4] = {plane.getNormal()[0], plane.getNormal()[1], plane.getNormal()[2],
                             plane.getDistanceFromOrigin()};
    return tessaro::finitefields::allFinite(values, 4);
  }
  return tessaro::finitefields::fieldIsFinite(field);
}

LeaveOutUnstorable::LeaveOutUnstorable(SoFieldContainer* container, const SoOutput* out)
{
  const SoFieldData* fields = container->getFieldData();
  const bool binary = out && out->isBinary();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoField* field = fields->getField(container, i);
    if (!field->isDefault() && !isStorable(field, binary)) {
      field->setDefault(TRUE);
      m_marked.push_back(field);
    }
  }
}

LeaveOutUnstorable::~LeaveOutUnstorable()
{
  for (SoField* field : m_marked)
    field->setDefault(FALSE);
}

void substituteListEntries(SoFieldContainer* container)
{
  // The entries met so far in the field being walked (each walk starts at entry 0), so that a
  // long list is not walked again for every entry.
  std::unordered_set<const SoNode*> met;
  changeEntries(container, [&met](SoMFNode& nodes, int j) {
    if (j == 0)
      met.clear();
    SoNode* node = nodes[j];
    if (node && met.insert(node).second)
      return;
    SoNode* substitute = nullptr;
    if (node) {
      substitute = node->copy();
    } else {
      auto* info = new SoInfo;
      info->string.setValue(c_nullText);
      substitute = info;
    }
    substitute->ref();
    if (node)
      node->ref();
    liveSubstitutes().emplace(substitute, node);
    nodes.set1Value(j, substitute);
  });
}

void restoreListEntries(SoFieldContainer* container)
{
  std::unordered_map<SoNode*, SoNode*>& live = liveSubstitutes();
  if (live.empty())
    return;
  changeEntries(container, [&live](SoMFNode& nodes, int j) {
    auto found = live.find(nodes[j]);
    if (found == live.end())
      return;
    SoNode* substitute = found->first;
    SoNode* original = found->second;
    live.erase(found);
    nodes.set1Value(j, original);
    if (original)
      original->unref();
    substitute->unref();
  });
}

void readStandInsAsNulls(SoFieldContainer* container)
{
  changeEntries(container, [](SoMFNode& nodes, int j) {
    if (isStandIn(nodes[j]))
      nodes.set1Value(j, nullptr);
  });
}

} // namespace tessaro::filevalues
