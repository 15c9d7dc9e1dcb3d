// Linear axis kits: graduation rule, generated parts after a bounding-box action, text and
// format sources, degenerate input.
#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/properties/PoDomain.h>

#include "SceneText.h"
#include "TessaroTest.h"

#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

class LinearAxisTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }

  void SetUp() override
  {
    root = new SoSeparator;
    root->ref();
    // A kit dropping a destroyed attribute object is marked modified without notifying (so as
    // not to redraw from inside a destructor); a cached root would never reach it again.
    root->boundingBoxCaching = SoSeparator::OFF;
  }
  void TearDown() override { root->unref(); }

  PoLinearAxis* addAxis(const SbVec3f& start, float end, PoLinearAxis::Type type, float step = 0.0f)
  {
    auto* axis = new PoLinearAxis(start, end, type, step);
    root->addChild(axis);
    return axis;
  }

  // A bounding-box traversal rebuilds the modified kits.
  void traverse()
  {
    SoGetBoundingBoxAction bbox(SbViewportRegion(100, 100));
    bbox.apply(root);
  }

  SoSeparator* root = nullptr;
};

SoGroup* group(PoLinearAxis* axis, const char* part)
{
  return dynamic_cast<SoGroup*>(axis->getPart(part, FALSE));
}

// The strings of every text node below a node, in traversal order.
std::vector<std::string> texts(SoNode* node)
{
  std::vector<std::string> out;
  if (!node)
    return out;
  SoSearchAction search;
  search.setType(SoAsciiText::getClassTypeId()); // the annotation text derives from it
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(node);
  const SoPathList& paths = search.getPaths();
  for (int i = 0; i < paths.getLength(); ++i) {
    auto* text = static_cast<SoAsciiText*>(paths[i]->getTail());
    std::string s;
    for (int j = 0; j < text->string.getNum(); ++j)
      s += (j ? "\n" : "") + std::string(text->string[j].getString());
    out.push_back(s);
  }
  return out;
}

// The points of the first coordinate node directly in a group.
std::vector<SbVec3f> points(SoGroup* g)
{
  std::vector<SbVec3f> out;
  for (int i = 0; g && i < g->getNumChildren(); ++i)
    if (auto* c = dynamic_cast<SoCoordinate3*>(g->getChild(i))) {
      for (int j = 0; j < c->point.getNum(); ++j)
        out.push_back(c->point[j]);
      break;
    }
  return out;
}

SbMatrix placement(PoLinearAxis* axis)
{
  auto* t = dynamic_cast<SoMatrixTransform*>(axis->getPart("transform", FALSE));
  return t ? t->matrix.getValue() : SbMatrix::identity();
}

SbVec3f toScene(const SbMatrix& m, const SbVec3f& p)
{
  SbVec3f out;
  m.multVecMatrix(p, out);
  return out;
}

std::vector<std::string> strs(std::initializer_list<const char*> l)
{
  return std::vector<std::string>(l.begin(), l.end());
}

// The box of every vertex a node draws (lines, faces, text glyphs), in scene coordinates.
SbBox3f drawnBox(SoNode* node)
{
  struct Collect {
    static void vertex(SbBox3f* box, SoCallbackAction* a, const SoPrimitiveVertex* v)
    {
      SbVec3f p;
      a->getModelMatrix().multVecMatrix(v->getPoint(), p);
      box->extendBy(p);
    }
    static void triangle(void* d, SoCallbackAction* a, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                         const SoPrimitiveVertex* v3)
    {
      for (const SoPrimitiveVertex* v : {v1, v2, v3})
        vertex(static_cast<SbBox3f*>(d), a, v);
    }
    static void segment(void* d, SoCallbackAction* a, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2)
    {
      vertex(static_cast<SbBox3f*>(d), a, v1);
      vertex(static_cast<SbBox3f*>(d), a, v2);
    }
  };
  SbBox3f box;
  SoCallbackAction action;
  action.addTriangleCallback(SoShape::getClassTypeId(), Collect::triangle, &box);
  action.addLineSegmentCallback(SoShape::getClassTypeId(), Collect::segment, &box);
  action.apply(node);
  return box;
}

