/*
 * Checks how PiText wraps, places, measures and builds text. A build adds one separator to the
 * group, with a matrix first and the text node last, and the tests read alignment, path and
 * mirroring from that matrix. The node type depends on switches in PoBase that are shared by the
 * whole program, so the fixture saves and restores them. Measuring works without building, and a
 * counting element shows whether measures share one traversal state. The last tests cover copied
 * attributes and the bevel profile of 3D text.
 */
#include "HelperTestSupport.h"
#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/base/PoBase.h>
#include <Tessaro/helpers/PiText.h>
#include <Tessaro/platform/SoAnnoText3.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/elements/SoInt32Element.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoLinearProfile.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoProfileCoordinate2.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <string>
#include <vector>

namespace {
// Sets the library's text switches for one test and restores them after it.
class Text : public NodeTest {
protected:
  // The base runs first because it provides the group that is handed to the text here.
  void SetUp() override
  {
    NodeTest::SetUp();
    savedType = PoBase::getTextType();
    savedVRML2 = PoBase::isVRML2Mode();
    text.setGroup(group);
  }
  void TearDown() override
  {
    PoBase::setTextType(savedType);
    PoBase::setVRML2Mode(savedVRML2);
    NodeTest::TearDown();
  }

  SoTransformSeparator* built(int i) const { return child<SoTransformSeparator>(i); }
  // The text is the last child whatever stands between it and the matrix, such as the profile
  // coordinates of outlined text. Returns null when child i is not a separator.
  SoNode* textNode(int i) const
  {
    SoTransformSeparator* sep = built(i);
    return sep ? sep->getChild(sep->getNumChildren() - 1) : nullptr;
  }
  // Relies on the matrix being the first child and does not test for a missing separator, so the
  // number of children should be asserted before it is used.
  SbMatrix matrix(int i) const { return static_cast<SoMatrixTransform*>(built(i)->getChild(0))->matrix.getValue(); }
  // Finds the field by name, so one helper reads the lines of different text node classes.
  static std::vector<std::string> lines(SoNode* node)
  {
    const SoMFString* field = static_cast<const SoMFString*>(node->getField("string"));
    std::vector<std::string> out;
    for (int i = 0; i < field->getNum(); i++)
      out.push_back((*field)[i].getString());
    return out;
  }

  PiText text;
  PoBase::TextType savedType = PoBase::ANNO_TEXT3;
  int savedVRML2 = 0;
};

using Lines = std::vector<std::string>;

// Counts the states bounding-box actions build: Coin creates the bottom element of every enabled
// element, and calls its init, once for each new state.
class StateCountElement : public SoInt32Element {
  typedef SoInt32Element inherited;
  SO_ELEMENT_HEADER(StateCountElement);

public:
  // The guard lets the test run more than once in a process, since a class must be registered with
  // Coin only once. Enabling the element for the bounding-box action is what puts it into that
  // action's states.
  static void initClass()
  {
    if (classTypeId != SoType::badType())
      return;
    SO_ELEMENT_INIT_CLASS(StateCountElement, inherited);
    SO_ENABLE(SoGetBoundingBoxAction, StateCountElement);
  }
  void init(SoState* state) override
  {
    inherited::init(state);
    ++built;
  }
  // Runs on through the whole process without a reset, so a test has to compare two readings.
  static int built;

protected:
  ~StateCountElement() override;
};

SO_ELEMENT_SOURCE(StateCountElement);
StateCountElement::~StateCountElement() = default;
int StateCountElement::built = 0;
} // namespace

