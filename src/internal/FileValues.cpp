#include "internal/FileValues.h"
#include "internal/FieldConnections.h"
#include "internal/FiniteFields.h"
#include "internal/FloatTokens.h"

#include <Tessaro/base/PoBase.h>
#include <Tessaro/platform/SoAnnoText3.h>
#include <Tessaro/properties/PoNode.h>
#include <Tessaro/views/PoBaseView.h>

#include <Inventor/SbName.h>
#include <Inventor/SbString.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/engines/SoFieldConverter.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFBitMask.h>
#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFEnum.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFBitMask.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFMatrix.h>
#include <Inventor/fields/SoSFPlane.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/lists/SoEngineOutputList.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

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

// The texts of the Info nodes that a write puts in node lists in place of entries that Coin cannot
// write or read back. Each starts with a mark that no text of an application's own starts with
// by accident; "NULL" alone is the null stand-in of files written before the mark.
const char* const c_mark = "@Tessaro ";
const char* const c_nullWord = "null";
const char* const c_repeatWord = "repeats ";
const char* const c_textWord = "text ";
const char* const c_entryWord = "entry";
const char* const c_olderNullText = "NULL";

// The text of an Info node, null for any other node.
const SbString* infoText(const SoNode* node)
{
  if (!node || node->getTypeId() != SoInfo::getClassTypeId())
    return nullptr;
  return &static_cast<const SoInfo*>(node)->string.getValue();
}

// Whether the text starts with the mark followed by `word`; `rest` is what follows them.
bool hasMarkedWord(const SbString& text, const char* word, SbString& rest)
{
  const SbString prefix = SbString(c_mark) + word;
  if (text.getLength() < prefix.getLength() || text.getSubString(0, prefix.getLength() - 1) != prefix)
    return false;
  rest = text.getLength() > prefix.getLength() ? text.getSubString(prefix.getLength()) : SbString();
  return true;
}

SoInfo* newStandIn(const SbString& text)
{
  auto* info = new SoInfo;
  info->string.setValue(text);
  return info;
}

// The group that holds an entry after the marked Info node (the entry goes in while the group
// stands in the list): inside a group Coin writes "USE name" without a comma after it.
SoGroup* newWrapper()
{
  auto* group = new SoGroup;
  group->addChild(newStandIn(SbString(c_mark) + c_entryWord));
  return group;
}

// The entry that a group of the kind above holds, null for any other node.
SoNode* wrappedEntry(const SoNode* node)
{
  if (!node || node->getTypeId() != SoGroup::getClassTypeId())
    return nullptr;
  const auto* group = static_cast<const SoGroup*>(node);
  const SbString* text = group->getNumChildren() == 2 ? infoText(group->getChild(0)) : nullptr;
  return text && *text == SbString(c_mark) + c_entryWord ? group->getChild(1) : nullptr;
}

// Whether a read would take the node, as an entry of a list, for a stand-in (texts beginning
// with the mark are all kept for the library).
bool readAsStandIn(const SoNode* node)
{
  SbString rest;
  const SbString* text = infoText(node);
  return (text && (*text == c_olderNullText || hasMarkedWord(*text, "", rest))) || wrappedEntry(node);
}

// The multiple node field of the container with the index, null for any other.
SoMFNode* listField(SoFieldContainer* container, int index)
{
  const SoFieldData* fields = container->getFieldData();
  if (!fields || index < 0 || index >= fields->getNumFields())
    return nullptr;
  SoField* field = fields->getField(container, index);
  return field->isOfType(SoMFNode::getClassTypeId()) ? static_cast<SoMFNode*>(field) : nullptr;
}

// Sets an entry as writes and reads do: without notifying, keeping the field's default mark.
void setQuietly(SoMFNode& nodes, int index, SoNode* node)
{
  const SbBool wasDefault = nodes.isDefault();
  const SbBool notified = nodes.enableNotify(FALSE);
  nodes.set1Value(index, node);
  nodes.enableNotify(notified);
  nodes.setDefault(wasDefault);
}

// Calls `change(nodes, fieldIndex)` for each non-empty multiple node field of the container.
template <class Change>
void forEachList(SoFieldContainer* container, Change change)
{
  const SoFieldData* fields = container->getFieldData();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoMFNode* nodes = listField(container, i);
    if (nodes && nodes->getNum() > 0)
      change(*nodes, i);
  }
}

