#include "internal/FieldDescriptions.h"

#include <Inventor/SbName.h>
#include <Inventor/SoInput.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoFieldContainer.h>

#include <cctype>
#include <cstdint>
#include <string>

namespace {

// The word that opens the descriptions in a text file.
const char* const c_keyword = "fields";
// A binary node starts with a control word: its number of fields in bits 0 to 7, its flags in
// bits 8 to 15, where this flag says that field descriptions follow, one for each field.
const unsigned int c_notBuiltInFlag = 0x40;

// The bytes of a binary word, in the order of the file.
void appendWord(std::string& bytes, uint32_t word)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes += char((word >> shift) & 0xff);
}

// The bytes of a binary string: its length, then its characters padded to whole words.
void appendName(std::string& bytes, const SbName& name)
{
  const uint32_t length = uint32_t(name.getLength());
  appendWord(bytes, length);
  bytes.append(name.getString(), length);
  bytes.append((4 - length % 4) % 4, '\0');
}

// What reading a node's field descriptions found.
enum class Found {
  // None, or names of the container's fields only: what was read goes back to Coin's reader.
  OwnFields,
  // A name that the container does not have.
  UnknownField,
  // Descriptions that do not read to their end: what was read may not go back whole.
  Broken
};

// Reads a text file one character at a time and keeps every character read, so that all of them
// can go back exactly as they were: Coin's reader takes back what is put back by moving over its
// buffer, so that nothing but the very characters read may go back.
class TextReader {
public:
  explicit TextReader(SoInput* in) : m_in(in) {}
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Skips white space and comments; false at the end of the input.
  bool skipSpace()
  {
    char c = 0;
    while (peek(c)) {
      if (c == '#') {
        while (peek(c) && c != '\n')
          ++m_next;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++m_next;
      } else {
        return true;
      }
    }
    return false;
  }
  // Takes the character when it comes next.
  bool take(char wanted)
  {
    char c = 0;
    if (!peek(c) || c != wanted)
      return false;
    ++m_next;
    return true;
  }
  // A name, as Coin reads one after white space.
  bool name(std::string& word)
  {
    word.clear();
    char c = 0;
    if (!skipSpace() || !peek(c) || !SbName::isIdentStartChar(c))
      return false;
    do {
      word += c;
      ++m_next;
    } while (peek(c) && SbName::isIdentChar(c));
    return true;
  }
  // Everything read goes back, the last character first.
  void putAllBack()
  {
    for (auto c = m_read.rbegin(); c != m_read.rend(); ++c)
      m_in->putBack(*c);
    m_read.clear();
    m_next = 0;
  }

private:
  bool peek(char& c)
  {
    if (m_next == m_read.size()) {
      if (!m_in->get(c))
        return false;
      m_read += c;
    }
    c = m_read[m_next];
    return true;
  }

  SoInput* m_in;
  std::string m_read;
  size_t m_next = 0;
};

// Reads the descriptions of a text file, if the node has any; `name` is the unknown name. What
// was read goes back when the descriptions name the node's own fields only.
Found readText(SoInput* in, const SoFieldContainer* container, SbName& name)
{
  TextReader reader(in);
  std::string word;
  // Coin takes descriptions as the first word of a node only.
  if (!reader.name(word) || word != c_keyword) {
    reader.putAllBack();
    return Found::OwnFields;
  }
  if (!reader.skipSpace() || !reader.take('['))
    return Found::Broken;
  while (reader.skipSpace()) {
    if (reader.take(']')) {
      reader.putAllBack();
      return Found::OwnFields;
    }
    std::string type, field;
    if (!reader.name(type) || !reader.name(field))
      return Found::Broken;
    if (!container->getField(SbName(field.c_str()))) {
      name = field.c_str();
      return Found::UnknownField;
    }
    if (reader.skipSpace())
      reader.take(',');
  }
  return Found::Broken;
}

// The same for a binary file, where the descriptions follow the node's control word.
Found readBinary(SoInput* in, const SoFieldContainer* container, std::string& consumed, SbName& name)
{
  unsigned int word = 0;
  if (!in->read(word))
    return Found::OwnFields;
  appendWord(consumed, word);
  if (!((word >> 8) & c_notBuiltInFlag))
    return Found::OwnFields;
  const unsigned int count = word & 0xff;
  for (unsigned int i = 0; i < count; ++i) {
    SbName type;
    if (!in->read(type, TRUE) || !in->read(name, TRUE))
      return Found::Broken;
    if (!container->getField(name))
      return Found::UnknownField;
    appendName(consumed, type);
    appendName(consumed, name);
  }
  return Found::OwnFields;
}

} // namespace

namespace tessaro::fielddescriptions {

bool namesOwnFieldsOnly(SoInput* in, const SoFieldContainer* container)
{
  SbName name;
  std::string bytes;
  const bool binary = in->isBinary();
  const char* type = container->getTypeId().getName().getString();
  switch (binary ? readBinary(in, container, bytes, name) : readText(in, container, name)) {
  case Found::UnknownField:
    SoReadError::post(in, "%s has no field \"%s\", which the file's field descriptions name; the node is refused", type,
                      name.getString());
    return false;
  case Found::Broken:
    SoReadError::post(in, "the field descriptions of %s do not read to their end; the node is refused", type);
    return false;
  case Found::OwnFields: break;
  }
  // The bytes of a binary file go back the last first, one at a time: they hold zero bytes.
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte)
    in->putBack(*byte);
  return true;
}

} // namespace tessaro::fielddescriptions