TEST_F(Text, LinesAreSplitAtTheEndOfLineCharacter)
{
  // A line ends at the last separator that leaves it no longer than lineLength: with 9, "ab cd ef"
  // has 8 characters and fits, while adding " gh" would make 11. If the first word is longer than
  // that, the line ends at the next separator instead of cutting the word. Wrapping needs both a
  // positive length and the enable flag.
  struct Row {
    const char* name;
    char separator;
    int lineLength;
    int enabled;
    const char* string;
    Lines expected;
  } rows[] = {
    {"a line of exactly the length is kept", ' ', 10, 1, "aaaa bbbbb ccc", {"aaaa bbbbb", "ccc"}},
    {"a long word is not cut", ' ', 3, 1, "abcdefg hi", {"abcdefg", "hi"}},
    {"runs of separators give no empty line", '\n', 1, 1, "a\n\nb\nc\n\n", {"a", "b", "c"}},
    {"separators inside a line stay", ' ', 9, 1, "ab cd ef gh", {"ab cd ef", "gh"}},
    {"leading separators stay in the first line", ' ', 5, 1, "  ab cd", {"  ab", "cd"}},
    {"no line length: one value", ' ', 0, 1, "ab cd  ", {"ab cd  "}},
    {"negative line length: one value", ' ', -4, 1, "ab cd", {"ab cd"}},
    {"wrapping off: one value", ' ', 2, 0, "ab cd", {"ab cd"}},
    {"wrapping off keeps separators only", ' ', 2, 0, "   ", {"   "}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    text.setMultiLines(row.separator, row.lineLength);
    text.setMultiLinesEnable(row.enabled);
    // A new node for each row keeps lines of a longer result from staying behind. The reference
    // keeps it alive until its lines have been read.
    SoAnnoText3* node = new SoAnnoText3;
    node->ref();
    EXPECT_EQ(text.setTextStrings(row.string, node), (int)row.expected.size());
    EXPECT_EQ(lines(node), row.expected);
    // The count is compared only where wrapping is active, because setTextStrings stores one value
    // otherwise.
    if (row.enabled && row.lineLength > 0) {
      EXPECT_EQ(text.getSubStringNum(row.string), (int)row.expected.size());
    }
    node->unref();
  }
}

TEST_F(Text, NothingToWrapGivesNoLine)
{
  text.setMultiLines(' ', 4);
  for (const char* s : {"", "    "}) {
    SCOPED_TRACE(std::string("'") + s + "'");
    EXPECT_EQ(text.getSubStringNum(s), 0);
    SoAnnoText3* node = new SoAnnoText3;
    node->ref();
    // A result of 0 means that the field was not written, so the single empty string seen below is
    // the node's own default.
    EXPECT_EQ(text.setTextStrings(s, node), 0);
    EXPECT_EQ(lines(node), Lines{""}) << "the field keeps its default";
    node->unref();
  }
  int end = -1, next = -1;
  // Without a separator the line runs to the end of the string, at 2, and next is 0 to say that no
  // line follows.
  text.splitLine("ab", end, next);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(next, 0);
}

TEST_F(Text, VerticalAlignmentShiftsByTheFontSize)
{
  struct Row {
    PiText::VertAlignment alignment;
    const char* string;
    float fontSize;
    float shift;
  } rows[] = {
    {PiText::TOP, "a", 2, -1.46f},     {PiText::CAP, "a", 1, -0.65f},
    {PiText::HALF, "a b c", 1, 0.68f}, {PiText::BASE, "a b c", 1, 2.0f},
    {PiText::BASE, "a", 1, 0.0f},      {PiText::BOTTOM, "a", 1, 0.28f},
    {PiText::BOTTOM, "a b", 2, 2.56f}, {(PiText::VertAlignment)9, "a b", 1, 0.0f},
  };
  // With a length of 1 each letter becomes a line, so "a b c" has three.
  text.setMultiLines(' ', 1);
  text.setOrigin(1, 2, 3);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.alignment) + " " + row.string);
    group->removeAllChildren();
    text.setVertAlignment(row.alignment);
    text.setFontSize(row.fontSize);
    text.setString(row.string);
    text.build();
    ASSERT_EQ(group->getNumChildren(), 1);
    SbVec3f origin;
    // Sending the origin through the matrix leaves just its translation, where the alignment shows
    // only in y.
    matrix(0).multVecMatrix(SbVec3f(0, 0, 0), origin);
    EXPECT_VEC3_NEAR(origin, SbVec3f(1, 2 + row.shift, 3), 1e-6f);
  }
}

