// Values that Coin's own reader does not take back from a file: NaN and the infinities in every
// field of floats that the library's nodes have (in kits, views and property nodes), and the
// numbers of enumerations that their names do not give. They come back in both file forms (bit
// for bit, but for a NaN's payload and signalling bit), the second write of what was read gives
// the same bytes, and the write leaves the node as it was. The stand-ins that carry them in files cannot be turned by a
// hand-made file into anything but a value of their field: anything else is a read error, or Coin's own behaviour
// outside the library's nodes.

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "SceneText.h"
#include "TessaroTest.h"
#include "TestNodes.h"

#include <Tessaro/charts/PoLabel.h>
#include <Tessaro/mesh/PbIrregularMesh1D.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/properties/PoDomain.h>
#include <Tessaro/properties/PoIrregularMesh1D.h>
#include <Tessaro/properties/PoIsovaluesList.h>

#include <Inventor/SbPlane.h>
#include <Inventor/SoDB.h>
#include <Inventor/engines/SoCalculator.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFMatrix.h>
#include <Inventor/fields/SoSFPlane.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSubNode.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace filevaluestandins {

// Nodes that Coin writes under the names of library classes, with their fields as they hold
// them, connections included: the binary form of a hand-made file.
class RawDomain : public SoNode {
  SO_NODE_HEADER(RawDomain);

public:
  enum TransformType { TRANSFORM_01 = 0, SCALE_X_FIXED = 1 };
  static void initClass() { SO_NODE_INIT_CLASS(RawDomain, SoNode, "Node"); }
  RawDomain()
  {
    SO_NODE_CONSTRUCTOR(RawDomain);
    SO_NODE_ADD_FIELD(min, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(max, (1.0f, 1.0f, 1.0f));
    SO_NODE_ADD_FIELD(transformType, (TRANSFORM_01));
    SO_NODE_DEFINE_ENUM_VALUE(TransformType, TRANSFORM_01);
    SO_NODE_DEFINE_ENUM_VALUE(TransformType, SCALE_X_FIXED);
    SO_NODE_SET_SF_ENUM_TYPE(transformType, TransformType);
    isBuiltIn = TRUE;
  }
  SoSFVec3f min;
  SoSFVec3f max;
  SoSFEnum transformType;

protected:
  const char* getFileFormatName() const override { return "PoDomain"; }
};

class RawIsovalues : public SoNode {
  SO_NODE_HEADER(RawIsovalues);

public:
  static void initClass() { SO_NODE_INIT_CLASS(RawIsovalues, SoNode, "Node"); }
  RawIsovalues()
  {
    SO_NODE_CONSTRUCTOR(RawIsovalues);
    SO_NODE_ADD_FIELD(isovaluesList, (0.0f));
    isBuiltIn = TRUE;
  }
  SoMFFloat isovaluesList;

protected:
  const char* getFileFormatName() const override { return "PoIsovaluesList"; }
};

class RawNumericFormat : public SoNode {
  SO_NODE_HEADER(RawNumericFormat);

public:
  static void initClass() { SO_NODE_INIT_CLASS(RawNumericFormat, SoNode, "Node"); }
  RawNumericFormat()
  {
    SO_NODE_CONSTRUCTOR(RawNumericFormat);
    SO_NODE_ADD_FIELD(numDecimal, (0));
    isBuiltIn = TRUE;
  }
  SoSFShort numDecimal;

protected:
  const char* getFileFormatName() const override { return "PoNumericDisplayFormat"; }
};

class RawLabel : public SoNode {
  SO_NODE_HEADER(RawLabel);

public:
  static void initClass() { SO_NODE_INIT_CLASS(RawLabel, SoNode, "Node"); }
  RawLabel()
  {
    SO_NODE_CONSTRUCTOR(RawLabel);
    SO_NODE_ADD_FIELD(axis, (0));
    isBuiltIn = TRUE;
  }
  SoSFEnum axis;

protected:
  const char* getFileFormatName() const override { return "PoLabel"; }
};

SO_NODE_SOURCE(RawDomain);
SO_NODE_SOURCE(RawIsovalues);
SO_NODE_SOURCE(RawNumericFormat);
SO_NODE_SOURCE(RawLabel);

} // namespace filevaluestandins

