// Enumeration fields set through the API to values their enumeration does not have. Every
// library node class gets each of its enumeration fields set to -1, 99 and 2^31 - 1 in turn,
// in a scene that gives it what it draws from, and goes through the bounding-box, render, pick
// and write actions: nothing may load such a value into a C++ enumeration (the sanitizer build
// halts on it) or read out of bounds by it.

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include "headless/HeadlessContext.h"
#include "headless/HeadlessRender.h"

#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/charts/PoCurve.h>
#include <Tessaro/charts/PoLabel.h>
#include <Tessaro/charts/PoLinearBar.h>
#include <Tessaro/charts/PoMultipleHistogram.h>
#include <Tessaro/charts/PoSingleHistogram.h>
#include <Tessaro/legends/PoItemLegend.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/mesh/PbRegularMesh1D.h>
#include <Tessaro/meshnodes/PoMesh2D.h>
#include <Tessaro/meshnodes/PoMesh3D.h>
#include <Tessaro/properties/PoDomain.h>
#include <Tessaro/properties/PoIsovaluesList.h>
#include <Tessaro/properties/PoLinearDataMapping.h>
#include <Tessaro/properties/PoRegularCartesianGrid2D.h>
#include <Tessaro/properties/PoRegularCartesianGrid3D.h>
#include <Tessaro/properties/PoRegularMesh1D.h>
#include <Tessaro/streamnodes/PoBaseStreamLine.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoType.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoMFEnum.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const int kOutOfRange[] = {-1, 99, INT_MAX};
const int kSize = 48;

// The state a node draws from: a domain, a transparent mapping, isovalues, and a mesh of the
// dimension its class reads (a 1D mesh for everything that reads none).
SoSeparator* sceneFor(SoType type)
{
  auto* root = new SoSeparator;
  auto* domain = new PoDomain;
  domain->min.setValue(0, 0, 0);
  domain->max.setValue(10, 10, 10);
  root->addChild(domain);
  auto* mapping = new PoLinearDataMapping;
  mapping->value1 = 0.0f;
  mapping->value2 = 10.0f;
  mapping->color1.setValue(1, 0, 0);
  mapping->color2.setValue(0, 0, 1);
  mapping->transparencyEnabled = TRUE;
  mapping->transparency1 = 0.2f;
  root->addChild(mapping);
  auto* isovalues = new PoIsovaluesList;
  const float levels[] = {2, 4, 6, 8};
  isovalues->isovaluesList.setValues(0, 4, levels);
  root->addChild(isovalues);

  if (type.isDerivedFrom(PoMesh3D::getClassTypeId()) || type.isDerivedFrom(PoBaseStreamLine::getClassTypeId())) {
    PbRegularCartesianGrid3D grid(4, 4, 4, 0, 0, 0, 10, 10, 10, TRUE);
    std::vector<float> values;
    std::vector<SbVec3f> vectors;
    for (int n = 0; n < grid.getNumNodes(); ++n) {
      const SbVec3f p = grid.getNodeCoord(n);
      values.push_back(p[0]);
      vectors.emplace_back(1.0f, 0.5f * p[1] / 10.0f, 0.25f);
    }
    grid.addValuesSet(0, values.data(), "x");
    grid.addVecsSet(0, vectors.data(), "flow");
    auto* node = new PoRegularCartesianGrid3D;
    node->mesh.setValue(grid);
    root->addChild(node);
  } else if (type.isDerivedFrom(PoMesh::getClassTypeId())) {
    PbRegularCartesianGrid2D grid(5, 5, 0, 0, 10, 10, TRUE);
    std::vector<float> values;
    std::vector<SbVec3f> vectors;
    for (int n = 0; n < grid.getNumNodes(); ++n) {
      const SbVec3f p = grid.getNodeCoord(n);
      values.push_back(p[0]);
      vectors.emplace_back(1.0f, 0.5f, 0.0f);
    }
    grid.addValuesSet(0, values.data(), "x");
    grid.addVecsSet(0, vectors.data(), "flow");
    auto* node = new PoRegularCartesianGrid2D;
    node->mesh.setValue(grid);
    root->addChild(node);
  } else {
    PbRegularMesh1D mesh(6, 0, 10);
    const float y[] = {1, 4, 2, 8, 5, 7};
    const float colour[] = {0, 2, 4, 6, 8, 10};
    mesh.addValuesSet(0, y, "y");
    mesh.addValuesSet(1, colour, "colour");
    mesh.addValuesSet(2, y, "low");
    mesh.addValuesSet(3, colour, "high");
    auto* node = new PoRegularMesh1D;
    node->mesh.setValue(mesh);
    root->addChild(node);
  }
  return root;
}

