// Vector glyphs of 2D and 3D meshes: node selection, whole-field and glyph-by-glyph drawing,
// colours, and the glyphs on plane cuts and plane grids of 3D meshes.

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "../meshnodes/Mesh3DTestSupport.h"

#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/streamnodes/PoMesh2DVec.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>
#include <Tessaro/streamnodes/PoMesh3DVecCrossSection.h>

#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <cmath>
#include <memory>

using namespace mesh3d_test;

namespace {

// Builds small regular meshes whose vectors are known by formula, hangs a glyph kit in a scene
// with them, traverses it and reads the generated parts back. The kit's fields must be set before
// the traversal, since the checks look at what that traversal left in the body and arrow groups.
// Whole-field drawing puts the bodies in one coordinate list as anchor and tip pairs, so glyph k
// owns points 2k and 2k + 1. Each mesh is declared before the scene that points to it and is
// therefore destroyed after it.
SoGroup* part(SoBaseKit* kit, const char* name)
{
  // FALSE keeps getPart from creating a missing part, so null means that no traversal built it.
  // The cast is unchecked: pass only names of parts that are groups.
  return static_cast<SoGroup*>(kit->getPart(name, FALSE));
}

// The body lines: anchor and tip of every drawn glyph.
std::vector<SbVec3f> bodyPoints(SoBaseKit* kit)
{
  SoGroup* body = part(kit, "bodyGroup");
  // An absent part and a part without coordinates both give an empty list, so a caller that must
  // tell them apart has to look at the part itself.
  if (!body)
    return {};
  auto coordinates = childrenOfType<SoCoordinate3>(body);
  if (coordinates.empty())
    return {};
  // The points are copied out of the field, so the result stays valid when a later traversal
  // rebuilds the part. Only the first coordinate node is read, which suits bodies drawn as one
  // line set.
  return std::vector<SbVec3f>(coordinates[0]->point.getValues(0),
                              coordinates[0]->point.getValues(0) + coordinates[0]->point.getNum());
}

// A line of 7 nodes along x in a 7 x 1 x 2 grid... simpler: a regular 3D grid 7 x 2 x 2, its
// vector at node n is (n + 1, 0, 0) / 10.
PbMesh3D* vectorGrid()
{
  // 28 nodes at unit spacing in x, y and z. The caller owns the returned mesh.
  auto* mesh = new PbRegularCartesianGrid3D(7, 2, 2, 0, 0, 0, 6, 1, 1, TRUE);
  std::vector<SbVec3f> vectors;
  std::vector<float> values;
  for (int n = 0; n < mesh->getNumNodes(); ++n) {
    // Each node gets a module of its own, from 0.1 at node 0 to 2.8 at node 27, so a tip or a
    // colour taken from the wrong node shows up.
    vectors.emplace_back(0.1f * float(n + 1), 0.0f, 0.0f);
    values.push_back(mesh->getNodeCoord(n)[0]);
  }
  mesh->addVecsSet(0, vectors.data(), "v");
  mesh->addValuesSet(0, values.data(), "x");
  return mesh;
}

} // namespace

TEST(VectorGlyphs, DefaultsDrawTheWholeFieldAsLinesAndChevrons)
{
  std::unique_ptr<PbMesh3D> mesh(vectorGrid());
  Kit3DScene<PoMesh3DVec> scene(mesh.get());
  scene.kit->vecsIndex = 0;
  scene.traverse();
  const int n = mesh->getNumNodes();
  // By default no start arrow is drawn, yet its group exists and holds the hints alone; compare
  // the null parts when there is nothing to draw at all.
  EXPECT_EQ(childTypes(part(scene.kit, "startArrowGroup")), "ShapeHints");
  SoGroup* end = part(scene.kit, "endArrowGroup");
  EXPECT_EQ(childTypes(end), "ShapeHints Coordinate3 LineSet");
  // A chevron is a polyline of three points, so 28 glyphs need 84 points and 28 vertex counts.
  EXPECT_EQ(childrenOfType<SoCoordinate3>(end)[0]->point.getNum(), 3 * n);
  EXPECT_EQ(childrenOfType<SoLineSet>(end)[0]->numVertices.getNum(), n);
  SoGroup* body = part(scene.kit, "bodyGroup");
  EXPECT_EQ(childTypes(body), "Coordinate3 LineSet");
  const std::vector<SbVec3f> points = bodyPoints(scene.kit);
  ASSERT_EQ(int(points.size()), 2 * n);
  for (int k = 0; k < n; ++k) {
    // The anchor is the node itself and is compared exactly; the tip is the result of float
    // arithmetic and gets a tolerance. For k = 9 the tip lies 1.0 further along x.
    EXPECT_EQ(points[size_t(2 * k)], mesh->getNodeCoord(k));
    EXPECT_TRUE(points[size_t(2 * k + 1)].equals(mesh->getNodeCoord(k) + SbVec3f(0.1f * float(k + 1), 0, 0), 1e-6f));
  }
}