// What the entry of a list read from a file stands for, itself when it is no stand-in. The Info
// node of an older file's escaped entry gets its text back.
SoNode* standsFor(const SoMFNode& nodes, int j, SoFieldContainer* container, SoInput* in)
{
  SoNode* node = nodes[j];
  if (SoNode* entry = wrappedEntry(node))
    return entry;
  const SbString* text = infoText(node);
  SbString rest;
  if (!text)
    return node;
  if (*text == c_olderNullText || *text == SbString(c_mark) + c_nullWord)
    return nullptr;
  if (hasMarkedWord(*text, c_textWord, rest)) {
    auto* info = static_cast<SoInfo*>(node);
    const SbBool notified = info->string.enableNotify(FALSE);
    info->string.setValue(rest);
    info->string.enableNotify(notified);
    return node;
  }
  if (!hasMarkedWord(*text, c_repeatWord, rest))
    return node;
  // The entries before this one are already what they stand for.
  char* end = nullptr;
  const long first = std::strtol(rest.getString(), &end, 10);
  const bool valid = rest.getLength() > 0 && end && *end == '\0' && first >= 0 && first < j && nodes[int(first)];
  if (!valid && in) {
    SbName fieldName;
    container->getFieldName(&nodes, fieldName);
    SoReadError::post(in,
                      "entry %d of %s stands for entry \"%s\", which is not an earlier node of the list; it is "
                      "read as null",
                      j, fieldName.getString(), rest.getString());
  }
  return valid ? nodes[int(first)] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The stand-ins of values that no file holds

const char* const c_valuesWord = "values";

// What a stand-in can give a field: its floats (planes apart: Coin scales a plane's normal as it
// reads it), or the number of an enumeration, with names or without.
enum class Kind { None, Floats, Plane, NamelessEnum, NamedEnum };

bool isEnumeration(Kind kind)
{
  return kind == Kind::NamelessEnum || kind == Kind::NamedEnum;
}

Kind kindOf(const SoField* field)
{
  const SoType type = field->getTypeId();
  if (type == SoSFPlane::getClassTypeId())
    return Kind::Plane;
  if (field->isOfType(SoSFEnum::getClassTypeId())) {
    if (static_cast<const SoSFEnum*>(field)->getNumEnums() > 0)
      return Kind::NamedEnum;
    return type == SoSFEnum::getClassTypeId() ? Kind::NamelessEnum : Kind::None;
  }
  for (const SoType floats : {SoSFFloat::getClassTypeId(), SoSFVec2f::getClassTypeId(), SoSFVec3f::getClassTypeId(),
                              SoSFColor::getClassTypeId(), SoSFMatrix::getClassTypeId(), SoMFFloat::getClassTypeId(),
                              SoMFVec2f::getClassTypeId(), SoMFVec3f::getClassTypeId(), SoMFColor::getClassTypeId()})
    if (type == floats)
      return Kind::Floats;
  return Kind::None;
}

// The number of values of a field of numbers: 1 for a single field.
int valueCount(const SoField* field)
{
  return field->isOfType(SoMField::getClassTypeId()) ? static_cast<const SoMField*>(field)->getNum() : 1;
}

static_assert(sizeof(SbVec2f) == 2 * sizeof(float) && sizeof(SbVec3f) == 3 * sizeof(float) &&
                sizeof(SbColor) == 3 * sizeof(float) && sizeof(SbMatrix) == 16 * sizeof(float),
              "vectors, colours and matrices are plain arrays of floats");

template <class Field>
void appendValues(const SoField* field, int components, std::vector<float>& values)
{
  const auto* f = static_cast<const Field*>(field);
  const auto* first = reinterpret_cast<const float*>(f->getValues(0));
  values.assign(first, first + size_t(f->getNum()) * size_t(components));
}

// The floats of a field of Kind::Floats or Kind::Plane, in the order Coin writes them.
std::vector<float> floatsOf(const SoField* field)
{
  const SoType type = field->getTypeId();
  std::vector<float> values;
  if (type == SoSFFloat::getClassTypeId())
    values = {static_cast<const SoSFFloat*>(field)->getValue()};
  else if (type == SoSFVec2f::getClassTypeId()) {
    const float* xy = static_cast<const SoSFVec2f*>(field)->getValue().getValue();
    values.assign(xy, xy + 2);
  } else if (type == SoSFVec3f::getClassTypeId()) {
    const float* xyz = static_cast<const SoSFVec3f*>(field)->getValue().getValue();
    values.assign(xyz, xyz + 3);
  } else if (type == SoSFColor::getClassTypeId()) {
    const float* rgb = static_cast<const SoSFColor*>(field)->getValue().getValue();
    values.assign(rgb, rgb + 3);
  } else if (type == SoSFMatrix::getClassTypeId()) {
    const float* m = static_cast<const SoSFMatrix*>(field)->getValue()[0];
    values.assign(m, m + 16);
  } else if (type == SoSFPlane::getClassTypeId()) {
    const SbPlane& plane = static_cast<const SoSFPlane*>(field)->getValue();
    values = {plane.getNormal()[0], plane.getNormal()[1], plane.getNormal()[2], plane.getDistanceFromOrigin()};
  } else if (type == SoMFFloat::getClassTypeId())
    appendValues<SoMFFloat>(field, 1, values);
  else if (type == SoMFVec2f::getClassTypeId())
    appendValues<SoMFVec2f>(field, 2, values);
  else if (type == SoMFVec3f::getClassTypeId())
    appendValues<SoMFVec3f>(field, 3, values);
  else if (type == SoMFColor::getClassTypeId())
    appendValues<SoMFColor>(field, 3, values);
  return values;
}

// Whether SbPlane holds its normal and distance as four floats in that order, as its
// declaration says.
bool planeIsFourFloats()
{
  static const bool isFour = [] {
    const SbPlane probe(SbVec3f(0.0f, 0.0f, 1.0f), 5.0f);
    float floats[4];
    std::memcpy(floats, &probe, sizeof floats);
    return floats[0] == 0.0f && floats[1] == 0.0f && floats[2] == 1.0f && floats[3] == 5.0f;
  }();
  return isFour;
}

// The plane of the four floats, as they are: SbPlane's constructors scale the normal to unit
// length, which turns a normal holding a NaN into NaNs only and moves finite normals by a float
// step.
SbPlane planeOf(const float* floats)
{
  static_assert(std::is_trivially_copyable_v<SbPlane> && sizeof(SbPlane) == 4 * sizeof(float),
                "a plane is its normal and distance");
  SbPlane plane;
  if (planeIsFourFloats())
    std::memcpy(static_cast<void*>(&plane), floats, sizeof plane);
  else
    plane = SbPlane(SbVec3f(floats[0], floats[1], floats[2]), floats[3]);
  return plane;
}

// Sets the floats of a field of Kind::Floats or Kind::Plane, as many as it holds.
void setFloats(SoField* field, const std::vector<float>& values)
{
  const SoType type = field->getTypeId();
  const float* v = values.data();
  const int num = valueCount(field);
  if (type == SoSFFloat::getClassTypeId())
    static_cast<SoSFFloat*>(field)->setValue(v[0]);
  else if (type == SoSFVec2f::getClassTypeId())
    static_cast<SoSFVec2f*>(field)->setValue(v);
  else if (type == SoSFVec3f::getClassTypeId())
    static_cast<SoSFVec3f*>(field)->setValue(v);
  else if (type == SoSFColor::getClassTypeId())
    static_cast<SoSFColor*>(field)->setValue(v);
  else if (type == SoSFMatrix::getClassTypeId())
    static_cast<SoSFMatrix*>(field)->setValue(SbMatrix(*reinterpret_cast<const SbMat*>(v)));
  else if (type == SoSFPlane::getClassTypeId())
    static_cast<SoSFPlane*>(field)->setValue(planeOf(v));
  else if (type == SoMFFloat::getClassTypeId())
    static_cast<SoMFFloat*>(field)->setValues(0, num, v);
  else if (type == SoMFVec2f::getClassTypeId())
    static_cast<SoMFVec2f*>(field)->setValues(0, num, reinterpret_cast<const float(*)[2]>(v));
  else if (type == SoMFVec3f::getClassTypeId())
    static_cast<SoMFVec3f*>(field)->setValues(0, num, reinterpret_cast<const float(*)[3]>(v));
  else if (type == SoMFColor::getClassTypeId())
    static_cast<SoMFColor*>(field)->setValues(0, num, reinterpret_cast<const float(*)[3]>(v));
}

// The non-finite floats, each with the word that the mesh file form writes for it.
const char* const c_nonFiniteWords[] = {"nan", "-nan", "inf", "-inf"};

int nonFiniteClass(float value)
{
  if (std::isnan(value))
    return std::signbit(value) ? 1 : 0;
  return value > 0.0f ? 2 : 3;
}

// A float as the stand-ins write it: a word for the non-finite ones, otherwise a decimal that
// reads back as the same float.
std::string floatText(float value)
{
  if (!std::isfinite(value))
    return c_nonFiniteWords[nonFiniteClass(value)];
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(value));
  return text;
}

