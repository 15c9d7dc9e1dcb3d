// Skins of every 3D mesh type: the grids' six sides with their own colours and normals, the
// unstructured meshes' boundary faces, and the boundary of the cells a cell filter accepts.

#include <gtest/gtest.h>

#include "Mesh3DTestSupport.h"
#include "RenderHelper.h"

#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/properties/PoIntervalCellFilter.h>

#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <memory>

using namespace mesh3d_test;

namespace {

// Passing FALSE keeps getPart from building a missing part, so the helper only looks at what the
// kit has made and returns null otherwise. Call it after a traversal.
SoGroup* groupOf(PoMeshSkin* kit)
{
  return static_cast<SoGroup*>(kit->getPart("groupSkin", FALSE));
}

// Null is a meaningful result here: several tests use it to check that the kit set no material.
SoMaterial* materialOf(PoMeshSkin* kit)
{
  return static_cast<SoMaterial*>(kit->getPart("appearance.material", FALSE));
}

// Adds up the polygons that piecesOf finds in each indexed face set. Quad meshes add nothing, so a
// skin drawn only with them counts 0 and has to be checked through its SoQuadMesh children.
int numFaces(SoGroup* group)
{
  int faces = 0;
  for (SoIndexedFaceSet* set : childrenOfType<SoIndexedFaceSet>(group))
    faces += int(piecesOf(set->coordIndex).size());
  return faces;
}

// n counts nodes per axis over the unit cube, so there are n - 1 cells along each: cubeGrid(2) is
// a single cell and cubeGrid(4) has 27. The caller owns the mesh.
PbMesh3D* cubeGrid(int n)
{
  return new PbRegularCartesianGrid3D(n, n, n, 0, 0, 0, 1, 1, 1, TRUE);
}

// The same single-cell unit cube as cubeGrid(2), but with explicit coordinates for each node,
// pushed with i outermost and k innermost. The caller owns the mesh.
PbMesh3D* cartesianCube()
{
  std::vector<float> x, y, z;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        x.push_back(float(i));
        y.push_back(float(j));
        z.push_back(float(k));
      }
  return new PbCartesianGrid3D(2, 2, 2, x.data(), y.data(), z.data(), TRUE);
}

} // namespace

TEST(SkinGrids, SixSidesOverOneCoordinateList)
{
  std::unique_ptr<PbMesh3D> mesh(cartesianCube());
  Kit3DScene<PoMeshSkin> scene(mesh.get());
  scene.traverse();
  SoGroup* group = groupOf(scene.kit);
  ASSERT_NE(group, nullptr);
  // Six sides of four nodes each. Sides do not share nodes: each of the 8 corners appears once in
  // each of the three sides it touches, 8 * 3 = 24.
  ASSERT_EQ(coordinatesOfAll(group), 24);
  auto quads = childrenOfType<SoQuadMesh>(group);
  ASSERT_EQ(quads.size(), 6u);
  for (int f = 0; f < 6; ++f) {
    // Each side reads its own block of four in the common list, so side 5 starts at 20.
    EXPECT_EQ(quads[size_t(f)]->startIndex.getValue(), 4 * f);
    EXPECT_EQ(quads[size_t(f)]->verticesPerColumn.getValue(), 2);
    EXPECT_EQ(quads[size_t(f)]->verticesPerRow.getValue(), 2);
  }
  // This mesh was given no values set, so no material is expected.
  EXPECT_EQ(materialOf(scene.kit), nullptr);
}

