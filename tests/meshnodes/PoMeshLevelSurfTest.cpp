// Level surfaces of every 3D mesh type: the engine (shared points, pieces, orientation, closing
// quadrangles) and the assembly in every colouring.

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "Mesh3DTestSupport.h"

#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>

#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>

#include <cmath>
#include <memory>

using namespace mesh3d_test;

namespace {

// FALSE keeps getPart from creating the part, so null means that the traversal built no surface
// group. Tests must check for that before looking at the children.
SoGroup* groupOf(PoMeshLevelSurf* kit)
{
  return static_cast<SoGroup*>(kit->getPart("groupLevelSurf", FALSE));
}

// Also asked for without creating it, because tests read a null material as proof that the
// colouring made none.
SoMaterial* materialOf(PoMeshLevelSurf* kit)
{
  return static_cast<SoMaterial*>(kit->getPart("appearance.material", FALSE));
}

// The common base class covers both the strip set and the face set, so callers read coordIndex the
// same way whichever the kit chose.
SoIndexedShape* shapeOf(SoGroup* group)
{
  return lastChildOfType<SoIndexedShape>(group);
}

SoCoordinate3* coordinatesOf(SoGroup* group)
{
  return lastChildOfType<SoCoordinate3>(group);
}

// Opens the engine to the tests.
class EngineProbe : public PoMeshLevelSurf {
public:
  using PoMesh3D::addLevelSurfOptQuadrangle;
  using PoMesh3D::addOptQuadrangle;
  using PoMesh3D::addSurfPoint;
  using PoMesh3D::initOptQuadrangleList;
  using PoMesh3D::initSurfPointList;
  // Sets the output form directly on the kit, where the scene tests choose it through the
  // environment variable.
  void setStrips(int on) { m_isStripSet = on; }
  // Copies the index array, which belongs to the class and not to one kit. The copy stays valid
  // when a later pass clears or refills the array.
  static std::vector<int> indices()
  {
    return std::vector<int>(m_coordIndexArray->get(), m_coordIndexArray->get() + m_coordIndexArray->getNum());
  }
  // Needed before each engine pass, since the shared array would otherwise still hold the indices
  // of the pass before.
  static void clearIndices() { m_coordIndexArray->empty(); }
  // The first m_numValues entries are the ones in use; the pointer alone says nothing of the
  // length.
  static std::vector<float> values() { return std::vector<float>(m_pointValues, m_pointValues + m_numValues); }
  // Resetting the count is enough to make values() return an empty list; the buffer itself is kept
  // for the next pass.
  static void clearValues() { m_numValues = 0; }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Every mesh type: the surface x = 0.5 of the ramp along x

class LevelSurfMeshes : public ::testing::TestWithParam<Mesh3DCase> {};

// Cuts each mesh type once as strips and once as polygons, then checks points, level and index
// range for both, and orientation for polygons.
TEST_P(LevelSurfMeshes, SharesEveryCutEdgeAndLiesOnTheLevel)
{
  std::unique_ptr<PbMesh3D> mesh(GetParam().make());
  addSets(mesh.get());
  for (int strips : {1, 0}) {
    SCOPED_TRACE(strips ? "strips" : "polygons");
    // Set before the kit is made and traversed, and restored at the end of the pass, so the second
    // pass starts from a clean environment.
    ScopedEnv env("OIV_QORVAL_USE_TRIANGLE_STRIP_SET", strips ? "true" : "false");
    Kit3DScene<PoMeshLevelSurf> scene(mesh.get());
    scene.kit->valuesIndex = X_SET;
    scene.kit->levelValue = 0.5f;
    scene.kit->surfOrientation = PoMeshLevelSurf::ORIENTED_TO_MAX;
    scene.traverse();
    SoGroup* group = groupOf(scene.kit);
    ASSERT_NE(group, nullptr);
    SoCoordinate3* coordinate = coordinatesOf(group);
    SoIndexedShape* shape = shapeOf(group);
    ASSERT_NE(coordinate, nullptr) << childTypes(group);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId()), bool(strips));
    EXPECT_EQ(materialOf(scene.kit), nullptr) << "inherited colouring makes no material";
    // One point per cut edge: no two points coincide, and every one lies on the level.
    EXPECT_EQ(distinctPoints(coordinate), size_t(coordinate->point.getNum()));
    // The ramp's value at a point is its x coordinate, so lying on level 0.5 is the same as having
    // x = 0.5.
    for (int k = 0; k < coordinate->point.getNum(); ++k)
      EXPECT_FLOAT_EQ(coordinate->point[k][0], 0.5f) << "point " << k;
    const auto pieces = piecesOf(shape->coordIndex);
    ASSERT_FALSE(pieces.empty());
    for (const auto& piece : pieces) {
      // Fewer than three points would span no area, either as a polygon or as a strip.
      EXPECT_GE(piece.size(), 3u);
      for (int index : piece)
        EXPECT_LT(index, coordinate->point.getNum());
      // Strips are left out because their points zigzag: taken in order they do not go round a
      // polygon, so polygonNormal would not give the facing of the piece.
      if (!strips) {
        // Oriented to the maximum: every polygon faces the values above the level.
        EXPECT_GT(polygonNormal(piece, coordinate->point.getValues(0))[0], 0.0f);
      }
    }
  }
}