namespace {

using namespace filevaluestandins;

class FileValueStandIns : public MessageCapture {
protected:
  static void SetUpTestSuite()
  {
    tessaroTestInit();
    if (RawDomain::getClassTypeId() == SoType::badType()) {
      RawDomain::initClass();
      RawIsovalues::initClass();
      RawNumericFormat::initClass();
      RawLabel::initClass();
    }
  }
};

const float c_nan = std::numeric_limits<float>::quiet_NaN();
const float c_inf = std::numeric_limits<float>::infinity();

// ---------------------------------------------------------------------------------------------
// The floats of the fields, as Coin writes them

struct FloatType {
  SoType type;
  int components; // floats a value
  bool multiple;
};

std::vector<FloatType> floatTypes()
{
  return {{SoSFFloat::getClassTypeId(), 1, false},   {SoSFVec2f::getClassTypeId(), 2, false},
          {SoSFVec3f::getClassTypeId(), 3, false},   {SoSFColor::getClassTypeId(), 3, false},
          {SoSFMatrix::getClassTypeId(), 16, false}, {SoSFPlane::getClassTypeId(), 4, false},
          {SoMFFloat::getClassTypeId(), 1, true},    {SoMFVec2f::getClassTypeId(), 2, true},
          {SoMFVec3f::getClassTypeId(), 3, true},    {SoMFColor::getClassTypeId(), 3, true}};
}

FloatType floatTypeOf(const SoField* field)
{
  for (const FloatType& type : floatTypes())
    if (field->getTypeId() == type.type)
      return type;
  return {SoType::badType(), 0, false};
}

std::vector<float> floatsOf(const SoField* field)
{
  const SoType type = field->getTypeId();
  const auto range = [](const float* first, size_t count) { return std::vector<float>(first, first + count); };
  if (type == SoSFFloat::getClassTypeId())
    return {static_cast<const SoSFFloat*>(field)->getValue()};
  if (type == SoSFVec2f::getClassTypeId())
    return range(static_cast<const SoSFVec2f*>(field)->getValue().getValue(), 2);
  if (type == SoSFVec3f::getClassTypeId())
    return range(static_cast<const SoSFVec3f*>(field)->getValue().getValue(), 3);
  if (type == SoSFColor::getClassTypeId())
    return range(static_cast<const SoSFColor*>(field)->getValue().getValue(), 3);
  if (type == SoSFMatrix::getClassTypeId())
    return range(static_cast<const SoSFMatrix*>(field)->getValue()[0], 16);
  if (type == SoSFPlane::getClassTypeId()) {
    const SbPlane& plane = static_cast<const SoSFPlane*>(field)->getValue();
    return {plane.getNormal()[0], plane.getNormal()[1], plane.getNormal()[2], plane.getDistanceFromOrigin()};
  }
  if (type == SoMFFloat::getClassTypeId())
    return range(static_cast<const SoMFFloat*>(field)->getValues(0),
                 size_t(static_cast<const SoMFFloat*>(field)->getNum()));
  if (type == SoMFVec2f::getClassTypeId())
    return range(static_cast<const SoMFVec2f*>(field)->getValues(0)[0].getValue(),
                 2 * size_t(static_cast<const SoMFVec2f*>(field)->getNum()));
  if (type == SoMFVec3f::getClassTypeId())
    return range(static_cast<const SoMFVec3f*>(field)->getValues(0)[0].getValue(),
                 3 * size_t(static_cast<const SoMFVec3f*>(field)->getNum()));
  if (type == SoMFColor::getClassTypeId())
    return range(static_cast<const SoMFColor*>(field)->getValues(0)[0].getValue(),
                 3 * size_t(static_cast<const SoMFColor*>(field)->getNum()));
  return {};
}

// Sets the floats as an application would (a plane through SbPlane, which scales its normal).
void setFloats(SoField* field, const std::vector<float>& v)
{
  const SoType type = field->getTypeId();
  const int values = int(v.size()) / floatTypeOf(field).components;
  if (type == SoSFFloat::getClassTypeId())
    static_cast<SoSFFloat*>(field)->setValue(v[0]);
  else if (type == SoSFVec2f::getClassTypeId())
    static_cast<SoSFVec2f*>(field)->setValue(v.data());
  else if (type == SoSFVec3f::getClassTypeId())
    static_cast<SoSFVec3f*>(field)->setValue(v.data());
  else if (type == SoSFColor::getClassTypeId())
    static_cast<SoSFColor*>(field)->setValue(v.data());
  else if (type == SoSFMatrix::getClassTypeId())
    static_cast<SoSFMatrix*>(field)->setValue(
      SbMatrix(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15]));
  else if (type == SoSFPlane::getClassTypeId())
    static_cast<SoSFPlane*>(field)->setValue(SbPlane(SbVec3f(v[0], v[1], v[2]), v[3]));
  else if (type == SoMFFloat::getClassTypeId()) {
    static_cast<SoMFFloat*>(field)->setNum(values);
    static_cast<SoMFFloat*>(field)->setValues(0, values, v.data());
  } else if (type == SoMFVec2f::getClassTypeId()) {
    static_cast<SoMFVec2f*>(field)->setNum(values);
    static_cast<SoMFVec2f*>(field)->setValues(0, values, reinterpret_cast<const float(*)[2]>(v.data()));
  } else if (type == SoMFVec3f::getClassTypeId()) {
    static_cast<SoMFVec3f*>(field)->setNum(values);
    static_cast<SoMFVec3f*>(field)->setValues(0, values, reinterpret_cast<const float(*)[3]>(v.data()));
  } else if (type == SoMFColor::getClassTypeId()) {
    static_cast<SoMFColor*>(field)->setNum(values);
    static_cast<SoMFColor*>(field)->setValues(0, values, reinterpret_cast<const float(*)[3]>(v.data()));
  }
}

std::vector<uint32_t> bitsOf(const std::vector<float>& values)
{
  std::vector<uint32_t> bits(values.size());
  if (!values.empty())
    std::memcpy(bits.data(), values.data(), values.size() * sizeof(float));
  return bits;
}

std::string shown(const std::vector<float>& values)
{
  std::string text;
  for (size_t i = 0; i < values.size() && i < 24; ++i)
    text += std::to_string(values[i]) + " ";
  return values.size() > 24 ? text + "..." : text;
}

// The values of a variant for a field of `components` floats a value; empty when the variant
// does not fit the field (a mix within one float, many values in a single field).
std::vector<float> variantValues(const std::string& variant, int components, bool multiple)
{
  const float cycle[] = {c_nan, c_inf, -c_inf, -c_nan};
  const auto finite = [](size_t i) { return float(i % 7) * 0.5f - 1.0f; };
  std::vector<float> v;
  const auto fill = [&](size_t values) {
    v.resize(values * size_t(components));
    for (size_t i = 0; i < v.size(); ++i)
      v[i] = finite(i) + 1.0f;
  };
  if (variant == "NaN" || variant == "-NaN" || variant == "+inf" || variant == "-inf") {
    fill(1);
    v[0] = variant == "NaN" ? c_nan : variant == "-NaN" ? -c_nan : variant == "+inf" ? c_inf : -c_inf;
  } else if (variant == "mixed with finite") {
    if (components == 1 && !multiple)
      return {};
    fill(multiple ? 6 : 1);
    for (size_t i = 0; i < v.size(); i += 2)
      v[i] = cycle[(i / 2) % 4];
  } else if (variant == "all non-finite") {
    fill(multiple ? 5 : 1);
    for (size_t i = 0; i < v.size(); ++i)
      v[i] = cycle[i % 4];
  } else if (variant == "one in 1,000") {
    if (!multiple)
      return {};
    v.resize(1000 * size_t(components));
    for (size_t i = 0; i < v.size(); ++i)
      v[i] = float(i) * 0.5f;
    v[617] = c_nan;
  } else if (variant == "every other of 20,000") {
    if (!multiple)
      return {};
    v.resize(20000);
    for (size_t i = 0; i < v.size(); ++i)
      v[i] = i % 2 ? cycle[(i / 2) % 4] : float(i);
    v.resize(v.size() - v.size() % size_t(components));
  }
  return v;
}

const char* const c_variants[] = {
  "NaN", "-NaN", "+inf", "-inf", "mixed with finite", "all non-finite", "one in 1,000", "every other of 20,000"};

void countChange(void* count, SoSensor*)
{
  ++*static_cast<int*>(count);
}

// The field of the node, set to `values`, is written in the form and read back: the read gives
// the values bit for bit, with no read error and no warning while writing, the write of what was
// read is the same file, and the written node keeps its values, marks and silence.
void expectRoundTrip(const char* className, const char* fieldName, const std::vector<float>& values, bool binary)
{
  auto* node = static_cast<SoNode*>(SoType::fromName(className).createInstance());
  ASSERT_NE(node, nullptr) << className;
  node->ref();
  SoField* field = node->getField(fieldName);
  ASSERT_NE(field, nullptr) << fieldName;
  setFloats(field, values);
  const std::vector<float> set = floatsOf(field);

  int changes = 0;
  SoFieldSensor sensor(&countChange, &changes);
  sensor.setPriority(0);
  sensor.attach(field);
  std::string warnings;
  const std::string file = writtenText(node, binary, warnings);
  sensor.detach();
  EXPECT_EQ(warnings, "");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(bitsOf(floatsOf(field)), bitsOf(set));
  EXPECT_FALSE(field->isDefault());
  EXPECT_FALSE(field->isConnected());

  std::string errors;
  SoSeparator* read = readSceneTextWithErrors(file, errors);
  EXPECT_EQ(errors, "");
  ASSERT_NE(read, nullptr) << (binary ? "" : file);
  ASSERT_EQ(read->getNumChildren(), 1);
  SoNode* back = read->getChild(0);
  ASSERT_EQ(back->getTypeId(), node->getTypeId());
  SoField* backField = back->getField(fieldName);
  EXPECT_FALSE(backField->isConnected());
  EXPECT_FALSE(backField->isDefault());
  const std::vector<float> got = floatsOf(backField);
  EXPECT_EQ(bitsOf(got), bitsOf(set)) << "set: " << shown(set) << "\nread: " << shown(got) << "\n"
                                      << (binary || file.size() > 4000 ? "" : file);
  EXPECT_EQ(writtenText(back, binary), file);
  read->unref();
  node->unref();
}