// What a write puts in a field whose values no file holds: the values Coin writes instead
// (`written`) and the text of the stand-in that gives the others back.
struct Replacement {
  std::vector<float> written;
  int enumValue = 0;
  std::string text;
};

Replacement replacementOf(const SoField* field, Kind kind)
{
  Replacement replacement;
  std::string& text = replacement.text;
  text = std::string(c_mark) + c_valuesWord + " " + std::to_string(valueCount(field));
  if (isEnumeration(kind)) {
    // The placeholder is a number that Coin reads back: 0 without names (read as an empty name in
    // binary), a name's number with them.
    SbName name;
    const auto* number = static_cast<const SoSFEnum*>(field);
    replacement.enumValue = kind == Kind::NamedEnum ? number->getEnum(0, name) : 0;
    text += " " + std::to_string(replacement.enumValue) + " " + std::to_string(number->getValue());
    return replacement;
  }
  std::vector<float>& values = replacement.written;
  values = floatsOf(field);
  if (kind == Kind::Plane) {
    for (int i = 0; i < 4; ++i)
      text += " #" + std::to_string(i) + " " + floatText(values[size_t(i)]);
    values = {0.0f, 0.0f, 1.0f, 0.0f};
    return replacement;
  }
  // Placeholders are the smallest whole numbers at least 1 away from every finite value, each
  // standing for one kind of non-finite float: Coin writes a float to a text file with 8
  // significant digits at least, so that no other value below 1e8 reads as one.
  size_t finite = 0;
  bool present[4] = {false, false, false, false};
  for (const float value : values) {
    if (std::isfinite(value))
      ++finite;
    else
      present[nonFiniteClass(value)] = true;
  }
  const size_t bound = 2 * finite + 8;
  std::vector<char> taken(bound, 0);
  for (const float value : values) {
    if (!std::isfinite(value) || value <= -1.0f || value >= float(bound))
      continue;
    for (const float near : {std::floor(value), std::ceil(value)})
      if (near >= 0.0f && near < float(bound))
        taken[size_t(near)] = 1;
  }
  float placeholder[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  size_t next = 0;
  for (int c = 0; c < 4; ++c) {
    if (!present[c])
      continue;
    while (taken[next])
      ++next;
    taken[next] = 1;
    placeholder[c] = float(next);
    text += " " + std::to_string(next) + " " + c_nonFiniteWords[c];
  }
  for (float& value : values)
    if (!std::isfinite(value))
      value = placeholder[nonFiniteClass(value)];
  return replacement;
}

// A whole number as the stand-ins write it: decimal digits after an optional sign (a sign only
// when `signed`), within the int range.
bool readWhole(const std::string& token, bool isSigned, int& value)
{
  const bool hasSign = isSigned && !token.empty() && (token[0] == '-' || token[0] == '+');
  const std::string digits = token.substr(hasSign ? 1 : 0);
  if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long long parsed = hasSign && token[0] == '-' ? -std::stoll(digits) : std::stoll(digits);
  if (parsed < INT_MIN || parsed > INT_MAX)
    return false;
  value = int(parsed);
  return true;
}

// Gives the field the values its stand-in names (the text after the mark and "values "); false
// with what is wrong in `problem`, the field then left as it is.
bool takeValues(SoField* field, const std::string& text, std::string& problem)
{
  const Kind kind = kindOf(field);
  if (kind == Kind::None) {
    problem = "is not a field of numbers";
    return false;
  }
  std::vector<std::string> tokens;
  for (size_t at = text.find_first_not_of(" \t\r\n"); at != std::string::npos;
       at = text.find_first_not_of(" \t\r\n", at)) {
    const size_t end = std::min(text.find_first_of(" \t\r\n", at), text.size());
    tokens.push_back(text.substr(at, end - at));
    at = end;
  }
  int count = -1;
  if (tokens.empty() || !readWhole(tokens[0], false, count)) {
    problem = "does not begin with a number of values";
    return false;
  }
  if (count != valueCount(field)) {
    problem = "gives " + std::to_string(count) + " values, where the field holds " + std::to_string(valueCount(field));
    return false;
  }
  if (tokens.size() % 2 == 0) {
    problem = "ends with \"" + tokens.back() + "\", which has no value after it";
    return false;
  }
  std::vector<float> floats;
  int number = 0;
  if (isEnumeration(kind))
    number = static_cast<const SoSFEnum*>(field)->getValue();
  else
    floats = floatsOf(field);
  const size_t slots = isEnumeration(kind) ? 1 : floats.size();
  // The placeholders first, then the floats named by their index.
  std::unordered_map<float, float> placeholders;
  std::vector<std::pair<size_t, float>> indexed;
  int newNumber = number;
  bool numberGiven = false;
  for (size_t t = 1; t + 1 < tokens.size(); t += 2) {
    const std::string& where = tokens[t];
    const std::string& what = tokens[t + 1];
    const bool isIndex = where.size() > 1 && where[0] == '#';
    int index = 0, numberPlaceholder = 0;
    float placeholder = 0.0f;
    const bool whereRead = isIndex ? readWhole(where.substr(1), false, index) && size_t(index) < slots
                           : isEnumeration(kind)
                             ? readWhole(where, true, numberPlaceholder)
                             : tessaro::floattokens::parse(where, placeholder) && std::isfinite(placeholder);
    if (!whereRead) {
      problem =
        "names \"" + where + "\", which is neither a finite number nor # and the index of a number of the field";
      return false;
    }
    float value = 0.0f;
    int given = 0;
    const bool whatRead = isEnumeration(kind) ? readWhole(what, true, given) : tessaro::floattokens::parse(what, value);
    if (!whatRead) {
      problem = "gives \"" + what + "\", which is not a value of the field";
      return false;
    }
    if (isEnumeration(kind)) {
      if (isIndex || numberPlaceholder == number) {
        newNumber = given;
        numberGiven = true;
      }
    } else if (isIndex)
      indexed.emplace_back(size_t(index), value);
    else
      placeholders[placeholder] = value;
  }
  if (isEnumeration(kind)) {
    if (numberGiven)
      static_cast<SoSFEnum*>(field)->setValue(newNumber);
    return true;
  }
  for (float& value : floats) {
    if (placeholders.empty() || !std::isfinite(value))
      continue;
    if (const auto found = placeholders.find(value); found != placeholders.end())
      value = found->second;
  }
  for (const auto& [index, value] : indexed)
    floats[index] = value;
  setFloats(field, floats);
  return true;
}

// What the stand-in that the field is connected from gives (its text after the mark and the
// word "values"), null for any other connection.
const char* standInText(const SoField* master)
{
  const SoFieldContainer* source = master ? master->getContainer() : nullptr;
  if (!source || source->getTypeId() != SoInfo::getClassTypeId() ||
      master != &static_cast<const SoInfo*>(source)->string)
    return nullptr;
  const char* text = static_cast<const SoInfo*>(source)->string.getValue().getString();
  const size_t markLength = std::strlen(c_mark), wordLength = std::strlen(c_valuesWord);
  if (std::strncmp(text, c_mark, markLength) != 0 || std::strncmp(text + markLength, c_valuesWord, wordLength) != 0)
    return nullptr;
  const char* rest = text + markLength + wordLength;
  return *rest == '\0' || std::isspace(static_cast<unsigned char>(*rest)) ? rest : nullptr;
}

// Coin keeps an enumeration's names with the field, out of reach but for its subclasses, with a
// flag saying that they are all its values. An enumeration without names gets the flag from a
// connection to another one, which copies that one's (empty) names; with it, Coin writes a
// number to a text file as an empty name and leaves it out of a binary file. Coin's binary
// reader gives an enumeration without names the empty name when it reads its 0 (an empty name),
// which Coin would then write to a text file as nothing, refusing the file.
class EnumNames : public SoSFEnum {
public:
  static SbBool& namesOnly(SoSFEnum& field) { return field.*(&EnumNames::legalValuesSet); }

  static void forgetEmptyName(SoSFEnum& field)
  {
    SbName name;
    if (field.getNumEnums() != 1 || field.getEnum(0, name) != 0 || name.getLength() != 0)
      return;
    field.*(&EnumNames::numEnums) = 0;
    namesOnly(field) = FALSE;
  }
};

// The stand-ins of one container: those counted in a write, from the counting stage to the
// next write's, since the output may look them up until its write ends, and those a read took
// out of its fields, since the rest of the file may name them.
struct ValueStandIns {
  struct Written {
    int field;
    SoInfo* info;
  };
  // A field of a node of Coin's fed through its connection by one of this container's fields
  // that needs a stand-in, holding what Coin reads from the counting stage of a write until this
  // container's last write in it.
  struct Fed {
    SoField* field;
    SoFieldContainer* container; // held, so that the field lives until it is put back
    SbBool wasDefault;
    std::vector<float> floats; // what it held, when a binary write gave it placeholders
    SbBool wasDirty;
  };
  std::vector<Written> written;
  std::vector<SoInfo*> read;
  std::vector<Fed> fed;
};

std::unordered_map<const SoFieldContainer*, ValueStandIns>& liveValueStandIns()
{
  static std::unordered_map<const SoFieldContainer*, ValueStandIns> live;
  return live;
}

void dropWrittenStandIns(ValueStandIns& standIns)
{
  for (const ValueStandIns::Written& written : standIns.written)
    written.info->unref();
  standIns.written.clear();
}

// The fields fed by the container's get back what they held, quietly.
void putBackFedFields(ValueStandIns& standIns)
{
  for (const ValueStandIns::Fed& fed : standIns.fed) {
    SoField* field = fed.field;
    if (!fed.floats.empty()) {
      const SbBool notified = field->enableNotify(FALSE);
      setFloats(field, fed.floats);
      field->setDirty(fed.wasDirty);
      field->enableNotify(notified);
    }
    field->setDefault(fed.wasDefault);
    fed.container->unref();
  }
  standIns.fed.clear();
}

// Once the file is read, a stand-in that nothing else holds is named no more.
void dropUnusedReadStandIns(ValueStandIns& standIns)
{
  auto unused = std::stable_partition(standIns.read.begin(), standIns.read.end(),
                                      [](SoInfo* info) { return info->getRefCount() > 1; });
  for (auto it = unused; it != standIns.read.end(); ++it)
    (*it)->unref();
  standIns.read.erase(unused, standIns.read.end());
}

// The stand-in counted for the field in the running write, null when there is none.
SoInfo* countedStandIn(const SoFieldContainer* container, int field)
{
  const auto found = liveValueStandIns().find(container);
  if (found == liveValueStandIns().end())
    return nullptr;
  for (const ValueStandIns::Written& written : found->second.written)
    if (written.field == field)
      return written.info->shouldWrite() ? written.info : nullptr;
  return nullptr;
}

// Whether Coin writes the connection of a connected field: it does when the file holds the node
// or engine it comes from, and otherwise writes the field's value alone.
bool connectionIsWritten(const SoField* field)
{
  SoField* master = nullptr;
  SoEngineOutput* output = nullptr;
  SoFieldContainer* source = nullptr;
  if (field->getConnectedField(master) && master)
    source = master->getContainer();
  else if (field->getConnectedEngine(output) && output)
    source = output->getFieldContainer();
  return source && source->shouldWrite();
}

// Whether the library's own write of the container gives its fields what Coin reads
// (StorableValues), placeholders where a connection is written.
bool writesStorableValues(const SoFieldContainer* container)
{
  return container->isOfType(PoBase::getClassTypeId()) || container->isOfType(PoBaseView::getClassTypeId()) ||
         container->isOfType(PoNode::getClassTypeId()) || container->isOfType(SoAnnoText3::getClassTypeId());
}

// The fields that `master` feeds: through its connections, through the engine whose input it is,
// and through the converters that Coin puts between fields of different types (which no file
// holds).
void addFedBy(const SoField* master, std::vector<SoField*>& fed)
{
  SoFieldList slaves;
  master->getForwardConnections(slaves);
  const SoFieldContainer* owner = master->getContainer();
  if (owner && owner->isOfType(SoEngine::getClassTypeId())) {
    SoEngineOutputList outputs;
    static_cast<const SoEngine*>(owner)->getOutputs(outputs);
    for (int i = 0; i < outputs.getLength(); ++i)
      outputs[i]->getForwardConnections(slaves);
  }
  for (int j = 0; j < slaves.getLength(); ++j) {
    SoFieldContainer* container = slaves[j]->getContainer();
    if (container && container->isOfType(SoFieldConverter::getClassTypeId()))
      static_cast<SoFieldConverter*>(container)->getForwardConnections(slaves);
    else
      fed.push_back(slaves[j]);
  }
}

// Coin writes a connected field with the value its connection gives it, and keeps that value
// when it reads the connection back: a field of one of Coin's nodes or engines fed by a field
// that needs a stand-in was written as "inf", and the file was lost. In a text file, marked as
// holding its default, it is written as its connection alone, which Coin's reader evaluates: the
// field gets the value that the stand-in gave the feeding field. A binary file holds every value
// of Coin's nodes: a field of floats holds placeholders there, as the library's own nodes write
// them, which the read keeps until the feeding field changes. The fields fed by the container's,
// and those they feed in turn, hold these until the container's last write in this output (each
// such value is written before the connection that writes the container).
void holdFedFields(SoFieldContainer* container, ValueStandIns& standIns, bool binary)
{
  std::vector<SoField*> fed;
  for (const ValueStandIns::Written& written : standIns.written)
    addFedBy(container->getFieldData()->getField(container, written.field), fed);
  std::unordered_set<SoField*> seen;
  std::vector<SoField*> reached;
  std::vector<SbBool> dirty;
  while (!fed.empty()) {
    SoField* field = fed.back();
    fed.pop_back();
    if (!field->getContainer() || !field->isConnectionEnabled() || !seen.insert(field).second)
      continue;
    // Every value up to date before any changes: placeholders given quietly would otherwise
    // reach the outputs of an engine that evaluates later, and stay there.
    dirty.push_back(field->getDirty());
    field->evaluate();
    reached.push_back(field);
    addFedBy(field, fed);
  }
  for (size_t i = 0; i < reached.size(); ++i) {
    SoField* field = reached[i];
    SoFieldContainer* owner = field->getContainer();
    // Nothing holds a container without references (an engine whose outputs feed nothing): no
    // file holds it, and it must not go when it is let go here.
    if (owner->getRefCount() == 0)
      continue;
    // A binary file holds the value of a connected field marked as holding its default too.
    if ((field->isDefault() && !binary) || writesStorableValues(owner) ||
        tessaro::filevalues::isStorable(field, binary))
      continue;
    const Kind kind = kindOf(field);
    if (binary && kind != Kind::Floats && kind != Kind::Plane)
      continue;
    owner->ref();
    standIns.fed.push_back({field, owner, field->isDefault(), {}, dirty[i]});
    if (binary) {
      standIns.fed.back().floats = floatsOf(field);
      const SbBool notified = field->enableNotify(FALSE);
      setFloats(field, replacementOf(field, kind).written);
      field->enableNotify(notified);
    } else
      field->setDefault(TRUE);
  }
}

// Whether a write gives the field a stand-in: a field of numbers whose values no file of the form
// holds (an enumeration's number outside its names too); an enumeration without names holding 0
// needs none, since its default is 0 too. A connected field gets one too: whether Coin writes
// its connection is known only once the write has counted every node, and the stand-in is left
// unused when it does.
bool needsStandIn(const SoField* field, bool binary)
{
  if (field->isDefault() || tessaro::filevalues::isStorable(field, binary))
    return false;
  const Kind kind = kindOf(field);
  return kind == Kind::Floats || kind == Kind::Plane || kind == Kind::NamedEnum ||
         (kind == Kind::NamelessEnum && static_cast<const SoSFEnum*>(field)->getValue() != 0);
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

void countValueStandIns(SoFieldContainer* container, SoOutput* out)
{
  ValueStandIns& standIns = liveValueStandIns()[container];
  const bool binary = out && out->isBinary();
  // Counted already in this write.
  const bool counted = std::any_of(standIns.written.begin(), standIns.written.end(),
                                   [](const ValueStandIns::Written& written) { return written.info->shouldWrite(); });
  if (!counted) {
    // What an earlier write left (one that counted the container and never wrote it).
    putBackFedFields(standIns);
    dropWrittenStandIns(standIns);
    dropUnusedReadStandIns(standIns);
    const SoFieldData* fields = container->getFieldData();
    for (int i = 0; fields && i < fields->getNumFields(); ++i) {
      if (!needsStandIn(fields->getField(container, i), binary))
        continue;
      // Counted as a node of the scene, the Info node is written where the field names it.
      auto* info = new SoInfo;
      info->ref();
      info->addWriteReference(out, FALSE);
      standIns.written.push_back({i, info});
    }
  }
  // Only once the file is to hold the container (a reference from a field alone leaves it out,
  // and Coin then writes the fed fields' values without their connections).
  if (standIns.fed.empty() && container->shouldWrite())
    holdFedFields(container, standIns, binary);
  if (standIns.written.empty() && standIns.read.empty() && standIns.fed.empty())
    liveValueStandIns().erase(container);
}

void readValueStandIns(SoFieldContainer* container, SoInput* in)
{
  const SoFieldData* fields = container->getFieldData();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoField* field = fields->getField(container, i);
    if (field->getTypeId() == SoSFEnum::getClassTypeId())
      EnumNames::forgetEmptyName(*static_cast<SoSFEnum*>(field));
    SoField* master = nullptr;
    if (!field->isConnectedFromField() || !field->getConnectedField(master) || !master)
      continue;
    const char* text = standInText(master);
    if (!text) {
      // The application's connection: the value written before it may be a placeholder.
      if (kindOf(field) != Kind::None && field->isConnectionEnabled()) {
        field->setDirty(TRUE);
        field->evaluate();
      }
      continue;
    }
    const std::string standsFor(text);
    // Held until the file is read: the file may name it again, and nothing else may hold it.
    auto* info = static_cast<SoInfo*>(master->getContainer());
    info->ref();
    liveValueStandIns()[container].read.push_back(info);
    const SbBool notified = field->enableNotify(FALSE);
    field->disconnect(master);
    std::string problem;
    if (!takeValues(field, standsFor, problem) && in) {
      SbName name;
      container->getFieldName(field, name);
      std::string shown = standsFor.size() > 60 ? standsFor.substr(0, 60) + "..." : standsFor;
      SoReadError::post(in, "the stand-in of the values of %s (\"%s\") %s; the field keeps the values read",
                        name.getString(), shown.c_str(), problem.c_str());
    }
    field->enableNotify(notified);
  }
}

void dropValueStandIns(const SoFieldContainer* container)
{
  const auto found = liveValueStandIns().find(container);
  if (found == liveValueStandIns().end())
    return;
  putBackFedFields(found->second);
  dropWrittenStandIns(found->second);
  for (SoInfo* info : found->second.read)
    info->unref();
  liveValueStandIns().erase(found);
}

struct StorableValues::Changed {
  SoField* field;
  SbBool notified;
  bool leftOut;              // marked as holding its default, nothing else changed
  std::vector<float> floats; // the values before the write
  int enumValue;
  SoInfo* standIn; // connected from for the write, null when not
  SbBool connectionEnabled;
  // The application's connection that the file leaves out, taken off for the write: Coin writes
  // a connected field's name even when the field is marked as holding its default.
  tessaro::fieldconnections::TakenConnection taken;
};

StorableValues::StorableValues(SoFieldContainer* container, const SoOutput* out)
{
  if (!out || out->getStage() != SoOutput::WRITE)
    return;
  m_container = container;
  const SoFieldData* fields = container->getFieldData();
  const bool binary = out->isBinary();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoField* field = fields->getField(container, i);
    // An enumeration without names is written as a number, whatever a connection left.
    if (field->getTypeId() == SoSFEnum::getClassTypeId() && static_cast<SoSFEnum*>(field)->getNumEnums() == 0 &&
        EnumNames::namesOnly(*static_cast<SoSFEnum*>(field))) {
      EnumNames::namesOnly(*static_cast<SoSFEnum*>(field)) = FALSE;
      m_namesOnly.push_back(static_cast<SoSFEnum*>(field));
    }
    if (field->isDefault() || isStorable(field, binary))
      continue;
    const Kind kind = kindOf(field);
    // A connection that the file holds gives the values back; one that it leaves out (from a kit
    // that the file does not hold) is taken off for the write, and the values are written as
    // those of a field without one.
    const bool connectionWritten = field->isConnected() && connectionIsWritten(field);
    Changed changed{field, TRUE, false, {}, 0, nullptr, field->isConnectionEnabled(), {}};
    if (field->isConnected() && !connectionWritten && !changed.taken.takeOff(field))
      continue;
    SoInfo* standIn = connectionWritten || kind == Kind::None ? nullptr : countedStandIn(container, i);
    // What neither a stand-in nor a written connection gives back is left out: the read gives
    // the default.
    if (kind == Kind::None || (!connectionWritten && !standIn)) {
      field->setDefault(TRUE);
      changed.leftOut = true;
      m_changed.push_back(std::move(changed));
      continue;
    }
    changed.notified = field->enableNotify(FALSE);
    Replacement replacement = replacementOf(field, kind);
    if (isEnumeration(kind)) {
      auto* number = static_cast<SoSFEnum*>(field);
      changed.enumValue = number->getValue();
      number->setValue(replacement.enumValue);
    } else {
      changed.floats = floatsOf(field);
      setFloats(field, replacement.written);
    }
    if (standIn) {
      standIn->string.setValue(replacement.text.c_str());
      // Disabled, the connection gives the field nothing while it is written.
      field->enableConnection(FALSE);
      if (field->connectFrom(&standIn->string, TRUE))
        changed.standIn = standIn;
      else
        field->setDefault(TRUE);
    }
    m_changed.push_back(std::move(changed));
  }
}

