// The filled representation of every 2D mesh class in every colouring.

#include <gtest/gtest.h>

#include "MeshNodesTestSupport.h"
#include "MessageCapture.h"
#include "SceneText.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/meshalgo/PiTextureContouring.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>

#include <cmath>
#include <cstring>

using namespace meshnodes_test;

namespace {

// Passing FALSE asks for the part as it is, without creating it. A null result therefore means
// that the kit has generated nothing to draw, and the lifecycle tests rely on this.
SoGroup* groupOf(PoMeshFilled* kit)
{
  return static_cast<SoGroup*>(kit->getPart("groupFilled", FALSE));
}

// Null when the kit has set no material of its own, as with the inherited colouring. FALSE matters
// here too: creating the part on request would make the null checks in the tests meaningless.
SoMaterial* materialOf(PoMeshFilled* kit)
{
  return static_cast<SoMaterial*>(kit->getPart("appearance.material", FALSE));
}

// Returns null unless the group holds exactly one coordinate node, so a duplicate fails a test in
// the same way as a missing one. Callers check the pointer before they read points.
SoCoordinate3* coordinatesOf(PoMeshFilled* kit)
{
  std::vector<SoCoordinate3*> found = childrenOfType<SoCoordinate3>(groupOf(kit));
  return found.size() == 1 ? found[0] : nullptr;
}

// Flattens the index of the single indexed shape, with -1 closing each face. A quad mesh is not an
// SoIndexedShape, so an unpruned grid gives an empty vector, which the expected rows of the quad
// meshes use. Triangle strip sets are indexed shapes as well and come back as strips.
std::vector<int> coordIndexOf(SoGroup* group)
{
  std::vector<SoIndexedShape*> shapes = childrenOfType<SoIndexedShape>(group);
  if (shapes.size() != 1)
    return {};
  const SoMFInt32& index = shapes[0]->coordIndex;
  return std::vector<int>(index.getValues(0), index.getValues(0) + index.getNum());
}

// Counts the negative end markers: {0, 1, 2, -1, 0, 2, 3, -1} gives 2. A last face without its
// marker would not be counted; faceSizes handles that form.
int countFaces(const std::vector<int>& coordIndex)
{
  int faces = 0;
  for (int i : coordIndex)
    faces += i < 0;
  return faces;
}

// Node n's value is its x; the filled kit colours by set NODE_SET.
struct Built {
  // Declared before the scene on purpose: members are destroyed in reverse order, so the scene and
  // its kit go away while the mesh they were given still exists.
  std::unique_ptr<PbMesh2D> mesh;
  std::unique_ptr<KitScene<PoMeshFilled>> scene;
  PoMeshFilled* kit() const { return scene->kit; }
};

// Sets the fields before the one traversal, because that traversal is where the kit picks up the
// mesh and generates its parts. The returned kit is thus already built, and the caller may inspect
// its parts at once.
Built build(const std::function<PbMesh2D*()>& make, int coloring, int valuesIndex = NODE_SET)
{
  Built b;
  b.mesh.reset(make());
  addSets(b.mesh.get());
  b.scene.reset(new KitScene<PoMeshFilled>(b.mesh.get()));
  b.kit()->valuesIndex = valuesIndex;
  b.kit()->coloringType = coloring;
  b.scene->traverse();
  return b;
}

// One cell whose nodes are numbered with y running fastest: (0,0), (0,1), (1,0), (1,1). The values
// 5, 0, 2, 3 therefore put 5 at the origin and 0 above it. The caller owns the mesh.
PbMesh2D* oneQuadGrid(const float values[4])
{
  const float x[] = {0, 1};
  const float y[] = {0, 1};
  PbMesh2D* mesh = new PbParalCartesianGrid2D(2, 2, x, y, TRUE);
  mesh->addValuesSet(NODE_SET, values, "corners");
  return mesh;
}

// Black to white over 0..10, with transparency; thresholds at 1 (green, 0.3) and 5 (red, 0.7).
PbLinearDataMapping* thresholdMapping(int withTransparency)
{
  auto* mapping = new PbLinearDataMapping;
  mapping->setValues(0.0f, SbColor(0, 0, 0), 0.0f, 10.0f, SbColor(1, 1, 1), 0.0f);
  mapping->setMinThreshold(1.0f, SbColor(0, 1, 0), 0.3f);
  mapping->setMaxThreshold(5.0f, SbColor(1, 0, 0), 0.7f);
  mapping->enableThresholds(TRUE, TRUE);
  mapping->enableTransparency(withTransparency);
  return mapping;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Every mesh class in every colouring

struct LayoutRow {
  MeshCase mesh;
  int coloring;
};

// The colouring value indexes the array, so the names must stay in the order of the PoMesh
// constants, from 0 for inherited to 4 for texture contouring. The mesh name in front keeps the
// test names unique.
std::string layoutName(const ::testing::TestParamInfo<LayoutRow>& info)
{
  const char* colorings[] = {"Inherited", "Average", "Mapping", "Contouring", "TextureContouring"};
  return info.param.mesh.name + "_" + colorings[info.param.coloring];
}

// Crosses each mesh case with the colourings 0 to 4. A new colouring needs this bound raised and
// an entry added to the arrays that are indexed by colouring.
std::vector<LayoutRow> layoutRows()
{
  std::vector<LayoutRow> rows;
  for (const MeshCase& mesh : allMeshCases())
    for (int coloring = 0; coloring < 5; ++coloring)
      rows.push_back({mesh, coloring});
  return rows;
}

class PoMeshFilledLayout : public ::testing::TestWithParam<LayoutRow> {};

// A mesh property node, a data mapping, an isovalues list and the kit.
TEST_P(PoMeshFilledLayout, PartsNodeTypesAndCounts)
{
  const LayoutRow& row = GetParam();
  Built b;
  b.mesh.reset(row.mesh.make());
  addSets(b.mesh.get());
  // The kit gets its mesh from a property node here, not from the mesh pointer that build passes.
  // b.mesh stays as the source of the expected values further down.
  b.scene.reset(new KitScene<PoMeshFilled>(row.mesh.makeNode(*b.mesh)));
  b.kit()->valuesIndex = NODE_SET;
  b.kit()->coloringType = row.coloring;
  b.scene->traverse();
  SoGroup* group = groupOf(b.kit());
  ASSERT_NE(group, nullptr);
  // The requested colouring holds because NODE_SET has one value per node. With a per-cell set the
  // kit would fall back to the inherited colouring.
  EXPECT_EQ(b.kit()->getEffectiveColoring(), row.coloring);

  // The flat parallel and regular grids carry one normal; the other quad meshes one per node.
  const bool flatNormal = row.mesh.name == "ParalCartesianGrid2D" || row.mesh.name == "RegularCartesianGrid2D";
  // Contouring cuts the cells into band pieces with extra points, so normals per grid node no
  // longer fit and none are expected. The two flat grids keep their single normal even then,
  // because it does not depend on the number of points.
  const bool nodeNormals = row.mesh.isGrid && !flatNormal && row.coloring != PoMesh::COLOR_CONTOURING;
  const std::string shape = row.mesh.isGrid ? "QuadMesh" : "IndexedFaceSet";
  // Indexed by colouring, in the order of the constants. Contouring ends in an IndexedFaceSet for
  // grids as well, since the band pieces do not form a regular quad mesh.
  const std::string colouring[] = {
    "Coordinate3 " + shape,
    "MaterialBinding Coordinate3 " + shape,
    "MaterialBinding Coordinate3 " + shape,
    "MaterialBinding Coordinate3 IndexedFaceSet",
    "TextureCoordinateBinding TextureCoordinate2 Coordinate3 " + shape,
  };
  // The order of the children is part of the check: Inventor applies a property node to the
  // siblings after it, so bindings, normals, hints and coordinates must come before the shape. A
  // contoured grid that is not one of the flat two gives "ShapeHints MaterialBinding Coordinate3
  // IndexedFaceSet".
  EXPECT_EQ(childTypes(group), std::string(flatNormal || nodeNormals ? "NormalBinding Normal " : "") + "ShapeHints " +
                                 colouring[row.coloring]);
  if (nodeNormals) {
    EXPECT_EQ(childrenOfType<SoNormal>(group).at(0)->vector.getNum(), row.mesh.nodes);
  }

  SoShapeHints* hints = childrenOfType<SoShapeHints>(group).at(0);
  // Clockwise ordering makes the side facing -z the front. The triangle (0,0), (1,0), (1,1) turns
  // counter-clockwise seen from +z and clockwise from -z, which agrees with the flat grids' normal
  // (0, 0, -1).
  EXPECT_EQ(hints->vertexOrdering.getValue(), SoShapeHints::CLOCKWISE);
  EXPECT_FLOAT_EQ(hints->creaseAngle.getValue(), 0.8f);

  SoCoordinate3* coords = coordinatesOf(b.kit());
  ASSERT_NE(coords, nullptr);
  if (row.coloring == PoMesh::COLOR_CONTOURING)
    EXPECT_GT(coords->point.getNum(), row.mesh.nodes) << "mesh nodes, then the contour points";
  else
    EXPECT_EQ(coords->point.getNum(), row.mesh.nodes);

  // The grid cases have 3 nodes in x and 2 in y, and y runs fastest. A row of the quad mesh is
  // thus the 2 nodes sharing one x, and a column holds 3. Swapping the two counts would join the
  // wrong nodes.
  if (row.mesh.isGrid && row.coloring != PoMesh::COLOR_CONTOURING) {
    SoQuadMesh* quads = childrenOfType<SoQuadMesh>(group).at(0);
    EXPECT_EQ(quads->verticesPerColumn.getValue(), 3);
    EXPECT_EQ(quads->verticesPerRow.getValue(), 2);
  }

  SoMaterial* material = materialOf(b.kit());
  SoTexture2* texture = static_cast<SoTexture2*>(b.kit()->getPart("appearance.texture2", FALSE));
  std::vector<SoMaterialBinding*> bindings = childrenOfType<SoMaterialBinding>(group);
  switch (row.coloring) {
  case PoMesh::COLOR_INHERITED:
    EXPECT_EQ(material, nullptr);
    EXPECT_EQ(texture, nullptr);
    break;
  case PoMesh::COLOR_AVERAGE:
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->diffuseColor.getNum(), row.mesh.cells);
    // For an SoQuadMesh, PER_PART means one material per row of quads, so grids need PER_FACE to
    // colour single cells. For an indexed face set both bindings give one material per face.
    EXPECT_EQ(bindings.at(0)->value.getValue(),
              row.mesh.isGrid ? SoMaterialBinding::PER_FACE : SoMaterialBinding::PER_PART);
    break;
  case PoMesh::COLOR_MAPPING:
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->diffuseColor.getNum(), row.mesh.nodes);
    EXPECT_EQ(bindings.at(0)->value.getValue(), SoMaterialBinding::PER_VERTEX_INDEXED);
    break;
  case PoMesh::COLOR_CONTOURING: {
    ASSERT_NE(material, nullptr);
    const int faces = countFaces(coordIndexOf(group));
    EXPECT_GT(faces, row.mesh.cells) << "the ramp crosses isovalues in every cell";
    // PER_FACE takes the colours in face order, so a missing or extra colour would shift the
    // colour of the band pieces after it.
    EXPECT_EQ(material->diffuseColor.getNum(), faces) << "one colour per band piece";
    EXPECT_EQ(bindings.at(0)->value.getValue(), SoMaterialBinding::PER_FACE);
    EXPECT_EQ(texture, nullptr);
    break;
  }
  case PoMesh::COLOR_TEXTURE_CONTOURING: {
    ASSERT_NE(texture, nullptr);
    SoTextureCoordinate2* texCoords = childrenOfType<SoTextureCoordinate2>(group).at(0);
    ASSERT_EQ(texCoords->point.getNum(), row.mesh.nodes);
    const float* values = b.mesh->getValuesSet(NODE_SET);
    // Recomputes the texture coordinates independently of the kit. The levels 0.5, 1 and 1.5 must
    // be those of the isovalues list in the scene, or the first coordinates would differ. The
    // second coordinate stays 0, as the band texture varies in one direction.
    PiTextureContouring reference;
    PbIsovaluesList list;
    const float levels[] = {0.5f, 1.0f, 1.5f};
    list.setIrregularIsoList(3, levels);
    reference.setIsovaluesList(&list);
    for (int n = 0; n < row.mesh.nodes; ++n) {
      EXPECT_FLOAT_EQ(texCoords->point[n][0], reference.getTextureCoord(values[n])) << "node " << n;
      EXPECT_FLOAT_EQ(texCoords->point[n][1], 0.0f);
    }
    EXPECT_EQ(childrenOfType<SoTextureCoordinateBinding>(group).at(0)->value.getValue(),
              SoTextureCoordinateBinding::PER_VERTEX_INDEXED);
    ASSERT_NE(material, nullptr) << "white under the texture";
    // Under SoTexture2's default modulation the texture is multiplied by the material colour, so
    // white leaves the band colours unchanged.
    EXPECT_EQ(material->diffuseColor[0], SbColor(1, 1, 1));
    break;
  }
  }
}