// Settings that make a kit draw from the state above (a field the class does not have is
// skipped by Coin).
void drawFromTheState(SoFieldContainer* node)
{
  const std::pair<const char*, const char*> settings[] = {{"valuesIndex", "0"},
                                                          {"vecsIndex", "0"},
                                                          {"valuesIndexForLevel", "0"},
                                                          {"levelValue", "5"},
                                                          {"coloringType", "COLOR_MAPPING"},
                                                          {"yValuesIndex", "0"},
                                                          {"colorValuesIndex", "1"},
                                                          {"startPoints", "[1 1 1, 5 5 5]"}};
  for (const auto& setting : settings)
    if (node->getField(setting.first))
      node->set((std::string(setting.first) + " " + setting.second).c_str());
}

// A property node works through the kits after it: a curve, a bar chart and labels read the
// 1D hints, filters, label hints, bevel, profile and formats of the state.
void addReaders(SoGroup* root)
{
  root->addChild(new PoCurve);
  root->addChild(new PoLinearBar);
  root->addChild(new PoLabel);
}

// The enumeration fields of a node (Coin's own base classes have none that matter here).
std::vector<SoField*> enumerationFields(SoNode* node)
{
  SoFieldList fields;
  node->getFields(fields);
  std::vector<SoField*> out;
  for (int i = 0; i < fields.getLength(); ++i)
    if (fields[i]->isOfType(SoSFEnum::getClassTypeId()) || fields[i]->isOfType(SoMFEnum::getClassTypeId()))
      out.push_back(fields[i]);
  return out;
}

void setEnum(SoField* field, int value)
{
  if (field->isOfType(SoSFEnum::getClassTypeId()))
    static_cast<SoSFEnum*>(field)->setValue(value);
  else
    static_cast<SoMFEnum*>(field)->set1Value(0, value);
}

class EnumerationRange : public MessageCapture {
protected:
  static void SetUpTestSuite()
  {
    setenv("COIN_FORCE_FREETYPE_OFF", "1", 1);
    tessaroTestInit();
  }
};

TEST_F(EnumerationRange, EveryEnumerationFieldOfEveryClassTakesValuesOutsideItsEnumeration)
{
  headless::HeadlessContext context(kSize, kSize);
  SoTypeList types;
  SoType::getAllDerivedFrom(SoNode::getClassTypeId(), types);
  std::set<std::string> classesWithEnums;
  int settings = 0;
  for (int t = 0; t < types.getLength(); ++t) {
    const SoType type = types[t];
    const std::string name = type.getName().getString();
    if (name.compare(0, 2, "Po") != 0 || !type.canCreateInstance())
      continue;
    SoNode* probe = static_cast<SoNode*>(type.createInstance());
    probe->ref();
    const std::vector<SoField*> probeFields = enumerationFields(probe);
    // A field with registered values has its default among them: the kits draw nothing for a
    // value the enumeration does not have. (A field may register none and take plain numbers:
    // the label chart's axis.)
    for (SoField* field : probeFields) {
      SbName fieldName;
      probe->getFieldName(field, fieldName);
      if (!field->isOfType(SoSFEnum::getClassTypeId()))
        continue;
      const auto* single = static_cast<SoSFEnum*>(field);
      if (single->getNumEnums() == 0)
        continue;
      bool known = false;
      SbName valueName;
      for (int i = 0; i < single->getNumEnums(); ++i)
        known = known || single->getEnum(i, valueName) == single->getValue();
      EXPECT_TRUE(known) << name << "." << fieldName.getString() << " default " << single->getValue();
    }
    const size_t fieldCount = probeFields.size();
    probe->unref();
    if (fieldCount == 0)
      continue;
    classesWithEnums.insert(name);
    for (size_t f = 0; f < fieldCount; ++f) {
      // A fresh node per field, so that every other field holds its default.
      SoSeparator* root = sceneFor(type);
      root->ref();
      auto* node = static_cast<SoNode*>(type.createInstance());
      drawFromTheState(node);
      root->addChild(node);
      if (!node->isOfType(SoBaseKit::getClassTypeId()))
        addReaders(root);
      SoField* field = enumerationFields(node)[f];
      SbName fieldName;
      node->getFieldName(field, fieldName);
      for (int value : kOutOfRange) {
        SCOPED_TRACE(name + "." + fieldName.getString() + " = " + std::to_string(value));
        setEnum(field, value);
        ++settings;
        SoGetBoundingBoxAction box{SbViewportRegion(kSize, kSize)};
        box.apply(root);
        SoSeparator* viewed = headless::addCameraAndLight(root, kSize, kSize);
        viewed->ref();
        if (context.isValid())
          headless::render(context, viewed);
        SoRayPickAction pick{SbViewportRegion(kSize, kSize)};
        pick.setPoint(SbVec2s(kSize / 2, kSize / 2));
        pick.setPickAll(TRUE);
        pick.apply(viewed);
        viewed->unref();
        EXPECT_FALSE(writtenText(root).empty());
        // The value stays as the application set it.
        SoField* after = enumerationFields(node)[f];
        EXPECT_EQ(after, field);
      }
      root->unref();
    }
  }
  // The walk reached the kits of every area that has enumeration fields.
  for (const char* expected : {"PoSingleHistogram", "PoMultipleHistogram", "PoLinearAxis", "PoTimeAxis",
                               "PoAutoCubeAxis", "PoItemLegend", "PoArrow", "PoMeshFilled", "PoMeshSkin",
                               "PoStreamLine", "PoLabelHints", "PoNumericDisplayFormat", "PoPieChart2D"})
    EXPECT_EQ(classesWithEnums.count(expected), 1u) << expected;
  EXPECT_GT(settings, 900);
}