StorableValues::~StorableValues()
{
  // The container's last write in this output: every field it feeds is written.
  if (m_container && !m_container->shouldWrite()) {
    const auto found = liveValueStandIns().find(m_container);
    if (found != liveValueStandIns().end())
      putBackFedFields(found->second);
  }
  for (SoSFEnum* field : m_namesOnly)
    EnumNames::namesOnly(*field) = TRUE;
  for (Changed& changed : m_changed) {
    SoField* field = changed.field;
    if (changed.leftOut) {
      field->setDefault(FALSE);
      changed.taken.putBack();
      continue;
    }
    if (changed.standIn)
      field->disconnect(&changed.standIn->string);
    changed.taken.putBack();
    field->enableConnection(changed.connectionEnabled);
    if (field->isOfType(SoSFEnum::getClassTypeId()))
      static_cast<SoSFEnum*>(field)->setValue(changed.enumValue);
    else
      setFloats(field, changed.floats);
    field->setDefault(FALSE);
    field->enableNotify(changed.notified);
  }
}

ListStandIns::~ListStandIns()
{
  dropWritten();
  for (SoNode* node : m_read)
    node->unref();
}

bool ListStandIns::madeInThisWrite(SoFieldContainer* container) const
{
  // Made by the kit's count in this write: the kit is counted in it, or, where a count (from a
  // connection) leaves the kit itself out, the stand-ins are.
  return !m_written.empty() && (container->shouldWrite() || m_written.front().node->shouldWrite());
}