INSTANTIATE_TEST_SUITE_P(AllMeshes, PoMeshFilledLayout, ::testing::ValuesIn(layoutRows()), layoutName);

// ---------------------------------------------------------------------------------------------
// Points and faces of each mesh class

struct PointsRow {
  const char* name;
  std::function<PbMesh2D*()> make;
  std::vector<SbVec3f> points;
  std::vector<int> coordIndex; // empty for the quad meshes
};

class PoMeshFilledPoints : public ::testing::TestWithParam<PointsRow> {};

TEST_P(PoMeshFilledPoints, OnePointPerNodeInNodeOrder)
{
  const PointsRow& row = GetParam();
  // With the inherited colouring no points are added for bands and no faces are pruned, so points
  // and faces can be compared with the mesh directly.
  Built b = build(row.make, PoMesh::COLOR_INHERITED);
  SoCoordinate3* coords = coordinatesOf(b.kit());
  ASSERT_NE(coords, nullptr);
  ASSERT_EQ(coords->point.getNum(), int(row.points.size()));
  for (size_t n = 0; n < row.points.size(); ++n)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(coords->point[int(n)][k], row.points[n][k], 1e-6f) << "node " << n << " coordinate " << k;
  // For the grids both sides are empty: coordIndexOf finds no indexed shape and the row lists no
  // indices.
  EXPECT_EQ(coordIndexOf(groupOf(b.kit())), row.coordIndex);
}