TEST(SkinGrids, CurvedGridNormalsFaceTheSameSideAsTheFlatGrids)
{
  std::unique_ptr<PbMesh3D> curved(cartesianCube());
  std::unique_ptr<PbMesh3D> flat(cubeGrid(2));
  Kit3DScene<PoMeshSkin> curvedScene(curved.get());
  Kit3DScene<PoMeshSkin> flatScene(flat.get());
  curvedScene.traverse();
  flatScene.traverse();
  auto curvedNormals = childrenOfType<SoNormal>(groupOf(curvedScene.kit));
  auto flatNormals = childrenOfType<SoNormal>(groupOf(flatScene.kit));
  ASSERT_EQ(curvedNormals.size(), 6u);
  ASSERT_EQ(flatNormals.size(), 6u);
  // Fixes the order of the sides as well as their directions: plus before minus, along x, then y,
  // then z.
  const SbVec3f expected[6] = {SbVec3f(1, 0, 0),  SbVec3f(-1, 0, 0), SbVec3f(0, 1, 0),
                               SbVec3f(0, -1, 0), SbVec3f(0, 0, 1),  SbVec3f(0, 0, -1)};
  for (int f = 0; f < 6; ++f) {
    // A flat side needs a single normal, while the curved grid below stores one for each of the
    // side's four nodes.
    ASSERT_EQ(flatNormals[size_t(f)]->vector.getNum(), 1);
    EXPECT_TRUE(flatNormals[size_t(f)]->vector[0].equals(expected[f], 1e-5f)) << "side " << f;
    ASSERT_EQ(curvedNormals[size_t(f)]->vector.getNum(), 4) << "one per vertex";
    for (int v = 0; v < 4; ++v)
      EXPECT_TRUE(curvedNormals[size_t(f)]->vector[v].equals(expected[f], 1e-5f)) << "side " << f;
  }
}

TEST(SkinGrids, EachSideCarriesItsOwnColours)
{
  std::unique_ptr<PbMesh3D> mesh(cartesianCube());
  addSets(mesh.get());
  for (int coloring : {int(PoMesh::COLOR_CONTOURING), int(PoMesh::COLOR_MAPPING)}) {
    Kit3DScene<PoMeshSkin> scene(mesh.get());
    scene.kit->valuesIndex = CELL_SET;
    scene.kit->coloringType = coloring;
    scene.traverse();
    SoMaterial* material = materialOf(scene.kit);
    ASSERT_NE(material, nullptr);
    // One colour for each of the 24 coordinates, in the same blocks of four as the sides.
    ASSERT_EQ(material->diffuseColor.getNum(), 24);
    auto quads = childrenOfType<SoQuadMesh>(groupOf(scene.kit));
    ASSERT_EQ(quads.size(), 6u);
    for (int f = 0; f < 6; ++f) {
      // The single cell's colour heads every block, and each side's own slice starts with it.
      EXPECT_EQ(material->diffuseColor[4 * f], material->diffuseColor[0]);
      auto* property = static_cast<SoVertexProperty*>(quads[size_t(f)]->vertexProperty.getValue());
      ASSERT_NE(property, nullptr);
      ASSERT_EQ(property->orderedRGBA.getNum(), 4);
      SbColor first;
      float transparency = 0;
      first.setPackedValue(property->orderedRGBA[0], transparency);
      // Packing rounds each channel to 8 bits, so the colour read back may differ from the float
      // one by up to a step of 1/255.
      EXPECT_TRUE(first.equals(material->diffuseColor[0], 1.0f / 255.0f));
    }
  }
}

TEST(SkinGrids, AverageLooksExactlyLikeMapping)
{
  std::unique_ptr<PbMesh3D> mesh(makeParal3D());
  addSets(mesh.get());
  std::vector<SbColor> colors[2];
  int row = 0;
  for (int coloring : {int(PoMesh::COLOR_AVERAGE), int(PoMesh::COLOR_MAPPING)}) {
    Kit3DScene<PoMeshSkin> scene(mesh.get());
    scene.kit->valuesIndex = X_SET;
    scene.kit->coloringType = coloring;
    scene.traverse();
    SoMaterial* material = materialOf(scene.kit);
    ASSERT_NE(material, nullptr);
    // Row 0 holds the average colours and row 1 the mapped ones. The final comparison is exact and
    // also fails if the two lists differ in length.
    colors[row++].assign(material->diffuseColor.getValues(0),
                         material->diffuseColor.getValues(0) + material->diffuseColor.getNum());
  }
  EXPECT_EQ(colors[0], colors[1]);
}

