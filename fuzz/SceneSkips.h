// The scene inputs that crash Coin itself, with or without the library, which the scene targets
// leave out: the fault is Coin's, the library cannot keep such a file from Coin, and a fuzzer that
// stops on them finds nothing else. A scene file from an untrusted source is not safe to read
// with this Coin.
//
// - A File node whose name holds '%': Coin formats its "cannot open" message with the name
//   (SoInput::pushFile), so `File { name "%s%n" }` crashes the read. Left out: every input that
//   holds both "File" and '%' (the '%' of a scene's own texts, such as a pie's formats, seldom
//   meet a File node).
// - A `fields [...]` declaration, on a node or engine of one of Coin's classes (nodekits and
//   plain nodes alike), naming a field that the class does not have: Coin adds the field to the
//   class's description, which every node of the class shares for the rest of the process, at an
//   offset that fits no other node. The next node of the class that sets it, or any write of one,
//   crashes (SoFieldData::read, SoBaseKitP::readUnknownFields, SoBaseKit::countMyFields,
//   SoFieldData::write), in the same input or in any later one of the process, even after a read
//   that failed. The library's own classes are not left out: the library reads each of its nodes
//   through a copy of its class's fields, which takes such a declaration instead of the class
//   (the targets check after every input that no library class changed).
//   In the text form the declaration follows the class name and its opening brace; its names are
//   checked against a node of the class. Quoted strings are not told apart and the text is
//   scanned with its comments and again without them, so that no reading of it hides a
//   declaration. In the binary form, the word after the class name and its flags marks that
//   descriptions follow (0x4000), which Coin never writes for its own classes: such an input is
//   left out whatever it names, and the scan takes every byte for the start of a name. The scans
//   leave out more than needed rather than less.
// - A multiple-value field of the binary form whose count of values passes 2^30: Coin's reader
//   loops for ever growing the field (SoMField::allocValues; `Coordinate3 { point }` with
//   0x40000001 values, measured). Left out: every binary-form name of a multiple-value field of
//   any class followed by a word between 2^30 and 2^31 (a single-value field of the same name
//   holding a float above 2 is left out too). A smaller count still asks for gigabytes at once,
//   which a run may report as running out of memory; leaving those out would leave out nearly
//   every binary input, whose single-value floats fall in that range.
// - A count of a binary multiple-value field of nodes, paths or engines between 2^27 and 2^30:
//   the size of the storage Coin makes for it wraps round (an int), and the values are set past
//   its end or the storage cannot be made (`VRMLGroup { children }` with 2^29 values, measured;
//   `markers` of a PoGeneralizedScatter with 808,531,232 values, and with 222,392,432, found by
//   fuzzing). A field that holds values before its read, as one with a default does, grows to the
//   next power of two, so the smaller counts wrap round too. Fields of other values wrap round as
//   well, from counts that depend on the size of a value, but their counts cannot be told from
//   the floats of single-value fields or of mesh data sets of the same name, and are not left
//   out.
// - A part name, in a kit of one of Coin's classes, that gives a list index to a part that is not
//   a list (`SeparatorKit { material[0] Material { } }`, or `appearance.material[0]`): Coin's kit
//   takes the part for a list and crashes (SoNodeKitListPart::getNumChildren from
//   SoBaseKit::setAnyPart). An index after a dot (`callbackList.[0]`) crashes it too, and so does
//   a dot after a part that holds no kit (`shape.pp`), and "this" (catalog entry 0, the kit
//   itself) before a dot or an index or after a dot (`this.appearance`, `appearance.this`: a null
//   read in SoBaseKit::findPart or setPart). The library's kits refuse such names, so inside them
//   they are kept. Left out: every '[' directly after a dot, every '[' or '.' directly after the
//   name of a part of one of Coin's kit classes that is not a list or after "this", and every
//   "this" directly after a dot, unless the braces around it, as counted with and without
//   comments, open a library kit (quoted strings are not told apart). Binary files hold no such
//   names: Coin's binary reader takes no dot nor index in a field name.
// - A part of one of Coin's kit classes given a node of a class that is not of the part's type.
//   Where the part holds other parts, Coin's kit reader crashes on it (SoBase::setName from
//   SoBaseKit::readInstance: `SeparatorKit { topSeparator Callback { } }`, measured with Coin
//   alone). Elsewhere it refuses the node, which goes at once, while the file's reader still holds
//   its name: a later USE of it meets freed memory (`SeparatorKit { pickStyle DEF A Callback { } }`
//   then `USE A`). The library's kits take such a node out before their reader meets it and keep
//   it, so inside them it is kept. A connection on a part may give it any node later
//   (`topSeparator Separator { } = SelectOne { ... } . output` crashes the same way); the
//   library's kits refuse a connected part. Left out: in the text form, a part name of the Coin
//   kit whose braces hold it, followed (after an optional DEF and its name) by a class name of
//   which any class it may stand for is not of the part's type, or by a USE where the part holds
//   other parts, or by a value and a connection; in the binary form, every name of a part that
//   holds other parts (those are private, and Coin writes none).
//   Not left out: any node that a read lets go while its name stays for a later USE, such as the
//   first of two values of one field (`VRMLShape { geometry DEF A Box { } geometry Sphere { } }`
//   then `USE A` crashes Coin alone); telling those apart needs the reader's own state.
// - A node still being read used again inside the node given to a part of one of Coin's kits
//   that holds other parts: the kit itself (`DEF K SeparatorKit { topSeparator Separator { USE K
//   } }`, at any depth below the part's node), or a node around the kit (`DEF K Separator {
//   SeparatorKit { topSeparator Separator { USE K } } }`). Coin's kit puts its parts in place of
//   the children of that node and lets those go, and the node being read, which nothing else holds
//   yet, goes with them in the middle of its read (SIGSEGV in SoBaseKit::readInstance or
//   SoGroup::readChildren). A library kit being read holds itself, so one used so is kept; the
//   library's own kits keep the children they let go. Left out: in the text form, a USE, inside the
//   braces of the node given to such a part of the Coin kit whose braces hold it, of the name of
//   a DEF whose braces hold that node, unless that DEF names a library kit (a name is matched by
//   its first word: Coin's names may hold characters that the scan takes for words of their own).
//   In the binary form, the names of such parts are left out already (above).
//   Not left out: a node still being read used again inside a node whose read fails (`DEF A
//   Separator { Separator { USE A` cut short, or with a misspelt node after the USE): Coin lets
//   the failed node go, and the node being read with it, as alone; only a read tells such a
//   failure, and a library kit being read is kept.
// - A gzip stream: Coin inflates it before reading, out of sight of the scans above.
#ifndef TESSARO_FUZZ_SCENE_SKIPS_H
#define TESSARO_FUZZ_SCENE_SKIPS_H