// On the grids the second direction runs fastest: y for the Cartesian ones, the angle for the
// polar one, whose nodes come in pairs at radius 1, 2 and 3. The triangle, quadrangle and indexed
// meshes keep the node order of their arrays. In the indexed mesh the -1 markers separate a
// quadrangle from a triangle.
INSTANTIATE_TEST_SUITE_P(
  Rows, PoMeshFilledPoints,
  ::testing::Values(
    PointsRow{"Cartesian", makeCartesian, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}, {}},
    PointsRow{"Paral", makeParal, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}, {}},
    PointsRow{"Regular", makeRegular, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}, {}},
    PointsRow{"Polar",
              makePolar,
              {{1, 0, 0},
               {std::cos(1.5707964f), std::sin(1.5707964f), 0},
               {2, 0, 0},
               {2 * std::cos(1.5707964f), 2 * std::sin(1.5707964f), 0},
               {3, 0, 0},
               {3 * std::cos(1.5707964f), 3 * std::sin(1.5707964f), 0}},
              {}},
    PointsRow{"Triangles", makeTriangles, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, -1, 0, 2, 3, -1}},
    PointsRow{"Quadrangles",
              makeQuadrangles,
              {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
              {0, 1, 4, 3, -1, 1, 2, 5, 4, -1}},
    PointsRow{"Indexed",
              makeIndexed,
              {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 2, 0}},
              {0, 1, 2, 3, -1, 3, 2, 4, -1}}),
  [](const ::testing::TestParamInfo<PointsRow>& info) { return std::string(info.param.name); });

// Node i at min + i (max - min)/(n - 1), without the drift of a running sum: the 2000th node is
// the maximum, and the quadrangles of a unit grid fill an area of 1.
TEST(PoMeshFilled, RegularGridNodesLandOnTheEnds)
{
  auto make = [] {
    return static_cast<PbMesh2D*>(new PbRegularCartesianGrid2D(2000, 2, 0.0f, 0.0f, 1.0f, 1.0f, TRUE));
  };
  Built b = build(make, PoMesh::COLOR_INHERITED);
  SoCoordinate3* coords = coordinatesOf(b.kit());
  ASSERT_EQ(coords->point.getNum(), 4000);
  // Column i, row j is point 2i + j, so 2 * 1999 is the lower node of the last column. The
  // comparison is exact on purpose: a tolerance would hide the drift this test looks for.
  EXPECT_EQ(coords->point[2 * 1999][0], 1.0f);
  EXPECT_EQ(coords->point[2 * 1999 + 1], SbVec3f(1, 1, 0));
  // Summed in double so that the rounding of 1999 additions stays far below the tolerance. With
  // cells of height 1 the sum reduces to the last x minus the first, while a node out of place in
  // y would change it.
  double area = 0.0;
  for (int i = 0; i + 1 < 2000; ++i)
    area += (double(coords->point[2 * (i + 1)][0]) - coords->point[2 * i][0]) *
            (double(coords->point[2 * i + 1][1]) - coords->point[2 * i][1]);
  EXPECT_NEAR(area, 1.0, 1e-6);

  // These limits catch a last node computed in float. 0.7 - (-1.3) rounds to 2, and -1.3 + 2 then
  // gives about 0.70000005 instead of 0.7f. The last node has to be the maximum itself.
  auto odd = [] {
    return static_cast<PbMesh2D*>(new PbRegularCartesianGrid2D(2000, 2, -1.3f, 0.0f, 0.7f, 1.0f, TRUE));
  };
  Built c = build(odd, PoMesh::COLOR_INHERITED);
  EXPECT_EQ(coordinatesOf(c.kit())->point[2 * 1999][0], 0.7f);
}

TEST(PoMeshFilled, IndexedCellsAgainstTheirOrientationAreReversed)
{
  const float x[] = {0, 1, 1, 0, 2, 2};
  const float y[] = {0, 0, 1, 1, 0, 1};
  // The square 0, 1, 2, 3 turns counter-clockwise. The triangle 1, 5, 4 runs (1,0), (2,1), (2,0)
  // and turns clockwise, against the orientation declared below.
  const int cells[] = {0, 1, 2, 3, 1, 5, 4};
  const int sizes[] = {4, 3};
  auto make = [&] {
    auto* mesh = new PbIndexedMesh2D(6, x, y, 2, cells, sizes, TRUE);
    mesh->setElemOrientation(PbIndexedMesh2D::COUNTER_CLOCKWISE);
    return static_cast<PbMesh2D*>(mesh);
  };
  Built b = build(make, PoMesh::COLOR_INHERITED);
  const auto* mesh = static_cast<const PbIndexedMesh2D*>(b.mesh.get());
  // The flags are asserted first because the expected faces depend on them: 1 marks a cell that
  // follows the declared orientation, 0 one that goes against it. The second cell is then written
  // backwards, 1, 5, 4 becoming 4, 5, 1, so that the faces share one winding for the shape hints
  // and the lighting.
  ASSERT_EQ(mesh->getOrientFlags()[0], 1);
  ASSERT_EQ(mesh->getOrientFlags()[1], 0);
  EXPECT_EQ(coordIndexOf(groupOf(b.kit())), (std::vector<int>{0, 1, 2, 3, -1, 4, 5, 1, -1}));
}

// ---------------------------------------------------------------------------------------------
// Heights and normals

TEST(PoMeshFilled, FlatRegularGridHasOneNormalAndNoMaterial)
{
  Built b = build(makeRegular, PoMesh::COLOR_INHERITED);
  SoGroup* group = groupOf(b.kit());
  EXPECT_EQ(childTypes(group), "NormalBinding Normal ShapeHints Coordinate3 QuadMesh");
  // OVERALL applies the single normal to the whole shape. Once the surface has heights this
  // changes to one normal per node.
  EXPECT_EQ(childrenOfType<SoNormalBinding>(group).at(0)->value.getValue(), SoNormalBinding::OVERALL);
  SoNormal* normal = childrenOfType<SoNormal>(group).at(0);
  ASSERT_EQ(normal->vector.getNum(), 1);
  EXPECT_EQ(normal->vector[0], SbVec3f(0, 0, -1));
  EXPECT_EQ(materialOf(b.kit()), nullptr);
}

// The plane z = x: every node's normal faces the side from which the faces turn clockwise, as
// the flat grids' (0, 0, -1) does.
TEST(PoMeshFilled, HeightsFromAValuesSetLiftTheSurface)
{
  std::unique_ptr<PbMesh2D> mesh(makeRegular());
  addSets(mesh.get());
  KitScene<PoMeshFilled> scene(mesh.get());
  // NODE_SET holds 0, 0, 1, 1, 2, 2 on this grid, the same numbers as the nodes' x, so using it as
  // heights gives the plane z = x.
  scene.kit->zValuesIndex = NODE_SET;
  scene.traverse();
  SoGroup* group = groupOf(scene.kit);
  EXPECT_EQ(childTypes(group), "NormalBinding Normal ShapeHints Coordinate3 QuadMesh");
  EXPECT_EQ(childrenOfType<SoNormalBinding>(group).at(0)->value.getValue(), SoNormalBinding::PER_VERTEX_INDEXED);
  SoCoordinate3* coords = coordinatesOf(scene.kit);
  SoNormal* normals = childrenOfType<SoNormal>(group).at(0);
  ASSERT_EQ(normals->vector.getNum(), 6);
  // The plane z = x has the normals (-1, 0, 1) and (1, 0, -1) up to length. The second is on the
  // -z side, where the clockwise faces have their front, and dividing by the square root of 2
  // gives (0.707, 0, -0.707).
  const SbVec3f expected(float(M_SQRT1_2), 0.0f, -float(M_SQRT1_2));
  for (int n = 0; n < 6; ++n) {
    EXPECT_FLOAT_EQ(coords->point[n][2], coords->point[n][0]) << "z is the ramp along x, node " << n;
    EXPECT_TRUE(normals->vector[n].equals(expected, 1e-6f)) << "node " << n;
  }
}