TEST_F(Text, TextNodeTypeAndJustification)
{
  struct Row {
    const char* name;
    PoBase::TextType type;
    int vrml2;
    SoType expected;
  } rows[] = {
    {"annotation text", PoBase::ANNO_TEXT3, 0, SoAnnoText3::getClassTypeId()},
    {"3D text", PoBase::TEXT3, 0, SoText3::getClassTypeId()},
    {"VRML2 mode", PoBase::ANNO_TEXT3, 1, SoAsciiText::getClassTypeId()},
  };
  // The second number is the value expected in the node's justification field, the same for the
  // three node classes. An unknown alignment, 7, falls back to the value for left.
  const int justification[][2] = {{PiText::LEFT, 1}, {PiText::RIGHT, 2}, {PiText::CENTER, 3}, {7, 1}};
  text.setString("x");
  text.setName("label");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The switches are set after the text was configured, so build itself has to look at them.
    // VRML2 mode wins over the text type.
    PoBase::setTextType(row.type);
    PoBase::setVRML2Mode(row.vrml2);
    for (const auto& j : justification) {
      group->removeAllChildren();
      text.setHorAlignment((PiText::HorAlignment)j[0]);
      text.build();
      ASSERT_EQ(group->getNumChildren(), 1);
      SoTransformSeparator* sep = built(0);
      ASSERT_TRUE(sep);
      ASSERT_EQ(sep->getNumChildren(), 2) << "matrix and text, no font";
      SoNode* node = textNode(0);
      EXPECT_EQ(node->getTypeId(), row.expected);
      EXPECT_EQ(node->getName(), SbName("label"));
      EXPECT_EQ(static_cast<SoSFEnum*>(node->getField("justification"))->getValue(), j[1]) << "alignment " << j[0];
    }
  }
}

TEST_F(Text, PathTurnsTheTextInItsPlane)
{
  struct Row {
    PiText::Path path;
    SbVec3f xAxis, yAxis;
  } rows[] = {
    {PiText::PATH_RIGHT, SbVec3f(1, 0, 0), SbVec3f(0, 1, 0)},
    {PiText::PATH_LEFT, SbVec3f(-1, 0, 0), SbVec3f(0, -1, 0)},
    {PiText::PATH_UP, SbVec3f(0, 1, 0), SbVec3f(-1, 0, 0)},
    {PiText::PATH_DOWN, SbVec3f(0, -1, 0), SbVec3f(1, 0, 0)},
  };
  text.setString("x");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    group->removeAllChildren();
    text.setPath(row.path);
    text.build();
    SbVec3f x, y;
    // Directions ignore the translation, so this reads only the rotation. In each row y is x
    // turned a quarter counter-clockwise, which means the text is rotated and not mirrored.
    matrix(0).multDirMatrix(SbVec3f(1, 0, 0), x);
    matrix(0).multDirMatrix(SbVec3f(0, 1, 0), y);
    EXPECT_VEC3_NEAR(x, row.xAxis, 1e-6f);
    EXPECT_VEC3_NEAR(y, row.yAxis, 1e-6f);
  }
  // A text plane given by two directions (normalised): here the xz plane seen from -y.
  group->removeAllChildren();
  text.setPath(PiText::PATH_RIGHT);
  // The lengths 2 and 3 must not scale the text; the axes are expected back with length 1.
  const SbVec3f dirs[2] = {SbVec3f(2, 0, 0), SbVec3f(0, 0, 3)};
  text.setDirectionVectors(dirs);
  text.build();
  SbVec3f x, y;
  matrix(0).multDirMatrix(SbVec3f(1, 0, 0), x);
  matrix(0).multDirMatrix(SbVec3f(0, 1, 0), y);
  EXPECT_VEC3_NEAR(x, SbVec3f(1, 0, 0), 1e-6f);
  EXPECT_VEC3_NEAR(y, SbVec3f(0, 0, 1), 1e-6f);
}