// Every field type of floats that the library's nodes use, in kits, a view, property nodes and
// the annotation text.
TEST_F(FileValueStandIns, NonFiniteFloatsComeBackBitForBit)
{
  const std::pair<const char*, const char*> fields[] = {
    {"PoCircleCenterRadius", "radius"},
    {"PoCircularProfile", "radius"},
    {"SoAnnoText3", "spacing"},
    {"PoCurve", "markerXList"},
    {"PoIsovaluesList", "isovaluesList"},
    {"SoAnnoText3", "width"},
    {"PoRectangle", "p"},
    {"PoSceneView", "viewportOrigin"},
    {"PoCurve", "point"},
    {"PoProfileCoordinate2", "point"},
    {"PoCircle3CenterRadius", "center"},
    {"PoDomain", "min"},
    {"PoCurve3", "point"},
    {"PoStreamLineMotion", "lineColor"},
    {"PoLinearDataMapping", "color1"},
    {"PoHistogram", "color"},
    {"PoNonLinearDataMapping2", "color"},
    {"PoAutoCubeAxis", "modellingMatrix"},
  };
  std::vector<SoType> covered;
  for (const auto& [className, fieldName] : fields) {
    auto* probe = static_cast<SoNode*>(SoType::fromName(className).createInstance());
    ASSERT_NE(probe, nullptr) << className;
    probe->ref();
    const FloatType type = floatTypeOf(probe->getField(fieldName));
    probe->unref();
    ASSERT_NE(type.components, 0) << className << "." << fieldName;
    covered.push_back(type.type);
    for (const char* variant : c_variants) {
      const std::vector<float> values = variantValues(variant, type.components, type.multiple);
      if (values.empty())
        continue;
      for (const bool binary : {false, true}) {
        SCOPED_TRACE(std::string(className) + "." + fieldName + ", " + variant + (binary ? ", binary" : ", text"));
        expectRoundTrip(className, fieldName, values, binary);
      }
    }
  }
  for (const FloatType& type : floatTypes())
    if (type.type != SoSFPlane::getClassTypeId()) {
      EXPECT_NE(std::find(covered.begin(), covered.end(), type.type), covered.end()) << type.type.getName().getString();
    }
}

// A plane keeps its four floats, the normal as it was given by SbPlane, which scales it.
TEST_F(FileValueStandIns, PlanesWithNonFiniteFloatsComeBackBitForBit)
{
  const std::vector<std::vector<float>> planes = {{0, 0, 1, c_nan},
                                                  {0, 0, 1, c_inf},
                                                  {0, 1, 0, -c_inf},
                                                  {0.6f, 0.8f, 0, c_nan},
                                                  {0.48f, 0.6f, 0.64f, -c_inf},
                                                  {c_nan, 0, 1, 2},
                                                  {c_inf, 0, 0, 1},
                                                  {c_nan, c_nan, c_nan, c_nan}};
  for (const std::vector<float>& plane : planes)
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(shown(plane) + (binary ? ", binary" : ", text"));
      expectRoundTrip("PoMeshCrossSection", "plane", plane, binary);
    }
}

// The cases of the report: a domain's min (NaN, 1, 2), a list of 1,000 isovalues with one NaN
// and an infinite radius came back as their defaults.
TEST_F(FileValueStandIns, ReportedValuesComeBack)
{
  std::vector<float> isovalues(1000);
  for (size_t i = 0; i < isovalues.size(); ++i)
    isovalues[i] = float(i) / 8.0f - 3.0f;
  isovalues[500] = c_nan;
  const struct {
    const char* className;
    const char* fieldName;
    std::vector<float> values;
  } cases[] = {
    {"PoDomain", "min", {c_nan, 1, 2}},
    {"PoIsovaluesList", "isovaluesList", isovalues},
    {"PoCircleCenterRadius", "radius", {c_inf}},
    {"PoCircularProfile", "radius", {c_inf}},
  };
  for (const auto& c : cases)
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.className) + "." + c.fieldName + (binary ? ", binary" : ", text"));
      expectRoundTrip(c.className, c.fieldName, c.values, binary);
    }
}

// PoLabel.axis is an enumeration without names: Coin writes its number to a binary file, where
// its reader takes a name (and loses the file once the field is connected).
TEST_F(FileValueStandIns, EnumerationWithoutNamesKeepsItsNumberInBothForms)
{
  for (const int value : {1, 2, -5, 0, 1 << 20}) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::to_string(value) + (binary ? ", binary" : ", text"));
      PoLabel* label = new PoLabel;
      label->ref();
      label->axis = value;
      std::string warnings;
      const std::string file = writtenText(label, binary, warnings);
      EXPECT_EQ(warnings, "");
      EXPECT_EQ(label->axis.getValue(), value);
      EXPECT_FALSE(label->axis.isConnected());
      EXPECT_EQ(label->axis.getNumEnums(), 0);
      std::string errors;
      SoSeparator* read = readSceneTextWithErrors(file, errors);
      EXPECT_EQ(errors, "");
      ASSERT_NE(read, nullptr);
      auto* back = static_cast<PoLabel*>(read->getChild(0));
      ASSERT_TRUE(back->isOfType(PoLabel::getClassTypeId()));
      EXPECT_EQ(back->axis.getValue(), value);
      EXPECT_FALSE(back->axis.isConnected());
      // Written again in the other form too, as a number: no name stuck to it.
      EXPECT_EQ(back->axis.getNumEnums(), 0);
      EXPECT_EQ(writtenText(back, binary), file);
      std::string again;
      SoSeparator* other = readSceneTextWithErrors(writtenText(back, !binary), again);
      EXPECT_EQ(again, "");
      ASSERT_NE(other, nullptr);
      EXPECT_EQ(static_cast<PoLabel*>(other->getChild(0))->axis.getValue(), value);
      other->unref();
      read->unref();
      label->unref();
    }
  }
}