// ---------------------------------------------------------------------------------------------

TEST(LinearAxisClasses, RegisteredUnderTheirParents)
{
  tessaroTestInit();
  const char* chain[] = {"PoLinearAxis", "PoCartesianAxis", "PoAxis", "PoBaseAxis", "PoPloxan", "PoBase"};
  for (int i = 0; i + 1 < 6; ++i) {
    SCOPED_TRACE(chain[i]);
    SoType t = SoType::fromName(chain[i]);
    ASSERT_FALSE(t.isBad());
    EXPECT_EQ(t.getParent(), SoType::fromName(chain[i + 1]));
  }
  // The abstract-looking bases are creatable by name and draw nothing.
  for (const char* name : {"PoPloxan", "PoBaseAxis"}) {
    SCOPED_TRACE(name);
    SoType t = SoType::fromName(name);
    ASSERT_TRUE(t.canCreateInstance());
    auto* node = static_cast<SoNode*>(t.createInstance());
    ASSERT_NE(node, nullptr);
    node->ref();
    EXPECT_EQ(node->getTypeId(), t);
    SoGetBoundingBoxAction bbox(SbViewportRegion(100, 100));
    bbox.apply(node);
    EXPECT_TRUE(bbox.getBoundingBox().isEmpty());
    node->unref();
  }
}