TEST(SkinGrids, SidesShowTheirOwnColoursWhenRendered)
{
  // A cube red at x = 1 and blue at x = 0, seen with its x = 1 side (side 2) towards the viewer.
  std::unique_ptr<PbMesh3D> mesh(cubeGrid(2));
  addSets(mesh.get());
  Kit3DScene<PoMeshSkin> scene(mesh.get());
  scene.kit->valuesIndex = X_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.mapping->value2 = 1.0f;
  SoRotation* turn = new SoRotation;
  // A quarter turn of -90 degrees about y takes +x to +z, towards the viewer.
  turn->rotation.setValue(SbVec3f(0, 1, 0), -1.5707964f);
  // Placed first so that the rotation applies to the kit, which is traversed after it.
  scene.root->insertChild(turn, 0);
  const std::vector<unsigned char> rgba = tessaroRenderRGBA(scene.root, 64, 64);
  if (rgba.empty())
    GTEST_SKIP() << "no GL context";
  int red = 0, blue = 0;
  for (size_t p = 0; p + 3 < rgba.size(); p += 4) {
    // A pixel counts as red when red is more than twice blue and above 40: (200, 50, 50) counts,
    // while (30, 0, 0) is too dark. Black background counts for neither colour.
    red += rgba[p] > 2 * rgba[p + 2] && rgba[p] > 40;
    blue += rgba[p + 2] > 2 * rgba[p] && rgba[p + 2] > 40;
  }
  EXPECT_GT(red, 100) << "the x = 1 side is red";
  // The bound is an integer division: with 105 red pixels, fewer than 10 may be blue.
  EXPECT_LT(blue, red / 10);
}

TEST(SkinGrids, ASideLeftAfterPruningKeepsItsColours)
{
  // Transparent at x = 0, opaque red at x = 1: only the x = 1 side keeps all its corners.
  std::unique_ptr<PbMesh3D> mesh(cubeGrid(2));
  addSets(mesh.get());
  Kit3DScene<PoMeshSkin> scene(mesh.get());
  scene.kit->valuesIndex = X_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.mapping->value2 = 1.0f;
  scene.mapping->transparencyEnabled = TRUE;
  scene.mapping->transparency1 = 1.0f;
  scene.mapping->transparency2 = 0.0f;
  SoRotation* turn = new SoRotation;
  turn->rotation.setValue(SbVec3f(0, 1, 0), -1.5707964f);
  scene.root->insertChild(turn, 0);
  scene.traverse();
  // Checked before rendering, so this part of the test still runs where there is no GL context.
  EXPECT_TRUE(childrenOfType<SoQuadMesh>(groupOf(scene.kit)).empty()) << childTypes(groupOf(scene.kit));
  const std::vector<unsigned char> rgba = tessaroRenderRGBA(scene.root, 64, 64);
  if (rgba.empty())
    GTEST_SKIP() << "no GL context";
  int red = 0, other = 0;
  for (size_t p = 0; p + 3 < rgba.size(); p += 4) {
    if (rgba[p] + rgba[p + 1] + rgba[p + 2] == 0)
      continue;
    // Green is compared too, so a grey or white pixel, as from a side that lost its colours, goes
    // to the other count.
    if (rgba[p] > 2 * rgba[p + 2] && rgba[p] > 2 * rgba[p + 1] && rgba[p] > 40)
      ++red;
    else
      ++other;
  }
  EXPECT_GT(red, 100);
  EXPECT_LT(other, red / 10);
}

class SkinMeshes : public ::testing::TestWithParam<Mesh3DCase> {};

TEST_P(SkinMeshes, EveryColouringDrawsTheBoundary)
{
  std::unique_ptr<PbMesh3D> mesh(GetParam().make());
  addSets(mesh.get());
  // Five colourings times two sets give ten fresh scenes for each mesh type.
  for (int coloring : {0, 1, 2, 3, 4})
    for (int set : {X_SET, CELL_SET}) {
      SCOPED_TRACE(::testing::Message() << "colouring " << coloring << " set " << set);
      Kit3DScene<PoMeshSkin> scene(mesh.get());
      scene.kit->valuesIndex = set;
      scene.kit->coloringType = coloring;
      scene.traverse();
      SoGroup* group = groupOf(scene.kit);
      ASSERT_NE(group, nullptr);
      // Either form will do: structured grids may give quad meshes, other meshes indexed faces.
      const bool drawn = !childrenOfType<SoQuadMesh>(group).empty() || numFaces(group) > 0;
      EXPECT_TRUE(drawn) << childTypes(group);
      // A band texture takes a white material.
      EXPECT_EQ(materialOf(scene.kit) != nullptr, coloring != 0) << childTypes(group);
    }
}