// A connected field keeps its connection in the file, and its value, a placeholder in the file,
// comes from the connection: an enumeration without names (a whole file was lost in binary) and
// a field of floats holding NaN, fed by a node before it or after it (which Coin writes at the
// connection).
TEST_F(FileValueStandIns, ConnectedFieldsKeepTheirConnectionAndValue)
{
  struct Case {
    const char* name;
    const char* className;
    const char* fieldName;
    bool feederFirst;
    std::function<void(SoField*)> set;
    std::function<bool(SoField*, SoField*)> same;
  };
  const auto sameFloats = [](SoField* a, SoField* b) { return bitsOf(floatsOf(a)) == bitsOf(floatsOf(b)); };
  const Case cases[] = {
    {"a label's axis fed by a label before it", "PoLabel", "axis", true,
     [](SoField* f) { static_cast<SoSFEnum*>(f)->setValue(1); },
     [](SoField* a, SoField* b) {
       return static_cast<SoSFEnum*>(a)->getValue() == static_cast<SoSFEnum*>(b)->getValue();
     }},
    {"a domain's min fed by a domain before it", "PoDomain", "min", true,
     [](SoField* f) {
       setFloats(f, {c_nan, 1, 2});
     },
     sameFloats},
    {"a domain's min fed by a domain after it", "PoDomain", "min", false,
     [](SoField* f) {
       setFloats(f, {c_nan, 1, -c_inf});
     },
     sameFloats},
    {"isovalues fed by isovalues after them", "PoIsovaluesList", "isovaluesList", false,
     [](SoField* f) {
       setFloats(f, {1, c_inf, 3, c_nan});
     },
     sameFloats},
  };
  for (const Case& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (binary ? ", binary" : ", text"));
      SoSeparator* root = new SoSeparator;
      root->ref();
      auto* feeder = static_cast<SoNode*>(SoType::fromName(c.className).createInstance());
      auto* fed = static_cast<SoNode*>(SoType::fromName(c.className).createInstance());
      root->addChild(c.feederFirst ? feeder : fed);
      root->addChild(c.feederFirst ? fed : feeder);
      c.set(feeder->getField(c.fieldName));
      ASSERT_TRUE(fed->getField(c.fieldName)->connectFrom(feeder->getField(c.fieldName)));
      ASSERT_TRUE(c.same(fed->getField(c.fieldName), feeder->getField(c.fieldName)));
      const FileRoundTrip back = fileRoundTrip(root, binary);
      const std::string& file = back.file;
      SoSeparator* read = back.scene;
      EXPECT_EQ(back.warnings, "");
      EXPECT_EQ(back.errors, "");
      ASSERT_NE(read, nullptr) << (binary ? "" : file);
      SoNode* readFeeder = nullptr;
      SoNode* readFed = nullptr;
      for (int i = 0; i < read->getNumChildren(); ++i) {
        SoNode* child = read->getChild(i);
        SoField* master = nullptr;
        if (child->getField(c.fieldName)->getConnectedField(master))
          readFed = child, readFeeder = master ? static_cast<SoNode*>(master->getContainer()) : nullptr;
      }
      ASSERT_NE(readFed, nullptr) << "the connection is lost\n" << (binary ? "" : file);
      ASSERT_NE(readFeeder, nullptr);
      EXPECT_EQ(readFeeder->getTypeId(), feeder->getTypeId());
      EXPECT_TRUE(c.same(readFeeder->getField(c.fieldName), feeder->getField(c.fieldName)));
      EXPECT_TRUE(c.same(readFed->getField(c.fieldName), feeder->getField(c.fieldName))) << (binary ? "" : file);
      read->unref();
      // The application's connection is as it was.
      SoField* master = nullptr;
      EXPECT_TRUE(fed->getField(c.fieldName)->getConnectedField(master));
      EXPECT_EQ(master, feeder->getField(c.fieldName));
      root->unref();
    }
  }
}

// A field fed by a kit that the file does not hold: Coin leaves the connection out and writes the
// field's values. Non-finite ones were marked as left out, which Coin does not do for a connected
// field: it wrote the field's name alone, and the text file did not read. The values come back
// through their stand-in, and the application's connection is as it was.
TEST_F(FileValueStandIns, FieldsFedByAKitOutsideTheFileKeepTheirValues)
{
  struct Case {
    const char* name;
    const char* className;
    const char* fieldName;
    std::function<void(SoField*)> set;
  };
  const Case cases[] = {
    {"an axis end of NaN", "PoLinearAxis", "end", [](SoField* f) { setFloats(f, {c_nan}); }},
    {"an axis start with an infinity", "PoLinearAxis", "start",
     [](SoField* f) {
       setFloats(f, {1, -c_inf, 2});
     }},
    {"a label's axis", "PoLabel", "axis", [](SoField* f) { static_cast<SoSFEnum*>(f)->setValue(2); }},
    {"an axis's graduation visibility outside its names", "PoLinearAxis", "gradVisibility",
     [](SoField* f) { static_cast<SoSFEnum*>(f)->setValue(7); }},
  };
  for (const Case& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (binary ? ", binary" : ", text"));
      SoSeparator* root = new SoSeparator;
      root->ref();
      auto* feeder = static_cast<SoNode*>(SoType::fromName(c.className).createInstance());
      feeder->ref();
      auto* fed = static_cast<SoNode*>(SoType::fromName(c.className).createInstance());
      root->addChild(fed);
      SoField* field = fed->getField(c.fieldName);
      c.set(feeder->getField(c.fieldName));
      ASSERT_TRUE(field->connectFrom(feeder->getField(c.fieldName)));
      const std::vector<float> floats = floatsOf(field);
      const int number = field->isOfType(SoSFEnum::getClassTypeId()) ? static_cast<SoSFEnum*>(field)->getValue() : 0;
      const FileRoundTrip back = fileRoundTrip(root, binary);
      const std::string& file = back.file;
      SoSeparator* read = back.scene;
      EXPECT_EQ(back.warnings, "");
      EXPECT_EQ(back.errors, "");
      ASSERT_NE(read, nullptr) << (binary ? "" : file);
      ASSERT_EQ(read->getNumChildren(), 1);
      SoField* readField = read->getChild(0)->getField(c.fieldName);
      EXPECT_FALSE(readField->isConnected());
      EXPECT_EQ(bitsOf(floatsOf(readField)), bitsOf(floats)) << (binary ? "" : file);
      if (field->isOfType(SoSFEnum::getClassTypeId()))
        EXPECT_EQ(static_cast<SoSFEnum*>(readField)->getValue(), number);
      EXPECT_EQ(writtenText(read, binary), file);
      read->unref();
      SoField* master = nullptr;
      EXPECT_TRUE(field->getConnectedField(master));
      EXPECT_EQ(master, feeder->getField(c.fieldName));
      EXPECT_EQ(bitsOf(floatsOf(field)), bitsOf(floats));
      root->unref();
      feeder->unref();
    }
  }
}