void ListStandIns::dropWritten()
{
  for (const Written& written : m_written)
    written.node->unref();
  m_written.clear();
}

void ListStandIns::count(std::unique_ptr<ListStandIns>& kept, SoFieldContainer* container, const SoOutput* out,
                         const std::function<void()>& count)
{
  // Counted again from inside its own count (the kit is an entry of its own list): the lists
  // hold the stand-ins already.
  if (kept && kept->m_isIn) {
    count();
    return;
  }
  if (kept)
    kept->dropUnusedRead();
  // Met again in the same write, the kit has its fields counted with the stand-ins made the
  // first time; those of an earlier write are dropped.
  if (!kept || !kept->madeInThisWrite(container)) {
    if (kept)
      kept->dropWritten();
    const bool text = !out || !out->isBinary();
    std::vector<Written> made;
    forEachList(container, [&made, text](SoMFNode& nodes, int field) {
      // The first index of each node met so far, so that a long list is not walked again for
      // every entry, and how often each node stands in the list.
      std::unordered_map<const SoNode*, int> firstIndex, entries;
      for (int k = 0; k < nodes.getNum(); ++k)
        ++entries[nodes[k]];
      for (int j = 0; j < nodes.getNum(); ++j) {
        SoNode* node = nodes[j];
        SoNode* standIn = nullptr;
        bool optional = false;
        if (!node) {
          standIn = newStandIn(SbString(c_mark) + c_nullWord);
        } else if (const auto [first, isNew] = firstIndex.emplace(node, j); !isNew) {
          SbString reference = SbString(c_mark) + c_repeatWord;
          reference.addIntString(first->second);
          standIn = newStandIn(reference);
        } else if (readAsStandIn(node)) {
          standIn = newWrapper();
        } else if (text && node->getRefCount() > entries[node]) {
          // Held elsewhere too (each entry holds one reference): the scene may write it before
          // the list, and the list would then hold its USE; whether it does is known when the
          // list is written.
          standIn = newWrapper();
          optional = true;
        }
        if (standIn) {
          standIn->ref();
          made.push_back({field, j, standIn, node, optional, false});
        }
      }
    });
    if (made.empty()) {
      count();
      return;
    }
    if (!kept)
      kept = std::make_unique<ListStandIns>();
    kept->m_written = std::move(made);
  }
  kept->putIn(container, nullptr);
  count();
  kept->takeOut(container);
}