// The six text fields of the histograms: the texts of that kind go, with a warning naming the
// field; the other texts and the bars stay.
TEST_F(EnumerationRange, HistogramTextFieldsOutsideTheirEnumerationDrawNoTextOfThatKind)
{
  struct Case {
    const char* field;
    const char* part;
  };
  const Case cases[] = {
    {"valuePosition", "valueText"}, {"valuePath", "valueText"}, {"namePosition", "nameText"},
    {"namePath", "nameText"},       {"sumPosition", "sumText"}, {"sumPath", "sumText"},
  };
  for (const Case& c : cases)
    for (int value : kOutOfRange) {
      SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(value));
      messages.clear();
      auto* kit = new PoMultipleHistogram;
      kit->ref();
      kit->setName("sales");
      kit->numColumns = 2;
      const float values[] = {3, 5};
      kit->value.setValues(0, 2, values);
      kit->rowName.set1Value(0, "north");
      auto* field = static_cast<SoSFEnum*>(kit->getField(c.field));
      ASSERT_NE(field, nullptr);
      field->setValue(value);
      SoGetBoundingBoxAction action{SbViewportRegion()};
      action.apply(kit);
      ASSERT_NE(kit->getPart("bar", FALSE), nullptr);
      for (const char* part : {"valueText", "nameText", "sumText"}) {
        auto* group = static_cast<SoGroup*>(kit->getPart(part, FALSE));
        ASSERT_NE(group, nullptr) << part;
        if (std::string(part) == c.part)
          EXPECT_EQ(group->getNumChildren(), 0) << part;
        else
          EXPECT_GT(group->getNumChildren(), 0) << part;
      }
      EXPECT_TRUE(contains(std::string("sales.") + c.field + " is " + std::to_string(value)));
      kit->unref();
    }
}

// Fields that choose the layout draw nothing at all: the bars go as well as the texts.
TEST_F(EnumerationRange, HistogramLayoutFieldsOutsideTheirEnumerationDrawNothing)
{
  struct Case {
    std::function<PoHistogram*()> make;
    const char* field;
  };
  auto single = [] {
    const float values[] = {1, 2};
    return static_cast<PoHistogram*>(new PoSingleHistogram(SbVec2f(0, 0), 1, PoHistogram::X, 2, values, nullptr));
  };
  auto multiple = [] {
    auto* kit = new PoMultipleHistogram;
    kit->numColumns = 2;
    const float values[] = {1, 2};
    kit->value.setValues(0, 2, values);
    return static_cast<PoHistogram*>(kit);
  };
  const Case cases[] = {{single, "type"},           {single, "barSpaceType"},     {multiple, "type"},
                        {multiple, "barSpaceType"}, {multiple, "representation"}, {multiple, "histogPath"}};
  for (const Case& c : cases) {
    PoHistogram* kit = c.make();
    kit->ref();
    SCOPED_TRACE(std::string(kit->getTypeId().getName().getString()) + "." + c.field);
    SoGetBoundingBoxAction action{SbViewportRegion()};
    action.apply(kit);
    ASSERT_NE(kit->getPart("bar", FALSE), nullptr);
    messages.clear();
    static_cast<SoSFEnum*>(kit->getField(c.field))->setValue(99);
    action.apply(kit);
    EXPECT_EQ(kit->getPart("bar", FALSE), nullptr);
    EXPECT_EQ(kit->getPart("valueText", FALSE), nullptr);
    EXPECT_TRUE(contains(std::string(c.field) + " is 99"));
    kit->unref();
  }
}