#include "FuzzSupport.h"

#include <Inventor/SbName.h>
#include <Inventor/SoType.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFEngine.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoMFPath.h>
#include <Inventor/fields/SoMField.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fuzz {

namespace skips {

// Every name a file may give one of Coin's field container classes, with the classes it may
// stand for: the class's own name, the same after "So", and for the VRML 2 classes and the
// upgraders of older files (names ending in "V" and digits) the name without "VRML" or the version.
inline const std::unordered_map<std::string, std::vector<SoType>>& coinClassNames()
{
  static const std::unordered_map<std::string, std::vector<SoType>> names = [] {
    std::unordered_map<std::string, std::vector<SoType>> byName;
    const SoTypeList& types = coinContainerTypes();
    for (int i = 0; i < types.getLength(); ++i) {
      const std::string name = types[i].getName().getString();
      std::vector<std::string> spellings = {name, "So" + name};
      if (name.compare(0, 4, "VRML") == 0)
        spellings.push_back(name.substr(4));
      size_t end = name.size();
      while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1])))
        --end;
      if (end < name.size() && end > 1 && name[end - 1] == 'V')
        spellings.push_back(name.substr(0, end - 1));
      for (const std::string& spelling : spellings)
        byName[spelling].push_back(types[i]);
    }
    return byName;
  }();
  return names;
}

// The classes that a file's name stands for among Coin's, null for any other name.
inline const std::vector<SoType>* coinClasses(const std::string& name)
{
  const auto& names = coinClassNames();
  const auto found = names.find(name);
  return found == names.end() ? nullptr : &found->second;
}