TEST_F(Text, MeasuredBoxesFollowTheAlignment)
{
  text.setFont("defaultFont", 2);
  text.setString("Hello");
  SbBox2f left, right, centre;
  int n = 0;
  text.setHorAlignment(PiText::LEFT);
  // This form of build both adds the text and reports its box and line count, so the two calls
  // leave two children. getLimit only measures.
  text.build(left, n);
  EXPECT_EQ(n, 1);
  text.setHorAlignment(PiText::RIGHT);
  text.build(right, n);
  text.setHorAlignment(PiText::CENTER);
  text.getLimit(centre, n);
  EXPECT_EQ(group->getNumChildren(), 2) << "getLimit adds nothing";
  ASSERT_FALSE(left.isEmpty());
  const float w = left.getMax()[0] - left.getMin()[0];
  EXPECT_GT(w, 1.0f);
  EXPECT_NEAR(left.getMin()[0], 0.0f, 1e-4f);
  EXPECT_NEAR(right.getMax()[0], 0.0f, 1e-4f);
  EXPECT_NEAR(right.getMin()[0], -w, 1e-4f);
  EXPECT_NEAR(centre.getMin()[0], -w / 2, 1e-4f);
  EXPECT_NEAR(centre.getMax()[0], w / 2, 1e-4f);

  float sw = 0, sh = 0;
  text.getStringSizes("Hello", sw, sh);
  EXPECT_NEAR(sw, w, 1e-4f);
  EXPECT_GT(sh, 0.0f);
  // An empty string has to overwrite both sizes with 0, as they still hold those of "Hello".
  text.getStringSizes("", sw, sh);
  EXPECT_EQ(sw, 0.0f);
  EXPECT_EQ(sh, 0.0f);
}

TEST_F(Text, MirroredTextCoversTheSameSide)
{
  text.setFont("defaultFont", 1);
  text.setString("Mirror");
  text.setMirrorEnable(1);
  // Turning the text about the vertical axis would by itself move left-aligned text to negative x.
  // The alignment has to make up for that, so left text still covers positive x and right text
  // negative x.
  struct Row {
    PiText::HorAlignment alignment;
    bool positive;
  } rows[] = {{PiText::LEFT, true}, {PiText::RIGHT, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.alignment);
    text.setHorAlignment(row.alignment);
    SbBox2f box;
    int n = 0;
    text.getLimit(box, n);
    ASSERT_FALSE(box.isEmpty());
    if (row.positive) {
      EXPECT_GT(box.getMin()[0], -1e-4f);
    } else {
      EXPECT_LT(box.getMax()[0], 1e-4f);
    }
    // The mirror turns the text about the vertical axis: its x axis now points to -x.
    group->removeAllChildren();
    text.build();
    SbVec3f x;
    matrix(0).multDirMatrix(SbVec3f(1, 0, 0), x);
    EXPECT_VEC3_NEAR(x, SbVec3f(-1, 0, 0), 1e-6f);
  }
  text.setHorAlignment(PiText::CENTER);
  SbBox2f box;
  int n = 0;
  text.getLimit(box, n);
  EXPECT_NEAR(box.getMin()[0], -box.getMax()[0], 1e-4f) << "centred text mirrors onto itself";
}

TEST_F(Text, WithoutAGroupNothingIsBuilt)
{
  PiText alone;
  alone.setString("x");
  alone.build();
  // The box and the count start with recognisable values, because build must leave both untouched
  // when there is no group. getLimit needs none and fills them.
  SbBox2f box(1, 2, 3, 4);
  int n = 77;
  alone.build(box, n);
  EXPECT_EQ(box, SbBox2f(1, 2, 3, 4));
  EXPECT_EQ(n, 77);
  alone.getLimit(box, n);
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(box.isEmpty());
}