// The public graduation rule, for the ranges the value legends and the axes meet.
TEST(LinearAxisRule, GetLinGradsTable)
{
  struct Row {
    const char* name;
    PoLinearAxis::GradFit fit;
    float start, end, stepIn, step, first;
    int count;
  } rows[] = {
    {"0..100", PoLinearAxis::GRAD_UNFIT, 0, 100, 0, 20, 0, 6},
    {"0.3..4.8 unfit", PoLinearAxis::GRAD_UNFIT, 0.3f, 4.8f, 0, 0.5f, 0.5f, 9},
    {"0.3..4.8 fit", PoLinearAxis::GRAD_FIT, 0.3f, 4.8f, 0, 0.5f, 0.3f, 10},
    {"100..0", PoLinearAxis::GRAD_UNFIT, 100, 0, 0, -20, 100, 6},
    {"step 3 kept", PoLinearAxis::GRAD_UNFIT, 0, 10, 3, 3, 0, 4},
    {"step -3 on a growing range", PoLinearAxis::GRAD_UNFIT, 0, 10, -3, 3, 0, 4},
    {"tiny", PoLinearAxis::GRAD_UNFIT, 1e-6f, 3e-6f, 0, 3e-7f, 1.2e-6f, 7},
    {"huge", PoLinearAxis::GRAD_UNFIT, 0, 1e30f, 0, 2e29f, 0, 6},
    {"negative", PoLinearAxis::GRAD_UNFIT, -50, -10, 0, 5, -50, 9},
    {"min = max", PoLinearAxis::GRAD_UNFIT, 5, 5, 0, 0, 5, 0},
    {"NaN", PoLinearAxis::GRAD_UNFIT, 0, std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0},
    {"infinite", PoLinearAxis::GRAD_UNFIT, 0, std::numeric_limits<float>::infinity(), 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    float step = r.stepIn, first = -1;
    int count = -1;
    PoLinearAxis::getLinGrads(r.fit, r.start, r.end, step, first, count);
    EXPECT_NEAR(step, r.step, 1e-5 * std::fabs(r.step));
    EXPECT_NEAR(first, r.first, 1e-5 * std::fabs(r.first) + 1e-30);
    EXPECT_EQ(count, r.count);
  }
  float first = -1;
  int count = -1;
  PoLinearAxis::getLinGradFirstGrad(PoLinearAxis::GRAD_UNFIT, 2, 2, 1, first, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(first, 2);
}

// ---------------------------------------------------------------------------------------------
// Generated parts

TEST_F(LinearAxisTest, TextsOfARangeZeroToTen)
{
  PoLinearAxis* axis = addAxis(SbVec3f(0, 0, 0), 10, PoLinearAxis::XY);
  traverse();
  EXPECT_EQ(texts(group(axis, "mainGradText")), strs({"0", "2", "4", "6", "8", "10"}));
  EXPECT_FLOAT_EQ(axis->getStep(), 2);
  EXPECT_TRUE(texts(group(axis, "multFactor")).empty());
  const float* coords = nullptr;
  ASSERT_EQ(axis->getMainGradCoords(coords), 6);
  EXPECT_FLOAT_EQ(coords[5], 10);
}

TEST_F(LinearAxisTest, PowerOfTenGoesToTheFactor)
{
  PoLinearAxis* axis = addAxis(SbVec3f(0, 0, 0), 5000, PoLinearAxis::XY);
  traverse();
  EXPECT_EQ(texts(group(axis, "mainGradText")), strs({"0", "1", "2", "3", "4", "5"}));
  const std::vector<std::string> factor = texts(group(axis, "multFactor"));
  EXPECT_EQ(factor, strs({"x 10", "3"}));
  // The factor stands beyond the end (after the last text).
  PoLinearAxis::MultFactorPosition position;
  float distance = 0;
  axis->getMultFactor(position, distance);
  EXPECT_EQ(position, PoLinearAxis::MULT_FACTOR_END);
  EXPECT_GT(distance, 0);
  // Both extremities.
  axis->multFactorPosition = PoLinearAxis::MULT_FACTOR_EXTR;
  traverse();
  EXPECT_EQ(texts(group(axis, "multFactor")).size(), 4u);
  // As a suffix of every text, with an empty factor group.
  axis->multFactorPosition = PoLinearAxis::MULT_FACTOR_GRAD;
  traverse();
  EXPECT_EQ(texts(group(axis, "mainGradText")), strs({"0E3", "1E3", "2E3", "3E3", "4E3", "5E3"}));
  ASSERT_NE(group(axis, "multFactor"), nullptr);
  EXPECT_EQ(group(axis, "multFactor")->getNumChildren(), 0);
}

// Line, arrow, ticks, grid lines and title in every plane, checked in scene coordinates.
TEST_F(LinearAxisTest, SixPlanes)
{
  struct Row {
    PoLinearAxis::Type type;
    const char* name;
    SbVec3f along;    // unit direction of the axis
    SbVec3f gradSide; // where ticks and texts stand by default
  } rows[] = {
    {PoLinearAxis::XY, "XY", SbVec3f(1, 0, 0), SbVec3f(0, -1, 0)}, // texts below
    {PoLinearAxis::XZ, "XZ", SbVec3f(1, 0, 0), SbVec3f(0, 0, 1)},
    {PoLinearAxis::YX, "YX", SbVec3f(0, 1, 0), SbVec3f(-1, 0, 0)},
    {PoLinearAxis::YZ, "YZ", SbVec3f(0, 1, 0), SbVec3f(0, 0, 1)},
    {PoLinearAxis::ZX, "ZX", SbVec3f(0, 0, 1), SbVec3f(1, 0, 0)},
    {PoLinearAxis::ZY, "ZY", SbVec3f(0, 0, 1), SbVec3f(0, -1, 0)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    root->removeAllChildren();
    const SbVec3f start(0.25f, 0.5f, 0.75f);
    PoLinearAxis* axis = addAxis(start, 2, r.type);
    axis->titleVisibility = PoAxis::VISIBILITY_ON;
    axis->titleString = "Title";
    axis->gridVisibility = PoAxis::VISIBILITY_ON;
    traverse();
    const SbMatrix m = placement(axis);

    // The line runs from the start point to the end value along the axis.
    const std::vector<SbVec3f> line = points(group(axis, "body"));
    ASSERT_EQ(line.size(), 2u);
    SbVec3f endPoint = start;
    const float startAlong = start.dot(r.along);
    endPoint += r.along * (2 - startAlong);
    EXPECT_TRUE(toScene(m, line[0]).equals(start, 1e-5f));
    EXPECT_TRUE(toScene(m, line[1]).equals(endPoint, 1e-5f));

    // The arrow tip lies beyond the end, 0.05 of the domain further.
    const std::vector<SbVec3f> arrow = points(group(axis, "arrow"));
    ASSERT_EQ(arrow.size(), 3u);
    EXPECT_TRUE(toScene(m, arrow[2]).equals(endPoint + r.along * 0.05f, 1e-5f));

    // Main ticks stand on the graduation side, 0.025 long for few graduations.
    const std::vector<SbVec3f> ticks = points(group(axis, "mainGradTick"));
    ASSERT_FALSE(ticks.empty());
    const SbVec3f tick = toScene(m, ticks[1]) - toScene(m, ticks[0]);
    EXPECT_TRUE(tick.equals(r.gradSide * 0.025f, 1e-5f)) << tick[0] << " " << tick[1] << " " << tick[2];

    // Grid lines, by default one data unit long on the other side.
    const std::vector<SbVec3f> grid = points(group(axis, "mainGradGrid"));
    ASSERT_EQ(grid.size(), ticks.size());
    const SbVec3f gridLine = toScene(m, grid[1]) - toScene(m, grid[0]);
    EXPECT_TRUE(gridLine.equals(-r.gradSide, 1e-5f));

    EXPECT_EQ(texts(group(axis, "mainGradText")).size(), ticks.size() / 2);
    EXPECT_EQ(texts(group(axis, "title")), strs({"Title"}));
    auto* font = dynamic_cast<SoFont*>(axis->getPart("titleApp.font", FALSE));
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->size.getValue(), 0.055f);
  }
}

// Under a domain whose sides differ a lot, the bounding box of an axis (line, arrow, ticks,
// texts, title) is the box of what it draws: no part is measured in the wrong space.
TEST_F(LinearAxisTest, BoundingBoxUnderADomainIsWhatIsDrawn)
{
  const struct {
    PoLinearAxis::Type type;
    const char* name;
    float end;
  } rows[] = {
    {PoLinearAxis::XY, "XY", 10}, {PoLinearAxis::XZ, "XZ", 10},  {PoLinearAxis::YX, "YX", 1},
    {PoLinearAxis::YZ, "YZ", 1},  {PoLinearAxis::ZX, "ZX", 200}, {PoLinearAxis::ZY, "ZY", 200},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    root->removeAllChildren();
    auto* domain = new PoDomain;
    domain->min.setValue(0, -1, 0);
    domain->max.setValue(10, 1, 200);
    root->addChild(domain);
    PoLinearAxis* axis = addAxis(SbVec3f(0, -1, 0), r.end, r.type);
    axis->titleVisibility = PoAxis::VISIBILITY_ON;
    axis->titleString = "Title";

    SoGetBoundingBoxAction bbox(SbViewportRegion(100, 100));
    bbox.apply(root);
    const SbBox3f box = bbox.getBoundingBox();
    const SbBox3f drawn = drawnBox(root);
    ASSERT_FALSE(drawn.isEmpty());
    float dx, dy, dz;
    drawn.getSize(dx, dy, dz);
    // Text boxes take the font's whole line height, a little more than the glyphs drawn.
    const float slack = 0.05f * std::max(dx, std::max(dy, dz));
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(box.getMin()[i], drawn.getMin()[i] + 1e-4f) << "axis " << i;
      EXPECT_GE(box.getMax()[i], drawn.getMax()[i] - 1e-4f) << "axis " << i;
      EXPECT_GE(box.getMin()[i], drawn.getMin()[i] - slack) << "axis " << i;
      EXPECT_LE(box.getMax()[i], drawn.getMax()[i] + slack) << "axis " << i;
    }
  }
}

TEST_F(LinearAxisTest, ReversedAxisAndGridLengths)
{
  PoLinearAxis* axis = addAxis(SbVec3f(10, 0, 0), 0, PoLinearAxis::XY);
  axis->gridVisibility = PoAxis::VISIBILITY_ON;
  axis->gridLengthGradOtherSide = 0;
  axis->gridLengthGradSide = 0;
  traverse();
  const std::vector<SbVec3f> arrow = points(group(axis, "arrow"));
  ASSERT_EQ(arrow.size(), 3u);
  EXPECT_FLOAT_EQ(arrow[2][0], -0.05f);
  EXPECT_EQ(texts(group(axis, "mainGradText")), strs({"10", "8", "6", "4", "2", "0"}));
  ASSERT_NE(group(axis, "mainGradGrid"), nullptr);
  EXPECT_EQ(group(axis, "mainGradGrid")->getNumChildren(), 0);

  axis->gridLengthGradSide = 2;
  traverse();
  // Only the graduation-side lines (XY texts below: toward -y), two data units long.
  const std::vector<SbVec3f> grid = points(group(axis, "mainGradGrid"));
  ASSERT_EQ(grid.size(), 12u);
  EXPECT_FLOAT_EQ(toScene(placement(axis), grid[1])[1], -2.0f);
}

TEST_F(LinearAxisTest, ResolvedAttributesAfterARebuild)
{
  PoLinearAxis* axis = addAxis(SbVec3f(0, 0, 0), 1, PoLinearAxis::XY);
  PoAxis::Visibility vis;
  PoAxis::GradPosition pos;
  PoAxis::TextPath path;
  SbString font, add;
  float size = -1, dist = -1;
  int addVis = -1;
  axis->getGrad(vis, pos, path, font, size, dist, addVis, add);
  EXPECT_EQ(vis, PoAxis::VISIBILITY_DEPEND);
  EXPECT_EQ(pos, PoAxis::GRAD_DEPEND);
  EXPECT_EQ(path, PoAxis::PATH_DEPEND);
  EXPECT_EQ(font, PbMiscTextAttr().getFontName());
  EXPECT_EQ(size, 0);
  EXPECT_EQ(dist, 0);
  EXPECT_EQ(addVis, FALSE);

  traverse();
  axis->getGrad(vis, pos, path, font, size, dist, addVis, add);
  EXPECT_EQ(vis, PoAxis::VISIBILITY_ON);
  EXPECT_EQ(pos, PoAxis::GRAD_BELOW);
  EXPECT_EQ(path, PoAxis::PATH_RIGHT);
  EXPECT_GT(size, 0);
  EXPECT_GT(dist, 0);
  PoAxis::TitlePosition tpos;
  SbString title;
  axis->getTitle(vis, tpos, path, font, size, dist, title);
  EXPECT_EQ(vis, PoAxis::VISIBILITY_OFF);
  EXPECT_EQ(axis->getReverseFlag(), PoAxis::AXIS_NO_REVERSE);
  PoAxis::TickPosition tickPos;
  PoAxis::TickSubDef subDef;
  float mainLength, subLength;
  unsigned short k, first, last;
  axis->getTick(vis, tickPos, mainLength, subLength, subDef, k, first, last);
  EXPECT_FLOAT_EQ(mainLength, 0.025f);
  EXPECT_FLOAT_EQ(subLength, 0.0125f);
}

// Start equal to end, or a non-finite end: nothing drawn, no hang; earlier parts stay. A
// non-finite end is refused before any part is made, and that rebuild still ends; a start at
// its end leaves the axis unbuilt.
TEST_F(LinearAxisTest, DegenerateRanges)
{
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float end : {0.0f, inf, nan}) {
    SCOPED_TRACE(end);
    root->removeAllChildren();
    PoLinearAxis* axis = addAxis(SbVec3f(0, 0, 0), end, PoLinearAxis::XY);
    traverse();
    EXPECT_EQ(axis->getPart("body", FALSE), nullptr);
    EXPECT_EQ(axis->getPart("mainGradText", FALSE), nullptr);
    EXPECT_EQ(axis->getPart("transform", FALSE) != nullptr, std::isfinite(end));
    EXPECT_EQ(axis->isBuilt() != FALSE, !std::isfinite(end));
  }
  // A built axis keeps its parts when its range collapses.
  root->removeAllChildren();
  PoLinearAxis* axis = addAxis(SbVec3f(0, 0, 0), 10, PoLinearAxis::XY);
  traverse();
  SoNode* body = axis->getPart("body", FALSE);
  ASSERT_NE(body, nullptr);
  axis->end = 0;
  traverse();
  EXPECT_EQ(axis->getPart("body", FALSE), body);
  // Margins that cross: no graduation, but line and arrow.
  axis->end = 10;
  axis->marginType = PoAxis::FIXED_MARGIN;
  axis->marginStart = 6;
  axis->marginEnd = 6;
  traverse();
  EXPECT_EQ(points(group(axis, "body")).size(), 2u);
  EXPECT_TRUE(texts(group(axis, "mainGradText")).empty());
}

