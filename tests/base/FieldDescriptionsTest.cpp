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
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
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

// A binary file of one node of the class whose field description gives the type name (of its
// own field `own`) a declared length past a NUL: behind the NUL the name hides a second control
// word and description that, read from there on, describe the field `bogus`.
std::string paddedTypeName(SoType type, const Described& own)
{
  const auto padded = [](size_t length) { return (length + 3) / 4 * 4; };
  std::string hidden = own.type + '\0';
  hidden.append(padded(hidden.size()) - hidden.size(), '\0');
  std::string secondType = std::string("SFFloat") + '\0';
  secondType.append(padded(own.type.size()) - secondType.size(), '\0');
  appendWord(hidden, 0x4000u | 1u);
  // The second type name runs over the first description's field name.
  appendWord(hidden, uint32_t(secondType.size() + 4 + padded(own.name.size())));
  hidden += secondType;

  std::string file = "#Inventor V2.1 binary  \n";
  appendString(file, type.getName().getString());
  appendWord(file, 0);
  appendWord(file, 0x4000u | 1u);
  appendString(file, hidden);
  appendString(file, own.name);
  appendString(file, "bogus");
  appendString(file, "bogus");
  appendWord(file, 0x40400000u); // 3.0f
  return file;
}

// The read errors of `text`, read as a text file, which must not read.
std::string refusedReadErrors(const std::string& text)
{
  std::string errors;
  SoSeparator* root = readSceneTextWithErrors("#Inventor V2.1 ascii\n\n" + text, errors);
  EXPECT_EQ(root, nullptr);
  if (root)
    root->unref();
  return errors;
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

// The first part of a kit class that holds a group, which a file may fill with any node; empty
// when there is none.
std::string groupPart(SoType type, std::string& groupType)
{
  if (!type.isDerivedFrom(SoBaseKit::getClassTypeId()))
    return "";
  auto* kit = static_cast<SoBaseKit*>(type.createInstance());
  kit->ref();
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  std::string part;
  for (int i = 1; i < catalog->getNumEntries() && part.empty(); ++i) {
    const SoType partType = catalog->getDefaultType(i);
    if (!catalog->isList(i) && partType.canCreateInstance() && partType.isDerivedFrom(SoGroup::getClassTypeId())) {
      part = catalog->getName(i).getString();
      groupType = partType.getName().getString();
    }
  }
  kit->unref();
  return part;
}

// A node of the class made after files described a field it lacks: it has its own fields only,
// and reads, writes and copies as any other.
void expectWhole(SoType type, const std::string& fieldsBefore)
{
  auto* node = static_cast<SoNode*>(type.createInstance());
  node->ref();
  EXPECT_EQ(node->getField("bogus"), nullptr);
  for (const bool binary : {false, true}) {
    std::string errors;
    SoSeparator* root = readSceneTextWithErrors(writtenText(node, binary), errors);
    EXPECT_EQ(errors, "");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getNumChildren(), 1);
    EXPECT_EQ(root->getChild(0)->getTypeId(), type);
    root->unref();
  }
  SoNode* copy = node->copy();
  ASSERT_NE(copy, nullptr);
  copy->ref();
  copy->unref();
  node->unref();
  EXPECT_EQ(fieldNames(type), fieldsBefore);
}