// Calls `use` with a new instance of `type`, let go at once; nothing for a class that makes none.
// What a class allocates once, at its first instance, is kept as at start-up.
template <class Use>
void withNewInstance(SoType type, Use use)
{
  if (!type.canCreateInstance())
    return;
#ifdef TESSARO_FUZZ_LSAN
  __lsan::ScopedDisabler firstInstance;
#endif
  auto* container = static_cast<SoFieldContainer*>(type.createInstance());
  if (!container)
    return;
  container->ref();
  use(container);
  container->unref();
}

// Whether every class has a field of that name (a class that makes no instance has none).
inline bool allHaveField(const std::vector<SoType>& classes, const std::string& field)
{
  // The field names of each class met so far, from an instance made once.
  static std::unordered_map<int16_t, std::set<std::string>> fieldNames;
  for (const SoType& type : classes) {
    auto known = fieldNames.find(type.getKey());
    if (known == fieldNames.end()) {
      std::set<std::string> names;
      withNewInstance(type, [&names](SoFieldContainer* container) {
        if (const SoFieldData* fields = container->getFieldData())
          for (int i = 0; i < fields->getNumFields(); ++i)
            names.insert(fields->getFieldName(i).getString());
      });
      known = fieldNames.emplace(type.getKey(), std::move(names)).first;
    }
    if (!known->second.count(field))
      return false;
  }
  return true;
}

// The tokens of the text form, as far as the declarations go: names and single characters,
// without white space, and without comments when asked. Quoted strings are not told apart: a
// declaration inside one is taken for one, and so is one after a '"' that the reader would take
// as a character of an unquoted string.
struct Token {
  enum Kind { NAME, CHARACTER } kind;
  std::string text;
};

inline bool isNameCharacter(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

inline std::vector<Token> textTokens(const char* text, size_t size, bool skipComments)
{
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < size) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c)) || c == '\0') {
      ++i;
    } else if (c == '#' && skipComments) {
      while (i < size && text[i] != '\n' && text[i] != '\r')
        ++i;
    } else if (isNameCharacter(c)) {
      size_t end = i;
      while (end < size && isNameCharacter(text[end]))
        ++end;
      tokens.push_back({Token::NAME, std::string(text + i, end - i)});
      i = end;
    } else {
      tokens.push_back({Token::CHARACTER, std::string(1, c)});
      ++i;
    }
  }
  return tokens;
}

inline bool isCharacter(const Token& token, char c)
{
  return token.kind == Token::CHARACTER && token.text[0] == c;
}

// Whether the tokens declare, after one of Coin's class names and its brace, a field that the
// class does not have; a declaration that does not parse counts as one.
inline bool declaresUnknownCoinField(const std::vector<Token>& tokens)
{
  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i].kind != Token::NAME || !isCharacter(tokens[i + 1], '{') || tokens[i + 2].kind != Token::NAME ||
        tokens[i + 2].text != "fields")
      continue;
    const std::vector<SoType>* classes = coinClasses(tokens[i].text);
    if (!classes)
      continue;
    size_t j = i + 3;
    if (j >= tokens.size() || !isCharacter(tokens[j], '['))
      return true;
    for (++j;; ++j) {
      if (j >= tokens.size())
        return true;
      if (isCharacter(tokens[j], ']'))
        break;
      if (isCharacter(tokens[j], ','))
        continue;
      // A type, then a name.
      if (tokens[j].kind != Token::NAME || j + 1 >= tokens.size() || tokens[j + 1].kind != Token::NAME)
        return true;
      if (!allHaveField(*classes, tokens[j + 1].text))
        return true;
      ++j;
    }
  }
  return false;
}

// The same for the text, with its comments left out and kept (a '#' inside a quoted string does not
// start one).
inline bool textDeclaresUnknownCoinField(const char* text, size_t size)
{
  // Without the word there is no declaration: most inputs are not tokenized at all.
  static const char word[] = "fields";
  if (!memmem(text, size, word, sizeof word - 1))
    return false;
  return declaresUnknownCoinField(textTokens(text, size, true)) ||
         declaresUnknownCoinField(textTokens(text, size, false));
}