TEST_F(Text, StringsSizes)
{
  text.setFont("defaultFont", 1);
  // "abcd" and "dcba" have the same letters and so the same width; the earlier index, 1, must be
  // kept.
  const char* strings[] = {"ab", "abcd", "dcba", "a"};
  int widest = -1, highest = -1;
  float w = -1, h = -1;
  text.getStringsSizes(strings, 4, widest, highest, w, h);
  EXPECT_EQ(widest, 1) << "the first of equal widths";
  EXPECT_GE(highest, 0);
  EXPECT_GT(w, 0.0f);

  const char* empty[] = {"", ""};
  // The value 9 shows that the indices are not written when no string has a size, while width and
  // height are still set to 0. A count of 0 leaves the index alone as well.
  widest = highest = 9;
  text.getStringsSizes(empty, 2, widest, highest, w, h);
  EXPECT_EQ(widest, 9);
  EXPECT_EQ(highest, 9);
  EXPECT_EQ(w, 0.0f);
  EXPECT_EQ(h, 0.0f);
  text.getStringsSizes(strings, 0, widest, highest, w, h);
  EXPECT_EQ(widest, 9);
}

// A long axis measures thousands of texts: each measure must not build a state of every enabled
// element anew, and what one measure leaves must not change the next.
TEST_F(Text, MeasuresShareOneStateAndStayIndependent)
{
  // Has to come before the first measure of this test, so that the states it counts include the
  // element.
  StateCountElement::initClass();
  text.setFont("defaultFont", 1);
  float shortWidth = -1, height = -1, width = -1;
  text.getStringSizes("10", shortWidth, height);
  // Read after one measure, so the cost of setting up the first state is not counted.
  const int before = StateCountElement::built;
  for (int i = 0; i < 20; i++)
    text.getStringSizes(i % 2 ? "10" : "1000000", width, height);
  // Twenty measures may build one more state at most. Building one for each measure would give 20.
  EXPECT_LE(StateCountElement::built - before, 1);
  text.getStringSizes("10", width, height);
  EXPECT_GT(shortWidth, 0.0f);
  // Compared exactly: the much wider "1000000" measured in between must leave no trace in the
  // result.
  EXPECT_EQ(width, shortWidth);
}

// Sizes asked again come back as first measured, each for its own font size and wrapping: a text
// measured at one size or wrapping never answers for another.
TEST_F(Text, SizesAskedAgainKeepTheirFontSizeAndWrapping)
{
  struct Setting {
    float size;
    int lineLength;
  };
  // At length 3 the string wraps into "ab", "cd" and "ef", at 5 into "ab cd" and "ef", and at 0 it
  // stays on one line. Size and wrapping vary separately, so a stored result that ignored either
  // of them would be caught.
  const Setting settings[] = {{1, 0}, {2, 0}, {1, 3}, {2, 3}, {1, 5}};
  const char* string = "ab cd ef";
  float width[5], height[5];
  // The first round records the sizes and the second asks for them again after all the other
  // settings have been used.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(::testing::Message() << "round " << round << ", setting " << i);
      text.setFont("defaultFont", settings[i].size);
      text.setMultiLines(' ', settings[i].lineLength);
      float w = -1, h = -1;
      text.getStringSizes(string, w, h);
      if (round == 0) {
        width[i] = w;
        height[i] = h;
        continue;
      }
      EXPECT_EQ(w, width[i]);
      EXPECT_EQ(h, height[i]);
    }
  }
  EXPECT_NEAR(width[1], 2 * width[0], 1e-3f * width[0]) << "twice the size, twice the width";
  EXPECT_LT(width[2], width[0]) << "wrapped in three lines";
  EXPECT_GT(height[2], height[0]);
  EXPECT_NEAR(height[3], 2 * height[2], 1e-3f * height[2]);
  EXPECT_GT(width[4], width[2]) << "\"ab cd\" on the first line";
  EXPECT_LT(height[4], height[2]);
}

