// Contour lines of 2D meshes: major and minor lines by list position, colours, and the value
// annotations placed along the major lines.

#include <gtest/gtest.h>

#include "MeshNodesTestSupport.h"
#include "MessageCapture.h"

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/meshnodes/PoMeshContouring.h>
#include <Tessaro/properties/PoDomain.h>
#include <Tessaro/properties/PoNumericDisplayFormat.h>

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoMatrixTransform.h>

#include <cmath>
#include <set>

using namespace meshnodes_test;

namespace {

// 7 x 3 nodes over [0, 6] x [0, 2], values = x: every isovalue 0, 1, ..., 6 equals a column of
// node values, so the engine moves each one a little off before tracing.
PbMesh2D* makeRamp()
{
  auto* grid = new PbRegularCartesianGrid2D(7, 3, 0.0f, 0.0f, 6.0f, 2.0f, TRUE);
  addSets(grid);
  return grid;
}

struct ContourScene : KitScene<PoMeshContouring> {
  explicit ContourScene(const PbMesh2D* mesh) : KitScene<PoMeshContouring>(mesh)
  {
    isovalues->isovaluesList.setValues(0, 7, std::vector<float>{0, 1, 2, 3, 4, 5, 6}.data());
    isovalues->isovaluesList.setNum(7);
    kit->valuesIndex = NODE_SET;
  }
};

SoGroup* part(PoBase* kit, const char* name)
{
  return static_cast<SoGroup*>(kit->getPart(name, FALSE));
}

// The x of the first point of every polyline of a line group, rounded to the nearest integer
// (the list value each stands for).
std::multiset<int> lineValues(SoGroup* group)
{
  std::multiset<int> values;
  const auto coords = childrenOfType<SoCoordinate3>(group);
  const auto sets = childrenOfType<SoLineSet>(group);
  if (coords.size() != 1 || sets.size() != 1)
    return values;
  int start = 0;
  for (int k = 0; k < sets[0]->numVertices.getNum(); ++k) {
    values.insert(int(std::lround(coords[0]->point[start][0])));
    start += sets[0]->numVertices[k];
  }
  return values;
}

int numPolylines(SoGroup* group)
{
  const auto sets = childrenOfType<SoLineSet>(group);
  return sets.size() == 1 ? sets[0]->numVertices.getNum() : -1;
}

// The strings of the texts below a group.
std::vector<std::string> texts(SoGroup* group)
{
  std::vector<std::string> found;
  if (!group)
    return found;
  SoSearchAction search;
  search.setSearchingAll(TRUE);
  search.setInterest(SoSearchAction::ALL);
  search.setType(SoNode::getClassTypeId(), TRUE);
  search.apply(group);
  const SoPathList& paths = search.getPaths();
  for (int p = 0; p < paths.getLength(); ++p) {
    SoField* field = paths[p]->getTail()->getField("string");
    if (field && field->isOfType(SoMFString::getClassTypeId())) {
      const SoMFString* strings = static_cast<SoMFString*>(field);
      for (int s = 0; s < strings->getNum(); ++s)
        found.push_back((*strings)[s].getString());
    }
  }
  return found;
}

} // namespace

struct PeriodRow {
  const char* name;
  int period;
  int first;
  std::multiset<int> major;
  std::multiset<int> minor; // empty: no minor part
};

class PoMeshContouringPeriod : public ::testing::TestWithParam<PeriodRow> {};