// Legends: the title and the value texts go when a field that places them holds a value outside
// its enumeration; the other texts stay.
TEST_F(EnumerationRange, LegendTextFieldsOutsideTheirEnumerationDrawNoTextOfThatKind)
{
  struct Case {
    const char* field;
    const char* gone;
    const char* kept;
  };
  const Case cases[] = {{"titleVisibility", "title", "valueText"},
                        {"titlePosition", "title", "valueText"},
                        {"titlePath", "title", "valueText"},
                        {"valueVisibility", "valueText", "title"},
                        {"valuePosition", "valueText", "title"}};
  for (const Case& c : cases)
    for (int value : kOutOfRange) {
      SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(value));
      messages.clear();
      auto* legend = new PoItemLegend;
      legend->ref();
      legend->setName("key");
      const char* items[] = {"first", "second"};
      legend->item.setValues(0, 2, items);
      legend->titleVisibility = PoLegend::VISIBILITY_ON;
      legend->titleString = "Title";
      legend->titleFontSize = 0.1f;
      static_cast<SoSFEnum*>(legend->getField(c.field))->setValue(value);
      SoGetBoundingBoxAction action{SbViewportRegion()};
      action.apply(legend);
      EXPECT_EQ(legend->getPart(c.gone, FALSE), nullptr);
      EXPECT_NE(legend->getPart(c.kept, FALSE), nullptr);
      EXPECT_TRUE(contains(std::string("key.") + c.field + " is " + std::to_string(value)));
      legend->unref();
    }
}

// Axes: a field outside its enumeration hides what it describes, exactly as switching that kind
// off does, with a warning naming the field.
TEST_F(EnumerationRange, AxisFieldsOutsideTheirEnumerationHideWhatTheyDescribe)
{
  struct Case {
    const char* field;
    const char* hidden; // the setting that hides the same kind
    const char* part;
  };
  const Case cases[] = {
    {"gradVisibility", "gradVisibility VISIBILITY_OFF", "mainGradText"},
    {"gradPosition", "gradVisibility VISIBILITY_OFF", "mainGradText"},
    {"gradPath", "gradVisibility VISIBILITY_OFF", "mainGradText"},
    {"titleVisibility", "titleVisibility VISIBILITY_OFF", "title"},
    {"titlePosition", "titleVisibility VISIBILITY_OFF", "title"},
    {"titlePath", "titleVisibility VISIBILITY_OFF", "title"},
    {"tickVisibility", "tickVisibility VISIBILITY_OFF", "mainGradTick"},
    {"tickPosition", "tickVisibility VISIBILITY_OFF", "mainGradTick"},
    {"tickSubDef", "tickVisibility VISIBILITY_OFF", "mainGradTick"},
    {"gridVisibility", "gridVisibility VISIBILITY_OFF", "mainGradGrid"},
    {"arrowVisibility", "arrowVisibility VISIBILITY_OFF", "arrow"},
  };
  // What a part holds: its node count, enough to tell drawn from hidden.
  auto size = [](SoNode* part) {
    if (!part)
      return -1;
    SoSearchAction search;
    search.setType(SoNode::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(part);
    return search.getPaths().getLength();
  };
  auto axis = [](const char* setting, const char* field, int value) {
    auto* kit = new PoLinearAxis(SbVec3f(0, 0, 0), 10, PoCartesianAxis::XY, 1);
    kit->ref();
    kit->setName("time");
    kit->titleString = "seconds";
    kit->titleVisibility = PoAxis::VISIBILITY_ON;
    kit->gridVisibility = PoAxis::VISIBILITY_ON;
    kit->gridLengthGradSide = 2;
    kit->arrowVisibility = PoAxis::VISIBILITY_ON;
    if (setting)
      kit->SoFieldContainer::set(setting);
    if (field)
      static_cast<SoSFEnum*>(kit->getField(field))->setValue(value);
    SoGetBoundingBoxAction action{SbViewportRegion()};
    action.apply(kit);
    return kit;
  };
  for (const Case& c : cases) {
    PoLinearAxis* shown = axis(nullptr, nullptr, 0);
    PoLinearAxis* hidden = axis(c.hidden, nullptr, 0);
    ASSERT_NE(size(shown->getPart(c.part, FALSE)), size(hidden->getPart(c.part, FALSE))) << c.part;
    for (int value : kOutOfRange) {
      SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(value));
      messages.clear();
      PoLinearAxis* spoilt = axis(nullptr, c.field, value);
      EXPECT_EQ(size(spoilt->getPart(c.part, FALSE)), size(hidden->getPart(c.part, FALSE))) << c.part;
      EXPECT_TRUE(contains(std::string("time.") + c.field + " is " + std::to_string(value)));
      spoilt->unref();
    }
    shown->unref();
    hidden->unref();
  }
}

} // namespace