TEST_F(Text, AttributesCopyEverythingButTheSize)
{
  PbMiscTextAttr attributes;
  attributes.setLineLength('/', 2);
  attributes.setFontName("defaultFont");
  // Set before the attributes are copied, so the measured height shows that copying left the size
  // at 3.
  text.setFontSize(3);
  text.setTextAttributes(&attributes);
  // A null pointer must leave the copied attributes in force; the wrapping at '/' below depends on
  // them.
  text.setTextAttributes(nullptr);
  text.setString("ab/cd");
  SbBox2f box;
  int n = 0;
  text.build(box, n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(lines(textNode(0)), (Lines{"ab", "cd"}));
  float w = 0, h = 0;
  text.getStringSizes("ab/cd", w, h); // wrapped the same way
  EXPECT_NEAR(box.getMax()[0] - box.getMin()[0], w, 1e-4f);
  EXPECT_GT(h, 2.0f) << "measured at size 3";
}

TEST_F(Text, OutlinedTextKeepsTheBevelOfItsOwnSize)
{
  PoBase::setTextType(PoBase::TEXT3);
  text.enableProfile(1);
  // The fixture already set this group, but before the profile was enabled. The light model,
  // coordinates and profile are added when the group is set, so it has to be set again.
  text.setGroup(group);
  ASSERT_EQ(group->getNumChildren(), 3);
  ASSERT_TRUE(child<SoLightModel>(0));
  EXPECT_EQ(child<SoLightModel>(0)->model.getValue(), SoLightModel::PHONG);
  ASSERT_TRUE(child<SoProfileCoordinate2>(1));
  ASSERT_TRUE(child<SoLinearProfile>(2));
  EXPECT_EQ(child<SoLinearProfile>(2)->index.getNum(), 4);

  text.setString("A");
  // Two builds from the same object: the first text must keep its bevel after the size has changed
  // for the second.
  for (float size : {1.0f, 2.0f}) {
    text.setFontSize(size);
    text.build();
  }
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    const float size = 1.0f + i;
    // The three shared nodes come first, so the texts are children 3 and 4.
    SoTransformSeparator* sep = built(3 + i);
    ASSERT_TRUE(sep);
    ASSERT_EQ(sep->getNumChildren(), 3);
    SoText3* node = static_cast<SoText3*>(textNode(3 + i));
    ASSERT_TRUE(node->isOfType(SoText3::getClassTypeId()));
    EXPECT_EQ(node->parts.getValue(), (int)SoText3::ALL);
    // Each text has its own profile coordinates between matrix and text, which override the shared
    // ones inside its separator. With only the shared node, the text of size 1 would take on the
    // depth 0.3 of the later size 2 in place of its 0.15.
    ASSERT_TRUE(sep->getChild(1)->isOfType(SoProfileCoordinate2::getClassTypeId()));
    const SoMFVec2f& points = static_cast<SoProfileCoordinate2*>(sep->getChild(1))->point;
    ASSERT_EQ(points.getNum(), 4);
    EXPECT_FLOAT_EQ(points[3][0], 0.15f * size);
    EXPECT_FLOAT_EQ(points[1][1], 0.025f * size);
  }
  // The shared coordinates follow the latest size.
  EXPECT_FLOAT_EQ(child<SoProfileCoordinate2>(1)->point[3][0], 0.3f);

  // Annotation text never gets the profile nodes.
  group->removeAllChildren();
  PoBase::setTextType(PoBase::ANNO_TEXT3);
  // The profile is still enabled here, so it is the text type alone that keeps the nodes out.
  text.setGroup(group);
  EXPECT_EQ(group->getNumChildren(), 0);
}