// The case name becomes the test's suffix, so googletest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllTypes, SkinMeshes, ::testing::ValuesIn(allMesh3DCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SkinUnstructured, BoundaryFacesOnly)
{
  const struct Row {
    const char* name;
    std::function<PbMesh3D*()> make;
    // Two cubes have 12 squares, less the shared one counted twice, which leaves 10. Split into
    // tetrahedra, each of those squares becomes two triangles, hence 20. Separate cells share
    // nothing, so their face counts simply add up.
    int faces;
  } rows[] = {
    {"two hexahedra: ten squares", makeHexahedra, 10},
    {"twelve tetrahedra: twenty triangles", makeTetrahedra, 20},
    {"four separate cells: all their faces", makeIndexed3D, 6 + 5 + 5 + 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<PbMesh3D> mesh(row.make());
    Kit3DScene<PoMeshSkin> scene(mesh.get());
    scene.traverse();
    EXPECT_EQ(numFaces(groupOf(scene.kit)), row.faces);
  }
}

TEST(SkinFilter, AcceptedCellsOnly)
{
  std::unique_ptr<PbMesh3D> grid(cubeGrid(4));
  std::vector<float> cells(27, 0.0f);
  // With three cells per axis, 1 * 9 + 1 * 3 + 1 = 13, whichever axis varies fastest.
  cells[13] = 1.0f; // the inner cell (1, 1, 1)
  grid->addValuesSet(0, cells.data(), PbMesh::PER_CELL, "inner");
  std::unique_ptr<PbMesh3D> tetrahedra(makeTetrahedra());
  std::vector<float> firstCube(12, 0.0f);
  for (int c = 0; c < 6; ++c)
    firstCube[size_t(c)] = 1.0f;
  tetrahedra->addValuesSet(0, firstCube.data(), PbMesh::PER_CELL, "first cube");
  // There are 12 nodes and 12 cells, so the size alone cannot tell the two kinds of set apart.
  // Every value is 1, inside the last row's range: if they reached the filter, all cells would
  // pass instead of none.
  std::vector<float> nodeValues(12, 1.0f);
  tetrahedra->addValuesSet(1, nodeValues.data(), "per node");
  const struct Row {
    const char* name;
    PbMesh3D* mesh;
    int valuesIndex;
    int filterIndex;
    float min, max;
    // The full grid shows 6 sides of 9 squares, 54. The inner cell, which touches no side of the
    // grid, shows all 6 of its faces once its neighbours are rejected. The first cube gives 6 * 2
    // = 12 triangles, including those on the face it shares with the rejected second cube.
    int faces;
  } rows[] = {
    {"grid, every cell", grid.get(), 0, -1, -1.0f, 2.0f, 54},
    {"grid, the inner cell", grid.get(), 0, -1, 0.5f, 2.0f, 6},
    {"grid, no cell", grid.get(), 0, -1, 5.0f, 6.0f, 0},
    {"tetrahedra, every cell", tetrahedra.get(), -1, -1, -1.0f, 2.0f, 20},
    {"tetrahedra, the first cube", tetrahedra.get(), -1, 0, 0.5f, 2.0f, 12},
    {"tetrahedra, per-node set feeds 0", tetrahedra.get(), -1, 1, 0.5f, 2.0f, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Kit3DScene<PoMeshSkin> scene(row.mesh);
    PoIntervalCellFilter* filter = new PoIntervalCellFilter;
    filter->min = row.min;
    filter->max = row.max;
    filter->in = TRUE;
    // The filter has to come before the kit to be in the traversal state when the kit is reached.
    scene.root->insertChild(filter, 1);
    scene.kit->valuesIndex = row.valuesIndex;
    scene.kit->valuesIndexForCellFilter = row.filterIndex;
    scene.traverse();
    SoGroup* group = groupOf(scene.kit);
    ASSERT_NE(group, nullptr);
    // With a filter present even the grid is drawn as indexed faces, including the row where every
    // cell passes, so numFaces sees the whole skin.
    EXPECT_TRUE(childrenOfType<SoQuadMesh>(group).empty());
    EXPECT_EQ(numFaces(group), row.faces);
  }
}