// The names of the parts of Coin's kit classes for which `test(catalog, index)` holds.
template <class Test>
std::set<std::string> coinPartNames(Test test)
{
  std::set<std::string> found;
  const SoTypeList& types = coinContainerTypes();
  for (int i = 0; i < types.getLength(); ++i) {
    if (!types[i].isDerivedFrom(SoBaseKit::getClassTypeId()))
      continue;
    withNewInstance(types[i], [&found, &test](SoFieldContainer* kit) {
      const SoNodekitCatalog* catalog = static_cast<SoBaseKit*>(kit)->getNodekitCatalog();
      for (int j = 1; j < catalog->getNumEntries(); ++j)
        if (test(catalog, j))
          found.insert(catalog->getName(j).getString());
    });
  }
  return found;
}

// The parts of Coin's kit classes that are not lists, by name.
inline bool isCoinPartThatIsNoList(const std::string& name)
{
  static const std::set<std::string> names =
    coinPartNames([](const SoNodekitCatalog* catalog, int i) { return !catalog->isList(i); });
  return names.count(name) > 0;
}

// Whether a class name of the text is one of the library's kits (or another kit that is not
// Coin's).
inline bool isOtherKit(const std::string& name)
{
  if (name.empty() || coinClasses(name))
    return false;
  const SoType type = SoType::fromName(SbName(name.c_str()));
  return !type.isBad() && type.isDerivedFrom(SoBaseKit::getClassTypeId());
}

// Whether the text gives a list index to a part of one of Coin's kits that is not a list, or a
// dot after one, or "this" before or after a dot (see above), its comments left out when asked.
inline bool misnamesCoinPart(const char* text, size_t size, bool skipComments)
{
  std::vector<std::string> classes; // the name before each open brace
  std::string last;                 // the last name, while only white space follows it
  for (size_t i = 0; i < size;) {
    const char c = text[i];
    if (isNameCharacter(c)) {
      size_t end = i;
      while (end < size && isNameCharacter(text[end]))
        ++end;
      last.assign(text + i, end - i);
      const bool indexedOrDotted = end < size && (text[end] == '[' || text[end] == '.');
      const bool isThis = last == "this";
      if (((indexedOrDotted && (isThis || isCoinPartThatIsNoList(last))) || (isThis && i > 0 && text[i - 1] == '.')) &&
          (classes.empty() || !isOtherKit(classes.back())))
        return true;
      i = end;
      continue;
    }
    if (c == '#' && skipComments) {
      while (i < size && text[i] != '\n' && text[i] != '\r')
        ++i;
      continue;
    }
    // An index after a dot indexes an empty part name, which crashes Coin's kits as well
    // (`callbackList.[0]`).
    if (c == '[' && i > 0 && text[i - 1] == '.' && (classes.empty() || !isOtherKit(classes.back())))
      return true;
    if (c == '{') {
      classes.push_back(last);
    } else if (c == '}') {
      if (!classes.empty())
        classes.pop_back();
    }
    if (!std::isspace(static_cast<unsigned char>(c)) && c != '\0')
      last.clear();
    ++i;
  }
  return false;
}

inline bool textMisnamesCoinPart(const char* text, size_t size)
{
  // Without a '[' or a '.' there is neither an index nor a part below a part.
  if (!std::memchr(text, '[', size) && !std::memchr(text, '.', size))
    return false;
  return misnamesCoinPart(text, size, true) || misnamesCoinPart(text, size, false);
}

// The types of the part of that name in the kits of Coin's classes that a file's class name may
// stand for; empty when none of them has such a part.
inline std::vector<SoType> coinKitPartTypes(const std::string& className, const std::string& part)
{
  const std::vector<SoType>* classes = coinClasses(className);
  if (!classes)
    return {};
  // The part types of each kit class met so far, by part name, from an instance made once.
  static std::unordered_map<int16_t, std::unordered_map<std::string, SoType>> partsOfClass;
  std::vector<SoType> types;
  for (const SoType& type : *classes) {
    if (!type.isDerivedFrom(SoBaseKit::getClassTypeId()))
      continue;
    auto known = partsOfClass.find(type.getKey());
    if (known == partsOfClass.end()) {
      std::unordered_map<std::string, SoType> parts;
      withNewInstance(type, [&parts](SoFieldContainer* kit) {
        const SoNodekitCatalog* catalog = static_cast<SoBaseKit*>(kit)->getNodekitCatalog();
        for (int i = 1; i < catalog->getNumEntries(); ++i)
          parts.emplace(catalog->getName(i).getString(), catalog->getType(i));
      });
      known = partsOfClass.emplace(type.getKey(), std::move(parts)).first;
    }
    const auto found = known->second.find(part);
    if (found != known->second.end())
      types.push_back(found->second);
  }
  return types;
}