// Coin reads a node's descriptions wherever its own reader finds them: after a comment that a
// lone CR ends, after a VRML 2 ROUTE or PROTO, from a type name whose declared length runs past a
// NUL, from text that a File node's including file holds. Whichever way a file takes, the class
// keeps its fields: the node that describes a field it lacks is refused, and the next node of the
// class, inside that node or later, has the class's fields only.
TEST_F(FieldDescriptions, NoFileGivesAClassAFieldItDoesNotHave)
{
  const std::string dir = ::testing::TempDir();
  const std::string inner = dir + "descriptions_ending_in_a_file.iv";
  const std::string outer = dir + "descriptions_after_a_file.iv";
  const std::vector<SoType> classes = readableClasses();
  std::vector<std::string> allFieldsBefore;
  for (const SoType& type : classes)
    allFieldsBefore.push_back(fieldNames(type));

  for (size_t c = 0; c < classes.size(); ++c) {
    const SoType type = classes[c];
    const std::string name = type.getName().getString();
    const std::vector<Described> own = fieldsOf(type);
    const bool isKit = type.isDerivedFrom(SoBaseKit::getClassTypeId());
    const std::string describedHere = name + " { fields [ SFFloat bogus ] bogus 1 ";
    struct Way {
      const char* name;
      std::string file;
      // Whether Coin reads the descriptions, so that the node is refused for them.
      bool described;
    };
    std::vector<Way> ways = {
      {"a comment that a lone CR ends",
       "#Inventor V2.1 ascii\n\n" + name + " { # c\rfields [ SFFloat bogus ] bogus 1 }\n", true},
      // Coin's kit reader takes ROUTE and PROTO for fields, and fails.
      {"a ROUTE before the descriptions",
       "#VRML V2.0 utf8\n\n" + name +
         " { ROUTE A.translation_changed TO B.set_translation fields [ SFFloat bogus ] bogus 1 }\n",
       !isKit},
      {"a PROTO before the descriptions",
       "#VRML V2.0 utf8\n\n" + name +
         " { PROTO P [ field SFFloat x 1 ] { Group { } } fields [ SFFloat bogus ] bogus 1 }\n",
       !isKit},
    };
    std::string groupType;
    const std::string part = groupPart(type, groupType);
    if (!part.empty()) {
      ways.push_back({"a node of the class inside the node",
                      "#Inventor V2.1 ascii\n\n" + describedHere + part + " " + groupType + " { " + name + " { } } }\n",
                      true});
    } else if (type.isDerivedFrom(SoGroup::getClassTypeId())) {
      ways.push_back(
        {"a node of the class inside the node", "#Inventor V2.1 ascii\n\n" + describedHere + name + " { } }\n", true});
    }
    if (!own.empty()) {
      ways.push_back({"a type name padded past a NUL", paddedTypeName(type, own[0]), false});
      // The included file ends inside the descriptions of its node; the including file goes on
      // with text that holds another list.
      const std::string planted = "fields [ SFFloat bogus ] bogus 1 }\" } ";
      const std::string fileNode = "File { name \"" + inner + "\"";
      const std::string listStart = " fields [ " + own[0].type + " " + own[0].name;
      const size_t spaces = planted.size() + fileNode.size() + 1 - listStart.size();
      std::FILE* out = std::fopen(inner.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      const std::string innerText = "#Inventor V2.1 ascii\n\n" + name + " {" + listStart + std::string(spaces, ' ');
      std::fwrite(innerText.data(), 1, innerText.size(), out);
      std::fclose(out);
      ways.push_back({"a File whose file ends inside the descriptions",
                      "#Inventor V2.1 ascii\n\nSeparator { Info { string \"" + planted + fileNode + " ] } }\n", false});
    }

    for (const Way& way : ways) {
      SCOPED_TRACE(name + ": " + way.name);
      std::string errors;
      SoSeparator* root = nullptr;
      {
        const CoinReadErrors gathered(errors);
        std::FILE* out = std::fopen(outer.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(way.file.data(), 1, way.file.size(), out);
        std::fclose(out);
        SoInput in;
        ASSERT_TRUE(in.openFile(outer.c_str()));
        root = SoDB::readAll(&in);
      }
      EXPECT_EQ(root, nullptr);
      if (root) {
        root->ref();
        root->unref();
      }
      if (way.described) {
        EXPECT_NE(errors.find(name + " has no field \"bogus\""), std::string::npos) << errors;
      }
      ASSERT_EQ(fieldNames(type), allFieldsBefore[c]);
    }
    expectWhole(type, allFieldsBefore[c]);
  }
  for (size_t c = 0; c < classes.size(); ++c)
    EXPECT_EQ(fieldNames(classes[c]), allFieldsBefore[c]) << classes[c].getName().getString();
  std::remove(inner.c_str());
  std::remove(outer.c_str());
}

// The fields that Coin made for descriptions of a refused node go with it, whatever they hold or
// are connected to: a node, a connection from another node's field, one to a field of the node
// itself, an engine's output.
TEST_F(FieldDescriptions, TheFieldsMadeForARefusedNodeGoWithIt)
{
  const char* const files[] = {
    "PoNumericDisplayFormat { fields [ SFNode bogus ] bogus Separator { Cube { } } }",
    "DEF A Info { } PoNumericDisplayFormat { fields [ SFString bogus ] bogus \"x\" = USE A.string }",
    "DEF N PoNumericDisplayFormat { fields [ SFShort bogus ] bogus 2 numDecimal 1 = USE N.bogus }",
    "PoNumericDisplayFormat { fields [ SFTime bogus ] bogus 0 = ElapsedTime { } . timeOut }",
    "DEF K PoItemLegend { fields [ SFVec2f bogus ] bogus 1 2 start 0 0 = USE K.bogus }",
    "DEF A Info { } PoItemLegend { fields [ MFString bogus ] bogus [ \"x\", \"y\" ] = USE A.string }",
  };
  const SoType types[] = {SoType::fromName("PoNumericDisplayFormat"), SoType::fromName("PoItemLegend")};
  std::vector<std::string> fieldsBefore;
  for (const SoType& type : types)
    fieldsBefore.push_back(fieldNames(type));
  for (const char* file : files) {
    SCOPED_TRACE(file);
    const std::string errors = refusedReadErrors(file);
    EXPECT_NE(errors.find("has no field \"bogus\""), std::string::npos) << file << "\n" << errors;
  }
  for (size_t i = 0; i < std::size(types); ++i)
    expectWhole(types[i], fieldsBefore[i]);
}

// A read that a description refused leaves nothing to the next read of the class, nested or not:
// a value of the refused field is unknown to the next node as to any node of the class.
TEST_F(FieldDescriptions, ARefusedDescriptionReachesNoLaterRead)
{
  const std::pair<const char*, const char*> files[] = {
    {"PoItemLegend { fields [ SFFloat bogus ] bogus 1 }", "PoItemLegend { bogus 2 }"},
    {"PoGeneralizedScatter { markers [ PoGeneralizedScatter { fields [ SFFloat bogus ] bogus 1 } ] }",
     "PoGeneralizedScatter { markers [ PoGeneralizedScatter { bogus 2 } ] }"},
    {"PoGeneralizedScatter { fields [ SFFloat bogus ] markers [ PoGeneralizedScatter { } ] bogus 1 }",
     "PoGeneralizedScatter { markers [ PoGeneralizedScatter { } ] bogus 2 }"},
  };
  for (const auto& [refused, later] : files) {
    SCOPED_TRACE(later);
    for (int i = 0; i < 3; ++i) {
      const std::string errors = refusedReadErrors(refused);
      EXPECT_NE(errors.find("has no field \"bogus\""), std::string::npos) << errors;
    }
    const std::string errors = refusedReadErrors(later);
    EXPECT_NE(errors.find("bogus"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("has no field"), std::string::npos) << errors;
  }
}

// The layouts of descriptions that Coin reads on its own nodes read the same on the library's,
// with the same read errors at the same lines: a comment between "fields" and "[", the words
// that may come before a described type, a "{" ending a line, in files whose lines end in LF,
// CR LF or CR.
TEST_F(FieldDescriptions, LayoutsReadAsOnCoinsOwnNodes)
{
  struct Node {
    const char* type;
    const char* fieldType;
    const char* field;
    const char* value;
  };
  // Each library node beside a node of Coin's of the same kind.
  const std::pair<Node, Node> nodes[] = {
    {{"Material", "MFColor", "diffuseColor", "1 0 0"}, {"PoNumericDisplayFormat", "SFShort", "numDecimal", "3"}},
    {{"ShapeKit", "SFNode", "shape", "Cube { }"}, {"PoItemLegend", "SFVec2f", "start", "0 1"}},
  };
  // The node's text, where $ stands for the end of a line, %t, %f and %v for the described type,
  // field and value.
  const char* const layouts[] = {
    "{ fields$# the fields$[ %t %f ] %f %v }",
    "{ fields # the fields$[ %t %f ] %f %v }",
    "{ fields # the fields$[ %t %f, ]$%f %v }",
    "{$fields [ eventIn %t %f ] %f %v }",
    "{ fields [ eventOut %t %f ] }",
    "{ fields [ field %t %f ]$}",
    "{ fields [ exposedField %t %f ] %f %v }",
    "{$fields$[$%t$%f$]$%f$%v$}",
    "{$%f %v$}",
    "{$}",
  };
  const auto expand = [](const std::string& layout, const Node& node, const std::string& eol) {
    std::string text;
    for (size_t i = 0; i < layout.size(); ++i) {
      if (layout[i] == '$') {
        text += eol;
      } else if (layout[i] != '%' || i + 1 == layout.size()) {
        text += layout[i];
      } else {
        const char c = layout[++i];
        text += c == 't' ? node.fieldType : c == 'f' ? node.field : node.value;
      }
    }
    return std::string(node.type) + " " + text;
  };
  // Errors name the node and its field: the library's and Coin's give the same errors when they
  // are the same with the names put back.
  const auto withNamesOf = [](std::string errors, const Node& node) {
    for (const auto& [name, placeholder] : {std::pair{node.type, "<node>"}, std::pair{node.field, "<field>"}}) {
      for (size_t at = errors.find(name); at != std::string::npos; at = errors.find(name, at))
        errors.replace(at, std::strlen(name), placeholder);
    }
    return errors;
  };
  int compared = 0;
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    for (const auto& [coin, library] : nodes) {
      for (const char* layout : layouts) {
        for (const bool laterError : {false, true}) {
          std::string results[2];
          int i = 0;
          for (const Node* node : {&coin, &library}) {
            // The node three times, then a fault on a later line.
            std::string file = std::string("#Inventor V2.1 ascii") + eol + eol + "Separator {" + eol;
            for (int n = 0; n < 3; ++n)
              file += expand(layout, *node, eol) + eol;
            if (laterError)
              file += std::string(eol) + "Separator { bogusField 1 }" + eol;
            file += std::string("}") + eol;
            std::string errors;
            SoSeparator* root = readSceneTextWithErrors(file, errors);
            results[i++] = (root ? "read\n" : "not read\n") + withNamesOf(errors, *node);
            if (root)
              root->unref();
          }
          ++compared;
          EXPECT_EQ(results[1], results[0])
            << library.type << " beside " << coin.type << ", layout " << layout << (laterError ? ", a later error" : "")
            << ", line end " << (eol[0] == '\r' ? (eol[1] ? "CR LF" : "CR") : "LF");
        }
      }
    }
  }
  EXPECT_EQ(compared, 3 * 2 * 10 * 2);
}

} // namespace
