// The field descriptions of a file ("fields [ SFInt32 name, ... ]" opening a node in a text file,
// the descriptions after its control word in a binary one) that name a field the node does not
// have: Coin adds such a field to the node's class, where every node of the class made later has
// it at an address that belongs to no object, and Coin's kit reader crashes on its value. Every
// node class of the library refuses such a file with a read error and keeps its own fields; and a
// kit whose read fails part-way is left to Coin as Coin leaves it.

#include <gtest/gtest.h>

#include "SceneText.h"
#include "TessaroTest.h"
#include "TestNodes.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class FieldDescriptions : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

struct Described {
  std::string type; // field type name
  std::string name;
};

// The fields of a new node of the class, in their order.
std::vector<Described> fieldsOf(SoType type)
{
  auto* node = static_cast<SoNode*>(type.createInstance());
  node->ref();
  SoFieldList fields;
  std::vector<Described> described;
  for (int i = 0; i < node->getFields(fields); ++i) {
    SbName name;
    node->getFieldName(fields[i], name);
    described.push_back({fields[i]->getTypeId().getName().getString(), name.getString()});
  }
  node->unref();
  return described;
}

std::string fieldNames(SoType type)
{
  std::string names;
  for (const Described& field : fieldsOf(type))
    names += field.name + " ";
  return names;
}

void appendWord(std::string& bytes, uint32_t word)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes += char((word >> shift) & 0xff);
}

void appendString(std::string& bytes, const std::string& text)
{
  appendWord(bytes, uint32_t(text.size()));
  bytes += text;
  bytes.append((4 - text.size() % 4) % 4, '\0');
}

// A file of one node of the class that describes the fields given, with the value 3 for `valued`
// when it is given.
std::string describing(SoType type, const std::vector<Described>& fields, const char* valued, bool binary)
{
  const std::string typeName = type.getName().getString();
  std::string file;
  if (binary) {
    file = "#Inventor V2.1 binary  \n";
    appendString(file, typeName);
    appendWord(file, 0);
    // The control word: the number of fields, and the flag of a class that is not built in.
    appendWord(file, 0x4000u | uint32_t(fields.size()));
    for (const Described& field : fields) {
      appendString(file, field.type);
      appendString(file, field.name);
    }
    if (valued) {
      appendString(file, valued);
      appendWord(file, 3);
    }
    return file;
  }
  file = "#Inventor V2.1 ascii\n\n" + typeName + " {\n  fields [ ";
  for (size_t i = 0; i < fields.size(); ++i)
    file += (i ? ", " : "") + fields[i].type + " " + fields[i].name;
  file += " ]\n";
  if (valued)
    file += std::string("  ") + valued + " 3\n";
  return file + "}\n";
}

// Every class of the library, and the group of the arc kits, which files hold too.
std::vector<SoType> readableClasses()
{
  std::vector<SoType> classes = libraryNodeClasses();
  const SoType arcGroup = SoType::fromName("ArcGroup");
  if (arcGroup != SoType::badType())
    classes.push_back(arcGroup);
  return classes;
}

TEST_F(FieldDescriptions, EveryNodeClassRefusesADescribedFieldItDoesNotHave)
{
  const std::vector<SoType> classes = readableClasses();
  ASSERT_GT(classes.size(), 100u);
  for (const SoType& type : classes) {
    const std::string fieldsBefore = fieldNames(type);
    std::vector<Described> fields = fieldsOf(type);
    // A misspelt name among the node's own, as an edited file has it.
    fields.push_back({"SFInt32", "yVlauesIndex"});
    ASSERT_LT(fields.size(), 256u) << "a binary control word counts up to 255 fields";
    for (const bool binary : {false, true}) {
      for (const char* valued : {static_cast<const char*>(nullptr), "yVlauesIndex"}) {
        SCOPED_TRACE(std::string(type.getName().getString()) + (binary ? ", binary" : ", text") +
                     (valued ? ", with a value" : ""));
        std::string errors;
        SoSeparator* root = readSceneTextWithErrors(describing(type, fields, valued, binary), errors);
        EXPECT_EQ(root, nullptr);
        if (root)
          root->unref();
        EXPECT_NE(errors.find("has no field \"yVlauesIndex\""), std::string::npos) << errors;
        ASSERT_EQ(fieldNames(type), fieldsBefore);
      }
    }
  }
}

