// PoCurveFilling: the cut band, flat or as a slab, smooth or stepped depths, colours, one point.
#include "MeshChartFixture.h"

#include <Tessaro/charts/PoCurveFilling.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// The accessors look the nodes up again at each call, so they show the part as the last rebuild
// left it. Tests call traverse() before using them.
class CurveFillingTest : public MeshChartFixture {
protected:
  PoCurveFilling* filling() { return static_cast<PoCurveFilling*>(kit); }
  SoCoordinate3* coords() { return childOf<SoCoordinate3>(part("curve")); }
  SoIndexedFaceSet* faces() { return childOf<SoIndexedFaceSet>(part("curve")); }
  // Each face in coordIndex ends with a negative index, so counting those counts the faces: "0 2 3
  // 1 -1 2 4 5 3 -1" gives 2.
  int faceCount()
  {
    int count = 0;
    for (int i = 0; i < faces()->coordIndex.getNum(); ++i)
      count += faces()->coordIndex[i] < 0;
    return count;
  }
  std::vector<std::string> vertices()
  {
    std::vector<std::string> out;
    for (int i = 0; i < coords()->point.getNum(); ++i)
      out.push_back(vecText(coords()->point[i]));
    return out;
  }
};

TEST_F(CurveFillingTest, DefaultSlabOverTheCutCurve)
{
  setValues({{0, 1}, {1, -1}, {2, 1}});
  add(new PoCurveFilling);
  traverse();
  ASSERT_NE(nullptr, part("curve"));
  SoShapeHints* hints = childOf<SoShapeHints>(part("curve"));
  ASSERT_NE(nullptr, hints);
  EXPECT_EQ(SoShapeHints::COUNTERCLOCKWISE, hints->vertexOrdering.getValue());
  EXPECT_FLOAT_EQ(0.5f, hints->creaseAngle.getValue());
  EXPECT_EQ(nullptr, childOf<SoMaterialBinding>(part("curve")));
  // The curve crosses 0 at x = 0.5 and x = 1.5, so three data points become five sections of four
  // vertices, 20 in all. The four gaps between sections take four quads each, which makes the 16.
  ASSERT_EQ(20, coords()->point.getNum());
  EXPECT_EQ(18, faceCount()) << "16 quads and 2 caps";
  // The section of the crossing (0.5, 0): (b, +E), (b, -E), (c, -E), (c, +E), all on the line.
  const std::vector<std::string> v = vertices();
  EXPECT_EQ(vecText(SbVec3f(0.5f, 0, 0.5f)), v[4]);
  EXPECT_EQ(vecText(SbVec3f(0.5f, 0, -0.5f)), v[5]);
  EXPECT_EQ(vecText(SbVec3f(1, 0, 0.5f)), v[8]);
  EXPECT_EQ(vecText(SbVec3f(1, -1, 0.5f)), v[11]);
  // First +E face and the two caps.
  EXPECT_EQ("0 4 7 3 -1 ",
            listText(std::vector<int>(faces()->coordIndex.getValues(0), faces()->coordIndex.getValues(0) + 5)));
  // The caps are the last two faces, four indices and a -1 each, hence the ten entries read from
  // the end. They wind in opposite senses so that both face outwards under the counterclockwise
  // ordering.
  const int num = faces()->coordIndex.getNum();
  EXPECT_EQ("0 3 2 1 -1 16 17 18 19 -1 ", listText(std::vector<int>(faces()->coordIndex.getValues(0) + num - 10,
                                                                    faces()->coordIndex.getValues(0) + num)));
  EXPECT_EQ(1, postRebuilds);
}

TEST_F(CurveFillingTest, FlatBandHasTwoVerticesPerPoint)
{
  setValues({{0, 0}, {1, 1}});
  add(new PoCurveFilling)->width = 0.0f;
  filling()->orientation = PoCurveFilling::HORIZONTAL;
  filling()->threshold = 0.5f;
  traverse();
  // Each point gives a pair: its foot on the line x = 0.5, then the point itself. The crossing
  // (0.5, 0.5) is its own foot, so that vertex appears twice.
  EXPECT_EQ(listText(std::vector<std::string>{vecText(SbVec3f(0.5f, 0, 0)), vecText(SbVec3f(0, 0, 0)),
                                              vecText(SbVec3f(0.5f, 0.5f, 0)), vecText(SbVec3f(0.5f, 0.5f, 0)),
                                              vecText(SbVec3f(0.5f, 1, 0)), vecText(SbVec3f(1, 1, 0))}),
            listText(vertices()));
  EXPECT_EQ("0 2 3 1 -1 2 4 5 3 -1 ", fieldText(faces()->coordIndex));
}