TEST_F(LinearAxisTest, LongAddStringIsCut)
{
  PoLinearAxis* axis = addAxis(SbVec3f(0, 0, 0), 10, PoLinearAxis::XY);
  axis->gradAddStringVisibility = TRUE;
  axis->gradAddString = std::string(300, 'u').c_str();
  traverse();
  const std::vector<std::string> t = texts(group(axis, "mainGradText"));
  ASSERT_EQ(t.size(), 6u);
  for (const std::string& s : t)
    EXPECT_EQ(s.size(), size_t(PiAxisGraduation::TEXT_SIZE - 1));
  EXPECT_EQ(t[5].substr(0, 3), "10u");
}

// Text attributes and number format: the axis's own, else the traversal state's, else defaults.
TEST_F(LinearAxisTest, TextAttributesAndFormatSources)
{
  PoLinearAxis* axis = addAxis(SbVec3f(0, 0, 0), 10, PoLinearAxis::XY);
  traverse();
  auto fontName = [&]() {
    auto* font = dynamic_cast<SoFont*>(axis->getPart("mainGradTextApp.font", FALSE));
    return font ? std::string(font->name.getValue().getString()) : std::string("(none)");
  };
  EXPECT_EQ(fontName(), PbMiscTextAttr().getFontName().getString());

  auto attr = std::make_unique<PbMiscTextAttr>();
  attr->setFontName("Courier");
  axis->setMiscTextAttr(attr.get());
  traverse();
  EXPECT_EQ(fontName(), "Courier");
  attr->setFontName("Times");
  traverse();
  EXPECT_EQ(fontName(), "Times");
  // Destroying the attributes returns the axis to the defaults.
  attr.reset();
  traverse();

  EXPECT_EQ(fontName(), PbMiscTextAttr().getFontName().getString());
  // The field wins over any attributes.
  axis->gradFontName = "Helvetica";
  traverse();
  EXPECT_EQ(fontName(), "Helvetica");

  PbNumericDisplayFormat format(PbNumericDisplayFormat::FLOAT_FORMAT, 0, 2);
  axis->setFormat(&format);
  traverse();
  EXPECT_EQ(texts(group(axis, "mainGradText")), strs({"0.00", "2.00", "4.00", "6.00", "8.00", "10.00"}));
  format.setFormat(PbNumericDisplayFormat::INTEGER_FORMAT, 0, 0);
  traverse();
  EXPECT_EQ(texts(group(axis, "mainGradText"))[1], "2");
  axis->setFormat(nullptr);
  format.setFormat(PbNumericDisplayFormat::FLOAT_FORMAT, 0, 1);
  traverse();
  // Disconnected: the change of `format` no longer reaches the axis.
  EXPECT_EQ(texts(group(axis, "mainGradText"))[1], "2");
}

