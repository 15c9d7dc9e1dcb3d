// Non-finite nodes in the 1D-mesh chart kits: each kit, under each interpretation and filter,
// draws no non-finite vertex (the scene keeps a finite bounding box over the finite nodes) and
// posts one warning per rebuild naming itself and the number of nodes left out.
#include "ChartTestSupport.h"
#include "../../src/internal/PathAccess.h"
#include "MessageCapture.h"

#include <Tessaro/charts/PoConicBar.h>
#include <Tessaro/charts/PoCurveFilling.h>
#include <Tessaro/charts/PoCurveLine.h>
#include <Tessaro/charts/PoCylindricalBar.h>
#include <Tessaro/charts/PoGeneralizedBar.h>
#include <Tessaro/charts/PoGeneralizedScatter.h>
#include <Tessaro/charts/PoLabel.h>
#include <Tessaro/charts/PoLinearBar.h>
#include <Tessaro/charts/PoProfileBar.h>
#include <Tessaro/charts/PoRibbon.h>
#include <Tessaro/charts/PoScatter.h>
#include <Tessaro/charts/PoTube.h>
#include <Tessaro/properties/PoCircularProfile.h>
#include <Tessaro/properties/PoCoordinateListFilter.h>
#include <Tessaro/properties/PoPeriodFilter.h>
#include <Tessaro/properties/PoPeriodIndexFilter.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLineSet.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace charttest;

namespace {

// The bad values fed to the meshes. Both NaN and the infinities fail std::isfinite, which is the
// test the checks below rely on.
const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Empty boxes are refused first, because an empty SbBox3f holds finite but inverted bounds and
// would pass the loop. A kit that drew nothing at all therefore fails too.
bool isFiniteBox(const SbBox3f& box)
{
  if (box.isEmpty())
    return false;
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(box.getMin()[k]) || !std::isfinite(box.getMax()[k]))
      return false;
  return true;
}