// Coin writes a connected field whatever its marks, an enumeration value outside its names as an
// empty name, which its binary reader refuses, losing the whole file. The fed field is written
// with a name of its enumeration and takes its value from the connection.
TEST_F(FileValueStandIns, ConnectedEnumerationOutsideItsNamesKeepsTheFile)
{
  for (const bool feederFirst : {true, false}) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(feederFirst ? "feeder first" : "feeder after") + (binary ? ", binary" : ", text"));
      SoSeparator* root = new SoSeparator;
      root->ref();
      auto* feeder = new PoDomain;
      auto* fed = new PoDomain;
      root->addChild(feederFirst ? feeder : fed);
      root->addChild(feederFirst ? fed : feeder);
      feeder->transformType.setValue(-3);
      fed->transformType.connectFrom(&feeder->transformType);
      const FileRoundTrip back = fileRoundTrip(root, binary);
      SoSeparator* read = back.scene;
      EXPECT_EQ(back.warnings, "");
      EXPECT_EQ(fed->transformType.getValue(), -3);
      EXPECT_EQ(back.errors, "");
      ASSERT_NE(read, nullptr) << (binary ? "" : back.file);
      ASSERT_EQ(read->getNumChildren(), 2);
      auto* readFeeder = static_cast<PoDomain*>(read->getChild(feederFirst ? 0 : 1));
      auto* readFed = static_cast<PoDomain*>(read->getChild(feederFirst ? 1 : 0));
      SoField* master = nullptr;
      EXPECT_TRUE(readFed->transformType.getConnectedField(master));
      EXPECT_EQ(master, &readFeeder->transformType);
      EXPECT_EQ(readFeeder->transformType.getValue(), -3);
      EXPECT_EQ(readFed->transformType.getValue(), readFeeder->transformType.getValue());
      read->unref();
      root->unref();
    }
  }
}

float floatOfBits(uint32_t bits)
{
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// NaNs of every kind: quiet and signalling, with and without a payload, of both signs. The text
// words of both file forms and the stand-ins keep a NaN's sign and give the quiet NaN of it; the
// binary mesh form keeps the bits. Each in a field of floats, a list with finite values, a
// plane, and a mesh's coordinates and values set, in both forms; the second write of what was
// read is the same file.
TEST_F(FileValueStandIns, NaNsComeBackWithTheirSign)
{
  const uint32_t patterns[] = {0x7fc00000u, 0xffc00000u, 0x7fa00001u, 0xffa00001u, 0x7fc12345u, 0xff812345u};
  for (const uint32_t pattern : patterns) {
    const float nan = floatOfBits(pattern);
    const uint32_t quiet = (pattern & 0x80000000u) | 0x7fc00000u;
    for (const bool binary : {false, true}) {
      char trace[64];
      std::snprintf(trace, sizeof trace, "0x%08x, %s", pattern, binary ? "binary" : "text");
      SCOPED_TRACE(trace);
      SoSeparator* root = new SoSeparator;
      root->ref();
      auto* domain = new PoDomain;
      domain->min.setValue(nan, 1.0f, 2.0f);
      root->addChild(domain);
      auto* isovalues = new PoIsovaluesList;
      const float list[] = {1.0f, nan, 3.0f};
      isovalues->isovaluesList.setValues(0, 3, list);
      root->addChild(isovalues);
      auto* section = new PoMeshCrossSection;
      SbPlane plane;
      const float planeFloats[] = {0.0f, 0.0f, 1.0f, nan};
      std::memcpy(static_cast<void*>(&plane), planeFloats, sizeof plane);
      section->plane.setValue(plane);
      root->addChild(section);
      auto* mesh = new PoIrregularMesh1D;
      const float x[] = {0.0f, nan, 2.0f}, values[] = {nan, 5.0f, 6.0f};
      mesh->mesh.setGeometry(3, x);
      mesh->mesh.addValuesSet(0, values, "v");
      root->addChild(mesh);

      const FileRoundTrip back = fileRoundTrip(root, binary);
      EXPECT_EQ(back.errors, "");
      ASSERT_NE(back.scene, nullptr) << (binary ? "" : back.file);
      ASSERT_EQ(back.scene->getNumChildren(), 4);
      const auto* readDomain = static_cast<PoDomain*>(back.scene->getChild(0));
      const auto* readIsovalues = static_cast<PoIsovaluesList*>(back.scene->getChild(1));
      const auto* readSection = static_cast<PoMeshCrossSection*>(back.scene->getChild(2));
      const auto* readMesh = static_cast<PoIrregularMesh1D*>(back.scene->getChild(3));
      EXPECT_EQ(bitsOf(floatsOf(&readDomain->min)), bitsOf({floatOfBits(quiet), 1.0f, 2.0f}));
      EXPECT_EQ(bitsOf(floatsOf(&readIsovalues->isovaluesList)), bitsOf({1.0f, floatOfBits(quiet), 3.0f}));
      EXPECT_EQ(bitsOf(floatsOf(&readSection->plane)), bitsOf({0.0f, 0.0f, 1.0f, floatOfBits(quiet)}));
      const auto& readGrid = static_cast<const PbIrregularMesh1D&>(readMesh->mesh.getValue());
      const float meshNaN = floatOfBits(binary ? pattern : quiet);
      int nodes = 0;
      const float* readX = nullptr;
      readGrid.getGeometry(nodes, readX);
      ASSERT_EQ(nodes, 3);
      EXPECT_EQ(bitsOf({readX[0], readX[1], readX[2]}), bitsOf({0.0f, meshNaN, 2.0f}));
      const float* readValues = readGrid.getValuesSet(0);
      ASSERT_NE(readValues, nullptr);
      EXPECT_EQ(bitsOf({readValues[0], readValues[1], readValues[2]}), bitsOf({meshNaN, 5.0f, 6.0f}));
      EXPECT_EQ(writtenText(back.scene, binary), back.file);
      back.scene->unref();
      root->unref();
    }
  }
}

// The path of node indices from `root` to the first node of the type, searched depth first.
bool pathTo(SoNode* node, SoType type, std::vector<int>& path)
{
  if (node->isOfType(type))
    return true;
  if (!node->isOfType(SoGroup::getClassTypeId()))
    return false;
  auto* group = static_cast<SoGroup*>(node);
  for (int i = 0; i < group->getNumChildren(); ++i) {
    path.push_back(i);
    if (pathTo(group->getChild(i), type, path))
      return true;
    path.pop_back();
  }
  return false;
}

SoNode* nodeAt(SoNode* root, const std::vector<int>& path)
{
  for (const int i : path)
    root = static_cast<SoGroup*>(root)->getChild(i);
  return root;
}

// Fields of Coin's own nodes connected from a field of a library node that holds NaN or an
// infinity. Coin wrote such a field with the value its connection gave it, which Coin's reader
// refuses: the whole text file was lost, and a binary file read 0 with an error. A text file
// holds the connection alone, which Coin's reader evaluates: the field gets the value back. A
// binary file holds placeholders, which Coin's reader keeps until the feeding field changes. The
// fields written keep their values and marks, and the file of what was read is the same file.
TEST_F(FileValueStandIns, CoinFieldsFedByNonFiniteValuesKeepTheFile)
{
  const auto label = [](float fontSize) {
    auto* node = new PoLabel;
    node->setName("K");
    node->fontSize = fontSize;
    return node;
  };
  struct Case {
    const char* name;
    std::function<SoSeparator*()> make;
    const char* fedType;
    const char* fedField;
    const char* feederType = "PoLabel";
    const char* feederField = "fontSize";
  };
  const std::vector<Case> cases = {
    {"a cube after the label",
     [&] {
       auto* root = new SoSeparator;
       PoLabel* k = label(c_inf);
       auto* cube = new SoCube;
       cube->width.connectFrom(&k->fontSize);
       root->addChild(k);
       root->addChild(cube);
       return root;
     },
     "Cube", "width"},
    {"a cube before the label, which Coin writes at the connection",
     [&] {
       auto* root = new SoSeparator;
       PoLabel* k = label(-c_inf);
       auto* cube = new SoCube;
       cube->width.connectFrom(&k->fontSize);
       root->addChild(cube);
       root->addChild(k);
       return root;
     },
     "Cube", "width"},
    {"the file of the report, read and copied with its connections",
     [] {
       SoSeparator* read =
         readSceneText("#Inventor V2.1 ascii\nSeparator { DEF K PoLabel { fontSize 2 = Info { string "
                       "\"@Tessaro values 1 2 inf\" } . string } Cube { width 1 = USE K . fontSize } }\n");
       read->ref();
       auto* copy = static_cast<SoSeparator*>(read->copy(TRUE));
       read->unref();
       return copy;
     },
     "Cube", "width"},
    {"a translation fed by a domain's corner",
     [] {
       auto* root = new SoSeparator;
       auto* domain = new PoDomain;
       domain->setName("D");
       domain->min.setValue(c_nan, 1.0f, -c_inf);
       auto* translation = new SoTranslation;
       translation->translation.connectFrom(&domain->min);
       root->addChild(domain);
       root->addChild(translation);
       return root;
     },
     "Translation", "translation", "PoDomain", "min"},
    {"a list of transparencies fed by a float, through Coin's converter",
     [&] {
       auto* root = new SoSeparator;
       PoLabel* k = label(c_nan);
       auto* material = new SoMaterial;
       material->transparency.connectFrom(&k->fontSize);
       root->addChild(k);
       root->addChild(material);
       return root;
     },
     "Material", "transparency"},
    {"a field fed by a fed field of Coin's",
     [&] {
       auto* root = new SoSeparator;
       PoLabel* k = label(c_inf);
       auto* cube = new SoCube;
       cube->width.connectFrom(&k->fontSize);
       cube->setName("Cube");
       auto* cone = new SoCone;
       cone->height.connectFrom(&cube->width);
       // Both evaluated: each holds the infinity.
       EXPECT_EQ(cone->height.getValue(), c_inf);
       root->addChild(k);
       root->addChild(cone);
       root->addChild(cube);
       return root;
     },
     "Cone", "height"},
    {"a field fed through an engine",
     [&] {
       auto* root = new SoSeparator;
       PoLabel* k = label(-c_inf);
       auto* calculator = new SoCalculator;
       calculator->a.connectFrom(&k->fontSize);
       calculator->expression = "oa = a";
       auto* cube = new SoCube;
       cube->width.connectFrom(&calculator->oa);
       root->addChild(cube);
       root->addChild(k);
       return root;
     },
     "Cube", "width"},
  };
  for (const Case& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (binary ? ", binary" : ", text"));
      SoSeparator* root = c.make();
      root->ref();
      std::vector<int> path;
      ASSERT_TRUE(pathTo(root, SoType::fromName(c.fedType), path));
      SoField* fed = nodeAt(root, path)->getField(c.fedField);
      ASSERT_NE(fed, nullptr);
      const std::vector<float> values = floatsOf(fed);
      ASSERT_TRUE(std::any_of(values.begin(), values.end(), [](float v) { return !std::isfinite(v); }));
      const SbBool wasDefault = fed->isDefault();
      int changes = 0;
      SoFieldSensor sensor(&countChange, &changes);
      sensor.setPriority(0);
      sensor.attach(fed);
      const FileRoundTrip back = fileRoundTrip(root, binary);
      sensor.detach();
      EXPECT_EQ(back.errors, "");
      // What was written is as it was.
      EXPECT_EQ(changes, 0);
      EXPECT_EQ(fed->isDefault(), wasDefault);
      EXPECT_TRUE(fed->isConnected());
      EXPECT_EQ(bitsOf(floatsOf(fed)), bitsOf(values));
      if (!back.scene) {
        ADD_FAILURE() << "the file does not read\n" << (binary ? "" : back.file);
        root->unref();
        continue;
      }
      SoField* readFed = nodeAt(back.scene, path)->getField(c.fedField);
      EXPECT_TRUE(readFed->isConnected());
      EXPECT_EQ(writtenText(back.scene, binary), back.file);
      if (binary) {
        const std::vector<float> placeholders = floatsOf(readFed);
        EXPECT_TRUE(std::all_of(placeholders.begin(), placeholders.end(), [](float v) { return std::isfinite(v); }));
        std::vector<int> feederPath;
        ASSERT_TRUE(pathTo(back.scene, SoType::fromName(c.feederType), feederPath));
        nodeAt(back.scene, feederPath)->getField(c.feederField)->touch();
      }
      EXPECT_EQ(bitsOf(floatsOf(readFed)), bitsOf(values)) << (binary ? "" : back.file);
      back.scene->unref();
      root->unref();
    }
  }
}