// A lifted grid is lit by the normals of its faces, not by one flat normal.
TEST(PoMeshFilled, GridsWithTheirOwnHeightsHaveNoFlatNormal)
{
  const float z[] = {0, 1, 2, 3, 4, 5};
  const float ax[] = {0, 1, 2};
  const float ay[] = {0, 1};
  const std::vector<std::function<PbMesh2D*()>> makers = {
    [&] { return static_cast<PbMesh2D*>(new PbRegularCartesianGrid2D(3, 2, 0, 0, 2, 1, z, TRUE)); },
    [&] { return static_cast<PbMesh2D*>(new PbParalCartesianGrid2D(3, 2, ax, ay, z, TRUE)); },
  };
  for (const auto& make : makers) {
    // zValuesIndex is left alone, so the heights given to the constructors must reach the points,
    // as the check on z below confirms. Both grid classes would have the single flat normal
    // without heights.
    Built b = build(make, PoMesh::COLOR_INHERITED);
    SoGroup* group = groupOf(b.kit());
    SCOPED_TRACE(childTypes(group));
    ASSERT_EQ(childrenOfType<SoNormalBinding>(group).size(), 1u);
    EXPECT_EQ(childrenOfType<SoNormalBinding>(group).at(0)->value.getValue(), SoNormalBinding::PER_VERTEX_INDEXED);
    EXPECT_EQ(childrenOfType<SoNormal>(group).at(0)->vector.getNum(), 6) << "one normal per node";
    SoCoordinate3* coords = coordinatesOf(b.kit());
    for (int n = 0; n < 6; ++n)
      EXPECT_FLOAT_EQ(coords->point[n][2], z[n]);
  }
}

// A per-cell set has too few values for the nodes: the surface stays flat instead of reading
// past the set.
TEST(PoMeshFilled, HeightsFromAPerCellSetAreFlat)
{
  std::unique_ptr<PbMesh2D> mesh(makeTriangles());
  addSets(mesh.get());
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.kit->zValuesIndex = CELL_SET;
  scene.traverse();
  SoCoordinate3* coords = coordinatesOf(scene.kit);
  ASSERT_EQ(coords->point.getNum(), 4);
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(coords->point[n][2], 0.0f);
}