// Lines are classified by the list position of their isovalue, although each value was moved
// off the node values before tracing (the moved value would give the next position).
TEST_P(PoMeshContouringPeriod, MajorAndMinorByListPosition)
{
  const PeriodRow& row = GetParam();
  std::unique_ptr<PbMesh2D> mesh(makeRamp());
  ContourScene scene(mesh.get());
  scene.kit->majorPeriod = row.period;
  scene.kit->firstMajor = row.first;
  scene.traverse();
  EXPECT_EQ(lineValues(part(scene.kit, "majorContourLine")), row.major);
  if (row.minor.empty()) {
    EXPECT_EQ(part(scene.kit, "minorContourLine"), nullptr);
  } else {
    EXPECT_EQ(lineValues(part(scene.kit, "minorContourLine")), row.minor);
  }
  EXPECT_EQ(part(scene.kit, "transform"), nullptr);
  EXPECT_EQ(part(scene.kit, "annotText"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, PoMeshContouringPeriod,
                         ::testing::Values(PeriodRow{"Defaults", 3, 1, {0, 3, 6}, {1, 2, 4, 5}},
                                           PeriodRow{"SecondFirst", 3, 2, {1, 4}, {0, 2, 3, 5, 6}},
                                           PeriodRow{"FirstBeyondTheStart", 3, 5, {1, 4}, {0, 2, 3, 5, 6}},
                                           PeriodRow{"FirstZero", 3, 0, {2, 5}, {0, 1, 3, 4, 6}},
                                           PeriodRow{"EveryLine", 1, 1, {0, 1, 2, 3, 4, 5, 6}, {}},
                                           PeriodRow{"PeriodZeroIsOne", 0, 1, {0, 1, 2, 3, 4, 5, 6}, {}}),
                         [](const ::testing::TestParamInfo<PeriodRow>& info) { return std::string(info.param.name); });

TEST(PoMeshContouring, NothingToContourGivesNullParts)
{
  std::unique_ptr<PbMesh2D> mesh(makeRamp());
  const struct {
    const char* name;
    int valuesIndex;
    bool withIsovalues;
  } rows[] = {
    {"per-cell set", CELL_SET, true}, {"no set", 7, true}, {"none", -1, true}, {"no isovalues", NODE_SET, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ContourScene scene(mesh.get());
    if (!row.withIsovalues)
      scene.root->removeChild(scene.isovalues);
    scene.kit->valuesIndex = row.valuesIndex;
    scene.kit->annotIsVisible = TRUE;
    scene.traverse();
    for (const char* name : {"majorContourLine", "minorContourLine", "annotText", "annotBackground", "transform"}) {
      EXPECT_EQ(part(scene.kit, name), nullptr) << name;
    }
  }
}

// One colour per polyline, the mapping's colour of the list value (value 3 maps to the exact
// middle of the blue-red ramp over 0..6).
TEST(PoMeshContouring, ColouredByTheListValue)
{
  std::unique_ptr<PbMesh2D> mesh(makeRamp());
  ContourScene scene(mesh.get());
  scene.mapping->value2 = 6.0f;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  SoGroup* major = part(scene.kit, "majorContourLine");
  EXPECT_EQ(childTypes(major), "Material MaterialBinding Coordinate3 LineSet");
  EXPECT_EQ(childrenOfType<SoMaterialBinding>(major)[0]->value.getValue(), SoMaterialBinding::PER_FACE);
  SoMaterial* material = childrenOfType<SoMaterial>(major)[0];
  ASSERT_EQ(material->diffuseColor.getNum(), 3);
  const std::multiset<int> values = lineValues(major);
  const SoCoordinate3* coords = childrenOfType<SoCoordinate3>(major)[0];
  const SoLineSet* lines = childrenOfType<SoLineSet>(major)[0];
  for (int k = 0, start = 0; k < 3; start += lines->numVertices[k], ++k) {
    const float value = std::round(coords->point[start][0]);
    EXPECT_FLOAT_EQ(material->diffuseColor[k][0], value / 6.0f) << "line of " << value;
    EXPECT_FLOAT_EQ(material->diffuseColor[k][2], 1.0f - value / 6.0f) << "line of " << value;
  }
  // Uncoloured without a colouring.
  scene.kit->coloringType = PoMesh::COLOR_INHERITED;
  scene.traverse();
  EXPECT_EQ(childTypes(part(scene.kit, "majorContourLine")), "Coordinate3 LineSet");
}

TEST(PoMeshContouring, HeightsFollowTheZSet)
{
  std::unique_ptr<PbMesh2D> mesh(makeRamp());
  ContourScene scene(mesh.get());
  scene.kit->zValuesIndex = NODE_SET;
  scene.traverse();
  const SoCoordinate3* coords = childrenOfType<SoCoordinate3>(part(scene.kit, "majorContourLine"))[0];
  for (int k = 0; k < coords->point.getNum(); ++k) {
    EXPECT_NEAR(coords->point[k][2], coords->point[k][0], 1e-5f) << "z = x on the ramp";
  }
  scene.kit->zValuesIndex = CELL_SET;
  scene.traverse();
  coords = childrenOfType<SoCoordinate3>(part(scene.kit, "majorContourLine"))[0];
  for (int k = 0; k < coords->point.getNum(); ++k) {
    EXPECT_EQ(coords->point[k][2], 0.0f) << "a per-cell set gives no heights";
  }
}

// ---------------------------------------------------------------------------------------------
// Annotations

namespace {

// A ramp wide enough for texts: 61 x 21 nodes over [0, 6] x [0, 2], values = x, in a domain of
// the same proportions as the default one (equal sizes), so nothing is laid out anew.
PbMesh2D* makeWideRamp()
{
  auto* grid = new PbRegularCartesianGrid2D(61, 21, 0.0f, 0.0f, 6.0f, 2.0f, TRUE);
  addSets(grid);
  return grid;
}

} // namespace

// The texts print the list's values, not the moved ones; only major lines are labelled.
TEST(PoMeshContouringAnnotations, MajorLinesCarryTheirListValues)
{
  std::unique_ptr<PbMesh2D> mesh(makeWideRamp());
  ContourScene scene(mesh.get());
  scene.kit->annotIsVisible = TRUE;
  scene.traverse();
  const std::vector<std::string> labels = texts(part(scene.kit, "annotText"));
  ASSERT_FALSE(labels.empty());
  const std::set<std::string> distinct(labels.begin(), labels.end());
  for (const std::string& label : distinct) {
    EXPECT_TRUE(label == "0" || label == "3" || label == "6") << label;
  }
  EXPECT_EQ(part(scene.kit, "annotBackground"), nullptr);
  SoFont* font = static_cast<SoFont*>(scene.kit->getPart("annotTextApp.font", FALSE));
  ASSERT_NE(font, nullptr);
  EXPECT_FLOAT_EQ(font->size.getValue(), 0.04f) << "0.04 of the default domain's size 1";
}

// A negative font size means the default one, as 0 does.
TEST(PoMeshContouringAnnotations, NegativeFontSizeIsAutomatic)
{
  std::unique_ptr<PbMesh2D> mesh(makeWideRamp());
  ContourScene scene(mesh.get());
  scene.kit->annotIsVisible = TRUE;
  scene.kit->annotFontSize = -3.0f;
  scene.traverse();
  SoFont* font = static_cast<SoFont*>(scene.kit->getPart("annotTextApp.font", FALSE));
  ASSERT_NE(font, nullptr);
  EXPECT_FLOAT_EQ(font->size.getValue(), 0.04f);
}

TEST(PoMeshContouringAnnotations, BackgroundBoxesOnePerText)
{
  std::unique_ptr<PbMesh2D> mesh(makeWideRamp());
  ContourScene scene(mesh.get());
  scene.kit->annotIsVisible = TRUE;
  scene.kit->annotIsBackground = TRUE;
  scene.kit->annotIsContourClip = TRUE; // ignored with boxes
  scene.traverse();
  const size_t count = texts(part(scene.kit, "annotText")).size();
  ASSERT_GT(count, 0u);
  SoGroup* background = part(scene.kit, "annotBackground");
  SoGroup* border = part(scene.kit, "annotBackgroundBorder");
  ASSERT_NE(background, nullptr);
  ASSERT_NE(border, nullptr);
  const SoFaceSet* faces = childrenOfType<SoFaceSet>(background)[0];
  ASSERT_EQ(size_t(faces->numVertices.getNum()), count);
  EXPECT_EQ(childrenOfType<SoCoordinate3>(background)[0]->point.getNum(), int(4 * count));
  EXPECT_EQ(childrenOfType<SoCoordinate3>(border)[0]->point.getNum(), int(8 * count));
  EXPECT_EQ(numPolylines(part(scene.kit, "majorContourLine")), 3) << "lines are not cut behind boxes";
  // No two boxes overlap.
  const SoMFVec3f& corners = childrenOfType<SoCoordinate3>(background)[0]->point;
  std::vector<SbBox2f> boxes;
  for (size_t k = 0; k < count; ++k) {
    SbBox2f box;
    for (int c = 0; c < 4; ++c)
      box.extendBy(SbVec2f(corners[int(4 * k) + c][0], corners[int(4 * k) + c][1]));
    for (const SbBox2f& other : boxes) {
      EXPECT_FALSE(box.intersect(other)) << "text " << k;
    }
    boxes.push_back(box);
  }
}

// Without boxes the lines are cut around the texts: the labelled lines come in pieces, and the
// minor lines go through the same cutting.
TEST(PoMeshContouringAnnotations, LinesAreCutAroundTheTexts)
{
  std::unique_ptr<PbMesh2D> mesh(makeWideRamp());
  ContourScene scene(mesh.get());
  scene.kit->annotIsVisible = TRUE;
  scene.kit->annotIsContourClip = TRUE;
  scene.kit->annotPath = PoMeshContouring::HORIZONTAL_PATH;
  scene.traverse();
  const size_t count = texts(part(scene.kit, "annotText")).size();
  ASSERT_GT(count, 0u);
  EXPECT_GT(numPolylines(part(scene.kit, "majorContourLine")), 3);
  EXPECT_GE(numPolylines(part(scene.kit, "minorContourLine")), 4);
}

// With DONT_CROSS_CONTOUR a text box lies across no line of its own value or of the two
// neighbouring values: on a ramp with lines 0.1 apart no text fits between them.
TEST(PoMeshContouringAnnotations, DontCrossLeavesNoRoomBetweenDenseLines)
{
  std::unique_ptr<PbMesh2D> mesh(makeWideRamp());
  ContourScene scene(mesh.get());
  std::vector<float> dense;
  for (int k = 0; k <= 60; ++k)
    dense.push_back(0.05f + 0.1f * float(k) * 0.98f);
  scene.isovalues->isovaluesList.setValues(0, int(dense.size()), dense.data());
  scene.isovalues->isovaluesList.setNum(int(dense.size()));
  scene.kit->annotIsVisible = TRUE;
  scene.kit->annotFontSize = 0.2f;
  scene.kit->annotCrossStatus = PoMeshContouring::CROSS_CONTOUR;
  scene.traverse();
  EXPECT_GT(texts(part(scene.kit, "annotText")).size(), 0u) << "texts may cross lines";
  scene.kit->annotCrossStatus = PoMeshContouring::DONT_CROSS_CONTOUR;
  scene.traverse();
  EXPECT_EQ(texts(part(scene.kit, "annotText")).size(), 0u);
}

// A domain of unequal sizes lays the geometry out in its display proportions; `transform`
// takes it back, so the lines still end up where the mesh is.
TEST(PoMeshContouringAnnotations, UnequalDomainSetsTheTransform)
{
  std::unique_ptr<PbMesh2D> mesh(makeWideRamp());
  ContourScene scene(mesh.get());
  PoDomain* domain = new PoDomain;
  domain->min.setValue(0, 0, 0);
  domain->max.setValue(1, 10, 1);
  scene.root->insertChild(domain, 0);
  scene.kit->annotIsVisible = TRUE;
  scene.traverse();
  SoMatrixTransform* transform = static_cast<SoMatrixTransform*>(scene.kit->getPart("transform", FALSE));
  ASSERT_NE(transform, nullptr);
  const SoCoordinate3* coords = childrenOfType<SoCoordinate3>(part(scene.kit, "majorContourLine"))[0];
  SbVec3f back;
  transform->matrix.getValue().multVecMatrix(coords->point[0], back);
  EXPECT_NEAR(back[0], std::round(back[0]), 0.05f) << "a line of a whole value, back in mesh units";
  EXPECT_GE(back[1], -1e-4f);
  EXPECT_LE(back[1], 2.0001f);
  // Without annotations nothing is laid out anew.
  scene.kit->annotIsVisible = FALSE;
  scene.traverse();
  EXPECT_EQ(scene.kit->getPart("transform", FALSE), nullptr);
}

TEST(PoMeshContouringAnnotations, ClippingPolygonKeepsTextsInside)
{
  std::unique_ptr<PbMesh2D> mesh(makeWideRamp());
  ContourScene scene(mesh.get());
  scene.kit->annotIsVisible = TRUE;
  scene.kit->annotFontSize = 0.05f;
  // The left three quarters, closed by repeating its first point; the reference size becomes 4.5.
  const SbVec2f polygon[] = {{0, 0}, {4.5f, 0}, {4.5f, 2}, {0, 2}, {0, 0}};
  scene.kit->annotClippingPolygon.setValues(0, 5, polygon);
  scene.traverse();
  const std::vector<std::string> labels = texts(part(scene.kit, "annotText"));
  ASSERT_FALSE(labels.empty());
  for (const std::string& label : labels) {
    EXPECT_NE(label, "6") << "the line at x = 6 lies outside the polygon";
  }
  SoFont* font = static_cast<SoFont*>(scene.kit->getPart("annotTextApp.font", FALSE));
  EXPECT_FLOAT_EQ(font->size.getValue(), 0.225f);
}

// The format set on the kit writes the texts; once it is destroyed the kit takes the automatic
// one again.
TEST(PoMeshContouringAnnotations, FormatOfTheKitThenTheDefault)
{
  std::unique_ptr<PbMesh2D> mesh(makeWideRamp());
  ContourScene scene(mesh.get());
  scene.kit->annotIsVisible = TRUE;
  auto* format = new PbNumericDisplayFormat(PbNumericDisplayFormat::FLOAT_FORMAT, 0, 2);
  scene.kit->setFormat(format);
  scene.traverse();
  std::vector<std::string> labels = texts(part(scene.kit, "annotText"));
  ASSERT_FALSE(labels.empty());
  for (const std::string& label : labels) {
    EXPECT_TRUE(label == "0.00" || label == "3.00" || label == "6.00") << label;
  }
  delete format;
  scene.traverse();
  labels = texts(part(scene.kit, "annotText"));
  ASSERT_FALSE(labels.empty());
  for (const std::string& label : labels) {
    EXPECT_TRUE(label == "0" || label == "3" || label == "6") << label;
  }
}

// Values of 1000 and more: the automatic format writes them divided by 1000 with no factor
// anywhere on the map, and a numeric display format placed before the kit brings back the
// plain values, as the kit's documentation and the README tell.
TEST(PoMeshContouringAnnotations, LargeValuesReadPlainOnlyWithAFormatBeforeTheKit)
{
  std::unique_ptr<PbMesh2D> mesh(makeWideRamp());
  const int thousands = 7; // a set of its own: 1000 x the node's x
  std::vector<float> values;
  for (int n = 0; n < mesh->getNumNodes(); ++n)
    values.push_back(1000.0f * mesh->getNodeCoord(n)[0]);
  mesh->addValuesSet(thousands, values.data(), "x in thousands");
  struct Case {
    const char* what;
    int formatType; // -1: no format node
    short decimals;
    std::set<std::string> labels;
  };
  const Case cases[] = {
    {"automatic", -1, 0, {"0", "3", "6"}},
    {"whole numbers", PoNumericDisplayFormat::INTEGER_FORMAT, 0, {"0", "3000", "6000"}},
    {"one decimal", PoNumericDisplayFormat::FLOAT_FORMAT, 1, {"0.0", "3000.0", "6000.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContourScene scene(mesh.get());
    scene.isovalues->isovaluesList.setValues(0, 7, std::vector<float>{0, 1000, 2000, 3000, 4000, 5000, 6000}.data());
    scene.kit->valuesIndex = thousands;
    scene.kit->annotIsVisible = TRUE;
    if (c.formatType >= 0) {
      auto* format = new PoNumericDisplayFormat;
      format->formatType = c.formatType;
      format->numDecimal = c.decimals;
      scene.root->insertChild(format, scene.root->findChild(scene.kit));
    }
    scene.traverse();
    const std::vector<std::string> labels = texts(part(scene.kit, "annotText"));
    ASSERT_FALSE(labels.empty());
    for (const std::string& label : labels)
      EXPECT_EQ(c.labels.count(label), 1u) << label;
  }
}