// Without objects of its own the axis takes both from the traversal state (a property node's
// job; a callback node stands in for it here).
TEST_F(LinearAxisTest, TextAttributesAndFormatFromTheState)
{
  struct StateObjects {
    PbMiscTextAttr attr;
    PbNumericDisplayFormat format{PbNumericDisplayFormat::FLOAT_FORMAT, 0, 1};
  } objects;
  objects.attr.setFontName("Courier");
  auto* setter = new SoCallback;
  setter->setCallback(
    [](void* data, SoAction* action) {
      auto* o = static_cast<StateObjects*>(data);
      SoNode* node = action->getCurPathTail();
      PoMiscTextAttrElement::set(action->getState(), node, &o->attr);
      PoNumericDisplayFormatElement::set(action->getState(), node, &o->format);
    },
    &objects);
  root->addChild(setter);
  PoLinearAxis* axis = addAxis(SbVec3f(0, 0, 0), 10, PoLinearAxis::XY);
  traverse();
  auto* font = dynamic_cast<SoFont*>(axis->getPart("mainGradTextApp.font", FALSE));
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->name.getValue().getString(), "Courier");
  EXPECT_EQ(texts(group(axis, "mainGradText"))[1], "2.0");
  // The axis's own format wins over the state's.
  PbNumericDisplayFormat own(PbNumericDisplayFormat::INTEGER_FORMAT, 0, 0);
  axis->setFormat(&own);
  traverse();
  EXPECT_EQ(texts(group(axis, "mainGradText"))[1], "2");
  axis->setFormat(nullptr);
}