// Descriptions of the node's own fields read as before: in any order and layout a text file may
// give them, and as the library writes them (a property node describes its fields in binary
// files too).
TEST_F(FieldDescriptions, DescriptionsOfTheNodesOwnFieldsStillRead)
{
  for (const SoType& type : readableClasses()) {
    const std::vector<Described> fields = fieldsOf(type);
    if (fields.empty())
      continue;
    const std::string typeName = type.getName().getString();
    std::string reordered = "#Inventor V2.1 ascii\n\nDEF named " + typeName + " { fields # the fields\n[\n";
    for (auto field = fields.rbegin(); field != fields.rend(); ++field)
      reordered += "  " + field->type + "   " + field->name + ",\n";
    reordered += "] }\n";
    auto* node = static_cast<SoNode*>(type.createInstance());
    node->ref();
    const std::string files[] = {describing(type, fields, nullptr, false), reordered, writtenText(node, false),
                                 writtenText(node, true)};
    node->unref();
    for (const std::string& file : files) {
      SCOPED_TRACE(typeName + "\n" + file);
      std::string errors;
      SoSeparator* root = readSceneTextWithErrors(file, errors);
      EXPECT_EQ(errors, "");
      ASSERT_NE(root, nullptr);
      ASSERT_EQ(root->getNumChildren(), 1);
      EXPECT_EQ(root->getChild(0)->getTypeId(), type);
      root->unref();
    }
  }
}

// Coin reads a file through a buffer of 128 KiB; descriptions that run across its end read as
// well as any other.
TEST_F(FieldDescriptions, DescriptionsAcrossTheEndOfTheReadersBufferRead)
{
  const std::string path = ::testing::TempDir() + "descriptions_across_the_buffer.iv";
  const std::string head = "#Inventor V2.1 ascii\n\n";
  const std::string node = "Separator { PoView { ";
  const std::string fields = "fields # the view's\n [ SFVec2f   viewportOrigin , SFVec2f viewportSize ] "
                             "viewportOrigin 0.25 0.5 } }\n";
  const size_t buffer = 128 * 1024;
  for (size_t start = buffer - fields.size() - 8; start <= buffer + 2; ++start) {
    SCOPED_TRACE(start);
    // A comment line fills the file up to where the descriptions start.
    const std::string file =
      head + "#" + std::string(start - head.size() - node.size() - 2, 'x') + "\n" + node + fields;
    ASSERT_EQ(file.find("fields"), start);
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);

    std::string errors;
    SoSeparator* root = nullptr;
    {
      const CoinReadErrors gathered(errors);
      SoInput in;
      root = in.openFile(path.c_str()) ? SoDB::readAll(&in) : nullptr;
    }
    EXPECT_EQ(errors, "");
    ASSERT_NE(root, nullptr);
    root->ref();
    ASSERT_EQ(root->getNumChildren(), 1);
    SoField* origin = root->getChild(0)->getField("viewportOrigin");
    ASSERT_NE(origin, nullptr);
    SbString value;
    origin->get(value);
    EXPECT_EQ(std::string(value.getString()), "0.25 0.5");
    root->unref();
  }
  std::remove(path.c_str());
}

// A kit whose read fails after its lists held stand-ins, or whose file ends inside it: the read is
// refused, and nothing runs on the half-read kit.
TEST_F(FieldDescriptions, AKitWhoseReadFailsIsRefusedWithoutACrash)
{
  const std::string header = "#Inventor V2.1 ascii\n\n";
  const std::string markers = "markers [ Info { string \"@Tessaro null\" }, DEF C Cube { }, "
                              "Info { string \"@Tessaro repeats 1\" } ] ";
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
    {"unknown field after the list", "Separator { PoGeneralizedScatter { " + markers + "bogus 3 } }"},
    {"unknown USE in the list", "Separator { PoGeneralizedScatter { markers [ Cube { }, USE nowhere ] } }"},
    {"unknown USE after the list", "Separator { PoGeneralizedScatter { " + markers + "} USE nowhere }"},
    {"file ending after the list", "Separator { PoGeneralizedScatter { " + markers},
    {"file ending inside the list", "Separator { PoGeneralizedScatter { markers [ Info { string \"@Tessaro null\" }, "},
    {"field list ending inside a name", "Separator { PoGeneralizedScatter { fields [ SFNode alternateRep, MFNode mark"},
  };
  const SoType type = SoType::fromName("PoGeneralizedScatter");
  ASSERT_NE(type, SoType::badType());
  const std::string fieldsBefore = fieldNames(type);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string errors;
    SoSeparator* root = readSceneTextWithErrors(header + c.file, errors);
    EXPECT_EQ(root, nullptr);
    if (root)
      root->unref();
    EXPECT_EQ(fieldNames(type), fieldsBefore);
  }
  // What the lists hold reads back when the file is whole.
  std::string errors;
  SoSeparator* root = readSceneTextWithErrors(header + "Separator { PoGeneralizedScatter { " + markers + "} }", errors);
  EXPECT_EQ(errors, "");
  ASSERT_NE(root, nullptr);
  root->unref();
}

} // namespace