// The parts of Coin's kit classes that hold other parts, by name: all private, so Coin never
// writes them.
inline bool isCoinPartThatHoldsParts(const std::string& name)
{
  static const std::set<std::string> names =
    coinPartNames([](const SoNodekitCatalog* catalog, int i) { return !catalog->isLeaf(i); });
  return names.count(name) > 0;
}

// Counts of a binary multiple-value field beyond this many values, and not negative, are left
// out (see above).
const uint32_t c_mostBinaryValues = 1u << 30;
// Counts of a binary multiple-value field of nodes, paths or engines from this many values, and
// up to c_mostBinaryValues, are left out too (see above).
const uint32_t c_fewestWrappingReferences = (1u << 27) + 1;

inline uint32_t bigEndianWord(const uint8_t* bytes)
{
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

// Calls `met(name, after)` for every binary-form name (its length in a word, then its characters
// padded to a word, the name ending at a NUL within them) that starts with a letter, `after`
// being the offset of the word after it; every byte is taken for the start of one. Stops when
// `met` returns true, and returns whether it did.
template <class Met>
bool anyBinaryName(const uint8_t* data, size_t size, Met met)
{
  const uint32_t longestName = 1u << 16; // NULs may pad a short name far
  for (size_t i = 0; i + 4 < size; ++i) {
    const uint32_t length = bigEndianWord(data + i);
    if (length == 0 || length > longestName || i + 4 + length > size ||
        !std::isalpha(static_cast<unsigned char>(data[i + 4])))
      continue;
    // Coin keeps a name up to its first NUL and reads on past the whole padded length.
    const char* name = reinterpret_cast<const char*>(data) + i + 4;
    if (met(std::string(name, strnlen(name, length)), i + 4 + (length + 3) / 4 * 4))
      return true;
  }
  return false;
}

// Whether the tokens give a part of one of Coin's kits, within the kit's own braces, a node (after
// an optional DEF and its name) of a class that is not of the part's type, a node used again in a
// part that holds other parts, or a connection (see above).
inline bool givesCoinPartAnotherType(const std::vector<Token>& tokens, bool vrml2)
{
  std::vector<std::string> classes; // the name before each open brace
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (isCharacter(token, '{')) {
      classes.push_back(i > 0 && tokens[i - 1].kind == Token::NAME ? tokens[i - 1].text : std::string());
      continue;
    }
    if (isCharacter(token, '}')) {
      if (!classes.empty())
        classes.pop_back();
      continue;
    }
    if (token.kind != Token::NAME || classes.empty())
      continue;
    const std::vector<SoType> partTypes = coinKitPartTypes(classes.back(), token.text);
    if (partTypes.empty())
      continue;
    size_t given = i + 1;
    if (given < tokens.size() && tokens[given].kind == Token::NAME && tokens[given].text == "DEF")
      given += 2;
    if (given >= tokens.size() || tokens[given].kind != Token::NAME)
      continue;
    // A node used again may be of any type; a connection may give the part any node.
    size_t after = given + 1;
    if (tokens[given].text == "USE") {
      if (isCoinPartThatHoldsParts(token.text))
        return true;
      after = given + 2;
    } else if (after < tokens.size() && isCharacter(tokens[after], '{')) {
      for (int depth = 0; after < tokens.size(); ++after) {
        depth += isCharacter(tokens[after], '{') ? 1 : isCharacter(tokens[after], '}') ? -1 : 0;
        if (depth == 0)
          break;
      }
      ++after;
    }
    if (after < tokens.size() && isCharacter(tokens[after], '='))
      return true;
    // A VRML 2 file may name a VRML class without its prefix; another file names the class itself.
    std::vector<SoType> givenTypes;
    if (const std::vector<SoType>* coin = vrml2 ? coinClasses(tokens[given].text) : nullptr)
      givenTypes = *coin;
    const SoType named = SoType::fromName(SbName(tokens[given].text.c_str()));
    if (!named.isBad())
      givenTypes.push_back(named);
    for (const SoType& type : givenTypes)
      for (const SoType& partType : partTypes)
        if (!type.isDerivedFrom(partType))
          return true;
  }
  return false;
}