// An engine that reads a field holding an infinity and feeds nothing has no references, and no
// file holds it: a write leaves it alive and connected.
TEST_F(FileValueStandIns, AnEngineWithoutReferencesOutlivesTheWrite)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  auto* label = new PoLabel;
  label->fontSize = c_inf;
  root->addChild(label);
  auto* calculator = new SoCalculator;
  calculator->a.connectFrom(&label->fontSize);
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    EXPECT_FALSE(writtenText(root, binary).empty());
    EXPECT_EQ(calculator->getRefCount(), 0);
    EXPECT_TRUE(calculator->a.isConnected());
  }
  calculator->ref();
  calculator->unref();
  root->unref();
}

// A number that none of the enumeration's names has, different for each field of a node.
int numberWithoutName(const SoSFEnum& field, int fieldIndex)
{
  SbName name;
  int largest = 0;
  for (int i = 0; i < field.getNumEnums(); ++i)
    largest = std::max(largest, field.getEnum(i, name));
  return largest + 3 + fieldIndex;
}

// The enumeration fields of the node that have names.
std::vector<int> namedEnumerations(const SoNode* node)
{
  std::vector<int> indices;
  const SoFieldData* fields = node->getFieldData();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    const SoField* field = fields->getField(node, i);
    if (field->isOfType(SoSFEnum::getClassTypeId()) && static_cast<const SoSFEnum*>(field)->getNumEnums() > 0)
      indices.push_back(i);
  }
  return indices;
}

SoSFEnum* enumerationOf(SoNode* node, int index)
{
  return static_cast<SoSFEnum*>(node->getFieldData()->getField(node, index));
}

