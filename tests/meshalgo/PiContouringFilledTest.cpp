#include "ContouringTestSupport.h"

#include <Tessaro/attributes/PbNonLinearDataMapping2.h>
#include <Tessaro/meshalgo/PiContouringFilled.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <algorithm>
#include <cmath>

namespace {

using Engine = Probe<PiContouringFilled>;

// The output of one fillSurf: the group with its three children and the material.
struct Filled {
  Filled()
  {
    group = new SoGroup;
    group->ref();
    material = new SoMaterial;
    material->ref();
    binding = new SoMaterialBinding;
    binding->ref();
  }
  ~Filled()
  {
    group->unref();
    material->unref();
    binding->unref();
  }
  Filled(const Filled&) = delete;
  Filled& operator=(const Filled&) = delete;

  void fill(PiContouringFilled& engine, const std::vector<float>& values, const float* z = nullptr)
  {
    engine.fillSurf(values.data(), z, group, material, binding);
  }
  SoCoordinate3* coords() const { return static_cast<SoCoordinate3*>(group->getChild(1)); }
  SoIndexedFaceSet* faces() const { return static_cast<SoIndexedFaceSet*>(group->getChild(2)); }
  std::vector<int> coordIndex() const
  {
    const SoMFInt32& f = faces()->coordIndex;
    return std::vector<int>(f.getValues(0), f.getValues(0) + f.getNum());
  }
  std::vector<std::vector<int>> faceList() const
  {
    std::vector<std::vector<int>> list(1);
    for (int i : coordIndex()) {
      if (i < 0)
        list.emplace_back();
      else
        list.back().push_back(i);
    }
    list.pop_back();
    return list;
  }