// Every SoCoordinate3 under `root`, inside node kits too, holds finite points only.
bool coordinatesAreFinite(SoNode* root)
{
  // The flag is static, shared by all kits in the process, so the old value is saved here and put
  // back as soon as the search is done. Without it the search would stop at the kit and find no
  // coordinates.
  const SbBool kits = SoBaseKit::isSearchingChildren();
  SoBaseKit::setSearchingChildren(TRUE);
  SoSearchAction search;
  search.setType(SoCoordinate3::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(root);
  SoBaseKit::setSearchingChildren(kits);
  bool finite = true;
  for (int i = 0; i < search.getPaths().getLength(); ++i) {
    // The search asked for SoCoordinate3 nodes, so the last node of each path, index 0 from the
    // tail, can be cast without a type check.
    auto* coords = static_cast<SoCoordinate3*>(tessaro::pathaccess::fromTail(search.getPaths()[i], 0));
    for (int k = 0; k < coords->point.getNum(); ++k)
      for (int c = 0; c < 3; ++c)
        finite = finite && std::isfinite(coords->point[k][c]);
  }
  return finite;
}

// Scene: the mesh, a mapping, the hints, a circular profile, an optional filter, the kit.
class NonFiniteNodesTest : public MessageCapture {
public:
  static void SetUpTestSuite() { tessaroTestNodesInit(); }

  void SetUp() override
  {
    MessageCapture::SetUp();
    root = new SoSeparator;
    // The scene holds a reference of its own, since applying an action to a node with a zero count
    // would delete it when the action lets go.
    root->ref();
    // With caching on, a second bounding-box action could be answered by the separator without
    // reaching the kit, and the "nothing more is said" check would prove nothing.
    root->boundingBoxCaching = SoSeparator::OFF;
    auto* meshNode = new PoTestProperty;
    // The setter hands over the address of the fixture's mesh at each traversal, so a test can
    // change the mesh in place and leave this node alone.
    meshNode->setter = [this](SoState* s, PoTestProperty* n) { PoMeshElement::set(s, n, &mesh); };
    auto* mappingNode = new PoTestProperty;
    mappingNode->setter = [this](SoState* s, PoTestProperty* n) { PoDataMappingElement::set(s, n, &mapping); };
    hints = new PoMesh1DHints;
    // These four nodes take indices 0 to 3 and stay for the whole test. Tests append filters and
    // kits from index 4 on, after the nodes whose state they read.
    root->addChild(meshNode);
    root->addChild(mappingNode);
    root->addChild(hints);
    root->addChild(new PoCircularProfile);
    setBlueToRed(mapping);
  }
  void TearDown() override
  {
    root->unref();
    MessageCapture::TearDown();
  }

  // Besides measuring, this traversal is what makes a kit rebuild, so generated parts and messages
  // can be inspected only after calling it.
  SbBox3f boundingBox()
  {
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(root);
    return action.getBoundingBox();
  }

  SoSeparator* root = nullptr;
  // Owned by root; valid until TearDown releases the scene.
  PoMesh1DHints* hints = nullptr;
  PbIrregularMesh1D mesh;
  PbLinearDataMapping mapping;
};

// The name must match the class name the kit puts in its warning, as the tests search the messages
// for it. Each call of make returns a new kit with no reference, which the scene takes over when
// it is added.
struct KitCase {
  const char* name;
  std::function<PoChart*()> make;
};

const std::vector<KitCase>& kits()
{
  static const std::vector<KitCase> all = {
    {"PoCurveLine", [] { return new PoCurveLine; }},
    {"PoCurveFilling", [] { return new PoCurveFilling; }},
    {"PoRibbon", [] { return new PoRibbon; }},
    {"PoTube", [] { return new PoTube; }},
    {"PoLinearBar", [] { return new PoLinearBar; }},
    {"PoConicBar", [] { return new PoConicBar; }},
    {"PoCylindricalBar", [] { return new PoCylindricalBar; }},
    {"PoProfileBar", [] { return new PoProfileBar; }},
    {"PoScatter", [] { return new PoScatter; }},
    {"PoGeneralizedScatter",
     [] {
       // This kit is given a node to use as marker before it enters the scene; the other entries
       // work with their defaults.
       auto* kit = new PoGeneralizedScatter;
       kit->markers.setValue(new SoCube);
       return kit;
     }},
    {"PoLabel", [] { return new PoLabel; }},
  };
  return all;
}

// The offending node: node 2 of five, through its ordinate or its abscissa.
struct ValueCase {
  const char* name;
  Points nodes;
};

// Each entry has exactly one node with one bad coordinate, hence the "1 nodes" expected in the
// warning. The last entry puts it at index 0, where no finite node comes before it.
const std::vector<ValueCase>& values()
{
  static const std::vector<ValueCase> all = {
    {"NanOrdinate", {{0, 1}, {1, 2}, {2, kNan}, {3, 2}, {4, 1}}},
    {"InfiniteOrdinate", {{0, 1}, {1, 2}, {2, -kInf}, {3, 2}, {4, 1}}},
    {"InfiniteAbscissa", {{0, 1}, {1, 2}, {kInf, 3}, {3, 2}, {4, 1}}},
    {"NanFirstNode", {{kNan, 1}, {1, 2}, {2, 3}, {3, 2}, {4, 1}}},
  };
  return all;
}

// Every kit, every offending value, under each interpretation and each filter (filters apply to
// the kits that read the filtered geometry; the others ignore them).
TEST_F(NonFiniteNodesTest, EveryKitKeepsAFiniteBoxAndReportsOnce)
{
  // Four value cases, eleven kits and three filter settings give 132 combinations for each
  // interpretation. Filter 0 adds no filter node.
  for (const ValueCase& value : values())
    for (const KitCase& kit : kits())
      for (Interpretation interpretation : allInterpretations())
        for (int filter = 0; filter < 3; ++filter) {
          SCOPED_TRACE(std::string(value.name) + " " + kit.name + " interpretation " +
                       std::to_string(int(interpretation)) + " filter " + std::to_string(filter));
          mesh.setGeometry(0, nullptr);
          setPoints(mesh, value.nodes);
          hints->geomInterpretation = interpretation;
          // Drops the filter and kit of the previous combination. Later children move down after
          // each removal, so index 4 is removed until only the four fixed nodes are left.
          while (root->getNumChildren() > 4)
            root->removeChild(4);
          // The filter has to precede the kit, because traversal state reaches only the nodes that
          // come after it.
          if (filter == 1) {
            auto* period = new PoPeriodFilter;
            period->period = 0.5f;
            root->addChild(period);
          } else if (filter == 2) {
            auto* period = new PoPeriodIndexFilter;
            period->period = 1;
            root->addChild(period);
          }
          PoChart* chart = kit.make();
          chart->colorValuesIndex = 0;
          root->addChild(chart);
          // Cleared just before the traversal, so that only messages of this rebuild are counted.
          messages.clear();
          const SbBox3f box = boundingBox();
          EXPECT_TRUE(isFiniteBox(box)) << box.getMin()[0] << " " << box.getMax()[0];
          EXPECT_TRUE(coordinatesAreFinite(chart));
          EXPECT_EQ(1, count(kit.name)) << (messages.empty() ? "" : messages[0].text);
          // EXPECT_EQ does not stop the test, so messages may still be empty here and messages[0]
          // needs the guard.
          if (!messages.empty()) {
            EXPECT_NE(messages[0].text.find("1 nodes with a non-finite"), std::string::npos) << messages[0].text;
          }
          // Equal totals mean that no message came from anything but this kit.
          EXPECT_EQ(messages.size(), size_t(count(kit.name)));
          // A second traversal rebuilds nothing and says nothing more.
          messages.clear();
          boundingBox();
          EXPECT_TRUE(messages.empty());
        }
}

// The rest of the curve is drawn as it would be without the offending node: a line cut in two,
// whose pieces keep their ends.
TEST_F(NonFiniteNodesTest, CurveLineIsCutAtTheNode)
{
  setPoints(mesh, {{0, 0}, {1, 1}, {2, kNan}, {3, 1}, {4, 0}});
  auto* curve = new PoCurveLine;
  curve->colorValuesIndex = 0;
  root->addChild(curve);
  // The traversal must come before getPart, which is called with FALSE and so does not create a
  // missing part. The box reaches from x = 0 to x = 4, which shows that the outer ends of both
  // pieces survive.
  const SbBox3f box = boundingBox();
  EXPECT_EQ(SbVec3f(0, 0, 0), box.getMin());
  EXPECT_EQ(SbVec3f(4, 1, 0), box.getMax());
  auto* group = static_cast<SoGroup*>(curve->getPart("curve", FALSE));
  ASSERT_NE(nullptr, group);
  std::vector<SoIndexedLineSet*> lineSets;
  for (int i = 0; i < group->getNumChildren(); ++i)
    if (group->getChild(i)->isOfType(SoIndexedLineSet::getClassTypeId()))
      lineSets.push_back(static_cast<SoIndexedLineSet*>(group->getChild(i)));
  // Fatal, because indices(1) below would read past the end with fewer line sets.
  ASSERT_EQ(2u, lineSets.size());
  auto indices = [&](int i) {
    const SoMFInt32& index = lineSets[size_t(i)]->coordIndex;
    std::vector<int> values;
    for (int k = 0; k < index.getNum(); ++k)
      values.push_back(index[k]);
    return toString(values);
  };
  // The pieces keep the original node numbers: 2 is skipped and the second piece starts at 3, not
  // renumbered.
  EXPECT_EQ("0 1 ", indices(0));
  EXPECT_EQ("3 4 ", indices(1));
  ASSERT_EQ(1u, messages.size());
  EXPECT_NE(messages[0].text.find("PoCurveLine::rebuild"), std::string::npos) << messages[0].text;
  EXPECT_NE(messages[0].text.find("PoCurveLine: 1 nodes with a non-finite abscissa or value are left out"),
            std::string::npos)
    << messages[0].text;
}

// A SMOOTH curve splines each run of finite nodes on its own: the run after the gap is the
// spline of those nodes alone.
TEST_F(NonFiniteNodesTest, SmoothCurveSplinesEachRun)
{
  const Points after = {{3, 1}, {4, 0}, {5, 2}};
  Points nodes = {{0, 0}, {1, 1}, {2, kNan}};
  nodes.insert(nodes.end(), after.begin(), after.end());
  withState(
    [&](SoState* state, SoNode* node) {
      // The first function fills the state, the second runs with it. SMOOTH set here also governs
      // the mesh named alone below, which is given the same state.
      setPoints(mesh, nodes);
      PoMeshElement::set(state, node, &mesh);
      PoMesh1DHintsElement::set(state, node, PoMesh1DHints::SMOOTH);
    },
    [&](SoState* state) {
      auto* chart = new PoCurveLine;
      chart->ref();
      int n = 0;
      float *x = nullptr, *y = nullptr;
      SoMaterial* material = nullptr;
      int* nodeVertex = nullptr;
      mesh.getXYGeometry(chart, state, n, x, y, material, TRUE, nodeVertex);
      // Six nodes make five intervals of ten steps each, plus the last point: 5 * 10 + 1 = 51.
      // Node 3 therefore falls on vertex 3 * 10 = 30.
      ASSERT_EQ(51, n);
      EXPECT_EQ(30, nodeVertex[3]);
      // Node 2 and the intervals on both sides of it are cut.
      for (int v = 11; v < 30; ++v)
        EXPECT_FALSE(std::isfinite(x[v]) && std::isfinite(y[v])) << v;
      PbIrregularMesh1D alone;
      setPoints(alone, after);
      int m = 0;
      float *ax = nullptr, *ay = nullptr;
      SoMaterial* unused = nullptr;
      int* unusedVertex = nullptr;
      alone.getXYGeometry(chart, state, m, ax, ay, unused, FALSE, unusedVertex);
      // Three nodes, two intervals: 2 * 10 + 1 = 21 vertices. Vertex v here corresponds to 30 + v
      // in the full curve, up to 30 + 20 = 50, its last vertex.
      ASSERT_EQ(21, m);
      for (int v = 0; v < m; ++v) {
        EXPECT_FLOAT_EQ(ax[v], x[30 + v]) << v;
        EXPECT_FLOAT_EQ(ay[v], y[30 + v]) << v;
      }
      for (int v = 0; v <= 10; ++v)
        EXPECT_TRUE(std::isfinite(x[v]) && std::isfinite(y[v])) << v;
      // The arrays returned through the reference arguments belong to the caller.
      delete[] x;
      delete[] y;
      delete[] nodeVertex;
      delete[] ax;
      delete[] ay;
      delete[] unusedVertex;
      // A material that nobody has referenced is destroyed by a ref and unref pair; the pointer
      // stays null when none was made.
      if (material) {
        material->ref();
        material->unref();
      }
      if (unused) {
        unused->ref();
        unused->unref();
      }
      chart->unref();
    });
}

// The labels left are those of the finite nodes, formatted as they would be without the
// non-finite one (which would otherwise turn every label into an integer).
TEST_F(NonFiniteNodesTest, LabelsKeepTheirFormat)
{
  // Builds a fresh label kit for the given nodes and returns the text of all its labels as one
  // string, so that two cases can be compared whole.
  auto labelTexts = [&](const Points& nodes) {
    mesh.setGeometry(0, nullptr);
    setPoints(mesh, nodes);
    while (root->getNumChildren() > 4)
      root->removeChild(4);
    auto* label = new PoLabel;
    root->addChild(label);
    boundingBox();
    const SbBool kits = SoBaseKit::isSearchingChildren();
    SoBaseKit::setSearchingChildren(TRUE);
    SoSearchAction search;
    search.setType(SoAsciiText::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(label);
    SoBaseKit::setSearchingChildren(kits);
    std::vector<std::string> out;
    for (int i = 0; i < search.getPaths().getLength(); ++i) {
      auto* text = static_cast<SoAsciiText*>(tessaro::pathaccess::fromTail(search.getPaths()[i], 0));
      std::string joined;
      // A text node can hold several lines; they are joined into one entry per label.
      for (int k = 0; k < text->string.getNum(); ++k)
        joined += text->string[k].getString();
      out.push_back(joined);
    }
    return toString(out);
  };
  const std::string finite = labelTexts({{0, 1.5f}, {1, 2.5f}});
  // Makes sure the reference itself shows decimals; otherwise the comparisons below could hold
  // between labels that had all become integers.
  EXPECT_NE(std::string::npos, finite.find("1.5")) << finite;
  // The bad node is tried first in the list, then in the middle through its value, then through
  // its abscissa. In the last case the value 7.5 is finite, yet it must not appear as a label.
  EXPECT_EQ(finite, labelTexts({{-1, kNan}, {0, 1.5f}, {1, 2.5f}}));
  EXPECT_EQ(finite, labelTexts({{0, 1.5f}, {0.5f, kInf}, {1, 2.5f}}));
  EXPECT_EQ(finite, labelTexts({{0, 1.5f}, {kInf, 7.5f}, {1, 2.5f}}));
}

} // namespace