// Every enumeration field of every library class, holding a number that none of its names has
// (an axis that hid its graduations drew them after a load), alone and fed by a node of its class
// before it or after it (which Coin writes at the connection), in both forms: the read gives the
// numbers back, a fed field keeps its connection, and the file of what was read is the same.
TEST_F(FileValueStandIns, EnumerationNumbersOutsideTheirNamesComeBack)
{
  enum class Layout { Alone, FedByANodeBefore, FedByANodeAfter };
  const std::pair<Layout, const char*> layouts[] = {{Layout::Alone, "alone"},
                                                    {Layout::FedByANodeBefore, "fed by a node before it"},
                                                    {Layout::FedByANodeAfter, "fed by a node after it"}};
  int classes = 0;
  size_t fieldCount = 0;
  for (const SoType& type : libraryNodeClasses()) {
    auto* probe = static_cast<SoNode*>(type.createInstance());
    probe->ref();
    const std::vector<int> indices = namedEnumerations(probe);
    probe->unref();
    if (indices.empty())
      continue;
    ++classes;
    fieldCount += indices.size();
    for (const auto& [layout, layoutName] : layouts) {
      for (const bool binary : {false, true}) {
        SCOPED_TRACE(std::string(type.getName().getString()) + ", " + layoutName + (binary ? ", binary" : ", text"));
        SoSeparator* root = new SoSeparator;
        root->ref();
        auto* node = static_cast<SoNode*>(type.createInstance());
        auto* feeder = layout == Layout::Alone ? nullptr : static_cast<SoNode*>(type.createInstance());
        // Named, so that Coin writes the name it reads (an unnamed node it writes twice reads back
        // named "_", and the next file names it so).
        if (feeder)
          feeder->setName("Feeder");
        if (layout == Layout::FedByANodeBefore)
          root->addChild(feeder);
        root->addChild(node);
        if (layout == Layout::FedByANodeAfter)
          root->addChild(feeder);
        for (const int i : indices) {
          const int number = numberWithoutName(*enumerationOf(node, i), i);
          if (feeder) {
            enumerationOf(feeder, i)->setValue(number);
            ASSERT_TRUE(enumerationOf(node, i)->connectFrom(enumerationOf(feeder, i)));
          } else
            enumerationOf(node, i)->setValue(number);
        }
        const FileRoundTrip back = fileRoundTrip(root, binary);
        EXPECT_EQ(back.warnings, "");
        EXPECT_EQ(back.errors, "");
        ASSERT_NE(back.scene, nullptr) << (binary ? "" : back.file);
        ASSERT_EQ(back.scene->getNumChildren(), root->getNumChildren());
        const int at = layout == Layout::FedByANodeBefore ? 1 : 0;
        SoNode* readNode = back.scene->getChild(at);
        SoNode* readFeeder = feeder ? back.scene->getChild(1 - at) : nullptr;
        ASSERT_EQ(readNode->getTypeId(), type);
        for (const int i : indices) {
          SCOPED_TRACE(readNode->getFieldData()->getFieldName(i).getString());
          const int number = numberWithoutName(*enumerationOf(node, i), i);
          EXPECT_EQ(enumerationOf(node, i)->getValue(), number);
          EXPECT_EQ(enumerationOf(readNode, i)->getValue(), number);
          SoField* master = nullptr;
          EXPECT_EQ(enumerationOf(readNode, i)->getConnectedField(master), feeder != nullptr);
          if (feeder) {
            EXPECT_EQ(master, enumerationOf(readFeeder, i));
            EXPECT_EQ(enumerationOf(readFeeder, i)->getValue(), number);
          }
        }
        EXPECT_EQ(writtenText(back.scene, binary), back.file);
        back.scene->unref();
        root->unref();
      }
    }
  }
  // 418 fields of 98 classes when this was written; PoLabel.axis has no names.
  EXPECT_GT(classes, 90);
  EXPECT_GT(fieldCount, 400u);
}

// ---------------------------------------------------------------------------------------------
// Hand-made stand-ins

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The file in the form: the binary one is written by Coin from nodes that hold the fields and
// connections as they stand (the Info nodes a connection names must stand in the scene too, or
// Coin leaves the connection out).
std::string handMadeFile(const std::string& scene, bool binary)
{
  const std::string text = "#Inventor V2.1 ascii\nSeparator { " + scene + " }\n";
  if (!binary)
    return text;
  std::string raw = text;
  for (const auto& [library, rawName] : {std::pair<const char*, const char*>{"PoDomain", "RawDomain"},
                                         {"PoIsovaluesList", "RawIsovalues"},
                                         {"PoNumericDisplayFormat", "RawNumericFormat"},
                                         {"PoLabel", "RawLabel"}})
    raw = replaceAll(raw, library, rawName);
  SoSeparator* root = readSceneText(raw);
  if (!root)
    return "";
  root->ref();
  const std::string file = writtenText(root, true);
  root->unref();
  return file;
}

// The first node of the type in the scene read, searched depth first.
SoNode* firstOf(SoNode* node, SoType type)
{
  if (node->isOfType(type))
    return node;
  if (node->isOfType(SoGroup::getClassTypeId()))
    for (int i = 0; i < static_cast<SoGroup*>(node)->getNumChildren(); ++i)
      if (SoNode* found = firstOf(static_cast<SoGroup*>(node)->getChild(i), type))
        return found;
  return nullptr;
}