TEST(PoMeshFilled, HeightsFromAMissingSetAreFlat)
{
  // Heights of 7 tell two outcomes apart. A missing set must give 0 and not fall back to the
  // mesh's own heights, which would show up as 7.
  const float z[] = {7, 7, 7, 7, 7, 7};
  std::unique_ptr<PbMesh2D> mesh(new PbRegularCartesianGrid2D(3, 2, 0, 0, 2, 1, z, TRUE));
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.kit->zValuesIndex = 12;
  scene.traverse();
  SoCoordinate3* coords = coordinatesOf(scene.kit);
  for (int n = 0; n < 6; ++n)
    EXPECT_EQ(coords->point[n][2], 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST(PoMeshFilled, PerCellSetDrawsWithoutColour)
{
  Built b = build(makeRegular, PoMesh::COLOR_MAPPING, CELL_SET);
  // Mapping was requested, but a per-cell set has no value for each node, so the kit still draws
  // the mesh in the inherited colouring. getEffectiveColoring reports what is drawn, while
  // coloringType holds what was asked for.
  EXPECT_EQ(b.kit()->getEffectiveColoring(), PoMesh::COLOR_INHERITED);
  EXPECT_EQ(materialOf(b.kit()), nullptr);
  EXPECT_TRUE(childrenOfType<SoMaterialBinding>(groupOf(b.kit())).empty());
}

TEST(PoMeshFilled, TrianglesColouredPerNode)
{
  Built b = build(makeTriangles, PoMesh::COLOR_MAPPING);
  SoMaterial* material = materialOf(b.kit());
  ASSERT_NE(material, nullptr);
  ASSERT_EQ(material->diffuseColor.getNum(), 4);
  // x 0 is blue, x 1 halfway to red.
  EXPECT_EQ(material->diffuseColor[0], SbColor(0, 0, 1));
  EXPECT_TRUE(material->diffuseColor[1].equals(SbColor(0.5f, 0, 0.5f), 1e-6f));
  // Two triangles of three indices and an end marker each: no face was pruned.
  EXPECT_EQ(coordIndexOf(groupOf(b.kit())).size(), 8u);
}

struct AverageRow {
  const char* name;
  std::function<PbMesh2D*(const float*)> make; // one cell whose corners take the four values
  int withTransparency;
  SbColor color;
  float transparency;
};

class PoMeshFilledAverage : public ::testing::TestWithParam<AverageRow> {};

// Corner values 5 (at the maximum threshold), 0 (below the minimum), 2 and 3, in node order.
TEST_P(PoMeshFilledAverage, CellColourAndTransparency)
{
  const AverageRow& row = GetParam();
  const float values[] = {5, 0, 2, 3};
  std::unique_ptr<PbMesh2D> mesh(row.make(values));
  // Declared before the scene, so it is destroyed after the kit that uses it.
  std::unique_ptr<PbLinearDataMapping> mapping(thresholdMapping(row.withTransparency));
  // Transparency runs from 0 to 1, so a limit of 2 is out of reach and the single cell survives
  // whatever its transparency. Without a face there would be no colour to compare.
  mapping->setTransparencyValueDeletedParts(2.0f); // keep every face for this test
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.kit->setDataMapping(mapping.get());
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_AVERAGE;
  scene.traverse();
  SoMaterial* material = materialOf(scene.kit);
  ASSERT_NE(material, nullptr);
  ASSERT_EQ(material->diffuseColor.getNum(), 1);
  EXPECT_TRUE(material->diffuseColor[0].equals(row.color, 1e-6f))
    << material->diffuseColor[0][0] << " " << material->diffuseColor[0][1] << " " << material->diffuseColor[0][2];
  // Transparencies are compared just for the rows that enable them; the 0 in the other rows is a
  // filler.
  if (row.withTransparency) {
    ASSERT_EQ(material->transparency.getNum(), 1);
    EXPECT_FLOAT_EQ(material->transparency[0], row.transparency);
  }
}

PbMesh2D* quadCell(const float* values)
{
  return oneQuadGrid(values);
}

// The nodes go round the square, unlike those of oneQuadGrid. The values 5, 0, 2, 3 then put 5 on
// node 0 and 0 on node 1, so node 1 is the last one beyond a threshold and its green wins.
PbMesh2D* indexedCell(const float* values)
{
  const float x[] = {0, 1, 1, 0};
  const float y[] = {0, 0, 1, 1};
  const int cells[] = {0, 1, 2, 3};
  const int sizes[] = {4};
  PbMesh2D* mesh = new PbIndexedMesh2D(4, x, y, 1, cells, sizes, TRUE);
  mesh->addValuesSet(NODE_SET, values, "corners");
  return mesh;
}

// Same nodes and cell as indexedCell, but in the class with a fixed four nodes per cell. The two
// classes choose differently between thresholds, so the same corners give red here and green
// there.
PbMesh2D* quadrangleCell(const float* values)
{
  const float x[] = {0, 1, 1, 0};
  const float y[] = {0, 0, 1, 1};
  const int cells[] = {0, 1, 2, 3};
  PbMesh2D* mesh = new PbQuadrangleMesh2D(4, x, y, 1, cells, TRUE);
  mesh->addValuesSet(NODE_SET, values, "corners");
  return mesh;
}

// One set of corners serves every row. With transparency, a corner beyond a threshold gives the
// cell that threshold's colour and transparency. Without it, (5 + 0 + 2 + 3) / 4 = 2.5 lies
// between the thresholds 1 and 5 and maps to the grey 0.25.
INSTANTIATE_TEST_SUITE_P(
  Rows, PoMeshFilledAverage,
  ::testing::Values(
    // The maximum threshold wins over the minimum one on grids and quadrangle meshes.
    AverageRow{"GridMaximumFirst", quadCell, TRUE, SbColor(1, 0, 0), 0.7f},
    AverageRow{"QuadrangleMaximumFirst", quadrangleCell, TRUE, SbColor(1, 0, 0), 0.7f},
    // Indexed meshes: the last node beyond a threshold (0, below the minimum) decides.
    AverageRow{"IndexedLastBeyondDecides", indexedCell, TRUE, SbColor(0, 1, 0), 0.3f},
    // Without transparency the mean of the corners, 2.5, is coloured.
    AverageRow{"GridMeanWithoutTransparency", quadCell, FALSE, SbColor(0.25f, 0.25f, 0.25f), 0.0f},
    AverageRow{"IndexedMeanWithoutTransparency", indexedCell, FALSE, SbColor(0.25f, 0.25f, 0.25f), 0.0f}),
  [](const ::testing::TestParamInfo<AverageRow>& info) { return std::string(info.param.name); });

// A threshold without a colour gives no colour: such nodes and cells are black and, when the
// mapping gives transparencies, fully transparent and pruned.
struct NullColourRow {
  const char* name;
  int coloring;
  int withTransparency;
  std::string shapes;
};

class PoMeshFilledNullColour : public ::testing::TestWithParam<NullColourRow> {};

TEST_P(PoMeshFilledNullColour, DrawsBlackOrPrunes)
{
  const NullColourRow& row = GetParam();
  std::unique_ptr<PbMesh2D> mesh(makeRegular()); // 3 x 2 nodes, values 0, 0, 1, 1, 2, 2
  addSets(mesh.get());
  PbLinearDataMapping mapping;
  mapping.setValues(0.0f, SbColor(0, 0, 1), 0.0f, 2.0f, SbColor(1, 0, 0), 0.0f);
  mapping.setMinThreshold(0.5f); // value only: no colour
  // Just the minimum threshold is active, so the two nodes of value 0 lose their colour while
  // those of value 1 and 2 keep theirs. The first cell's mean, (0 + 0 + 1 + 1) / 4 = 0.5, sits
  // exactly on the threshold, and the per-cell row without transparency expects black there too.
  mapping.enableThresholds(TRUE, FALSE);
  mapping.enableTransparency(row.withTransparency);
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.kit->setDataMapping(&mapping);
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = row.coloring;
  scene.traverse();
  SoGroup* group = groupOf(scene.kit);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(childTypes(group), row.shapes);
  SoMaterial* material = materialOf(scene.kit);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->diffuseColor[0], SbColor(0, 0, 0));
  if (row.withTransparency) {
    // The first quad has two hidden corners (or a hidden cell value): only the second is left.
    SoIndexedTriangleStripSet* strips = childrenOfType<SoIndexedTriangleStripSet>(group).at(0);
    // A quad mesh cannot skip a face, so a pruned grid is drawn as triangle strips, one per
    // remaining cell. Counting end markers therefore counts cells.
    EXPECT_EQ(countFaces(std::vector<int>(strips->coordIndex.getValues(0),
                                          strips->coordIndex.getValues(0) + strips->coordIndex.getNum())),
              1);
  }
}

INSTANTIATE_TEST_SUITE_P(
  Rows, PoMeshFilledNullColour,
  ::testing::Values(
    NullColourRow{"PerNode", PoMesh::COLOR_MAPPING, FALSE,
                  "NormalBinding Normal ShapeHints MaterialBinding Coordinate3 QuadMesh"},
    NullColourRow{"PerCell", PoMesh::COLOR_AVERAGE, FALSE,
                  "NormalBinding Normal ShapeHints MaterialBinding Coordinate3 QuadMesh"},
    NullColourRow{"PerNodePruned", PoMesh::COLOR_MAPPING, TRUE,
                  "NormalBinding Normal ShapeHints MaterialBinding Coordinate3 IndexedTriangleStripSet"},
    NullColourRow{"PerCellPruned", PoMesh::COLOR_AVERAGE, TRUE,
                  "NormalBinding Normal ShapeHints MaterialBinding Coordinate3 IndexedTriangleStripSet"}),
  [](const ::testing::TestParamInfo<NullColourRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Pruning of fully transparent faces

TEST(PoMeshFilled, FullyTransparentCellsArePruned)
{
  std::unique_ptr<PbMesh2D> mesh(makeRegular());
  addSets(mesh.get());
  PbLinearDataMapping mapping;
  mapping.setValues(0.0f, SbColor(0, 0, 1), 0.0f, 2.0f, SbColor(1, 0, 0), 0.5f);
  // The second cell has corners 1, 1, 2, 2, so it reaches the threshold and becomes fully
  // transparent. The first has 0, 0, 1, 1 and stays below it, with transparencies between 0 and
  // 0.25.
  mapping.setMaxThreshold(1.5f, SbColor(1, 1, 0), 1.0f); // invisible from 1.5 on
  mapping.enableThresholds(FALSE, TRUE);
  mapping.enableTransparency(TRUE);
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.kit->setDataMapping(&mapping);
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_AVERAGE;
  scene.traverse();
  SoGroup* group = groupOf(scene.kit);
  ASSERT_TRUE(childrenOfType<SoQuadMesh>(group).empty());
  SoIndexedTriangleStripSet* strips = childrenOfType<SoIndexedTriangleStripSet>(group).at(0);
  EXPECT_EQ(
    std::vector<int>(strips->coordIndex.getValues(0), strips->coordIndex.getValues(0) + strips->coordIndex.getNum()),
    (std::vector<int>{0, 2, 1, 3, -1}))
    << "the first cell only";
  ASSERT_EQ(strips->materialIndex.getNum(), 1);
  // The material keeps an entry for both cells, including the pruned one, and the strip selects
  // its own by cell number. Hence the indexed binding: materials taken in sequence would go wrong
  // as soon as an earlier cell is missing.
  EXPECT_EQ(strips->materialIndex[0], 0);
  EXPECT_EQ(childrenOfType<SoMaterialBinding>(group).at(0)->value.getValue(), SoMaterialBinding::PER_PART_INDEXED);
  EXPECT_EQ(materialOf(scene.kit)->transparency.getNum(), 2) << "the kept cell is still translucent";
}

TEST(PoMeshFilled, TrianglesLoseTheFaceOfAHiddenNode)
{
  std::unique_ptr<PbMesh2D> mesh(makeTriangles()); // x: 0, 1, 1, 0
  // Node 3 alone reaches value 2, where the mapping is fully transparent. It belongs to the
  // triangle 0, 2, 3, which is dropped whole although its other two corners are opaque. The
  // triangle 0, 1, 2 does not touch it and stays.
  const float values[] = {0, 0, 0, 2};
  mesh->addValuesSet(NODE_SET, values, "last node hidden");
  PbLinearDataMapping mapping;
  mapping.setValues(0.0f, SbColor(0, 0, 1), 0.0f, 2.0f, SbColor(1, 0, 0), 1.0f);
  mapping.enableTransparency(TRUE);
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.kit->setDataMapping(&mapping);
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  EXPECT_EQ(coordIndexOf(groupOf(scene.kit)), (std::vector<int>{0, 1, 2, -1}));
  EXPECT_EQ(materialOf(scene.kit)->transparency.getNum(), 0) << "every face kept is opaque";
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

TEST(PoMeshFilled, MeshLeavingTheStateEmptiesTheParts)
{
  std::unique_ptr<PbMesh2D> mesh(makeRegular());
  addSets(mesh.get());
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_TEXTURE_CONTOURING;
  scene.traverse();
  ASSERT_NE(groupOf(scene.kit), nullptr);
  ASSERT_NE(scene.kit->getPart("appearance.texture2", FALSE), nullptr);

  // The kit takes its mesh from the traversal state, so the parts are checked after the next
  // traversal. Group, texture and material must all go: a leftover texture or material would
  // belong to a surface that is no longer drawn.
  scene.setStateMesh(nullptr);
  scene.traverse();
  EXPECT_EQ(groupOf(scene.kit), nullptr);
  EXPECT_EQ(scene.kit->getPart("appearance.texture2", FALSE), nullptr);
  EXPECT_EQ(materialOf(scene.kit), nullptr);
}

TEST(PoMeshFilled, EmptyMeshDrawsNothing)
{
  // Built without nodes or cells. The kit is expected to have no group at all, rather than a group
  // with an empty shape in it.
  std::unique_ptr<PbMesh2D> mesh(new PbTriangleMesh2D(TRUE));
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.traverse();
  EXPECT_EQ(groupOf(scene.kit), nullptr);
}

// Values sets and geometry changed through the mesh property node rebuild the kit once.
TEST(PoMeshFilled, PropertyNodeChangesRebuildOnce)
{
  std::unique_ptr<PbMesh2D> mesh(makeRegular());
  addSets(mesh.get());
  auto* node = new PoRegularCartesianGrid2D;
  node->mesh.setValue(static_cast<const PbRegularCartesianGrid2D&>(*mesh));
  KitScene<PoMeshFilled> scene(node);
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  int rebuilds = 0;
  // A lambda without captures converts to the plain function pointer the callback needs, so the
  // counter travels through the data pointer.
  scene.kit->addPostRebuildCallback([](void* data, PoBase*) { ++*static_cast<int*>(data); }, &rebuilds);
  // Traversing twice after each change is the point of the test: the first traversal rebuilds, the
  // second must find the kit up to date and leave the counter alone.
  scene.traverse();
  scene.traverse();
  ASSERT_EQ(rebuilds, 1);
  EXPECT_EQ(materialOf(scene.kit)->diffuseColor[0], SbColor(0, 0, 1));

  const float twos[] = {2, 2, 2, 2, 2, 2};
  // Uses the same index again, so the new values replace the ramp. The first node goes from 0 to
  // 2, and its colour from blue to red.
  node->addValuesSet(NODE_SET, twos, "twos");
  scene.traverse();
  scene.traverse();
  EXPECT_EQ(rebuilds, 2);
  EXPECT_EQ(materialOf(scene.kit)->diffuseColor[0], SbColor(1, 0, 0));

  node->mesh.setGeometry(4, 2, 0, 0, 3, 1, nullptr); // a new node count drops the sets
  scene.traverse();
  scene.traverse();
  EXPECT_EQ(rebuilds, 3);
  // 4 x 2 nodes make 8 points. The surface is still drawn without its values, although valuesIndex
  // and coloringType have not changed.
  EXPECT_EQ(coordinatesOf(scene.kit)->point.getNum(), 8);
  EXPECT_EQ(materialOf(scene.kit), nullptr) << "no values set any more";
}

TEST(PoMeshFilled, DomainChangeOnlyMovesTheSurface)
{
  std::unique_ptr<PbMesh2D> mesh(makeRegular());
  KitScene<PoMeshFilled> scene(mesh.get());
  int rebuilds = 0;
  scene.kit->addPostRebuildCallback([](void* data, PoBase*) { ++*static_cast<int*>(data); }, &rebuilds);
  scene.traverse();
  PbDomain domain(0, 0, 10, 10);
  scene.kit->setDomain(&domain);
  scene.traverse();
  // The count stays at the one rebuild of the first traversal. The domain acts through a transform
  // part in front of the surface, so the points need not be generated again.
  EXPECT_EQ(rebuilds, 1);
  EXPECT_NE(scene.kit->getPart("domainTransform", FALSE), nullptr);
  // The domain is declared after the scene and so destroyed before it. Detaching it here happens
  // while both still exist.
  scene.kit->setDomain(nullptr);
}

namespace {

// The write format is a static setting shared by all kits, so the previous one is put back.
// Otherwise the result of later tests would depend on the order in which they run.
std::string writeScene(SoNode* root, PoBase::NodeWriteFormat format)
{
  const PoBase::NodeWriteFormat previous = PoBase::getNodeWriteFormat();
  PoBase::setNodeWriteFormat(format);
  const std::string text = writtenText(root);
  PoBase::setNodeWriteFormat(previous);
  return text;
}

} // namespace

// Fields are written, the generated parts are not; writing leaves the kit as it was, so that a
// later write of the parts still holds the generated material.
TEST(PoMeshFilled, WritesFieldsNotGeneratedParts)
{
  Built b = build(makeRegular, PoMesh::COLOR_MAPPING);
  const std::string fields = writeScene(b.kit(), PoBase::FIELDS_WRITE_FORMAT);
  EXPECT_TRUE(mentions(fields, "coloringType COLOR_MAPPING")) << fields;
  EXPECT_TRUE(mentions(fields, "valuesIndex 0")) << fields;
  EXPECT_FALSE(mentions(fields, "groupFilled")) << fields;
  EXPECT_FALSE(mentions(fields, "diffuseColor")) << fields;

  const std::string parts = writeScene(b.kit(), PoBase::PARTS_WRITE_FORMAT);
  EXPECT_FALSE(mentions(parts, "coloringType")) << parts;
  EXPECT_TRUE(mentions(parts, "groupFilled")) << parts;
  EXPECT_TRUE(mentions(parts, "diffuseColor")) << parts;
}

// Bands and band texture take the mapping's missing colours too.
TEST(PoMeshFilled, NullColourInBandsAndTexture)
{
  for (int coloring : {int(PoMesh::COLOR_CONTOURING), int(PoMesh::COLOR_TEXTURE_CONTOURING)}) {
    SCOPED_TRACE(coloring);
    std::unique_ptr<PbMesh2D> mesh(makeRegular());
    addSets(mesh.get());
    PbLinearDataMapping mapping;
    mapping.setValues(0.0f, SbColor(0, 0, 1), 2.0f, SbColor(1, 0, 0));
    // The two thresholds, neither with a colour, lie on either side of the middle nodes: value 0
    // is below 0.7, value 2 is above 1.2, and 1 keeps a mapped colour. Coloured and colourless
    // values thus meet inside the cells.
    mapping.setMinThreshold(0.7f);
    mapping.setMaxThreshold(1.2f);
    mapping.enableThresholds(TRUE, TRUE);
    KitScene<PoMeshFilled> scene(mesh.get());
    scene.kit->setDataMapping(&mapping);
    scene.kit->valuesIndex = NODE_SET;
    scene.kit->coloringType = coloring;
    scene.traverse();
    EXPECT_EQ(scene.kit->getEffectiveColoring(), coloring);
    EXPECT_NE(groupOf(scene.kit), nullptr);
    EXPECT_NE(materialOf(scene.kit), nullptr);
  }
}

// A scene file of a mesh property node, a data mapping and the kit reads and draws.
TEST(PoMeshFilled, ReadFromASceneFile)
{
  // The node classes must be registered before the text is parsed, or the reader would not know
  // the Po types.
  tessaroTestNodesInit();
  const char* text = "#Inventor V2.1 ascii\n"
                     "Separator {\n"
                     "  PoTriangleMesh2D {\n"
                     "    mesh\n"
                     "      4   # num nodes\n"
                     "      # x coordinates of mesh nodes\n"
                     "      0 1 1 0\n"
                     "      # y coordinates of mesh nodes\n"
                     "      0 0 1 1\n"
                     "      0   # 2D mesh\n"
                     "      2   # num cells\n"
                     "      # cell's indices\n"
                     "      0 1 2 0 2 3\n"
                     "      0   # number of string data-set\n"
                     "      1   # number of scalar data-set\n"
                     "      0   # number of vector data-set\n"
                     "      # set of scalars, index 0, binding per node\n"
                     "      \"x\"   # set name\n"
                     "      0 1 1 0\n"
                     "  }\n"
                     "  PoLinearDataMapping { value1 0 color1 0 0 1 value2 1 color2 1 0 0 }\n"
                     "  PoMeshFilled { valuesIndex 0 coloringType COLOR_MAPPING }\n"
                     "}\n";
  SoInput in;
  in.setBuffer(text, std::strlen(text));
  SoSeparator* root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr);
  // A freshly read root has a reference count of 0. The reference keeps it alive, because an
  // action that refs and unrefs it would otherwise delete it. The unref at the end then frees the
  // scene.
  root->ref();
  traverse(root);
  // The file has a single top-level Separator, which readAll returns itself. Its children are 0
  // the mesh, 1 the mapping and 2 the kit, so a node added to the text before the kit changes this
  // index.
  PoMeshFilled* kit = static_cast<PoMeshFilled*>(root->getChild(2));
  ASSERT_NE(groupOf(kit), nullptr);
  EXPECT_EQ(coordIndexOf(groupOf(kit)), (std::vector<int>{0, 1, 2, -1, 0, 2, 3, -1}));
  ASSERT_NE(materialOf(kit), nullptr);
  EXPECT_EQ(materialOf(kit)->diffuseColor[1], SbColor(1, 0, 0));
  root->unref();
}

// A copy draws in another scene; made outside a traversal, it keeps the parts it was copied with
// until that scene traverses it.
TEST(PoMeshFilled, CopyDrawsInAnotherScene)
{
  Built b = build(makeTriangles, PoMesh::COLOR_MAPPING);
  PoMeshFilled* copy = static_cast<PoMeshFilled*>(b.kit()->copy());
  ASSERT_NE(copy, nullptr);
  // The copy starts without a reference. This one keeps it alive independently of the scene it is
  // put into below.
  copy->ref();
  EXPECT_NE(groupOf(copy), nullptr);
  std::unique_ptr<PbMesh2D> other(makeQuadrangles());
  addSets(other.get());
  KitScene<PoMeshFilled> scene(other.get());
  scene.root->replaceChild(scene.kit, copy);
  scene.traverse();
  ASSERT_NE(coordinatesOf(copy), nullptr);
  // The triangle mesh it was copied with has 4 nodes and the quadrangle mesh 6, so the counts show
  // whether the parts were generated again for the new scene.
  EXPECT_EQ(coordinatesOf(copy)->point.getNum(), 6) << "the mesh of the new scene";
  EXPECT_EQ(materialOf(copy)->diffuseColor.getNum(), 6);
  copy->unref();
}

// With its own mesh and mapping the kit needs nothing of the state and rebuilds at once.
TEST(PoMeshFilled, ImmediateRebuildOnChangesOfTheOwnMesh)
{
  std::unique_ptr<PbMesh2D> mesh(makeRegular());
  addSets(mesh.get());
  PbLinearDataMapping mapping;
  mapping.setValues(0.0f, SbColor(0, 0, 1), 2.0f, SbColor(1, 0, 0));
  // The cast selects the constructor taking a mesh, since a bare nullptr would fit a node pointer
  // as well. The state then has no mesh, and the kit has to use the one set on it directly.
  KitScene<PoMeshFilled> scene(static_cast<const PbMesh2D*>(nullptr));
  scene.kit->setMesh(mesh.get());
  scene.kit->setDataMapping(&mapping);
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  // Switched after the first traversal and before the counter is installed, so that the count
  // starts from a kit that is up to date.
  scene.kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  int rebuilds = 0;
  scene.kit->addPostRebuildCallback([](void* data, PoBase*) { ++*static_cast<int*>(data); }, &rebuilds);

  const float twos[] = {2, 2, 2, 2, 2, 2};
  mesh->addValuesSet(NODE_SET, twos, "twos");
  // No traversal comes between the change and this check: the mesh's own notification has to
  // trigger the rebuild.
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(materialOf(scene.kit)->diffuseColor[0], SbColor(1, 0, 0));

  static_cast<PbRegularCartesianGrid2D*>(mesh.get())->setGeometry(4, 2, 0, 0, 3, 1);
  EXPECT_GE(rebuilds, 2) << "one rebuild per notification of the mesh";
  EXPECT_EQ(coordinatesOf(scene.kit)->point.getNum(), 8);
}

// ---------------------------------------------------------------------------------------------
// Cells Coin cannot draw

namespace {

// The node counts of the faces of every indexed shape in the group.
std::vector<int> faceSizes(SoGroup* group)
{
  std::vector<int> sizes;
  for (SoIndexedShape* shape : childrenOfType<SoIndexedShape>(group)) {
    int size = 0;
    for (int i = 0; i < shape->coordIndex.getNum(); ++i) {
      if (shape->coordIndex[i] >= 0) {
        ++size;
        continue;
      }
      sizes.push_back(size);
      size = 0;
    }
    if (size > 0)
      sizes.push_back(size);
  }
  return sizes;
}

// Like layoutName, this depends on the order of the PoMesh constants.
std::string coloringName(const ::testing::TestParamInfo<int>& info)
{
  const char* colorings[] = {"Inherited", "Average", "Mapping", "Contouring", "TextureContouring"};
  return colorings[info.param];
}

} // namespace

class PoMeshFilledShortCells : public ::testing::TestWithParam<int> {};

// A cell of two nodes first and one of a single node in the middle: Coin would drop every face
// from the first of them on. They are left out; the quadrangle and the triangle are drawn.
TEST_P(PoMeshFilledShortCells, AreLeftOutAndTheOthersDrawn)
{
  tessaroTestNodesInit();
  // The cell sizes 2, 4, 1, 3 split the ten indices into 0 1, then 0 1 2 3, then 4, then 3 2 4.
  // The nodes of the short cells also belong to valid cells, so leaving those cells out takes no
  // node away from the drawing.
  const std::string text = "#Inventor V2.1 ascii\n"
                           "Separator {\n"
                           "  PoIndexedMesh2D {\n"
                           "    mesh\n"
                           "      5   # num nodes\n"
                           "      0 1 1 0 0.5\n"
                           "      0 0 1 1 2\n"
                           "      0   # 2D mesh\n"
                           "      4   # num cells\n"
                           "      # cell's type\n"
                           "      2 4 1 3\n"
                           "      # cell's indices\n"
                           "      0 1  0 1 2 3  4  3 2 4\n"
                           "      0   # number of string data-set\n"
                           "      1   # number of scalar data-set\n"
                           "      0   # number of vector data-set\n"
                           "      # set of scalars, index 0, binding per node\n"
                           "      \"x\"   # set name\n"
                           "      0 1 1 0 0.5\n"
                           "  }\n"
                           "  PoLinearDataMapping { value1 0 color1 0 0 1 value2 1 color2 1 0 0 }\n"
                           "  PoIsovaluesList { isovaluesList [0.25, 0.75] }\n"
                           "  PoMeshFilled { valuesIndex 0 }\n"
                           "}\n";
  SoSeparator* root = readSceneText(text);
  ASSERT_NE(root, nullptr);
  root->ref();
  SoSearchAction search;
  search.setType(PoMeshFilled::getClassTypeId());
  // Finding the kit by type avoids depending on its position among the children. The search stops
  // at the first match, and the tail of the path is the kit itself.
  search.apply(root);
  ASSERT_NE(search.getPath(), nullptr);
  auto* kit = static_cast<PoMeshFilled*>(search.getPath()->getTail());
  // Set after reading, so that one scene text serves all five colourings.
  kit->coloringType = GetParam();
  traverse(root);
  ASSERT_EQ(kit->getEffectiveColoring(), GetParam());
  SoGroup* group = groupOf(kit);
  ASSERT_NE(group, nullptr);
  const std::vector<int> sizes = faceSizes(group);
  ASSERT_FALSE(sizes.empty());
  for (int size : sizes) {
    EXPECT_GE(size, 3) << "a face of fewer than three nodes";
  }
  // Contouring cuts the two valid cells into band pieces, so its faces are not those of the mesh
  // and just their sizes are checked.
  if (GetParam() != PoMesh::COLOR_CONTOURING) {
    EXPECT_EQ(coordIndexOf(group), (std::vector<int>{0, 1, 2, 3, -1, 3, 2, 4, -1}));
  }
  // Colours are applied in face order. An entry left for a skipped cell would pass its colour on
  // to the next face drawn.
  if (GetParam() == PoMesh::COLOR_AVERAGE) {
    EXPECT_EQ(materialOf(kit)->diffuseColor.getNum(), 2) << "one colour per face drawn";
  }
  root->unref();
}

INSTANTIATE_TEST_SUITE_P(EveryColouring, PoMeshFilledShortCells, ::testing::Range(0, 5), coloringName);

// MessageCapture is already a test fixture, so the parameter is added through WithParamInterface.
// TestWithParam would bring in a second Test base.
class PoMeshFilledNonFinite : public MessageCapture, public ::testing::WithParamInterface<LayoutRow> {};

// The last node of every test mesh is a corner of one cell only. A height of NaN there leaves
// that cell out of the faces and out of the bounding box, with one warning per rebuild.
TEST_P(PoMeshFilledNonFinite, CellIsLeftOutWithOneWarning)
{
  const LayoutRow& row = GetParam();
  std::unique_ptr<PbMesh2D> mesh(row.mesh.make());
  addSets(mesh.get());
  const int zSet = 2;
  const int last = row.mesh.nodes - 1;
  std::vector<float> z(size_t(row.mesh.nodes), 0.0f);
  // Infinity in one colouring and NaN in the others cover both kinds of non-finite height.
  z[size_t(last)] = row.coloring == PoMesh::COLOR_MAPPING ? INFINITY : NAN;
  mesh->addValuesSet(zSet, z.data(), "heights");
  KitScene<PoMeshFilled> scene(mesh.get());
  // The name must turn up in the warning, so that a user with several kits can tell which one it
  // concerns.
  scene.kit->setName("relief");
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->zValuesIndex = zSet;
  scene.kit->coloringType = row.coloring;
  // The bounding box is requested first, without a traversal by the test before it, so computing
  // it has to build the kit. The braces keep the line from being parsed as a function declaration.
  SoGetBoundingBoxAction action{SbViewportRegion()};
  action.apply(scene.root);

  const SbBox3f box = action.getBoundingBox();
  ASSERT_FALSE(box.isEmpty());
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(std::isfinite(box.getMin()[k]) && std::isfinite(box.getMax()[k])) << "axis " << k;
  SoGroup* group = groupOf(scene.kit);
  ASSERT_NE(group, nullptr);
  if (row.coloring != PoMesh::COLOR_CONTOURING) {
    // For a grid this also shows that the quad mesh was replaced by an indexed shape: a quad mesh
    // has no indices and would give 0 faces. Of a grid's 2 cells, 1 must remain.
    EXPECT_EQ(countFaces(coordIndexOf(group)), row.mesh.cells - 1);
    for (int index : coordIndexOf(group)) {
      EXPECT_NE(index, last);
    }
  }
  if (row.coloring == PoMesh::COLOR_AVERAGE) {
    EXPECT_EQ(materialOf(scene.kit)->diffuseColor.getNum(), row.mesh.cells - 1);
  }
  if (row.coloring == PoMesh::COLOR_CONTOURING) {
    EXPECT_EQ(materialOf(scene.kit)->diffuseColor.getNum(), countFaces(coordIndexOf(group)))
      << "one colour per band piece";
  }
  for (SoCoordinate3* coords : childrenOfType<SoCoordinate3>(group)) {
    for (int n = 0; n < coords->point.getNum(); ++n) {
      // Adding the three coordinates tests them together, since a NaN or an infinity in one of
      // them makes the sum non-finite. The bad node's point must be finite as well, even though no
      // face uses it.
      EXPECT_TRUE(std::isfinite(coords->point[n][0] + coords->point[n][1] + coords->point[n][2])) << "point " << n;
    }
  }
  for (SoNormal* normal : childrenOfType<SoNormal>(group)) {
    for (int n = 0; n < normal->vector.getNum(); ++n) {
      EXPECT_TRUE(std::isfinite(normal->vector[n][0] + normal->vector[n][1] + normal->vector[n][2])) << "normal " << n;
    }
  }

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("relief"), std::string::npos) << messages[0].text;
  // Exactly one cell is reported, together with the index of the node at fault, which is the last
  // one in each mesh.
  EXPECT_NE(messages[0].text.find("left out: 1 (first non-finite node " + std::to_string(last) + ")"),
            std::string::npos)
    << messages[0].text;
  scene.traverse();
  EXPECT_EQ(messages.size(), 1u) << "no rebuild, no new warning";
  // Nothing else has changed, so touching the kit is what forces the third pass to rebuild and
  // warn again.
  scene.kit->touchKit();
  scene.traverse();
  EXPECT_EQ(messages.size(), 2u) << "one warning per rebuild";
}

INSTANTIATE_TEST_SUITE_P(AllMeshes, PoMeshFilledNonFinite, ::testing::ValuesIn(layoutRows()), layoutName);
