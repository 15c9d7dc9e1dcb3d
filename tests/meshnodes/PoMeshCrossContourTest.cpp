// Plane cuts of the boundary of 3D meshes: the cross contour (one outline) and the skeleton
// (three families of outlines).

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "Mesh3DTestSupport.h"
#include "TessaroTest.h"

#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>

#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace mesh3d_test;

namespace {

// FALSE tells getPart not to build a missing part, so the result is null when the kit has made no
// contour group. Callers have to check it before they read children.
SoGroup* contourGroup(PoMeshCrossContour* kit)
{
  return static_cast<SoGroup*>(kit->getPart("groupCrossContour", FALSE));
}

// Every end point of an outline is shared by an even number of segments (an edge lying in the
// plane may come twice, once from each face beside it), so the outline is closed.
void expectClosed(const SoMFInt32& indices)
{
  // Counts, for each point index, how many segment ends fall on it. A square 0-1, 1-2, 2-3, 3-0
  // gives each point 2; drawing 0-1 a second time makes points 0 and 1 count 3, so a doubled edge
  // passes only if the neighbouring ends balance it as well.
  std::map<int, int> uses;
  for (const auto& segment : piecesOf(indices)) {
    // Guards the two reads below. A failed ASSERT returns from this helper only, so the calling
    // test goes on with its next check.
    ASSERT_EQ(segment.size(), 2u);
    ++uses[segment[0]];
    ++uses[segment[1]];
  }
  for (const auto& use : uses)
    EXPECT_EQ(use.second % 2, 0) << "point " << use.first << " ends " << use.second << " segments";
}

} // namespace

class CrossContourMeshes : public ::testing::TestWithParam<Mesh3DCase> {};