inline bool textGivesCoinPartAnotherType(const char* text, size_t size)
{
  static const char vrml2Header[] = "#VRML V2.0";
  const bool vrml2 = size >= sizeof vrml2Header - 1 && std::memcmp(text, vrml2Header, sizeof vrml2Header - 1) == 0;
  return givesCoinPartAnotherType(textTokens(text, size, true), vrml2) ||
         givesCoinPartAnotherType(textTokens(text, size, false), vrml2);
}

// Whether the part of that name holds other parts in one of Coin's kit classes that a file's
// class name may stand for.
inline bool isCoinKitPartThatHoldsParts(const std::string& className, const std::string& part)
{
  const std::vector<SoType>* classes = coinClasses(className);
  if (!classes)
    return false;
  // The names of the parts that hold others, of each kit class met so far, from an instance made
  // once.
  static std::unordered_map<int16_t, std::set<std::string>> holdersOfClass;
  for (const SoType& type : *classes) {
    if (!type.isDerivedFrom(SoBaseKit::getClassTypeId()))
      continue;
    auto known = holdersOfClass.find(type.getKey());
    if (known == holdersOfClass.end()) {
      std::set<std::string> holders;
      withNewInstance(type, [&holders](SoFieldContainer* kit) {
        const SoNodekitCatalog* catalog = static_cast<SoBaseKit*>(kit)->getNodekitCatalog();
        for (int i = 1; i < catalog->getNumEntries(); ++i)
          if (!catalog->isLeaf(i))
            holders.insert(catalog->getName(i).getString());
      });
      known = holdersOfClass.emplace(type.getKey(), std::move(holders)).first;
    }
    if (known->second.count(part))
      return true;
  }
  return false;
}

// Whether the tokens use again, inside the node given to a part of one of Coin's kits that holds
// other parts, a node still being read there that is not a library kit (see above).
inline bool usesNodeBeingReadInCoinHolder(const std::vector<Token>& tokens)
{
  struct Open {
    std::string className;
    std::string name;          // the first word of the name of its DEF, if any
    bool inCoinHolder = false; // the node given to a part of a Coin kit that holds other parts
  };
  std::vector<Open> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (isCharacter(tokens[i], '}')) {
      if (!open.empty())
        open.pop_back();
      continue;
    }
    if (isCharacter(tokens[i], '{')) {
      Open node;
      // Before the brace: the part's name (inside a kit's braces), DEF and its name, the class.
      size_t first = i;
      if (i > 0 && tokens[i - 1].kind == Token::NAME) {
        node.className = tokens[i - 1].text;
        first = i - 1;
        // The name of a DEF may be several words to the scan.
        for (size_t back = i - 1; back-- > 0 && i - back <= 8;) {
          if (tokens[back].kind == Token::NAME && tokens[back].text == "DEF") {
            node.name = back + 1 < i - 1 ? tokens[back + 1].text : std::string();
            first = back;
            break;
          }
          if (isCharacter(tokens[back], '{') || isCharacter(tokens[back], '}') || isCharacter(tokens[back], '[') ||
              isCharacter(tokens[back], ']'))
            break;
        }
      }
      node.inCoinHolder = first > 0 && tokens[first - 1].kind == Token::NAME && !open.empty() &&
                          isCoinKitPartThatHoldsParts(open.back().className, tokens[first - 1].text);
      open.push_back(node);
      continue;
    }
    if (tokens[i].kind != Token::NAME || tokens[i].text != "USE" || i + 1 >= tokens.size() ||
        tokens[i + 1].kind != Token::NAME)
      continue;
    // The innermost open DEF of the name, and a Coin kit's part that holds others inside it.
    for (size_t named = open.size(); named-- > 0;) {
      if (open[named].name != tokens[i + 1].text)
        continue;
      if (isOtherKit(open[named].className))
        break;
      for (size_t inside = named + 1; inside < open.size(); ++inside)
        if (open[inside].inCoinHolder)
          return true;
      break;
    }
  }
  return false;
}

