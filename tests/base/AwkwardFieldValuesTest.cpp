// Files written from nodes whose fields hold values that Coin cannot read back (non-finite
// floats, enumeration values outside their enumeration, null entries beside nodes): every
// node class of the library writes a file that reads back in both forms, with the non-finite
// floats and the numbers of the enumerations as they were.

#include <gtest/gtest.h>

#include "TestNodes.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/base/PoBase.h>

#include <Inventor/SbPlane.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoLists.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFMatrix.h>
#include <Inventor/fields/SoSFPlane.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

class AwkwardFieldValues : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// The scene read from a file, and the read errors Coin gave, one a line.
struct ReadBack {
  SoSeparator* root = nullptr;
  std::string errors;
};

ReadBack readBack(const std::string& file)
{
  ReadBack result;
  result.root = readSceneTextWithErrors(file, result.errors);
  return result;
}

enum class Awkward { NotANumber, Infinity, OutsideEnumeration, NullsBesideNodes };

const char* awkwardName(Awkward kind)
{
  switch (kind) {
  case Awkward::NotANumber: return "NaN";
  case Awkward::Infinity: return "infinity";
  case Awkward::OutsideEnumeration: return "enumeration value outside its names";
  case Awkward::NullsBesideNodes: return "nulls beside nodes";
  }
  return "";
}

// What a read gives back for a field set to an awkward value.
enum class Expect { Same, Nulls };

// A value no name of the enumeration has (a field without names takes plain numbers).
int valueWithoutName(const SoSFEnum& field)
{
  if (field.getNumEnums() == 0)
    return 2;
  SbName name;
  for (int value = -3;; --value) {
    bool named = false;
    for (int i = 0; i < field.getNumEnums() && !named; ++i)
      named = field.getEnum(i, name) == value;
    if (!named)
      return value;
  }
}

// Sets the field to the awkward value of the kind when it is of a type that can hold one, and
// says what a file of either form gives back.
bool setAwkward(SoField* field, Awkward kind, Expect& expect, SoNode* cube)
{
  const float bad =
    kind == Awkward::NotANumber ? std::numeric_limits<float>::quiet_NaN() : -std::numeric_limits<float>::infinity();
  const SoType type = field->getTypeId();
  expect = Expect::Same;
  if (kind == Awkward::NullsBesideNodes) {
    if (type != SoMFNode::getClassTypeId())
      return false;
    auto* nodes = static_cast<SoMFNode*>(field);
    nodes->setNum(0);
    for (SoNode* node : {static_cast<SoNode*>(nullptr), cube, static_cast<SoNode*>(nullptr)})
      nodes->set1Value(nodes->getNum(), node);
    expect = Expect::Nulls;
    return true;
  }
  if (kind == Awkward::OutsideEnumeration) {
    if (type != SoSFEnum::getClassTypeId())
      return false;
    auto* value = static_cast<SoSFEnum*>(field);
    value->setValue(valueWithoutName(*value));
    return true;
  }
  // Every field of floats that the library's nodes have keeps them (rotations apart).
  if (type == SoSFFloat::getClassTypeId())
    static_cast<SoSFFloat*>(field)->setValue(bad);
  else if (type == SoMFFloat::getClassTypeId())
    static_cast<SoMFFloat*>(field)->setValues(0, 3, std::vector<float>{1.0f, bad, 2.0f}.data());
  else if (type == SoSFVec2f::getClassTypeId())
    static_cast<SoSFVec2f*>(field)->setValue(1.0f, bad);
  else if (type == SoMFVec2f::getClassTypeId())
    static_cast<SoMFVec2f*>(field)->setValues(0, 2, std::vector<SbVec2f>{{1, 2}, {bad, 3}}.data());
  else if (type == SoSFVec3f::getClassTypeId())
    static_cast<SoSFVec3f*>(field)->setValue(1.0f, 2.0f, bad);
  else if (type == SoMFVec3f::getClassTypeId())
    static_cast<SoMFVec3f*>(field)->setValues(0, 2, std::vector<SbVec3f>{{1, 2, 3}, {4, bad, 5}}.data());
  else if (type == SoSFColor::getClassTypeId())
    static_cast<SoSFColor*>(field)->setValue(bad, 0.5f, 0.5f);
  else if (type == SoMFColor::getClassTypeId())
    static_cast<SoMFColor*>(field)->setValues(0, 2, std::vector<SbColor>{{1, 0, 0}, {0, bad, 0}}.data());
  else if (type == SoSFMatrix::getClassTypeId()) {
    SbMatrix matrix = SbMatrix::identity();
    matrix[3][1] = bad;
    static_cast<SoSFMatrix*>(field)->setValue(matrix);
  } else if (type == SoSFPlane::getClassTypeId())
    static_cast<SoSFPlane*>(field)->setValue(SbPlane(SbVec3f(0, 0, 1), bad));
  else
    return false;
  return true;
}

bool isPart(SoNode* node, const SbName& fieldName)
{
  if (!node->isOfType(SoBaseKit::getClassTypeId()))
    return false;
  return static_cast<SoBaseKit*>(node)->getNodekitCatalog()->getPartNumber(fieldName) != SO_CATALOG_NAME_NOT_FOUND;
}