void ListStandIns::write(ListStandIns* kept, SoFieldContainer* container, SoOutput* out,
                         const std::function<void()>& write)
{
  // Those of an earlier write may stand for entries that the lists no longer hold.
  if (!kept || kept->m_isIn || !kept->madeInThisWrite(container)) {
    write();
    return;
  }
  kept->putIn(container, out);
  write();
  kept->takeOut(container);
}

void ListStandIns::putIn(SoFieldContainer* container, const SoOutput* out)
{
  m_isIn = true;
  for (Written& written : m_written) {
    SoMFNode* nodes = listField(container, written.field);
    if (!nodes || written.index >= nodes->getNum() || (*nodes)[written.index] != written.entry)
      continue;
    // An entry that the file does not hold yet is written in the list itself. The kit holds
    // itself already: its header comes before its lists.
    if (out && written.optional && written.entry != container && out->findReference(written.entry) == -1)
      continue;
    if (written.node->getTypeId() == SoGroup::getClassTypeId())
      static_cast<SoGroup*>(written.node)->addChild(written.entry);
    // The list lets go of the entry, which may be all that holds it.
    if (written.entry)
      written.entry->ref();
    setQuietly(*nodes, written.index, written.node);
    written.isIn = true;
  }
}

void ListStandIns::takeOut(SoFieldContainer* container)
{
  for (Written& written : m_written) {
    if (!written.isIn)
      continue;
    written.isIn = false;
    SoMFNode* nodes = listField(container, written.field);
    if (nodes && written.index < nodes->getNum() && (*nodes)[written.index] == written.node)
      setQuietly(*nodes, written.index, written.entry);
    if (written.node->getTypeId() == SoGroup::getClassTypeId())
      static_cast<SoGroup*>(written.node)->removeChild(1);
    if (written.entry)
      written.entry->unref();
  }
  m_isIn = false;
}

