// Cross sections of every 3D mesh type by both methods: cell intersection (polygons, faces in the
// plane drawn once, the axis paths of the parallel and regular grids) and the isosurface of the
// plane distance (its cache), in the colourings.

#include <gtest/gtest.h>

#include "Mesh3DTestSupport.h"
#include "SplitThreads.h"

#include <Tessaro/meshnodes/PoMeshCrossSection.h>

#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoQuadMesh.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

using namespace mesh3d_test;

namespace {

SoGroup* groupOf(PoMeshCrossSection* kit)
{
  return static_cast<SoGroup*>(kit->getPart("groupCrossSection", FALSE));
}

// The result can be null for a group without coordinates, in which case sectionOf leaves its
// points empty.
SoCoordinate3* coordinatesOf(SoGroup* group)
{
  return lastChildOfType<SoCoordinate3>(group);
}

// Children the group holds even when the plane cuts nothing. An empty section is therefore exactly
// this string, and a drawn one begins with it.
const char* const HEAD = "NormalBinding Normal ShapeHints";

// Opens the changed-field list to the tests.
class SectionProbe : public PoMeshCrossSection {
public:
  int numChangedFields() const { return m_listFieldsChanged.getLength(); }
};

// One unit hexahedron.
PbMesh3D* unitCube()
{
  // Nodes 0 to 3 go round the face z = 0 and nodes 4 to 7 lie above them in the same order, on z =
  // 1.
  const float x[] = {0, 1, 1, 0, 0, 1, 1, 0}, y[] = {0, 0, 1, 1, 0, 0, 1, 1}, z[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const int cell[] = {0, 1, 2, 3, 4, 5, 6, 7};
  return new PbHexahedronMesh3D(8, x, y, z, 1, cell, TRUE);
}

// A copy of what was drawn, which stays valid after the scene is gone. The numbers in pieces are
// indices into points.
struct Section {
  std::string children;
  std::vector<std::vector<int>> pieces;
  std::vector<SbVec3f> points;
};

Section sectionOf(const PbMesh3D* mesh, const SbPlane& plane, const char* method, int coloring = 0,
                  int valuesIndex = -1)
{
  // Both variables are set before the scene exists and stay set until the function returns, so
  // they cover the creation of the kit as well as its traversal.
  ScopedEnv env("OIV_QORVAL_CROSS_SECTION_METHOD", method);
  // The callers count and measure polygons, and a piece of a strip's index list is not one
  // polygon, so strips are turned off.
  ScopedEnv strips("OIV_QORVAL_USE_TRIANGLE_STRIP_SET", "0");
  Kit3DScene<PoMeshCrossSection> scene(mesh);
  scene.kit->plane = plane;
  scene.kit->coloringType = coloring;
  scene.kit->valuesIndex = valuesIndex;
  scene.traverse();
  Section section;
  SoGroup* group = groupOf(scene.kit);
  // A missing group gives an empty children string, which a test can tell apart from HEAD, the
  // group that exists but holds no shape.
  if (!group)
    return section;
  section.children = childTypes(group);
  SoCoordinate3* coordinate = coordinatesOf(group);
  if (coordinate)
    section.points.assign(coordinate->point.getValues(0), coordinate->point.getValues(0) + coordinate->point.getNum());
  // Asking for the base class finds any kind of indexed shape. SoQuadMesh is not one, so a section
  // drawn as a quad mesh leaves pieces empty; the axis path test reads the group itself for that
  // reason.
  auto shapes = childrenOfType<SoIndexedShape>(group);
  if (!shapes.empty())
    section.pieces = piecesOf(shapes.back()->coordIndex);
  return section;
}

} // namespace

TEST(CrossSectionCells, CubeCuts)
{
  std::unique_ptr<PbMesh3D> cube(unitCube());
  // Unit normal along the cube's diagonal. The plane x + y + z = 1.5 must have its constant
  // divided by the same sqrt(3), giving a distance of about 0.866, half the length of the
  // diagonal.
  const SbVec3f diagonal = SbVec3f(1, 1, 1) / std::sqrt(3.0f);
  const struct Row {
    const char* name;
    SbPlane plane;
    size_t polygonSize; // 0: nothing
  } rows[] = {
    {"x = 0.5: a quadrangle", SbPlane(SbVec3f(1, 0, 0), 0.5f), 4},
    {"x + y + z = 1.5: a hexagon", SbPlane(diagonal, 1.5f / std::sqrt(3.0f)), 6},
    {"touching one node", SbPlane(diagonal, 0.0f), 0},
    {"containing one edge", SbPlane(SbVec3f(1, 1, 0) / std::sqrt(2.0f), 0.0f), 0},
    {"missing the cell", SbPlane(SbVec3f(1, 0, 0), 3.0f), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Section s = sectionOf(cube.get(), row.plane, "INTERSECTION");
    // A plane that only touches a node or an edge has no area to show. It must end like a plane
    // that misses the cell, with no degenerate polygon added.
    if (row.polygonSize == 0) {
      EXPECT_EQ(s.children, HEAD);
      continue;
    }
    ASSERT_EQ(s.pieces.size(), 1u) << s.children;
    ASSERT_EQ(s.pieces[0].size(), row.polygonSize);
    // Facing along the plane's normal, every point on the plane.
    EXPECT_GT(polygonNormal(s.pieces[0], s.points.data()).dot(row.plane.getNormal()), 0.0f);
    for (const SbVec3f& p : s.points)
      EXPECT_NEAR(row.plane.getNormal().dot(p), row.plane.getDistanceFromOrigin(), 1e-5f);
  }
}

TEST(CrossSectionCells, FaceInThePlaneIsDrawnOnce)
{
  std::unique_ptr<PbMesh3D> mesh(makeHexahedra());
  // If cells on both sides of x = 1 each gave their face, two coincident quadrangles would come
  // out instead of one.
  const Section s = sectionOf(mesh.get(), SbPlane(SbVec3f(1, 0, 0), 1.0f), "INTERSECTION");
  ASSERT_EQ(s.pieces.size(), 1u) << s.children;
  EXPECT_EQ(s.pieces[0].size(), 4u);
}

// A plane along a layer of grid nodes holds a face of the cells on both sides of it (one side at
// the grid's ends): each face is drawn once, whichever axis, grid kind or thread split.
TEST(CrossSectionCells, GridFacesInThePlaneAreDrawnOnce)
{
  // Numbers of nodes, different on each axis so that a mix-up of axes shows: with 4, 3 and 5 cells
  // the sections have 15, 20 and 12 faces across x, y and z.
  const int counts[3] = {5, 4, 6};
  std::vector<float> axes[3], x, y, z;
  // Nodes stand at whole numbers on each axis, so a layer number is also its coordinate. The
  // regular grid's extents of 4, 3 and 5 give the same spacing, which makes the three grids equal
  // in shape.
  for (int a = 0; a < 3; ++a)
    for (int n = 0; n < counts[a]; ++n)
      axes[a].push_back(float(n));
  for (int i = 0; i < counts[0]; ++i)
    for (int j = 0; j < counts[1]; ++j)
      for (int k = 0; k < counts[2]; ++k) {
        x.push_back(float(i));
        y.push_back(float(j));
        z.push_back(float(k));
      }
  std::unique_ptr<PbMesh3D> grids[] = {
    std::unique_ptr<PbMesh3D>(new PbRegularCartesianGrid3D(counts[0], counts[1], counts[2], 0, 0, 0, 4, 3, 5, TRUE)),
    std::unique_ptr<PbMesh3D>(new PbParalCartesianGrid3D(counts[0], counts[1], counts[2], axes[0].data(),
                                                         axes[1].data(), axes[2].data(), TRUE)),
    std::unique_ptr<PbMesh3D>(
      new PbCartesianGrid3D(counts[0], counts[1], counts[2], x.data(), y.data(), z.data(), TRUE)),
  };
  // Layers 0 and the last one have cells on one side only, and layer 2 lies inside the grid on
  // every axis. The thread counts compare one undivided run with a split one, where the two cells
  // sharing a face may be handled apart.
  for (int g = 0; g < 3; ++g)
    for (int axis = 0; axis < 3; ++axis)
      for (int layer : {0, 2, counts[axis] - 1})
        for (int threads : {1, 4}) {
          SCOPED_TRACE("grid " + std::to_string(g) + ", axis " + std::to_string(axis) + ", layer " +
                       std::to_string(layer) + ", threads " + std::to_string(threads));
          SplitThreads split(threads);
          // Facing down the axis: the planes across an axis facing up take the axis paths.
          SbVec3f normal(0, 0, 0);
          normal[axis] = -1.0f;
          // With the normal reversed the distance changes sign too: -x = -2 is the same plane as x
          // = 2.
          const Section s = sectionOf(grids[g].get(), SbPlane(normal, -float(layer)), "INTERSECTION");
          // The 4 * 3 * 5 = 60 cells divided by those along the axis: across x, 60 / 4 = 15 faces.
          const int faces = (counts[0] - 1) * (counts[1] - 1) * (counts[2] - 1) / (counts[axis] - 1);
          EXPECT_EQ(int(s.pieces.size()), faces) << s.children;
          // The number of pieces alone could be right with one face doubled and another lost.
          // Sorting each piece's indices makes the same face compare equal whatever its first node
          // or direction, so the set counts distinct faces.
          std::set<std::vector<int>> distinct;
          for (std::vector<int> piece : s.pieces) {
            EXPECT_EQ(piece.size(), 4u);
            std::sort(piece.begin(), piece.end());
            distinct.insert(piece);
          }
          EXPECT_EQ(int(distinct.size()), faces);
          // Compared exactly, because the points lie at the whole number coordinates of the nodes.
          for (const SbVec3f& p : s.points)
            EXPECT_EQ(p[axis], float(layer));
        }
}

TEST(CrossSectionCells, IndexedCellsGiveTheirPolygons)
{
  std::unique_ptr<PbMesh3D> mesh(makeIndexed3D());
  const Section s = sectionOf(mesh.get(), SbPlane(SbVec3f(1, 0, 0), 0.25f), "INTERSECTION");
  // A multiset ignores the order in which the cells are cut but keeps repeated sizes, so one
  // quadrangle too few is noticed.
  std::multiset<size_t> sizes;
  for (const auto& piece : s.pieces)
    sizes.insert(piece.size());
  // Hexahedron and pyramid: quadrangles; wedge: a quadrangle; tetrahedron: a triangle.
  EXPECT_EQ(sizes, (std::multiset<size_t>{3, 4, 4, 4}));
}

class CrossSectionMeshes : public ::testing::TestWithParam<Mesh3DCase> {};

TEST_P(CrossSectionMeshes, BothMethodsCutTheMeshOnThePlane)
{
  std::unique_ptr<PbMesh3D> mesh(GetParam().make());
  addSets(mesh.get());
  const SbPlane plane(SbVec3f(1, 2, 3) / std::sqrt(14.0f), 0.3f);
  // The names are in lower and mixed case on purpose, since the method is chosen without regard to
  // case.
  for (const char* method : {"intersection", "IsoSurface"}) {
    SCOPED_TRACE(method);
    const Section s = sectionOf(mesh.get(), plane, method, PoMesh::COLOR_MAPPING, Y_SET);
    // Without this check an empty section would pass, as the loops below would have nothing to
    // look at.
    ASSERT_FALSE(s.pieces.empty()) << s.children;
    // A search from the end limited to position 0 succeeds only if the string starts with HEAD.
    EXPECT_EQ(s.children.rfind(HEAD, 0), 0u) << s.children;
    for (const SbVec3f& p : s.points)
      EXPECT_NEAR(plane.getNormal().dot(p), plane.getDistanceFromOrigin(), 1e-5f);
    // Both methods must turn their polygons towards the plane's normal, whatever the node order of
    // the cells they cut.
    for (const auto& piece : s.pieces)
      EXPECT_GT(polygonNormal(piece, s.points.data()).dot(plane.getNormal()), 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, CrossSectionMeshes, ::testing::ValuesIn(allMesh3DCases()),
                         [](const auto& info) { return info.param.name; });

TEST(CrossSectionMethod, EnvironmentChoosesTheMethod)
{
  std::unique_ptr<PbMesh3D> regular(makeRegular3D());
  std::unique_ptr<PbMesh3D> tetrahedra(makeTetrahedra());
  // In the two method columns 1 stands for cell intersection and 0 for the isosurface. A null
  // value leaves the variable unset, and the regular grid then uses 1 and the tetrahedra 0. Names
  // that do not match in full, such as ISO or one with a trailing space, give this same default
  // pair.
  const struct Row {
    const char* value;
    int regularMethod;
    int tetrahedraMethod;
  } rows[] = {
    {nullptr, 1, 0},      {"INTERSECTION", 1, 1}, {"intersection", 1, 1},
    {"IsoSurface", 0, 0}, {"ISOSURFACE ", 1, 0},  {"ISO", 1, 0},
    {"", 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value ? std::string("\"") + row.value + "\"" : "unset");
    ScopedEnv env("OIV_QORVAL_CROSS_SECTION_METHOD", row.value);
    for (auto pair :
         {std::make_pair(regular.get(), row.regularMethod), std::make_pair(tetrahedra.get(), row.tetrahedraMethod)}) {
      Kit3DScene<PoMeshCrossSection> scene(pair.first);
      scene.kit->plane = SbPlane(SbVec3f(0, 0, 1), 0.5f);
      scene.traverse();
      // The method is recorded during traversal, so it can only be read after the traverse call
      // above.
      EXPECT_EQ(scene.kit->getLastMethod(), pair.second);
    }
  }
}

TEST(CrossSectionAxisPaths, PlanesAcrossAnAxisGiveQuadMeshes)
{
  std::unique_ptr<PbMesh3D> paral(makeParal3D());
  std::unique_ptr<PbMesh3D> regular(makeRegular3D());
  addSets(paral.get());
  addSets(regular.get());
  // The grids have 3 x 2 x 2 nodes, and a section keeps the two axes other than its own, the
  // earlier one as rows. Across x that leaves 2 by 2, across y or z 3 by 2.
  const struct Row {
    const char* name;
    SbPlane plane;
    bool quadMesh;
    int rows, columns;
  } rows[] = {
    {"x between layers", SbPlane(SbVec3f(1, 0, 0), 0.5f), true, 2, 2},
    {"y", SbPlane(SbVec3f(0, 1, 0), 0.5f), true, 3, 2},
    {"z", SbPlane(SbVec3f(0, 0, 1), 0.25f), true, 3, 2},
    {"last x layer", SbPlane(SbVec3f(1, 0, 0), 2.0f), true, 2, 2},
    {"x outside", SbPlane(SbVec3f(1, 0, 0), 2.5f), false, 0, 0},
    {"-x: the general path", SbPlane(SbVec3f(-1, 0, 0), -0.5f), false, 0, 0},
  };
  for (PbMesh3D* mesh : {paral.get(), regular.get()})
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (mesh == paral.get() ? " (parallel)" : " (regular)"));
      // With the variable unset these two grid types use cell intersection, the method that has
      // the axis paths.
      ScopedEnv env("OIV_QORVAL_CROSS_SECTION_METHOD", nullptr);
      Kit3DScene<PoMeshCrossSection> scene(mesh);
      scene.kit->plane = row.plane;
      scene.kit->valuesIndex = X_SET;
      scene.kit->coloringType = PoMesh::COLOR_MAPPING;
      scene.traverse();
      SoGroup* group = groupOf(scene.kit);
      auto quads = childrenOfType<SoQuadMesh>(group);
      EXPECT_EQ(quads.size(), row.quadMesh ? 1u : 0u) << childTypes(group);
      if (!row.quadMesh)
        continue;
      // The number of vertices in a column is the number of rows, hence the crossed names.
      EXPECT_EQ(quads[0]->verticesPerColumn.getValue(), row.rows);
      EXPECT_EQ(quads[0]->verticesPerRow.getValue(), row.columns);
      SoCoordinate3* coordinate = coordinatesOf(group);
      ASSERT_EQ(coordinate->point.getNum(), row.rows * row.columns);
      auto* material = static_cast<SoMaterial*>(scene.kit->getPart("appearance.material", FALSE));
      ASSERT_NE(material, nullptr);
      EXPECT_EQ(material->diffuseColor.getNum(), row.rows * row.columns);
      // The ramp along x interpolated between the layers: the colour of the point's own x.
      for (int k = 0; k < coordinate->point.getNum(); ++k)
        EXPECT_NEAR(material->diffuseColor[k][0], coordinate->point[k][0] / 2.0f, 1e-5f) << "point " << k;
    }
  // The general path of the reversed normal draws the same section as polygons.
  const Section s = sectionOf(paral.get(), SbPlane(SbVec3f(-1, 0, 0), -0.5f), nullptr);
  // The grid is one cell wide in y and in z, so the plane crosses a single cell. Its one polygon
  // covers the same area as the 2 by 2 quad mesh above.
  EXPECT_EQ(s.pieces.size(), 1u);
}

TEST(CrossSectionColouring, PerCellValuesColourEachPolygon)
{
  std::unique_ptr<PbMesh3D> mesh(makeTetrahedra());
  addSets(mesh.get());
  // Tetrahedra would otherwise take the isosurface by default, so cell intersection is requested
  // by name.
  ScopedEnv env("OIV_QORVAL_CROSS_SECTION_METHOD", "INTERSECTION");
  Kit3DScene<PoMeshCrossSection> scene(mesh.get());
  scene.kit->plane = SbPlane(SbVec3f(1, 0, 0), 0.5f);
  scene.kit->valuesIndex = CELL_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  SoGroup* group = groupOf(scene.kit);
  auto bindings = childrenOfType<SoMaterialBinding>(group);
  ASSERT_EQ(bindings.size(), 1u) << childTypes(group);
  // A PER_FACE binding uses up one colour for each polygon in turn, so the number of colours must
  // match the number of polygons, as checked below.
  EXPECT_EQ(bindings[0]->value.getValue(), int(SoMaterialBinding::PER_FACE));
  auto* material = static_cast<SoMaterial*>(scene.kit->getPart("appearance.material", FALSE));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(size_t(material->diffuseColor.getNum()),
            piecesOf(childrenOfType<SoIndexedFaceSet>(group)[0]->coordIndex).size());
}

TEST(CrossSectionPlane, DraggingKeepsNoChangedFieldsAndFollowsTheMesh)
{
  std::unique_ptr<PbMesh3D> small(makeTetrahedra());
  // A bigger mesh: the same cubes scaled, with more nodes.
  std::unique_ptr<PbMesh3D> big(new PbRegularCartesianGrid3D(5, 4, 4, 0, 0, 0, 4, 3, 3, TRUE));
  ScopedEnv env("OIV_QORVAL_CROSS_SECTION_METHOD", "ISOSURFACE");
  // The probe is constructed before the scene helper, so the node classes have to be initialised
  // here.
  tessaroTestNodesInit();
  SectionProbe* kit = new SectionProbe;
  Kit3DScene<PoMeshCrossSection> scene(small.get());
  // The probe takes the place of the kit that the helper made. The helper's pointer has to follow,
  // since the old kit is no longer in the scene.
  scene.root->replaceChild(scene.kit, kit);
  scene.kit = kit;
  // Twenty positions from x = 0.1 to 0.1 + 0.05 * 19 = 1.05. If traversals did not empty the list
  // of changed fields, it would grow with every step of a drag.
  for (int step = 0; step < 20; ++step) {
    kit->plane = SbPlane(SbVec3f(1, 0, 0), 0.1f + 0.05f * float(step));
    scene.traverse();
  }
  EXPECT_EQ(kit->numChangedFields(), 0);
  // A new mesh with more nodes and the same plane: the distances are those of the new nodes.
  scene.setStateMesh(big.get());
  // The big grid has nodes at x = 0 to 4, so 3.5 lies inside its last layer of cells. Node
  // distances kept from the small mesh would be too few and would put the points elsewhere.
  kit->plane = SbPlane(SbVec3f(1, 0, 0), 3.5f);
  scene.traverse();
  SoCoordinate3* coordinate = coordinatesOf(groupOf(kit));
  ASSERT_NE(coordinate, nullptr);
  // The plane crosses only edges running along x, one for each of the 4 * 4 nodes in y and z.
  // Cells that share an edge must share its point for the count to be 16.
  EXPECT_EQ(coordinate->point.getNum(), 4 * 4) << "one point per x edge of the last cell layer";
  for (int k = 0; k < coordinate->point.getNum(); ++k)
    EXPECT_FLOAT_EQ(coordinate->point[k][0], 3.5f);
}

// ---------------------------------------------------------------------------------------------
// Scene files

#include "SceneText.h"

#include <Tessaro/meshnodes/PoMeshLevelSurf.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>

TEST(Mesh3DSceneFiles, OutOfRangeValuesDrawNothingAndNeverCrash)
{
  tessaroTestNodesInit();
  const std::string mesh = R"(
    PoRegularCartesianGrid3D { mesh 3 3 3  0 0 0  1 1 1  1 0
      0 0 0 0 0 0 0 0 0  0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5  1 1 1 1 1 1 1 1 1 } )";
  // Each kit has an out-of-range input: a negative or far too large set index, a plane with a zero
  // normal, or a distance of 1e30.
  const char* kits[] = {
    "PoMeshLevelSurf { valuesIndexForLevel -5 levelValue 0.25 }",
    "PoMeshLevelSurf { valuesIndexForLevel 99999 levelValue 0.25 }",
    "PoMeshLevelSurf { valuesIndex 70000 levelValue 0.25 coloringType COLOR_MAPPING }",
    "PoMeshCrossSection { plane 0 0 0 0 valuesIndex 0 }",
    "PoMeshCrossSection { plane 1 0 0 1e30 valuesIndex 0 coloringType COLOR_TEXTURE_CONTOURING }",
  };
  for (const char* kit : kits) {
    SCOPED_TRACE(kit);
    for (const char* method : {"INTERSECTION", "ISOSURFACE"}) {
      ScopedEnv env("OIV_QORVAL_CROSS_SECTION_METHOD", method);
      SoSeparator* root = readSceneText(
        std::string("#Inventor V2.1 ascii\nSeparator { ") + mesh +
        " PoLinearDataMapping { value1 0 value2 1 } PoIsovaluesList { isovaluesList [ 0.5 ] } " + kit + " }");
      ASSERT_NE(root, nullptr);
      // The root arrives without a reference of its own. Applying an action to it in that state
      // could delete it when the action lets go.
      root->ref();
      // Computing the bounding box makes the kits build their geometry without needing a GL
      // context.
      SoGetBoundingBoxAction action{SbViewportRegion()};
      action.apply(root);
      // Whatever was drawn is finite.
      const SbBox3f box = action.getBoundingBox();
      // An empty box is a valid outcome, as nothing may have been drawn. Only a box with content
      // has limits to test.
      if (!box.isEmpty()) {
        for (int a = 0; a < 3; ++a)
          EXPECT_TRUE(std::isfinite(box.getMin()[a]) && std::isfinite(box.getMax()[a]));
      }
      root->unref();
    }
  }
}

TEST(Mesh3DInputs, NonFiniteLevelsAndPlanesDrawNothing)
{
  std::unique_ptr<PbMesh3D> mesh(makeRegular3D());
  addSets(mesh.get());
  const float nan = std::nanf("");
  const float inf = HUGE_VALF;
  for (float level : {nan, inf, -inf}) {
    Kit3DScene<PoMeshLevelSurf> scene(mesh.get());
    scene.kit->valuesIndex = X_SET;
    scene.kit->coloringType = PoMesh::COLOR_CONTOURING;
    scene.kit->levelValue = level;
    scene.traverse();
    // Only the shape hints remain: a level that is not finite gives no surface and no colour
    // nodes, even with colouring asked for.
    EXPECT_EQ(childTypes(static_cast<SoGroup*>(scene.kit->getPart("groupLevelSurf", FALSE))), "ShapeHints");
  }
  // A NaN normal would reach Coin in the section's normal node: the whole group is left out.
  const std::pair<SbPlane, std::string> planes[] = {{SbPlane(SbVec3f(nan, 0, 0), 0.5f), ""},
                                                    {SbPlane(SbVec3f(1, 0, 0), nan), HEAD},
                                                    {SbPlane(SbVec3f(1, 0, 0), inf), HEAD}};
  // Both methods must agree for each plane. Where only the distance is bad the normal is still
  // usable, so the group keeps HEAD and just has no polygons.
  for (const char* method : {"INTERSECTION", "ISOSURFACE"})
    for (const auto& [plane, types] : planes) {
      ScopedEnv env("OIV_QORVAL_CROSS_SECTION_METHOD", method);
      Kit3DScene<PoMeshCrossSection> scene(mesh.get());
      scene.kit->valuesIndex = X_SET;
      scene.kit->coloringType = PoMesh::COLOR_MAPPING;
      scene.kit->plane = plane;
      scene.traverse();
      EXPECT_EQ(childTypes(groupOf(scene.kit)), types) << method;
    }
}