// Every node class, with every field of a type that can hold the awkward value set to it, is
// written in both file forms without a warning and read back without an error; each such field
// reads back holding its own value. The node written keeps its values and marks.
TEST_F(AwkwardFieldValues, EveryNodeClassWritesFilesThatReadBack)
{
  const std::vector<SoType> classes = libraryNodeClasses();
  ASSERT_GT(classes.size(), 100u);
  int setFields[4] = {0, 0, 0, 0};
  for (const Awkward kind :
       {Awkward::NotANumber, Awkward::Infinity, Awkward::OutsideEnumeration, Awkward::NullsBesideNodes}) {
    for (const bool binary : {false, true}) {
      for (const SoType& type : classes) {
        SCOPED_TRACE(std::string(type.getName().getString()) + ", " + awkwardName(kind) +
                     (binary ? ", binary" : ", text"));
        auto* node = static_cast<SoNode*>(type.createInstance());
        SoSeparator* root = new SoSeparator;
        root->ref();
        root->addChild(node);
        SoCube* cube = new SoCube;
        cube->ref();

        struct SetField {
          SbName name;
          Expect expect;
          SoField* kept; // a copy of the value set, to check that the write left it
        };
        std::vector<SetField> set;
        const SoFieldData* fields = node->getFieldData();
        for (int i = 0; fields && i < fields->getNumFields(); ++i) {
          const SbName name = fields->getFieldName(i);
          SoField* field = fields->getField(node, i);
          Expect expect;
          if (isPart(node, name) || !setAwkward(field, kind, expect, cube))
            continue;
          SoField* kept = static_cast<SoField*>(field->getTypeId().createInstance());
          kept->copyFrom(*field);
          set.push_back({name, expect, kept});
        }
        if (!set.empty()) {
          ++setFields[int(kind)];
          std::string warnings;
          const std::string file = writtenText(root, binary, warnings);
          EXPECT_EQ(warnings, "");
          ReadBack read = readBack(file);
          EXPECT_EQ(read.errors, "");
          ASSERT_NE(read.root, nullptr) << (binary ? "" : file);
          ASSERT_EQ(read.root->getNumChildren(), 1);
          SoNode* back = read.root->getChild(0);
          ASSERT_EQ(back->getTypeId(), type);
          for (const SetField& s : set) {
            SCOPED_TRACE(s.name.getString());
            SoField* readField = back->getField(s.name);
            SoField* written = node->getField(s.name);
            // The write puts back what it changed for the file.
            EXPECT_FALSE(written->isDefault());
            if (s.expect == Expect::Nulls) {
              const auto* nodes = static_cast<const SoMFNode*>(readField);
              const auto* original = static_cast<const SoMFNode*>(written);
              ASSERT_EQ(original->getNum(), 3);
              EXPECT_EQ((*original)[0], nullptr);
              EXPECT_EQ((*original)[1], cube);
              EXPECT_EQ((*original)[2], nullptr);
              ASSERT_EQ(nodes->getNum(), 3);
              EXPECT_EQ((*nodes)[0], nullptr);
              EXPECT_EQ((*nodes)[2], nullptr);
              ASSERT_NE((*nodes)[1], nullptr);
              EXPECT_EQ((*nodes)[1]->getTypeId(), SoCube::getClassTypeId());
            } else {
              // Compared as text too: NaN never equals itself.
              SbString now, kept;
              written->get(now);
              s.kept->get(kept);
              EXPECT_TRUE(written->isSame(*s.kept) || now == kept) << now.getString();
              SoField* expected = written;
              SbString readText, expectedText;
              readField->get(readText);
              expected->get(expectedText);
              EXPECT_TRUE(readField->isSame(*expected) || readText == expectedText) << readText.getString();
            }
          }
          read.root->unref();
        }
        for (const SetField& s : set)
          delete s.kept;
        cube->unref();
        root->unref();
      }
    }
  }
  // Many classes have floats and enumerations; two have lists of nodes.
  EXPECT_GT(setFields[int(Awkward::NotANumber)], 50);
  EXPECT_GT(setFields[int(Awkward::OutsideEnumeration)], 50);
  EXPECT_EQ(setFields[int(Awkward::NullsBesideNodes)], 2 * 2);
}

// The axis of the report: a graduation position outside the enumeration, the NaN step and the
// other fields read back as they were.
TEST_F(AwkwardFieldValues, AxisWithAnUnknownGraduationPositionAndANaNStepReadsBack)
{
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    SoSeparator* root = new SoSeparator;
    root->ref();
    auto* axis = new PoLinearAxis;
    root->addChild(axis);
    axis->gradPosition.setValue(-3);
    axis->step = std::numeric_limits<float>::quiet_NaN();
    axis->end = 7.5f;
    axis->titleString = "time";
    ReadBack read = readBack(writtenText(root, binary));
    EXPECT_EQ(read.errors, "");
    ASSERT_NE(read.root, nullptr);
    auto* back = static_cast<PoLinearAxis*>(read.root->getChild(0));
    ASSERT_TRUE(back->isOfType(PoLinearAxis::getClassTypeId()));
    EXPECT_EQ(back->gradPosition.getValue(), -3);
    EXPECT_TRUE(std::isnan(back->step.getValue()));
    EXPECT_EQ(back->end.getValue(), 7.5f);
    EXPECT_EQ(back->titleString.getValue(), SbString("time"));
    EXPECT_EQ(axis->gradPosition.getValue(), -3);
    EXPECT_TRUE(std::isnan(axis->step.getValue()));
    read.root->unref();
    root->unref();
  }
}

} // namespace