void ListStandIns::dropUnusedRead()
{
  // Once the file is read, a stand-in that nothing else holds is named no more.
  auto unused =
    std::stable_partition(m_read.begin(), m_read.end(), [](SoNode* node) { return node->getRefCount() > 1; });
  for (auto it = unused; it != m_read.end(); ++it)
    (*it)->unref();
  m_read.erase(unused, m_read.end());
}

void ListStandIns::read(std::unique_ptr<ListStandIns>& kept, SoFieldContainer* container, SoInput* in)
{
  if (kept)
    kept->dropUnusedRead();
  forEachList(container, [&kept, container, in](SoMFNode& nodes, int) {
    const SbBool wasDefault = nodes.isDefault();
    const SbBool notified = nodes.enableNotify(FALSE);
    std::unordered_map<const SoNode*, int> entries;
    for (int k = 0; k < nodes.getNum(); ++k)
      ++entries[nodes[k]];
    // What each node of the list is read as, so that one held by several entries is read once.
    std::unordered_map<const SoNode*, SoNode*> readAs;
    for (int j = 0; j < nodes.getNum(); ++j) {
      SoNode* node = nodes[j];
      if (!node)
        continue;
      if (const auto done = readAs.find(node); done != readAs.end()) {
        if (done->second != node)
          nodes.set1Value(j, done->second);
        continue;
      }
      // A node that the file holds elsewhere before the list is no stand-in of a write's.
      SoNode* becomes = node->getRefCount() == entries[node] ? standsFor(nodes, j, container, in) : node;
      readAs.emplace(node, becomes);
      if (becomes == node)
        continue;
      // The stand-in stays alive: the file may name it again further on, and Coin's input keeps
      // no reference of its own.
      if (!kept)
        kept = std::make_unique<ListStandIns>();
      node->ref();
      kept->m_read.push_back(node);
      // The group keeps the entry, which the list holds now too: the file may name the group
      // again further on, as a USE of it, which then holds what it held here.
      nodes.set1Value(j, becomes);
    }
    nodes.enableNotify(notified);
    nodes.setDefault(wasDefault);
  });
}

} // namespace tessaro::filevalues