// Fields or generated parts, by the node write format. Marking for one format sticks to the
// fields until they change again, so each format writes its own axis.
TEST_F(LinearAxisTest, WriteFormats)
{
  auto written = [](PoLinearAxis* axis) { return writtenText(axis); };
  PoLinearAxis* fieldsAxis = addAxis(SbVec3f(0, 0, 0), 10, PoLinearAxis::XY);
  PoLinearAxis* partsAxis = addAxis(SbVec3f(0, 0, 0), 10, PoLinearAxis::XY);
  fieldsAxis->titleString = "Depth";
  partsAxis->titleString = "Depth";
  traverse();

  std::string s = written(fieldsAxis);
  EXPECT_NE(s.find("titleString \"Depth\""), std::string::npos);
  EXPECT_NE(s.find("end 10"), std::string::npos);
  EXPECT_EQ(s.find("mainGradText "), std::string::npos);
  EXPECT_EQ(s.find("body "), std::string::npos);

  PoBase::setNodeWriteFormat(PoBase::PARTS_WRITE_FORMAT);
  s = written(partsAxis);
  PoBase::setNodeWriteFormat(PoBase::FIELDS_WRITE_FORMAT);
  EXPECT_EQ(s.find("titleString \"Depth\""), std::string::npos);
  EXPECT_EQ(s.find("end 10"), std::string::npos);
  EXPECT_NE(s.find("mainGradText "), std::string::npos);
  EXPECT_NE(s.find("body "), std::string::npos);
}

} // namespace