TEST_P(CrossContourMeshes, OutlineIsClosedAndOnThePlane)
{
  // Declared before the scenes, so the mesh is destroyed after every scene that was given its raw
  // pointer.
  std::unique_ptr<PbMesh3D> mesh(GetParam().make());
  addSets(mesh.get());
  // The first plane is oblique: (1, 2, 3) has length sqrt(1 + 4 + 9) = sqrt(14), so the division
  // makes it a unit normal and 0.4 a true distance. The other two are normal to the x and z axes.
  // A new scene is built for each plane, so nothing carries over from the previous cut.
  for (const SbPlane& plane : {SbPlane(SbVec3f(1, 2, 3) / std::sqrt(14.0f), 0.4f), SbPlane(SbVec3f(1, 0, 0), 1.0f),
                               SbPlane(SbVec3f(0, 0, 1), 0.5f)}) {
    Kit3DScene<PoMeshCrossContour> scene(mesh.get());
    scene.kit->plane = plane;
    scene.kit->valuesIndex = Y_SET;
    scene.kit->coloringType = PoMesh::COLOR_MAPPING;
    scene.traverse();
    SoGroup* group = contourGroup(scene.kit);
    ASSERT_NE(group, nullptr);
    // The whole outline has to sit in a single line set, even where the plane crosses many faces.
    auto lines = childrenOfType<SoIndexedLineSet>(group);
    ASSERT_EQ(lines.size(), 1u) << childTypes(group);
    expectClosed(lines[0]->coordIndex);
    SoCoordinate3* coordinate = childrenOfType<SoCoordinate3>(group)[0];
    for (int k = 0; k < coordinate->point.getNum(); ++k)
      EXPECT_NEAR(plane.getNormal().dot(coordinate->point[k]), plane.getDistanceFromOrigin(), 1e-5f);
    // The colours are in the kit's own appearance part, not among the children of the contour
    // group.
    auto* material = static_cast<SoMaterial*>(scene.kit->getPart("appearance.material", FALSE));
    ASSERT_NE(material, nullptr);
    // One colour per point, in the same order, is what lets the next loop pair the two arrays by
    // the same k.
    EXPECT_EQ(material->diffuseColor.getNum(), coordinate->point.getNum());
    // The y set interpolated at each point: blue-to-red over [0, 2] gives red = y / 2.
    for (int k = 0; k < coordinate->point.getNum(); ++k)
      EXPECT_NEAR(material->diffuseColor[k][0], coordinate->point[k][1] / 2.0f, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, CrossContourMeshes, ::testing::ValuesIn(allMesh3DCases()),
                         [](const auto& info) { return info.param.name; });

// A subclass reaches the grid-side cut with the plane as a x + b y + c z = d.
class GridSideCut : public PoMeshCrossContour {
public:
  using PoMesh3D::getParalCartGrid3DCrossContour;
  using PoMesh3D::getRegularGrid3DCrossContour;
  // Value that the last cut interpolated for point k. The index runs in step with the points of
  // the coordinate node passed to that cut.
  float pointValue(int k) const { return m_pointValues[k]; }
};

TEST(CrossContour, GridSideCutOfAPlaneGivenByItsCoefficients)
{
  // The flag chooses both the method and the downcast of the mesh. It has to agree with what make
  // returns, because static_cast does not check the real type.
  struct Case {
    const char* name;
    PbMesh3D* (*make)();
    bool regular;
  };
  // No Kit3DScene is created in this test, so the libraries are initialised here, before the first
  // node is constructed.
  tessaroTestInit();
  for (const Case& c : {Case{"paral", makeParal3D, false}, Case{"regular", makeRegular3D, true}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<PbMesh3D> mesh(c.make());
    addSets(mesh.get());
    GridSideCut* kit = new GridSideCut;
    // Nodes start with a reference count of zero. Holding a reference keeps each one alive through
    // the direct calls, and the matching unref at the end of the pass deletes it.
    kit->ref();
    SoIndexedLineSet* lines = new SoIndexedLineSet;
    lines->ref();
    // Puts one segment, 7 to 8, in the line set beforehand, to show that the cut appends to the
    // indices and does not overwrite them.
    lines->coordIndex.setValues(0, 3, std::vector<int32_t>{7, 8, -1}.data());
    SoCoordinate3* coordinates = new SoCoordinate3;
    coordinates->ref();
    // 2 z = 1, a normal of length 2: the plane z = 0.5 crosses the four sides around z (one
    // quadrangle on each x side, two on each y side).
    const float* x = mesh->getValuesSet(X_SET);
    // The arguments 0, 0, 2, 1 are a, b, c, d of the plane. The normal is deliberately not of unit
    // length: reading d as a distance would put the cut at z = 1 instead of z = 0.5.
    if (c.regular)
      kit->getRegularGrid3DCrossContour(static_cast<PbRegularCartesianGrid3D*>(mesh.get()), x, 0, 0, 2, 1, lines,
                                        coordinates);
    else
      kit->getParalCartGrid3DCrossContour(static_cast<PbParalCartesianGrid3D*>(mesh.get()), x, 0, 0, 2, 1, lines,
                                          coordinates);
    // The segments follow what the line set held.
    ASSERT_EQ(lines->coordIndex.getNum(), 3 + 6 * 3);
    EXPECT_EQ(lines->coordIndex[0], 7);
    EXPECT_EQ(lines->coordIndex[1], 8);
    EXPECT_EQ(lines->coordIndex[2], -1);
    // Each segment takes three entries, two indices and a -1. Slot 0 holds the earlier segment, so
    // s = 1 checks entry 5 and s = 6 checks entry 20, the last of 21.
    for (int s = 1; s <= 6; ++s)
      EXPECT_EQ(lines->coordIndex[3 * s + 2], -1);
    ASSERT_GT(coordinates->point.getNum(), 0);
    for (int k = 0; k < coordinates->point.getNum(); ++k) {
      EXPECT_FLOAT_EQ(coordinates->point[k][2], 0.5f) << k;
      // The set passed in holds the x coordinates, so the value interpolated along a cut edge must
      // equal the x of the point itself.
      EXPECT_FLOAT_EQ(kit->pointValue(k), coordinates->point[k][0]) << k;
    }
    coordinates->unref();
    lines->unref();
    kit->unref();
  }
}

TEST(CrossContour, SquareOutlineOfACube)
{
  // Three nodes a side over a unit cube give cells of 0.5, so the plane z = 0.25 runs through the
  // middle of the lowest layer and touches no node.
  std::unique_ptr<PbMesh3D> mesh(new PbRegularCartesianGrid3D(3, 3, 3, 0, 0, 0, 1, 1, 1, TRUE));
  Kit3DScene<PoMeshCrossContour> scene(mesh.get());
  scene.kit->plane = SbPlane(SbVec3f(0, 0, 1), 0.25f);
  scene.traverse();
  auto lines = childrenOfType<SoIndexedLineSet>(contourGroup(scene.kit));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(piecesOf(lines[0]->coordIndex).size(), 8u) << "two boundary quadrangles per side";
  // Eight segments have sixteen ends, and a closed outline with shared points needs only eight
  // points: four corners and four side middles. A larger number would mean that points are
  // repeated between neighbouring segments.
  EXPECT_EQ(childrenOfType<SoCoordinate3>(contourGroup(scene.kit))[0]->point.getNum(), 8);
}

TEST(CrossContour, WhatDrawsUncolouredOrNothing)
{
  std::unique_ptr<PbMesh3D> mesh(makeHexahedra());
  addSets(mesh.get());
  // The last member is the exact list of child types in order, so an extra or misplaced node fails
  // the row as well as a missing one.
  const struct Row {
    const char* name;
    int set;
    int coloring;
    const char* children;
  } rows[] = {
    {"per-cell set: uncoloured", CELL_SET, PoMesh::COLOR_MAPPING, "Coordinate3 IndexedLineSet"},
    {"band texture: nothing", X_SET, PoMesh::COLOR_TEXTURE_CONTOURING, ""},
    {"bands: mapped colours", X_SET, PoMesh::COLOR_CONTOURING, "MaterialBinding Coordinate3 IndexedLineSet"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Kit3DScene<PoMeshCrossContour> scene(mesh.get());
    scene.kit->plane = SbPlane(SbVec3f(1, 0, 0), 0.5f);
    scene.kit->valuesIndex = row.set;
    scene.kit->coloringType = row.coloring;
    scene.traverse();
    EXPECT_EQ(childTypes(contourGroup(scene.kit)), row.children);
  }
  // A plane at x = 5 meets no face. The group then has no children at all, rather than a line set
  // without indices.
  Kit3DScene<PoMeshCrossContour> missed(mesh.get());
  missed.kit->plane = SbPlane(SbVec3f(1, 0, 0), 5.0f);
  missed.traverse();
  EXPECT_EQ(childTypes(contourGroup(missed.kit)), "");
}

// ---------------------------------------------------------------------------------------------
// Skeleton

namespace {

// The axis, 0 to 2 for x, y and z, indexes the part names directly. The result is null if the kit
// has not built that group.
SoGroup* family(PoMeshSkeleton* kit, int axis)
{
  const char* parts[3] = {"skeletonXContourGroup", "skeletonYContourGroup", "skeletonZContourGroup"};
  return static_cast<SoGroup*>(kit->getPart(parts[axis], FALSE));
}

} // namespace

TEST(Skeleton, ThreeFamiliesAtTheMiddlesOfEqualSlices)
{
  std::unique_ptr<PbMesh3D> mesh(new PbRegularCartesianGrid3D(4, 4, 4, 0, 0, 0, 1, 1, 1, TRUE));
  addSets(mesh.get());
  Kit3DScene<PoMeshSkeleton> scene(mesh.get());
  // Only the x count is set. The y and z families keep the default count, which the checks below
  // expect to be 3.
  scene.kit->numXContour = 0;
  scene.kit->valuesIndex = X_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  ASSERT_NE(family(scene.kit, 0), nullptr);
  EXPECT_EQ(family(scene.kit, 0)->getNumChildren(), 0) << "numXContour 0: an empty group";
  // One binding serves all planes of the skeleton. With PER_VERTEX_INDEXED the coordinate indices
  // of the lines also select the colours, which is why each plane carries as many colours as
  // points.
  auto* binding = static_cast<SoMaterialBinding*>(scene.kit->getPart("skeletonMaterialBinding", FALSE));
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->value.getValue(), int(SoMaterialBinding::PER_VERTEX_INDEXED));
  for (int axis : {1, 2}) {
    SoGroup* planes = family(scene.kit, axis);
    ASSERT_NE(planes, nullptr);
    ASSERT_EQ(planes->getNumChildren(), 3);
    // Plane p of 3 lies at (p + 0.5) / 3 of the extent: 1/6, 3/6 and 5/6. With four nodes a side
    // the cells are 1/3 wide, so these are also the middles of the cells and no plane touches a
    // node.
    const float expected[3] = {1.0f / 6.0f, 0.5f, 5.0f / 6.0f};
    for (int p = 0; p < 3; ++p) {
      auto* plane = static_cast<SoGroup*>(planes->getChild(p));
      EXPECT_EQ(childTypes(plane), "Material Coordinate3 IndexedLineSet");
      SoCoordinate3* coordinate = childrenOfType<SoCoordinate3>(plane)[0];
      for (int k = 0; k < coordinate->point.getNum(); ++k)
        EXPECT_NEAR(coordinate->point[k][axis], expected[p], 1e-6f);
      expectClosed(childrenOfType<SoIndexedLineSet>(plane)[0]->coordIndex);
      EXPECT_EQ(childrenOfType<SoMaterial>(plane)[0]->diffuseColor.getNum(), coordinate->point.getNum());
    }
  }
}

TEST(Skeleton, PerCellSetDrawsUncoloured)
{
  std::unique_ptr<PbMesh3D> mesh(makeTetrahedra());
  addSets(mesh.get());
  Kit3DScene<PoMeshSkeleton> scene(mesh.get());
  scene.kit->valuesIndex = CELL_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  // Without colours per point there is nothing to bind, so the binding part must be absent, while
  // all three families are still drawn.
  EXPECT_EQ(scene.kit->getPart("skeletonMaterialBinding", FALSE), nullptr);
  for (int axis = 0; axis < 3; ++axis) {
    SoGroup* planes = family(scene.kit, axis);
    ASSERT_NE(planes, nullptr);
    EXPECT_EQ(planes->getNumChildren(), 3);
    for (int p = 0; p < planes->getNumChildren(); ++p)
      EXPECT_TRUE(childrenOfType<SoMaterial>(static_cast<SoGroup*>(planes->getChild(p))).empty());
  }
}

// Gives these tests a suite name of their own; the messages list they read comes from the base
// class.
class SkeletonMessages : public MessageCapture {};

TEST_F(SkeletonMessages, CountsOutOfRange)
{
  std::unique_ptr<PbMesh3D> mesh(makeRegular3D());
  Kit3DScene<PoMeshSkeleton> scene(mesh.get());
  // A negative count acts as zero and is accepted silently: the one message expected below is
  // about numYContour.
  scene.kit->numXContour = -4;
  scene.kit->numYContour = 2000000000;
  scene.traverse();
  EXPECT_EQ(family(scene.kit, 0)->getNumChildren(), 0);
  // A count above the limit empties its own family instead of being cut down to the limit. The z
  // family, left at its default, still draws its three planes.
  EXPECT_EQ(family(scene.kit, 1)->getNumChildren(), 0);
  EXPECT_EQ(family(scene.kit, 2)->getNumChildren(), 3);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("numYContour is 2000000000"), std::string::npos) << messages[0].text;
}

// The most planes a family takes, on a small grid and across a large one, draw at once: the
// grids normal to the planes visit only the faces a plane crosses.
TEST_F(SkeletonMessages, MostPlanesDrawQuickly)
{
  struct Case {
    const char* name;
    int cells;
  };
  for (const Case& c : {Case{"5 cells a side", 5}, Case{"255 cells a side", 255}}) {
    SCOPED_TRACE(c.name);
    // The grid takes numbers of nodes, one more than the cells on a side.
    const int n = c.cells + 1;
    std::unique_ptr<PbMesh3D> mesh(new PbRegularCartesianGrid3D(n, n, n, 0, 0, 0, 1, 1, 1, TRUE));
    Kit3DScene<PoMeshSkeleton> scene(mesh.get());
    scene.kit->numXContour = 1000;
    scene.kit->numYContour = 1000;
    // One above the limit, while the other two counts sit exactly on it, so a single traversal
    // checks both sides of the boundary.
    scene.kit->numZContour = 1001;
    scene.traverse();
    for (int axis : {0, 1}) {
      ASSERT_EQ(family(scene.kit, axis)->getNumChildren(), 1000);
      auto* last = static_cast<SoGroup*>(family(scene.kit, axis)->getChild(999));
      SoCoordinate3* coordinate = childrenOfType<SoCoordinate3>(last)[0];
      // The plane crosses one quadrangle per cell on each of the four sides around it, and the
      // closed outline has as many points as segments: 4 * 5 = 20 on the small grid, 4 * 255 =
      // 1020 on the large one.
      EXPECT_EQ(coordinate->point.getNum(), 4 * c.cells);
      // The last of 1000 planes is at (999 + 0.5) / 1000 = 0.9995.
      EXPECT_NEAR(coordinate->point[0][axis], 0.9995f, 1e-5f);
      expectClosed(childrenOfType<SoIndexedLineSet>(last)[0]->coordIndex);
    }
    EXPECT_EQ(family(scene.kit, 2)->getNumChildren(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("numZContour is 1001; must be at most 1000"), std::string::npos)
      << messages[0].text;
    // Each grid reports its own message. Without the clear, the second pass would find two and
    // fail the count above.
    messages.clear();
  }
}

// A boundary cut face by face: planes times faces are bounded, honest counts still drawn.
TEST_F(SkeletonMessages, FaceCutsAreBounded)
{
  const int n = 48; // 6 * 47 * 47 = 13254 boundary faces
  std::vector<float> x, y, z;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) {
        // Nodes are listed with i changing slowest and k fastest, and the three coordinate arrays
        // must keep the same order.
        x.push_back(float(i));
        y.push_back(float(j));
        z.push_back(float(k));
      }
  std::unique_ptr<PbMesh3D> mesh(new PbCartesianGrid3D(n, n, n, x.data(), y.data(), z.data(), TRUE));
  Kit3DScene<PoMeshSkeleton> scene(mesh.get());
  // With the default 3 for y and z this makes 106 planes, or 106 * 13254 = 1404924 plane and face
  // pairs, which still has to be drawn without a message.
  scene.kit->numXContour = 100;
  scene.traverse();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(family(scene.kit, 0)->getNumChildren(), 100);
  EXPECT_EQ(family(scene.kit, 1)->getNumChildren(), 3);
  // Each count is within the limit of 1000 for one family, so it is the total that is refused:
  // 3000 * 13254 = 39762000 pairs.
  scene.kit->numXContour = 1000;
  scene.kit->numYContour = 1000;
  scene.kit->numZContour = 1000;
  scene.traverse();
  // The groups held 100, 3 and 3 planes after the first traversal. A refusal has to remove those
  // too, not leave the old skeleton on display.
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(family(scene.kit, axis)->getNumChildren(), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("3000 planes across a boundary of 13254 faces"), std::string::npos)
    << messages[0].text;
}