TEST_F(CurveFillingTest, ThicknessIsIgnoredByAFlatBand)
{
  setValues({{0, 1}, {1, 1}});
  addSet(2, {1, 3});
  add(new PoCurveFilling)->width = 0.0f;
  filling()->thicknessIndex = 2;
  traverse();
  // Two points with two vertices each; a slab over the same curve would have eight.
  EXPECT_EQ(4, coords()->point.getNum());
}

// Half-depths 0.5 up to node 1, then 1 from node 1 on; the step at node 1 adds a second section
// there, and the step at the last point adds nothing.
TEST_F(CurveFillingTest, SteppedSlabChangesDepthAtTheNodes)
{
  setValues({{0, 1}, {1, 1}, {2, 1}});
  addSet(2, {1, 2, 2});
  add(new PoCurveFilling)->thicknessIndex = 2;
  filling()->thicknessBinding = PoCurveLine::PER_PART_THICKNESS;
  traverse();
  ASSERT_EQ(16, coords()->point.getNum());
  // The sections are node 0, node 1 before the step, node 1 after it, and node 2. Vertex 4 * s is
  // the front corner of section s, so its z is the half-depth there.
  const float expected[4] = {0.5f, 0.5f, 1.0f, 1.0f};
  for (int s = 0; s < 4; ++s)
    EXPECT_FLOAT_EQ(expected[s], coords()->point[4 * s][2]) << "section " << s;
  EXPECT_FLOAT_EQ(1.0f, coords()->point[8][0]) << "the step section lies at node 1";
  EXPECT_EQ(14, faceCount()) << "2 caps and 3 times 4 joining faces";
}

TEST_F(CurveFillingTest, SmoothSlabDepthRunsWithArcLength)
{
  setValues({{0, 1}, {1, 1}, {2, 1}});
  addSet(2, {1, 2, 2});
  auto* hints = new PoMesh1DHints;
  hints->geomInterpretation = PoMesh1DHints::SMOOTH;
  addProperty(hints);
  add(new PoCurveFilling)->thicknessIndex = 2;
  traverse();
  // Two node intervals of ten steps each, plus the last node, make 21 sections of four vertices.
  ASSERT_EQ(4 * 21, coords()->point.getNum());
  EXPECT_FLOAT_EQ(0.5f, coords()->point[0][2]);
  // Section 5 is halfway from node 0 to node 1, so its half-depth lies midway between 0.5 and 1.
  EXPECT_FLOAT_EQ(0.75f, coords()->point[4 * 5][2]) << "halfway along a straight part";
  EXPECT_FLOAT_EQ(1.0f, coords()->point[4 * 10][2]);
}

// One point: its section with two caps; per part, the end cap takes colour 0, not -1.
TEST_F(CurveFillingTest, SinglePointGivesTwoCapsWithValidColours)
{
  setOrdinates({0.5f});
  add(new PoCurveFilling)->colorBinding = PoChart::PER_PART;
  traverse();
  ASSERT_NE(nullptr, part("curve"));
  // Both caps share the four vertices of the one section.
  EXPECT_EQ(4, coords()->point.getNum());
  EXPECT_EQ(2, faceCount());
  ASSERT_NE(nullptr, childOf<SoMaterialBinding>(part("curve")));
  EXPECT_EQ(SoMaterialBinding::PER_FACE_INDEXED, childOf<SoMaterialBinding>(part("curve"))->value.getValue());
  EXPECT_EQ("0 0 ", fieldText(faces()->materialIndex));
}

TEST_F(CurveFillingTest, PerVertexColoursFollowTheSections)
{
  setOrdinates({0.25f, 1});
  add(new PoCurveFilling)->colorBinding = PoChart::PER_VERTEX;
  traverse();
  EXPECT_EQ(SoMaterialBinding::PER_VERTEX_INDEXED, childOf<SoMaterialBinding>(part("curve"))->value.getValue());
  const std::vector<int> first(faces()->materialIndex.getValues(0), faces()->materialIndex.getValues(0) + 5);
  // Colours are indexed by section, not by vertex: the first face joins vertices 0 4 7 3, which
  // belong to sections 0 1 1 0. No crossing adds a section here, so there is one colour per data
  // point.
  EXPECT_EQ("0 1 1 0 -1 ", listText(first));
  auto* material = static_cast<SoMaterial*>(kit->getPart("appearance.material", FALSE));
  ASSERT_NE(nullptr, material);
  EXPECT_EQ(2, material->diffuseColor.getNum());
}

TEST_F(CurveFillingTest, NoMeshLeavesTheCurveNullWithoutPostRebuild)
{
  hasMesh = false;
  add(new PoCurveFilling);
  traverse();
  EXPECT_EQ(nullptr, part("curve"));
  EXPECT_EQ(0, postRebuilds);
}

} // namespace