inline bool textUsesNodeBeingReadInCoinHolder(const char* text, size_t size)
{
  // Without the word there is no USE: most inputs are not tokenized for this at all.
  static const char word[] = "USE";
  if (!memmem(text, size, word, sizeof word - 1))
    return false;
  return usesNodeBeingReadInCoinHolder(textTokens(text, size, true)) ||
         usesNodeBeingReadInCoinHolder(textTokens(text, size, false));
}

// Whether a binary-form name is that of a part of one of Coin's kits that holds other parts.
inline bool binaryNamesCoinPartThatHoldsParts(const uint8_t* data, size_t size)
{
  return anyBinaryName(data, size, [](const std::string& name, size_t) { return isCoinPartThatHoldsParts(name); });
}

// Whether a binary-form name of one of Coin's classes is followed, in either of the next two
// words, by the mark of field descriptions.
inline bool binaryDeclaresCoinFields(const uint8_t* data, size_t size)
{
  return anyBinaryName(data, size, [data, size](const std::string& name, size_t after) {
    if (!coinClasses(name))
      return false;
    for (size_t word = after; word < after + 8 && word + 4 <= size; word += 4)
      if (bigEndianWord(data + word) & 0x4000)
        return true;
    return false;
  });
}

// The names of the multiple-value fields of every field container class, Coin's and the
// library's, and of those among them that hold nodes, paths or engines.
struct MultipleFieldNames {
  std::set<std::string> all, ofReferences;
};

inline const MultipleFieldNames& multipleFieldNames()
{
  static const MultipleFieldNames names = [] {
    MultipleFieldNames found;
    SoTypeList types;
    SoType::getAllDerivedFrom(SoFieldContainer::getClassTypeId(), types);
    for (int i = 0; i < types.getLength(); ++i)
      withNewInstance(types[i], [&found](SoFieldContainer* container) {
        if (const SoFieldData* fields = container->getFieldData())
          for (int j = 0; j < fields->getNumFields(); ++j) {
            const SoField* field = fields->getField(container, j);
            if (!field->isOfType(SoMField::getClassTypeId()))
              continue;
            const std::string name = fields->getFieldName(j).getString();
            found.all.insert(name);
            if (field->isOfType(SoMFNode::getClassTypeId()) || field->isOfType(SoMFPath::getClassTypeId()) ||
                field->isOfType(SoMFEngine::getClassTypeId()))
              found.ofReferences.insert(name);
          }
      });
    return found;
  }();
  return names;
}

// Whether a binary-form name of a multiple-value field is followed by a count of values past
// c_mostBinaryValues, or, for a field of nodes, paths or engines, from c_fewestWrappingReferences.
inline bool binaryCountsTooManyValues(const uint8_t* data, size_t size)
{
  return anyBinaryName(data, size, [data, size](const std::string& name, size_t after) {
    if (after + 4 > size)
      return false;
    const uint32_t count = bigEndianWord(data + after);
    if (count < c_fewestWrappingReferences || count >= 0x80000000u)
      return false;
    const MultipleFieldNames& names = multipleFieldNames();
    return count > c_mostBinaryValues ? names.all.count(name) > 0 : names.ofReferences.count(name) > 0;
  });
}

inline bool holds(const uint8_t* data, size_t size, const char* part)
{
  const size_t length = std::strlen(part);
  for (size_t i = 0; i + length <= size; ++i)
    if (std::memcmp(data + i, part, length) == 0)
      return true;
  return false;
}

} // namespace skips

// Whether the input is one of those that crash Coin itself (see above).
inline bool crashesCoin(const uint8_t* data, size_t size)
{
  if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b)
    return true;
  if (skips::holds(data, size, "File") && std::memchr(data, '%', size))
    return true;
  return skips::textDeclaresUnknownCoinField(reinterpret_cast<const char*>(data), size) ||
         skips::textMisnamesCoinPart(reinterpret_cast<const char*>(data), size) ||
         skips::textGivesCoinPartAnotherType(reinterpret_cast<const char*>(data), size) ||
         skips::textUsesNodeBeingReadInCoinHolder(reinterpret_cast<const char*>(data), size) ||
         skips::binaryDeclaresCoinFields(data, size) || skips::binaryCountsTooManyValues(data, size) ||
         skips::binaryNamesCoinPartThatHoldsParts(data, size);
}

} // namespace fuzz

#endif