TEST_F(FileValueStandIns, HandMadeStandInsGiveValuesOrReadErrors)
{
  const std::string domain = "PoDomain { min 0 1 2 = USE M . string }";
  const auto marker = [](const char* text) { return std::string("DEF M Info { string \"") + text + "\" } "; };
  struct Case {
    std::string name;
    std::string scene;
    const char* node;       // the type whose first node is checked
    const char* field;      // and its field
    std::string value;      // as SoField::get gives it
    std::string error;      // a part of the read error, empty for none
    bool connected = false; // whether the field stays connected
    bool textOnly = false;  // a form of text files only, or an Info node that stands nowhere in the
                            // scene, which Coin leaves out of a write
  };
  const std::vector<Case> cases = {
    {"a placeholder", marker("@Tessaro values 1 0 nan") + domain, "PoDomain", "min", "nan 1 2", ""},
    {"an index", marker("@Tessaro values 1 #2 -inf") + domain, "PoDomain", "min", "0 1 -inf", ""},
    {"a finite value", marker("@Tessaro values 1 1 7.5") + domain, "PoDomain", "min", "0 7.5 2", ""},
    {"words in any case, and a number past the float range",
     marker("@Tessaro values 1 0 -Infinity 1 NaN 2 1e39") + domain, "PoDomain", "min", "-inf nan inf", ""},
    {"a placeholder that no value holds", marker("@Tessaro values 1 5 nan") + domain, "PoDomain", "min", "0 1 2", ""},
    {"another number of values", marker("@Tessaro values 2 0 nan") + domain, "PoDomain", "min", "0 1 2",
     "gives 2 values, where the field holds 1"},
    {"no number of values", marker("@Tessaro values") + domain, "PoDomain", "min", "0 1 2",
     "does not begin with a number of values"},
    {"a number of values past the int range", marker("@Tessaro values 99999999999 0 nan") + domain, "PoDomain", "min",
     "0 1 2", "does not begin with a number of values"},
    {"a negative number of values", marker("@Tessaro values -1 0 nan") + domain, "PoDomain", "min", "0 1 2",
     "does not begin with a number of values"},
    {"a placeholder without a value", marker("@Tessaro values 1 0") + domain, "PoDomain", "min", "0 1 2",
     "has no value after it"},
    {"a word that is no value", marker("@Tessaro values 1 0 nanx") + domain, "PoDomain", "min", "0 1 2",
     "\"nanx\", which is not a value"},
    {"a placeholder that is not finite", marker("@Tessaro values 1 nan 5") + domain, "PoDomain", "min", "0 1 2",
     "neither a finite number"},
    {"an index out of range", marker("@Tessaro values 1 #3 inf") + domain, "PoDomain", "min", "0 1 2",
     "neither a finite number"},
    {"an index past the int range", marker("@Tessaro values 1 #99999999999 inf") + domain, "PoDomain", "min", "0 1 2",
     "neither a finite number"},
    {"a negative index", marker("@Tessaro values 1 #-1 inf") + domain, "PoDomain", "min", "0 1 2",
     "neither a finite number"},
    {"one stand-in for two fields",
     marker("@Tessaro values 1 0 inf") + "PoDomain { min 0 1 2 = USE M . string max 0 5 6 = USE M . string }",
     "PoDomain", "max", "inf 5 6", ""},
    {"a stand-in in the scene after the node",
     "PoDomain { min 0 1 2 = DEF M Info { string \"@Tessaro values 1 0 nan\" } . string } USE M", "PoDomain", "min",
     "nan 1 2", "", false, true},
    {"a stand-in written at the connection, as the library writes it",
     "PoDomain { min 0 1 2 = Info { string \"@Tessaro values 1 0 nan\" } . string }", "PoDomain", "min", "nan 1 2", "",
     false, true},
    {"a list with another number of values",
     marker("@Tessaro values 4 0 nan") + "PoIsovaluesList { isovaluesList [ 0, 1, 2 ] = USE M . string }",
     "PoIsovaluesList", "isovaluesList", "[ 0, 1, 2 ]", "gives 4 values, where the field holds 3"},
    {"a list",
     marker("@Tessaro values 3 5 inf 1 -nan") + "PoIsovaluesList { isovaluesList [ 5, 1, 2 ] = USE M . string }",
     "PoIsovaluesList", "isovaluesList", "[ inf, -nan, 2 ]", ""},
    {"a field of no numbers",
     marker("@Tessaro values 1 0 3") + "PoNumericDisplayFormat { numDecimal 2 = USE M . string }",
     "PoNumericDisplayFormat", "numDecimal", "2", "is not a field of numbers"},
    {"an enumeration without names", marker("@Tessaro values 1 0 7") + "PoLabel { axis 0 = USE M . string }", "PoLabel",
     "axis", "7", ""},
    {"an enumeration given a fraction", marker("@Tessaro values 1 0 1.5") + "PoLabel { axis 0 = USE M . string }",
     "PoLabel", "axis", "0", "\"1.5\", which is not a value"},
    {"an enumeration given a word", marker("@Tessaro values 1 0 nan") + "PoLabel { axis 0 = USE M . string }",
     "PoLabel", "axis", "0", "\"nan\", which is not a value"},
    {"an enumeration with names",
     marker("@Tessaro values 1 1 3") + "PoDomain { transformType SCALE_X_FIXED = USE M . string }", "PoDomain",
     "transformType", "SCALE_Z_FIXED", ""},
    {"an enumeration with names given a fraction",
     marker("@Tessaro values 1 1 2.5") + "PoDomain { transformType SCALE_X_FIXED = USE M . string }", "PoDomain",
     "transformType", "SCALE_X_FIXED", "\"2.5\", which is not a value"},
    {"a field of Coin's written as its connection alone, fed by a stand-in's field",
     marker("@Tessaro values 1 0 -inf") + "DEF D " + domain + " Translation { translation = USE D . min }",
     "Translation", "translation", "-inf 1 2", "", true, true},
    {"a stand-in of a Coin node, left to Coin",
     marker("@Tessaro values 1 0 inf") + "Sphere { radius 2 = USE M . string }", "Sphere", "radius", "2", "", true},
    {"an Info node without the mark",
     "DEF M Info { string \"2.5\" } PoIsovaluesList { isovaluesList 3 = USE M . string }", "PoIsovaluesList",
     "isovaluesList", "2.5", "", true},
  };
  for (const Case& c : cases) {
    for (const bool binary : {false, true}) {
      if (binary && c.textOnly)
        continue;
      SCOPED_TRACE(c.name + (binary ? " (binary)" : " (text)"));
      const std::string file = handMadeFile(c.scene, binary);
      ASSERT_NE(file, "");
      std::string errors;
      SoSeparator* read = readSceneTextWithErrors(file, errors);
      ASSERT_NE(read, nullptr) << errors;
      if (c.error.empty())
        EXPECT_EQ(errors, "");
      else
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
      SoNode* node = firstOf(read, SoType::fromName(c.node));
      ASSERT_NE(node, nullptr);
      SoField* field = node->getField(c.field);
      ASSERT_NE(field, nullptr);
      SbString value;
      field->get(value);
      EXPECT_EQ(value.getString(), c.value);
      EXPECT_EQ(bool(field->isConnected()), c.connected);
      // Whatever the stand-in was, what was read writes and reads again.
      for (const bool again : {false, true}) {
        std::string againErrors;
        SoSeparator* back = readSceneTextWithErrors(writtenText(read, again), againErrors);
        EXPECT_NE(back, nullptr);
        if (back)
          back->unref();
      }
      read->unref();
    }
  }
}

// A file written before the stand-ins left these values out: it reads as it did.
TEST_F(FileValueStandIns, FilesWithoutStandInsReadAsBefore)
{
  std::string errors;
  SoSeparator* read = readSceneTextWithErrors("#Inventor V2.1 ascii\nPoDomain { max 3 4 5 } PoLabel { axis 1 }\n"
                                              "Info { string \"@Tessaro values 1 0 nan\" }\n",
                                              errors);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(errors, "");
  auto* domain = static_cast<PoDomain*>(read->getChild(0));
  EXPECT_EQ(domain->min.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(domain->max.getValue(), SbVec3f(3, 4, 5));
  EXPECT_EQ(static_cast<PoLabel*>(read->getChild(1))->axis.getValue(), 1);
  EXPECT_EQ(static_cast<SoInfo*>(read->getChild(2))->string.getValue(), SbString("@Tessaro values 1 0 nan"));
  read->unref();
}

} // namespace