namespace {

// The worked placement: an XY axis from (0, 5, 0) to 10 under a domain of extents 10 x 100 has
// its line at y = 5 and automatic main ticks 0.025 x 100 long toward -y.
TEST_F(LinearAxisTest, TicksScaleWithTheDomainAcrossTheAxis)
{
  auto* domain = new PoDomain;
  domain->min.setValue(0, 0, 0);
  domain->max.setValue(10, 100, 1);
  root->addChild(domain);
  PoLinearAxis* axis = addAxis(SbVec3f(0, 5, 0), 10, PoLinearAxis::XY);
  traverse();
  const SbMatrix m = placement(axis);
  const std::vector<SbVec3f> line = points(group(axis, "body"));
  ASSERT_EQ(line.size(), 2u);
  EXPECT_TRUE(toScene(m, line[0]).equals(SbVec3f(0, 5, 0), 1e-4f));
  EXPECT_TRUE(toScene(m, line[1]).equals(SbVec3f(10, 5, 0), 1e-4f));
  const std::vector<SbVec3f> ticks = points(group(axis, "mainGradTick"));
  ASSERT_EQ(ticks.size(), 12u); // 0, 2, ..., 10
  for (size_t i = 0; i < ticks.size(); i += 2) {
    const SbVec3f tick = toScene(m, ticks[i + 1]) - toScene(m, ticks[i]);
    EXPECT_TRUE(tick.equals(SbVec3f(0, -2.5f, 0), 1e-4f)) << tick[0] << " " << tick[1];
  }
}

// Hidden graduation texts: no texts, a resolved font size of 0, and no multiplication factor.
TEST_F(LinearAxisTest, HiddenTextsSuppressTheFactor)
{
  PoLinearAxis* axis = addAxis(SbVec3f(0, 0, 0), 5000, PoLinearAxis::XY);
  axis->gradVisibility = PoAxis::VISIBILITY_OFF;
  traverse();
  EXPECT_TRUE(texts(group(axis, "mainGradText")).empty());
  ASSERT_NE(group(axis, "multFactor"), nullptr);
  EXPECT_EQ(group(axis, "multFactor")->getNumChildren(), 0);
  PoAxis::Visibility vis;
  PoAxis::GradPosition pos;
  PoAxis::TextPath path;
  SbString font, add;
  float size = -1, dist = -1;
  int addVis = -1;
  axis->getGrad(vis, pos, path, font, size, dist, addVis, add);
  EXPECT_EQ(vis, PoAxis::VISIBILITY_OFF);
  EXPECT_EQ(size, 0.0f);
  // Ticks and line are still drawn.
  EXPECT_EQ(points(group(axis, "mainGradTick")).size(), 12u);
}

// The box of the text glyphs of an axis that lie below one of its parts, in scene coordinates.
// The whole axis is traversed so that the fonts of its appearance kits apply.
SbBox3f textBox(PoLinearAxis* axis, const char* part)
{
  struct Collect {
    std::vector<SoNode*> nodes;
    SbBox3f box;
    static void triangle(void* d, SoCallbackAction* a, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                         const SoPrimitiveVertex* v3)
    {
      auto* c = static_cast<Collect*>(d);
      const SoNode* tail = a->getCurPathTail();
      bool mine = false;
      for (SoNode* n : c->nodes)
        mine = mine || n == tail;
      if (!mine)
        return;
      for (const SoPrimitiveVertex* v : {v1, v2, v3}) {
        SbVec3f p;
        a->getModelMatrix().multVecMatrix(v->getPoint(), p);
        c->box.extendBy(p);
      }
    }
  } collect;
  SoSearchAction search;
  search.setType(SoAsciiText::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(axis->getPart(part, FALSE));
  for (int i = 0; i < search.getPaths().getLength(); ++i)
    collect.nodes.push_back(search.getPaths()[i]->getTail());
  SoCallbackAction action;
  action.addTriangleCallback(SoAsciiText::getClassTypeId(), Collect::triangle, &collect);
  action.apply(axis);
  return collect.box;
}

// Whatever the path, the side and the reverse flag, graduation texts and the title in the
// middle stand wholly on the graduation side and extend away from the axis; a reversed axis
// mirrors them.
TEST_F(LinearAxisTest, TextsStandOnTheGraduationSide)
{
  const PoAxis::TextPath paths[] = {PoAxis::PATH_RIGHT, PoAxis::PATH_LEFT, PoAxis::PATH_UP, PoAxis::PATH_DOWN};
  const char* pathNames[] = {"right", "left", "up", "down"};
  for (int p = 0; p < 4; ++p)
    for (PoAxis::GradPosition side : {PoAxis::GRAD_ABOVE, PoAxis::GRAD_BELOW})
      for (PoAxis::AxisReverse reverse : {PoAxis::AXIS_NO_REVERSE, PoAxis::AXIS_REVERSE}) {
        SCOPED_TRACE(std::string(pathNames[p]) + (side == PoAxis::GRAD_ABOVE ? " above" : " below") +
                     (reverse == PoAxis::AXIS_REVERSE ? " reversed" : ""));
        root->removeAllChildren();
        PoLinearAxis* axis = addAxis(SbVec3f(0, 0, 0), 1, PoLinearAxis::XY);
        axis->gradPath = paths[p];
        axis->titlePath = paths[p];
        axis->gradPosition = side;
        axis->reverseFlag = reverse;
        axis->titleVisibility = PoAxis::VISIBILITY_ON;
        axis->titlePosition = PoAxis::TITLE_MIDDLE;
        axis->titleString = "Title";
        traverse();
        ASSERT_EQ(texts(group(axis, "mainGradText")).size(), 6u);
        // The default domain is the unit cube: the frame is the scene.
        const SbBox3f grads = textBox(axis, "mainGradText");
        const SbBox3f title = textBox(axis, "title");
        ASSERT_FALSE(grads.isEmpty());
        ASSERT_FALSE(title.isEmpty());
        const float eps = 1e-4f;
        // Beyond the main ticks (0.025 long): the texts start there and run away from the axis.
        const float tick = 0.025f;
        if (side == PoAxis::GRAD_ABOVE) {
          EXPECT_GT(grads.getMin()[1], tick - eps);
          EXPECT_GT(title.getMin()[1], grads.getMax()[1] - eps) << "title beyond the texts";
        } else {
          EXPECT_LT(grads.getMax()[1], -tick + eps);
          EXPECT_LT(title.getMax()[1], grads.getMin()[1] + eps) << "title beyond the texts";
        }
      }
}

} // namespace