TEST(VectorGlyphs, WhatDrawsNothing)
{
  std::unique_ptr<PbMesh3D> mesh(vectorGrid());
  // Each row must leave all three groups null. The index 65536 has only zeros in its low 16 bits,
  // so cutting it to a short would wrongly select the existing set 0.
  const struct Row {
    const char* name;
    int vecsIndex;
    float factor;
  } rows[] = {{"no set", -1, 1.0f},
              {"absent set", 3, 1.0f},
              {"beyond the set range", 65536, 1.0f},
              {"factor 0", 0, 0.0f},
              {"factor -1", 0, -1.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new kit for each row, so no part built for an earlier row can be found here.
    Kit3DScene<PoMesh3DVec> scene(mesh.get());
    scene.kit->vecsIndex = row.vecsIndex;
    scene.kit->bodyLengthFactor = row.factor;
    scene.traverse();
    for (const char* name : {"bodyGroup", "startArrowGroup", "endArrowGroup"})
      EXPECT_EQ(part(scene.kit, name), nullptr) << name;
  }
}

TEST(VectorGlyphs, DensityLengthAndElimination)
{
  std::unique_ptr<PbMesh3D> mesh(vectorGrid());
  // Density is a stride over the node numbers counted from node 0, and a stride of 0 or less draws
  // node 0 alone. Elimination comes on top without shifting the stride: with density 3, nodes 0, 3
  // and 6 (modules 0.1, 0.4 and 0.7) drop out and 9 is the first one left.
  const struct Row {
    const char* name;
    int density;
    int elimination;
    float minLength;
    int constantLength;
    std::vector<int> nodes;
  } rows[] = {
    {"density 2", 2, 0, 0.0f, 0, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26}},
    {"density 0", 0, 0, 0.0f, 0, {0}},
    {"density -3", -3, 0, 0.0f, 0, {0}},
    {"density huge", 2147483647, 0, 0.0f, 0, {0}},
    // Module (n + 1)/10 >= 1 from node 9 on; a module equal to the bound passes.
    {"too small below 1", 3, 1, 1.0f, 0, {9, 12, 15, 18, 21, 24, 27}},
    {"constant length", 9, 0, 0.0f, 1, {0, 9, 18, 27}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Kit3DScene<PoMesh3DVec> scene(mesh.get());
    scene.kit->vecsIndex = 0;
    scene.kit->density = row.density;
    scene.kit->eliminationStatus = row.elimination;
    scene.kit->minLength = row.minLength;
    // With constant length the factor is the length itself: node 0 has module 0.1 and its body
    // still measures 2.
    if (row.constantLength) {
      scene.kit->bodyLengthType = PoMesh3DVec::CONSTANT_LENGTH;
      scene.kit->bodyLengthFactor = 2.0f;
    }
    scene.traverse();
    const std::vector<SbVec3f> points = bodyPoints(scene.kit);
    // Fatal on a mismatch, because the loop below indexes the points by the expected count.
    ASSERT_EQ(points.size(), 2 * row.nodes.size());
    for (size_t k = 0; k < row.nodes.size(); ++k) {
      EXPECT_EQ(points[2 * k], mesh->getNodeCoord(row.nodes[k])) << "glyph " << k;
      if (row.constantLength) {
        EXPECT_NEAR((points[2 * k + 1] - points[2 * k]).length(), 2.0f, 1e-5f);
      }
    }
  }
}

TEST(VectorGlyphs, TrianglesShortenTheBodies)
{
  std::unique_ptr<PbMesh3D> mesh(vectorGrid());
  Kit3DScene<PoMesh3DVec> scene(mesh.get());
  scene.kit->vecsIndex = 0;
  scene.kit->startArrowShape = PoMesh3DVec::TRIANGLE;
  scene.kit->endArrowShape = PoMesh3DVec::TRIANGLE;
  scene.kit->endArrowHeightFactor = 0.2f;
  scene.traverse();
  const std::vector<SbVec3f> points = bodyPoints(scene.kit);
  ASSERT_EQ(int(points.size()), 2 * mesh->getNumNodes());
  for (int k = 0; k < mesh->getNumNodes(); ++k) {
    const SbVec3f node = mesh->getNodeCoord(k);
    const float length = 0.1f * float(k + 1);
    // Each triangle takes its height out of the body. The start height factor stays at its
    // default, seen here as 0.1, and the end factor is 0.2, so a vector of length 1 keeps the
    // stretch from 0.1 to 0.8.
    EXPECT_NEAR(points[size_t(2 * k)][0], node[0] + 0.1f * length, 1e-5f);
    EXPECT_NEAR(points[size_t(2 * k + 1)][0], node[0] + 0.8f * length, 1e-5f);
  }
}

TEST(VectorGlyphs, ColoursPerElement)
{
  std::unique_ptr<PbMesh3D> mesh(vectorGrid());
  Kit3DScene<PoMesh3DVec> scene(mesh.get());
  scene.kit->vecsIndex = 0;
  scene.kit->valuesIndex = 0;
  // Bodies and end arrows take their colours from different sources, so a kit that mixes up the
  // two would fail one of the checks below.
  scene.kit->bodyColoringType = PoMesh3DVec::MODULE_MAPPING_COLOR;
  scene.kit->endArrowColoringType = PoMesh3DVec::SCALAR_MAPPING_COLOR;
  scene.traverse();
  const int n = mesh->getNumNodes();
  SoGroup* body = part(scene.kit, "bodyGroup");
  SoGroup* end = part(scene.kit, "endArrowGroup");
  EXPECT_EQ(childTypes(body), "MaterialBinding Material Coordinate3 LineSet");
  EXPECT_EQ(childTypes(end), "ShapeHints MaterialBinding Material Coordinate3 LineSet");
  SoMaterial* byModule = childrenOfType<SoMaterial>(body)[0];
  SoMaterial* byValue = childrenOfType<SoMaterial>(end)[0];
  ASSERT_EQ(byModule->diffuseColor.getNum(), n);
  ASSERT_EQ(byValue->diffuseColor.getNum(), n);
  for (int k = 0; k < n; ++k) {
    // Blue (0) to red (2): red = value / 2.
    EXPECT_NEAR(byModule->diffuseColor[k][0], std::min(0.1f * float(k + 1) / 2.0f, 1.0f), 1e-5f);
    // x runs to 6 while the ramp ends at 2, hence the cap: x = 1 gives red 0.5, and x = 3 would
    // give 1.5 and is held at 1.
    EXPECT_NEAR(byValue->diffuseColor[k][0], std::min(mesh->getNodeCoord(k)[0] / 2.0f, 1.0f), 1e-5f);
  }
}

TEST(VectorGlyphs, AMappingWithoutColourGivesGrey)
{
  std::unique_ptr<PbMesh3D> mesh(vectorGrid());
  Kit3DScene<PoMesh3DVec> scene(mesh.get());
  PbLinearDataMapping mapping;
  mapping.setValues(0.0f, SbColor(0, 0, 1), 2.0f, SbColor(1, 0, 0));
  mapping.setMaxThreshold(0.5f);
  // The second flag switches on the upper threshold, so modules above 0.5 have no colour in this
  // mapping.
  mapping.enableThresholds(FALSE, TRUE);
  scene.kit->setModuleDataMapping(&mapping);
  scene.kit->vecsIndex = 0;
  scene.kit->bodyColoringType = PoMesh3DVec::MODULE_MAPPING_COLOR;
  scene.traverse();
  SoMaterial* material = childrenOfType<SoMaterial>(part(scene.kit, "bodyGroup"))[0];
  ASSERT_EQ(material->diffuseColor.getNum(), mesh->getNumNodes());
  // The last node has module 2.8, well above the threshold, and takes the grey instead of a ramp
  // colour.
  EXPECT_EQ(material->diffuseColor[mesh->getNumNodes() - 1], SbColor(0.8f, 0.8f, 0.8f));
  // The mapping is a local declared after the scene and is destroyed first, so the kit must let go
  // of it while both still exist.
  scene.kit->setModuleDataMapping(nullptr);
}

TEST(VectorGlyphs, ElaboratedDrawingGlyphByGlyph)
{
  std::unique_ptr<PbMesh3D> mesh(vectorGrid());
  Kit3DScene<PoMesh3DVec> scene(mesh.get());
  scene.kit->vecsIndex = 0;
  scene.kit->bodyRadiusType = PoMesh3DVec::RELATIVE_RADIUS;
  scene.traverse();
  SoGroup* body = part(scene.kit, "bodyGroup");
  ASSERT_NE(body, nullptr);
  // A lower bound only, since the group may hold other nodes next to the 28 bodies.
  EXPECT_GE(body->getNumChildren(), mesh->getNumNodes()) << "one body per glyph";
}

TEST(VectorGlyphs, ZeroVectorsPutTheirPatternsAtTheAnchor)
{
  std::unique_ptr<PbMesh3D> mesh(new PbRegularCartesianGrid3D(2, 2, 2, 0, 0, 0, 1, 1, 1, TRUE));
  std::vector<SbVec3f> zero(8, SbVec3f(0, 0, 0));
  mesh->addVecsSet(0, zero.data(), "zero");
  Kit3DScene<PoMesh3DVec> scene(mesh.get());
  scene.kit->vecsIndex = 0;
  scene.traverse();
  SoCoordinate3* heads = childrenOfType<SoCoordinate3>(part(scene.kit, "endArrowGroup"))[0];
  ASSERT_EQ(heads->point.getNum(), 24);
  // A zero vector has no direction, so all three chevron points fall on the node: points 21 to 23
  // belong to node 7. The exact comparison also fails on NaN, which a division by the zero length
  // would give.
  for (int k = 0; k < 24; ++k)
    EXPECT_EQ(heads->point[k], mesh->getNodeCoord(k / 3));
}

TEST(VectorGlyphs2D, GlyphsStandAtTheNodesHeight)
{
  const float z[] = {1, 2, 3, 4, 5, 6};
  std::unique_ptr<PbMesh2D> mesh(new PbRegularCartesianGrid2D(3, 2, 0.0f, 0.0f, 2.0f, 1.0f, TRUE));
  std::vector<SbVec3f> vectors(6, SbVec3f(1, 0, 0));
  mesh->addVecsSet(0, vectors.data(), "v");
  mesh->addValuesSet(1, z, "heights");
  meshnodes_test::KitScene<PoMesh2DVec> scene(mesh.get());
  scene.kit->vecsIndex = 0;
  // Set 1 holds the heights, while -1 and 7 name no set and mean height 0. The same kit goes
  // through all three in turn, so the last pass also shows that the heights of the second are not
  // kept.
  for (int zIndex : {-1, 1, 7}) {
    scene.kit->zValuesIndex = short(zIndex);
    scene.traverse();
    const std::vector<SbVec3f> points = bodyPoints(scene.kit);
    ASSERT_EQ(points.size(), 12u);
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(points[size_t(2 * k)][2], zIndex == 1 ? z[k] : 0.0f) << "zValuesIndex " << zIndex;
  }
}

// ---------------------------------------------------------------------------------------------
// Cross sections

TEST(VectorCrossSection, EdgePointsBetweenLayersAndProjections)
{
  std::unique_ptr<PbMesh3D> mesh(new PbRegularCartesianGrid3D(3, 3, 3, 0, 0, 0, 2, 2, 2, TRUE));
  std::vector<SbVec3f> vectors;
  std::vector<float> values;
  for (int n = 0; n < mesh->getNumNodes(); ++n) {
    const SbVec3f p = mesh->getNodeCoord(n);
    // The vector and the value are linear in z, so interpolating along a vertical edge is exact:
    // halfway between layers 0 and 1 they are (1, 0, 0.5) and 0.5.
    vectors.emplace_back(1.0f, 0.0f, p[2]);
    values.push_back(p[2]);
  }
  mesh->addVecsSet(0, vectors.data(), "v");
  mesh->addValuesSet(0, values.data(), "z");
  for (int projection : {0, 1, 2}) {
    SCOPED_TRACE(projection);
    Kit3DScene<PoMesh3DVecCrossSection> scene(mesh.get());
    scene.kit->vecsIndex = 0;
    scene.kit->valuesIndex = 0;
    scene.kit->endArrowColoringType = PoMesh3DVec::SCALAR_MAPPING_COLOR;
    scene.kit->plane = SbPlane(SbVec3f(0, 0, 1), 0.5f);
    scene.kit->projectionType = projection;
    scene.traverse();
    const std::vector<SbVec3f> points = bodyPoints(scene.kit);
    ASSERT_EQ(points.size(), 2u * 9u) << "one glyph per vertical edge crossed";
    for (size_t k = 0; k < points.size(); k += 2) {
      EXPECT_FLOAT_EQ(points[k][2], 0.5f);
      const SbVec3f v = points[k + 1] - points[k];
      // Projection 0 keeps the whole vector, 1 keeps its part in the plane and 2 its part along
      // the plane's normal.
      const SbVec3f expected = projection == 0   ? SbVec3f(1, 0, 0.5f)
                               : projection == 1 ? SbVec3f(1, 0, 0)
                                                 : SbVec3f(0, 0, 0.5f);
      EXPECT_TRUE(v.equals(expected, 1e-5f));
    }
    // The colour of the value at the glyph's point, never a value past the set.
    SoMaterial* colors = childrenOfType<SoMaterial>(part(scene.kit, "endArrowGroup"))[0];
    // The value 0.5 on the ramp from 0 to 2 gives red 0.25 at every glyph.
    for (int k = 0; k < colors->diffuseColor.getNum(); ++k)
      EXPECT_NEAR(colors->diffuseColor[k][0], 0.25f, 1e-5f);
  }
}

TEST(VectorCrossSection, GridOfPointsInThePlane)
{
  std::unique_ptr<PbMesh3D> mesh(new PbRegularCartesianGrid3D(3, 3, 3, 0, 0, 0, 2, 2, 2, TRUE));
  std::vector<SbVec3f> vectors(size_t(mesh->getNumNodes()), SbVec3f(0, 1, 0));
  mesh->addVecsSet(0, vectors.data(), "v");
  const struct Row {
    float spacing;
    size_t glyphs;
  } rows[] = {
    // 0.25 of the side 2: a 7 x 7 grid of step 0.5 centred on (1, 1), the 5 x 5 inside the box.
    {0.25f, 25},
    // 0 or less: the glyphs of the plane cut, one per vertical edge.
    {0.0f, 9},
    {-1.0f, 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.spacing);
    Kit3DScene<PoMesh3DVecGridCrossSection> scene(mesh.get());
    scene.kit->vecsIndex = 0;
    scene.kit->gridSpacing = row.spacing;
    scene.kit->plane = SbPlane(SbVec3f(0, 0, 1), 0.5f);
    scene.traverse();
    // The 7 x 7 grid spans -0.5 to 2.5 in both directions, and its outer ring falls outside the
    // box; the 25 points left give 50 body points.
    EXPECT_EQ(bodyPoints(scene.kit).size(), 2 * row.glyphs);
  }
}

class VectorMessages : public MessageCapture {};

TEST_F(VectorMessages, AGridTooFineIsRefused)
{
  std::unique_ptr<PbMesh3D> mesh(new PbRegularCartesianGrid3D(3, 3, 3, 0, 0, 0, 2, 2, 2, TRUE));
  std::vector<SbVec3f> vectors(size_t(mesh->getNumNodes()), SbVec3f(0, 1, 0));
  mesh->addVecsSet(0, vectors.data(), "v");
  Kit3DScene<PoMesh3DVecGridCrossSection> scene(mesh.get());
  scene.kit->vecsIndex = 0;
  // A step this small would ask for about a billion points along each side of the plane's grid, so
  // the kit must refuse before it starts to compute them.
  scene.kit->gridSpacing = 1e-9f;
  scene.traverse();
  EXPECT_EQ(bodyPoints(scene.kit).size(), 0u);
  // One message for the whole traversal, not one for each part or point.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("gridSpacing"), std::string::npos) << messages[0].text;
}