  SoGroup* group;
  SoMaterial* material;
  SoMaterialBinding* binding;
};

class PiContouringFilledTest : public ContouringFixture {};

void expectColor(const SbColor& found, const SbColor* expected, const std::string& what)
{
  ASSERT_NE(expected, nullptr) << what;
  for (int c = 0; c < 3; ++c)
    EXPECT_FLOAT_EQ(found[c], (*expected)[c]) << what << ", component " << c;
}

// One quadrangle with the values 0, 0, 10, 10 around it and the isovalue 5: the piece of the two
// low corners with both crossings (its first corner again at the end), then the high piece.
TEST_F(PiContouringFilledTest, SingleQuadrangleGivesTwoColouredPieces)
{
  struct Row {
    const char* name;
    bool grid;
    std::vector<int> coordIndex;
  };
  const Row rows[] = {
    // Grid nodes (0,0), (0,1), (1,0), (1,1); its cell runs 0, 2, 3, 1.
    {"grid cell", true, {0, 2, 5, 4, 0, -1, 3, 1, 4, 5, -1}},
    {"polygon", false, {0, 1, 4, 5, 0, -1, 2, 3, 5, 4, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PbLinearDataMapping mapping = blueToRed();
    const PbIsovaluesList list = isoList({5.0f});
    Engine e;
    std::vector<float> values;
    auto grid = gridKinds()[0].make(2, 2);
    if (row.grid) {
      e.setMesh(grid.get(), nullptr);
      values = {0, 10, 0, 10};
    } else {
      e.initGeometry();
      const int quad[4] = {0, 1, 2, 3};
      e.addElems(4, quad);
      setElementPoints(e, {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(1, 1, 0), SbVec3f(0, 1, 0)});
      values = {0, 0, 10, 10};
    }
    e.setDataMapping(&mapping);
    e.setIsovaluesList(&list);
    Filled out;
    out.fill(e, values);

    ASSERT_EQ(out.group->getNumChildren(), 3);
    EXPECT_EQ(out.group->getChild(0), out.binding);
    EXPECT_EQ(out.binding->value.getValue(), int(SoMaterialBinding::PER_FACE));
    EXPECT_TRUE(out.coords()->isOfType(SoCoordinate3::getClassTypeId()));
    EXPECT_TRUE(out.faces()->isOfType(SoIndexedFaceSet::getClassTypeId()));
    EXPECT_EQ(out.coordIndex(), row.coordIndex);
    ASSERT_EQ(out.coords()->point.getNum(), 6);
    // The crossings lie in the middle of the two crossed sides.
    for (int p = 4; p < 6; ++p) {
      EXPECT_FLOAT_EQ(out.coords()->point[p][1], 0.5f) << "point " << p;
      EXPECT_FLOAT_EQ(out.coords()->point[p][2], 0.0f) << "point " << p;
    }
    ASSERT_EQ(out.material->diffuseColor.getNum(), 2);
    // Means 2 and 7.5: the bands below and above 5, both outer bands, coloured by the data's
    // extreme in them.
    expectColor(out.material->diffuseColor[0], mapping.getRGBColor(0.0f), "low piece");
    expectColor(out.material->diffuseColor[1], mapping.getRGBColor(10.0f), "high piece");
    EXPECT_EQ(out.material->transparency.getNum(), 1); // untouched while transparency is off
  }
}

// A clockwise cell of an indexed mesh that asks for orientation is cut in the turned-round order.
TEST_F(PiContouringFilledTest, TurnedRoundCellsGivePiecesInTheReversedOrder)
{
  struct Row {
    const char* name;
    bool orient;
    std::vector<std::vector<int>> pieces; // of the clockwise cell
  };
  const Row rows[] = {{"as given", false, {{1, 2, 8, 9, 1}, {5, 4, 9, 8}}},
                      {"turned round", true, {{4, 5, 8, 9, 4}, {2, 1, 9, 8}}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const float x[6] = {0, 1, 1, 0, 2, 2}, y[6] = {0, 0, 1, 1, 0, 1};
    const int nodes[8] = {0, 1, 2, 3, 1, 2, 5, 4}, sizes[2] = {4, 4};
    PbIndexedMesh2D mesh(6, x, y, 2, nodes, sizes, TRUE);
    if (row.orient)
      mesh.setElemOrientation(PbIndexedMesh2D::COUNTER_CLOCKWISE);
    const PbLinearDataMapping mapping = blueToRed();
    const PbIsovaluesList list = isoList({0.5f, 1.5f});
    Engine e;
    e.setMesh(&mesh, nullptr);
    e.setDataMapping(&mapping);
    e.setIsovaluesList(&list);
    Filled out;
    out.fill(e, {0, 1, 1, 0, 2, 2});
    const auto faces = out.faceList();
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(std::vector<std::vector<int>>(faces.begin() + 2, faces.end()), row.pieces);
  }
}

TEST_F(PiContouringFilledTest, ElementsWithoutCrossingsAreOneFaceColouredByTheirMean)
{
  const PbLinearDataMapping mapping = blueToRed();
  const PbIsovaluesList list = isoList({2.0f, 5.0f, 9.0f});
  Engine e;
  e.initGeometry();
  const int low[3] = {0, 1, 2}, high[3] = {3, 4, 5}, quad[4] = {6, 7, 8, 9};
  e.addElems(3, low);
  e.addElems(3, high);
  e.addElems(4, quad);
  std::vector<SbVec3f> points;
  for (int k = 0; k < 10; ++k)
    points.emplace_back(float(k), float(k % 3), 0.0f);
  setElementPoints(e, points);
  e.setDataMapping(&mapping);
  e.setIsovaluesList(&list);
  const std::vector<float> values = {1, 1, 1.5f, 6, 7, 8.5f, 2.5f, 3, 4, 4.5f};
  Filled out;
  out.fill(e, values);
  EXPECT_EQ(out.faceList(), (std::vector<std::vector<int>>{{0, 1, 2}, {3, 4, 5}, {6, 7, 8, 9}}));
  // Means 7/6 (below 2: the lowest band, coloured by its smallest node value 1), 43/6 (5 to 9)
  // and 3.5 (2 to 5).
  const float colourValues[3] = {1.0f, 5.0f, 2.0f};
  ASSERT_EQ(out.material->diffuseColor.getNum(), 3);
  for (int f = 0; f < 3; ++f)
    expectColor(out.material->diffuseColor[f], mapping.getRGBColor(colourValues[f]), "face " + std::to_string(f));
}

// Shoelace area of a face in the xy plane.
float faceArea(const std::vector<int>& face, const SoMFVec3f& points)
{
  double area = 0.0;
  for (std::size_t k = 0; k < face.size(); ++k) {
    const SbVec3f& a = points[face[k]];
    const SbVec3f& b = points[face[(k + 1) % face.size()]];
    area += double(a[0]) * b[1] - double(b[0]) * a[1];
  }
  return float(0.5 * std::fabs(area));
}

// The pieces of every element tile it exactly, each piece lies in one band (all its corners
// and crossings within the band of its colour), and every element gives as many pieces as its
// contour segments plus one.
void expectBandsTileTheMesh(const Engine& e, const Filled& out, const std::vector<float>& values, float meshArea,
                            bool checkArea)
{
  const std::vector<std::vector<int>> faces = out.faceList();
  ASSERT_EQ(out.material->diffuseColor.getNum(), int(faces.size()));
  int expectedFaces = 0;
  for (const auto& el : e.elements()) {
    if (el.state == 0)
      continue;
    int crossings = 0;
    for (int s = 0; s < el.state; ++s)
      crossings += el.edges[s] ? e.edges()[el.edges[s]].numCrossings : 0;
    expectedFaces += crossings / 2 + 1;
  }
  EXPECT_EQ(int(faces.size()), expectedFaces) << "an element was split into the wrong number of pieces";

  std::vector<float> pointValue(values);
  pointValue.resize(e.points().size());
  for (int n = 1; n < int(e.nodes().size()); ++n)
    pointValue[e.nodes()[n].point] = e.adjusted()[e.nodes()[n].isoIndex];
  std::vector<float> sorted = e.adjusted();
  std::sort(sorted.begin(), sorted.end());
  double area = 0.0;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    area += faceArea(faces[f], out.coords()->point);
    float lo = 1e30f, hi = -1e30f;
    for (int p : faces[f]) {
      lo = std::min(lo, pointValue[p]);
      hi = std::max(hi, pointValue[p]);
    }
    // No isovalue lies strictly inside the value range of a piece.
    for (float iso : sorted) {
      EXPECT_FALSE(lo < iso && iso < hi) << "face " << f << " spans the isovalue " << iso << " (" << lo << " .. " << hi
                                         << ", " << faces[f].size() << " vertices)";
    }
  }
  if (checkArea) {
    EXPECT_NEAR(area, meshArea, 1e-3 * meshArea);
  }
}

TEST_F(PiContouringFilledTest, BandsTileEveryMeshKind)
{
  auto wavy = [](const SbVec3f& p) { return 10.0f * std::sin(0.9f * p[0]) * std::cos(0.7f * p[1]) + 0.5f * p[0]; };
  auto checker = [](const SbVec3f& p) { return (int(std::lround(p[0] + p[1])) % 2) ? 0.0f : 10.0f; };
  struct Field {
    const char* name;
    std::function<float(const SbVec3f&)> f;
    std::vector<float> iso;
  };
  std::vector<float> many;
  for (int k = -10; k <= 14; ++k)
    many.push_back(float(k) * 0.9f);
  const Field fields[] = {{"hills and saddles", wavy, many},
                          {"checkerboard of tied saddles", checker, {2.5f, 5.0f, 7.5f}}};
  const PbLinearDataMapping mapping = blueToRed();
  for (const Field& field : fields) {
    const PbIsovaluesList list = isoList(field.iso);
    for (const MeshKind& kind : meshKinds()) {
      SCOPED_TRACE(std::string(field.name) + ", " + kind.name);
      auto grid = kind.make(17, 13);
      Engine e;
      e.setMesh(grid.get(), nullptr);
      std::vector<float> values;
      for (int n = 0; n < 17 * 13; ++n)
        values.push_back(field.f(kind.kind == PiContouring::POLAR_GRID ? SbVec3f(float(n / 13), float(n % 13), 0)
                                                                       : grid->getNodeCoord(n)));
      e.setDataMapping(&mapping);
      e.setIsovaluesList(&list);
      Filled out;
      out.fill(e, values);
      // Polar crossings on the arcs bulge out of the chords: no exact area there.
      expectBandsTileTheMesh(e, out, values, 16.0f * 12.0f, kind.kind != PiContouring::POLAR_GRID);
    }
  }
}

// A region exactly at the top isovalue moves that isovalue down; the thin pieces between the
// moved contour and the region take the region's colour, like the uncut faces inside it.
TEST_F(PiContouringFilledTest, PiecesBesideAMovedContourTakeTheColourOfTheirSide)
{
  const PbLinearDataMapping mapping = blueToRed();
  const PbIsovaluesList list = isoList({5.0f, 10.0f});
  auto grid = gridKinds()[0].make(3, 2);
  Engine e;
  e.setMesh(grid.get(), nullptr);
  e.setDataMapping(&mapping);
  e.setIsovaluesList(&list);
  const std::vector<float> values = {0, 0, 10, 10, 10, 10}; // along i: 0, 10, 10
  Filled out;
  out.fill(e, values);
  ASSERT_FLOAT_EQ(e.adjusted()[1], 9.9f);
  const auto faces = out.faceList();
  ASSERT_EQ(faces.size(), 4u); // three pieces in the first cell, the second cell whole
  const SbColor* top = mapping.getRGBColor(10.0f);
  expectColor(out.material->diffuseColor[3], top, "cell at 10");
  expectColor(out.material->diffuseColor[2], top, "piece between 9.9 and 10");
  expectColor(out.material->diffuseColor[1], mapping.getRGBColor(5.0f), "piece between 5 and 9.9");
  expectColor(out.material->diffuseColor[0], mapping.getRGBColor(-1e20f), "piece below 5");
}

TEST_F(PiContouringFilledTest, TransparencyIsWrittenPerFaceWhenTheMappingHasIt)
{
  PbLinearDataMapping mapping;
  mapping.setValues(0.0f, SbColor(0, 0, 1), 0.2f, 10.0f, SbColor(1, 0, 0), 0.6f);
  mapping.enableTransparency(TRUE);
  const PbIsovaluesList list = isoList({5.0f});
  auto grid = gridKinds()[0].make(2, 2);
  Engine e;
  e.setMesh(grid.get(), nullptr);
  e.setDataMapping(&mapping);
  e.setIsovaluesList(&list);
  Filled out;
  out.fill(e, {0, 10, 0, 10});
  ASSERT_EQ(out.material->transparency.getNum(), 2);
  EXPECT_FLOAT_EQ(out.material->transparency[0], 0.2f) << "the mapping's at the smallest value, 0";
  EXPECT_FLOAT_EQ(out.material->transparency[1], 0.6f) << "the mapping's at the largest value, 10";
}

// The outer bands take the mapping's colour at the data's own extreme in them, so that they
// agree with per-node mapping of the same nodes; a mapping that extrapolates to black (here
// below its first value) or a threshold no node reaches must not colour them.
TEST_F(PiContouringFilledTest, OuterBandsTakeTheColourOfTheirExtremeValue)
{
  PbNonLinearDataMapping2 greyToWhite;
  const float levels[2] = {0.0f, 1.1f};
  const SbColor colors[2] = {SbColor(0.5f, 0.5f, 0.5f), SbColor(1, 1, 1)};
  greyToWhite.setValues(PbNonLinearDataMapping2::LINEAR_PER_LEVEL, 2, levels, colors);
  PbLinearDataMapping fadeAtThreshold = blueToRed();
  // A threshold far below the data, fully transparent but not deleting (deletion needs 2).
  fadeAtThreshold.setMinThreshold(-5.0f, SbColor(0, 1, 0), 1.0f);
  fadeAtThreshold.enableThresholds(TRUE, FALSE);
  fadeAtThreshold.setTransparencyValueDeletedParts(2.0f);
  fadeAtThreshold.enableTransparency(TRUE);
  PbLinearDataMapping deletesLowValues = blueToRed();
  deletesLowValues.setMinThreshold(0.1f, SbColor(0, 1, 0), 1.0f);
  deletesLowValues.enableThresholds(TRUE, FALSE);
  deletesLowValues.enableTransparency(TRUE);
  struct Row {
    const char* name;
    const PbDataMapping* mapping;
    float low, high; // values whose colours the outer bands take
  };
  const Row rows[] = {
    {"mapping black below its range", &greyToWhite, 0.0f, 1.2f},
    {"transparent threshold below the data", &fadeAtThreshold, 0.0f, 1.2f},
    // Nodes at or below 0.1 are deleted with their cells: the kept nodes start at 0.2.
    {"threshold deleting the lowest nodes", &deletesLowValues, 0.2f, 1.2f},
  };
  // A ramp 0 .. 1.2 along x over seven nodes, isovalues 0.3 and 0.9.
  auto grid = gridKinds()[0].make(7, 2);
  std::vector<float> values;
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 2; ++j)
      values.push_back(0.2f * float(i));
  const PbIsovaluesList list = isoList({0.3f, 0.9f});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Engine e;
    e.setMesh(grid.get(), nullptr);
    e.setDataMapping(row.mapping);
    e.setIsovaluesList(&list);
    Filled out;
    out.fill(e, values);
    const std::vector<std::vector<int>> faces = out.faceList();
    ASSERT_EQ(out.material->diffuseColor.getNum(), int(faces.size()));
    const bool transparency = row.mapping->isTransparencyEnabled();
    float lowTransparency = 0.0f, highTransparency = 0.0f;
    const SbColor low = *row.mapping->getRGBColor(row.low, lowTransparency);
    const SbColor high = *row.mapping->getRGBColor(row.high, highTransparency);
    int numLow = 0, numHigh = 0;
    for (std::size_t f = 0; f < faces.size(); ++f) {
      float x = 0.0f;
      for (int p : faces[f])
        x += out.coords()->point[p][0];
      x /= float(faces[f].size());
      const bool inLow = x<1.5f, inHigh = x> 4.5f; // borders at x = 1.5 and 4.5
      if (!inLow && !inHigh)
        continue;
      numLow += inLow;
      numHigh += inHigh;
      expectColor(out.material->diffuseColor[int(f)], inLow ? &low : &high, "face " + std::to_string(f));
      if (transparency) {
        EXPECT_FLOAT_EQ(out.material->transparency[int(f)], inLow ? lowTransparency : highTransparency) << "face " << f;
        EXPECT_LT(out.material->transparency[int(f)], 1.0f) << "face " << f << " vanishes";
      }
    }
    EXPECT_GT(numLow, 0);
    EXPECT_GT(numHigh, 0);
  }
}

TEST_F(PiContouringFilledTest, ThresholdZonesAreLeftOutAndColourlessBandsAreGrey)
{
  PbLinearDataMapping mapping = blueToRed();
  mapping.setMinThreshold(3.0f); // no colour of its own
  mapping.setMaxThreshold(8.0f, SbColor(0, 1, 0), 1.0f);
  mapping.enableThresholds(TRUE, TRUE);
  mapping.enableTransparency(TRUE);
  const PbIsovaluesList list = isoList({2.0f, 6.0f});
  auto grid = gridKinds()[0].make(4, 2);
  Engine e;
  e.setMesh(grid.get(), nullptr);
  e.setDataMapping(&mapping);
  e.setIsovaluesList(&list);
  // Along i: 0, 4, 7, 10. The last cell lies beyond the max threshold and goes.
  Filled out;
  out.fill(e, {0, 0, 4, 4, 7, 7, 10, 10});
  EXPECT_EQ(e.elements()[2].state, 0);
  const auto faces = out.faceList();
  for (const auto& face : faces)
    for (int p : face)
      EXPECT_TRUE(p != 6 && p != 7) << "a face reaches into the removed cell";
  // The band below 2 is below the colourless min threshold: default material grey.
  ASSERT_GE(out.material->diffuseColor.getNum(), 1);
  EXPECT_EQ(out.material->diffuseColor[0], SbColor(0.8f, 0.8f, 0.8f));
}

TEST_F(PiContouringFilledTest, EachCallReplacesTheOutput)
{
  const PbLinearDataMapping mapping = blueToRed();
  const PbIsovaluesList list = isoList({2.0f, 4.0f, 6.0f, 8.0f});
  auto grid = gridKinds()[1].make(4, 4);
  Engine e;
  e.setDataMapping(&mapping);
  e.setIsovaluesList(&list);
  std::vector<float> ramp;
  for (int n = 0; n < 16; ++n)
    ramp.push_back(float(n / 4) * 3.0f);
  Filled first, second;
  e.setMesh(grid.get(), nullptr);
  first.fill(e, ramp);
  e.setMesh(grid.get(), nullptr);
  second.fill(e, std::vector<float>(16, 1.0f));
  EXPECT_EQ(second.faceList().size(), 9u);
  EXPECT_EQ(second.material->diffuseColor.getNum(), 9);
  EXPECT_EQ(second.coords()->point.getNum(), 16);
  // Same material again: its colour count follows the new faces.
  e.setMesh(grid.get(), nullptr);
  first.group->removeAllChildren();
  first.fill(e, std::vector<float>(16, 1.0f));
  EXPECT_EQ(first.material->diffuseColor.getNum(), 9);
}

} // namespace