TEST_P(LevelSurfMeshes, ColouringsBuildTheirNodes)
{
  std::unique_ptr<PbMesh3D> mesh(GetParam().make());
  addSets(mesh.get());
  // Polygons are forced so that one piece is one face, which lets the per-piece colour count be
  // compared with the number of pieces.
  ScopedEnv env("OIV_QORVAL_USE_TRIANGLE_STRIP_SET", "0");
  // valuesIndex names the set that colours and levelIndex the set that is cut. With levelIndex -1
  // the colouring set is cut too, as in the first row.
  const struct Row {
    const char* name;
    int coloring;
    int valuesIndex;
    int levelIndex;
    const char* binding; // expected material binding, or "" for none
  } rows[] = {
    {"mapping by the level set: one colour", PoMesh::COLOR_MAPPING, X_SET, -1, "OVERALL"},
    {"mapping by another set: one per point", PoMesh::COLOR_MAPPING, Y_SET, X_SET, "PER_VERTEX_INDEXED"},
    {"average as mapping", PoMesh::COLOR_AVERAGE, Y_SET, X_SET, "PER_VERTEX_INDEXED"},
    {"per-cell set: one per piece", PoMesh::COLOR_MAPPING, CELL_SET, X_SET, "PER_PART"},
    {"texture by another set", PoMesh::COLOR_TEXTURE_CONTOURING, Y_SET, X_SET, ""},
    {"bands by another set", PoMesh::COLOR_CONTOURING, Y_SET, X_SET, "band"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new scene for each row keeps a material or texture built by one colouring from being found
    // by the checks of the next.
    Kit3DScene<PoMeshLevelSurf> scene(mesh.get());
    scene.kit->valuesIndex = row.valuesIndex;
    scene.kit->valuesIndexForLevel = row.levelIndex;
    scene.kit->levelValue = 0.5f;
    scene.kit->coloringType = row.coloring;
    scene.traverse();
    SoGroup* group = groupOf(scene.kit);
    ASSERT_NE(group, nullptr);
    SoMaterial* material = materialOf(scene.kit);
    SoCoordinate3* coordinate = coordinatesOf(group);
    ASSERT_NE(coordinate, nullptr) << childTypes(group);
    const std::string binding = row.binding;
    // The texture row colours through coordinates, so it has its own checks and skips the material
    // ones: one texture coordinate per surface point, with the second component at 0 because the
    // colour varies along the first only.
    if (binding.empty()) {
      auto texBindings = childrenOfType<SoTextureCoordinateBinding>(group);
      auto texCoords = childrenOfType<SoTextureCoordinate2>(group);
      ASSERT_EQ(texBindings.size(), 1u);
      ASSERT_EQ(texCoords.size(), 1u);
      EXPECT_EQ(texCoords[0]->point.getNum(), coordinate->point.getNum());
      for (int k = 0; k < texCoords[0]->point.getNum(); ++k)
        EXPECT_EQ(texCoords[0]->point[k][1], 0.0f);
      EXPECT_NE(scene.kit->getPart("appearance.texture2", FALSE), nullptr);
      continue;
    }
    ASSERT_NE(material, nullptr);
    // Bands cut the surface further, so the number of colours is not tied to the points or pieces
    // here; one face set and a non-empty material are what is checked.
    if (binding == "band") {
      EXPECT_GT(material->diffuseColor.getNum(), 0);
      EXPECT_EQ(childrenOfType<SoIndexedFaceSet>(group).size(), 1u) << childTypes(group);
      continue;
    }
    auto bindings = childrenOfType<SoMaterialBinding>(group);
    ASSERT_EQ(bindings.size(), 1u) << childTypes(group);
    // Any label other than OVERALL and PER_PART ends up as PER_VERTEX_INDEXED, so a row with a new
    // binding name needs its own branch here.
    const int expectedBinding = binding == "OVERALL"    ? SoMaterialBinding::OVERALL
                                : binding == "PER_PART" ? SoMaterialBinding::PER_PART
                                                        : SoMaterialBinding::PER_VERTEX_INDEXED;
    // Pruning of transparent parts may index a per-piece binding.
    const int actual = bindings[0]->value.getValue();
    EXPECT_TRUE(actual == expectedBinding ||
                (expectedBinding == SoMaterialBinding::PER_PART && actual == SoMaterialBinding::PER_FACE_INDEXED))
      << actual;
    const auto pieces = piecesOf(shapeOf(group)->coordIndex);
    // The set that colours is the one being cut, so every point has the value 0.5 and one colour
    // serves the whole surface. Its red part is 0.5 / 2 = 0.25.
    if (binding == "OVERALL") {
      EXPECT_EQ(material->diffuseColor.getNum(), 1);
      // The colour of the level, 0.5 on the blue-to-red mapping over [0, 2].
      EXPECT_NEAR(material->diffuseColor[0][0], 0.25f, 1e-5f);
    } else if (binding == "PER_PART") {
      // A per-cell value has no variation inside a cell, so each polygon takes a single colour.
      EXPECT_EQ(material->diffuseColor.getNum(), int(pieces.size()));
    } else {
      // Colours follow the shared points, not the corners of the pieces, so a point used by
      // several polygons has one colour.
      EXPECT_EQ(material->diffuseColor.getNum(), coordinate->point.getNum());
    }
  }
}

// The case name becomes part of the test name, so it has to be unique and made of characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(AllTypes, LevelSurfMeshes, ::testing::ValuesIn(allMesh3DCases()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Engine

TEST(LevelSurfEngine, OneNodeAboveGivesOneTriangle)
{
  // Two nodes along each axis make a single cell, so whatever is drawn comes from one cut.
  std::unique_ptr<PbMesh3D> mesh(new PbRegularCartesianGrid3D(2, 2, 2, 0, 0, 0, 1, 1, 1, TRUE));
  std::vector<float> values(8, 0.0f);
  // Only node 7 lies above 0.5. The cut edges are the three that join it to its neighbours, which
  // gives three points and one triangle.
  values[7] = 1.0f;
  mesh->addValuesSet(0, values.data(), "corner");
  // Three points form the same triangle as a strip or as a polygon, so both forms must give the
  // list 0 1 2 -1.
  for (int strips : {1, 0}) {
    ScopedEnv env("OIV_QORVAL_USE_TRIANGLE_STRIP_SET", strips ? "1" : "0");
    Kit3DScene<PoMeshLevelSurf> scene(mesh.get());
    scene.kit->valuesIndex = 0;
    scene.kit->levelValue = 0.5f;
    scene.traverse();
    SoIndexedShape* shape = shapeOf(groupOf(scene.kit));
    ASSERT_NE(shape, nullptr);
    // The length is asserted first because the lines below index the list directly.
    ASSERT_EQ(shape->coordIndex.getNum(), 4);
    EXPECT_EQ(shape->coordIndex[0], 0);
    EXPECT_EQ(shape->coordIndex[1], 1);
    EXPECT_EQ(shape->coordIndex[2], 2);
    EXPECT_EQ(shape->coordIndex[3], -1);
  }
}

TEST(LevelSurfEngine, OrientationToMinimumReversesEveryPiece)
{
  std::unique_ptr<PbMesh3D> mesh(makeTetrahedra());
  addSets(mesh.get());
  ScopedEnv env("OIV_QORVAL_USE_TRIANGLE_STRIP_SET", "0");
  // Both vectors are indexed by the orientation value: 0 for the surface facing the minimum, 1 for
  // the one facing the maximum.
  std::vector<std::vector<SbVec3f>> normals(2);
  std::vector<int> numPoints(2);
  for (int orientation : {0, 1}) {
    Kit3DScene<PoMeshLevelSurf> scene(mesh.get());
    scene.kit->valuesIndex = X_SET;
    // A level strictly between node values keeps the cut away from the nodes, provided none of
    // them lies at x = 0.7.
    scene.kit->levelValue = 0.7f;
    scene.kit->surfOrientation = orientation;
    scene.traverse();
    SoGroup* group = groupOf(scene.kit);
    SoCoordinate3* coordinate = coordinatesOf(group);
    ASSERT_NE(coordinate, nullptr);
    numPoints[size_t(orientation)] = coordinate->point.getNum();
    for (const auto& piece : piecesOf(shapeOf(group)->coordIndex))
      normals[size_t(orientation)].push_back(polygonNormal(piece, coordinate->point.getValues(0)));
  }
  EXPECT_EQ(numPoints[0], numPoints[1]);
  // The loop below walks both lists with one index, so unequal sizes must stop the test here.
  ASSERT_EQ(normals[0].size(), normals[1].size());
  for (size_t k = 0; k < normals[0].size(); ++k) {
    // The ramp grows along x, so facing the minimum means a normal with negative x, and facing the
    // maximum one with positive x.
    EXPECT_LT(normals[0][k][0], 0.0f) << "piece " << k;
    EXPECT_GT(normals[1][k][0], 0.0f) << "piece " << k;
  }
}

TEST(LevelSurfEngine, ClosingQuadranglesReportedTwiceAreEmittedOnceAfterThePieces)
{
  // No scene helper is used here, so the node classes must be initialised by hand before a kit can
  // be constructed.
  tessaroTestNodesInit();
  EngineProbe* kit = new EngineProbe;
  // The reference keeps the kit alive across both passes; the matching unref at the end deletes
  // it.
  kit->ref();
  for (int strips : {1, 0}) {
    SCOPED_TRACE(strips ? "strips" : "polygons");
    kit->setStrips(strips);
    // Starts each pass with an empty list, so quadrangles reported in the strip pass cannot pair
    // with those of the polygon pass.
    kit->initOptQuadrangleList();
    EngineProbe::clearIndices();
    EngineProbe::clearValues();
    // Two reports match when they agree after rotating the smallest index to the front: 7 3 5 9
    // and 5 9 7 3 both become 3 5 9 7. The opposite direction does not match, so 1 2 4 6 and 1 6 4
    // 2 stay two single reports.
    int twice[4] = {7, 3, 5, 9}; // rotated to 3 5 9 7
    int again[4] = {5, 9, 7, 3}; // the same cyclic order
    int once[4] = {1, 2, 4, 6};
    int reversed[4] = {1, 6, 4, 2}; // the opposite cyclic order of `once`
    kit->addOptQuadrangle(1, twice, 10.0f);
    kit->addOptQuadrangle(1, once, 20.0f);
    kit->addOptQuadrangle(1, again, 30.0f);
    kit->addOptQuadrangle(1, reversed, 40.0f);
    // Emission comes after all the reports, since only then is it known which quadrangles were
    // reported twice. The two single ones leave no indices and no values.
    kit->addLevelSurfOptQuadrangle(1);
    // A strip zigzags over the corners; a polygon goes round them and never crosses itself.
    const std::vector<int> expected = strips ? std::vector<int>{3, 5, 7, 9, -1} : std::vector<int>{3, 5, 9, 7, -1};
    EXPECT_EQ(EngineProbe::indices(), expected);
    // The pair was reported with 10 and then 30; one value, 10, is kept for the one quadrangle
    // emitted.
    EXPECT_EQ(EngineProbe::values(), std::vector<float>{10.0f}) << "the value of the first report";
  }
  kit->unref();
}

// ---------------------------------------------------------------------------------------------
// What gives no surface

TEST(LevelSurfInputs, WhatDrawsNoSurface)
{
  std::unique_ptr<PbMesh3D> mesh(makeHexahedra());
  addSets(mesh.get());
  // The low 16 bits of 65536 + X_SET are X_SET, so an index cut to 16 bits would wrongly find the
  // ramp and draw it.
  const struct Row {
    const char* name;
    int valuesIndex;
    int levelIndex;
    float level;
  } rows[] = {
    {"level outside the data", X_SET, -1, 5.0f},
    {"per-cell level set through valuesIndex", CELL_SET, -1, 0.5f},
    {"per-cell level set named directly", X_SET, CELL_SET, 0.5f},
    {"set index beyond the set range", X_SET, 65536 + X_SET, 0.5f},
    {"negative set index", X_SET, -7, 0.5f},
    {"absent set", X_SET, 12, 0.5f},
    {"level equal to every node value", X_SET, -1, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Kit3DScene<PoMeshLevelSurf> scene(mesh.get());
    scene.kit->valuesIndex = row.valuesIndex;
    scene.kit->valuesIndexForLevel = row.levelIndex;
    scene.kit->levelValue = row.level;
    scene.kit->coloringType = PoMesh::COLOR_MAPPING;
    scene.traverse();
    SoGroup* group = groupOf(scene.kit);
    ASSERT_NE(group, nullptr);
    // The row is recognised by its text, so a change of its name in the table has to be made here
    // as well.
    if (std::string(row.name) == "level equal to every node value")
      continue; // the ramp has other values: only a constant set draws nothing at its value
    // The group exists even when nothing is cut, holding only the shape hints: no coordinates and
    // no shape.
    EXPECT_EQ(childTypes(group), "ShapeHints");
  }
}

TEST(LevelSurfInputs, ConstantSetAtTheLevelDrawsNothing)
{
  std::unique_ptr<PbMesh3D> mesh(makeTetrahedra());
  // Every node sits exactly on the level, so no edge has one end above and one below it.
  std::vector<float> constant(size_t(mesh->getNumNodes()), 1.0f);
  mesh->addValuesSet(0, constant.data(), "one");
  Kit3DScene<PoMeshLevelSurf> scene(mesh.get());
  scene.kit->valuesIndex = 0;
  scene.kit->levelValue = 1.0f;
  scene.traverse();
  EXPECT_EQ(childTypes(groupOf(scene.kit)), "ShapeHints");
}

TEST(LevelSurfInputs, NoMeshLeavesThePartsEmpty)
{
  Kit3DScene<PoMeshLevelSurf> scene(static_cast<const PbMesh3D*>(nullptr));
  scene.traverse();
  // Without a mesh the group itself is absent, unlike a mesh that is not cut, where the group
  // remains with its shape hints.
  EXPECT_EQ(groupOf(scene.kit), nullptr);
  EXPECT_EQ(materialOf(scene.kit), nullptr);
}

class LevelSurfMessages : public MessageCapture {};

TEST_F(LevelSurfMessages, NonFiniteValuesLeaveTheirPiecesOutWithOneWarning)
{
  std::unique_ptr<PbMesh3D> mesh(makeRegular3D());
  std::vector<float> values;
  for (int n = 0; n < mesh->getNumNodes(); ++n)
    values.push_back(mesh->getNodeCoord(n)[0]);
  // Node 0 keeps its position but loses its value, so any edge cut next to it has no valid point
  // to interpolate.
  values[0] = std::nanf("");
  mesh->addValuesSet(0, values.data(), "x with a hole");
  ScopedEnv env("OIV_QORVAL_USE_TRIANGLE_STRIP_SET", "0");
  Kit3DScene<PoMeshLevelSurf> scene(mesh.get());
  scene.kit->valuesIndex = 0;
  // The first cut, at x = 1.5, runs between nodes whose values are finite and so must draw in
  // full.
  scene.kit->levelValue = 1.5f;
  scene.traverse();
  SoGroup* group = groupOf(scene.kit);
  SoCoordinate3* coordinate = coordinatesOf(group);
  ASSERT_NE(coordinate, nullptr);
  for (int k = 0; k < coordinate->point.getNum(); ++k)
    for (int a = 0; a < 3; ++a)
      EXPECT_TRUE(std::isfinite(coordinate->point[k][a]));
  EXPECT_FALSE(piecesOf(shapeOf(group)->coordIndex).empty()) << "the cell away from the hole is drawn";
  // Drops anything logged so far, so the count below covers the second traversal only.
  messages.clear();
  scene.kit->levelValue = 0.5f; // now the cell touching the NaN node is cut
  scene.traverse();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("non-finite"), std::string::npos) << messages[0].text;
  // Fetched again because the traversal may have replaced the nodes under the group, and the
  // earlier pointer would then be stale.
  coordinate = coordinatesOf(groupOf(scene.kit));
  // Null is accepted: if the pieces left out were the only ones cut, there are no coordinates to
  // check.
  if (coordinate) {
    for (int k = 0; k < coordinate->point.getNum(); ++k)
      for (int a = 0; a < 3; ++a)
        EXPECT_TRUE(std::isfinite(coordinate->point[k][a]));
  }
}
