/*
 * Checks the vertices, indices and materials that PiExtrusion builds when it sweeps a cross
 * section along a spine. Section i occupies the vertices from i * 4 on, since the sections here
 * have four points, and the expected index lists follow from that layout. The fixture passes spine
 * and section to the extrusion, builds into the group and then finds the nodes by position. Colour
 * bindings put extra nodes in front, so child positions differ between the tests.
 */
#include "HelperTestSupport.h"
#include <Tessaro/helpers/PiExtrusion.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <vector>

namespace {
// A unit square about the origin, so each corner is sqrt(0.5) away from its spine point when the
// scale is 1.
const SbVec2f c_square[] = {SbVec2f(-0.5f, -0.5f), SbVec2f(0.5f, -0.5f), SbVec2f(0.5f, 0.5f), SbVec2f(-0.5f, 0.5f)};

// Copies an index field into a vector, so that whole lists compare in one expectation and print
// when they differ.
std::vector<int> values(const SoMFInt32& field)
{
  return std::vector<int>(field.getValues(0), field.getValues(0) + field.getNum());
}

class Extrusion : public NodeTest {
protected:
  // Keeps the spine in the fixture, so the array given to the extrusion outlives the call and
  // expectSectionPerpendicular can measure against it. Other settings have to be made before this
  // call, because it builds at once.
  void build(std::vector<SbVec3f> spinePoints)
  {
    spine = spinePoints;
    extrusion.setSpinePoints((int)spine.size(), spine.data());
    extrusion.setCrossSection(4, c_square);
    extrusion.build(group);
  }
  // Takes the first coordinate node wherever it stands, because a material binding may precede it.
  // Returns null when nothing was built, so callers that index the result need a build that
  // succeeded.
  const SbVec3f* vertices() const
  {
    SoCoordinate3* coords = nullptr;
    for (int i = 0; i < group->getNumChildren() && !coords; i++)
      coords = child<SoCoordinate3>(i);
    return coords ? coords->point.getValues(0) : nullptr;
  }
  // Every vertex of section i lies in the plane through spine point i perpendicular to t.
  void expectSectionPerpendicular(int i, SbVec3f t) const
  {
    // With a unit vector the dot product below is the distance of the vertex from the plane, which
    // is what the tolerance bounds.
    t.normalize();
    for (int j = 0; j < 4; j++)
      EXPECT_NEAR((vertices()[i * 4 + j] - spine[i]).dot(t), 0.0f, 1e-6f) << "section " << i << " point " << j;
  }

  PiExtrusion extrusion;
  std::vector<SbVec3f> spine;
};
} // namespace

TEST_F(Extrusion, PlanarSpineTurnsSectionsOntoTheSpine)
{
  build({SbVec3f(0, 0, 0), SbVec3f(2, 0, 0), SbVec3f(2, 2, 0)});
  ASSERT_EQ(group->getNumChildren(), 4) << "coordinates, strips, hints, caps";
  SoCoordinate3* coords = child<SoCoordinate3>(0);
  ASSERT_TRUE(coords);
  EXPECT_EQ(coords->point.getNum(), 12);
  SoIndexedTriangleStripSet* strips = child<SoIndexedTriangleStripSet>(1);
  ASSERT_TRUE(strips);
  // Each strip zigzags between two neighbouring sections and repeats its first pair, 0 and 4, to
  // close the side; -1 ends it. That makes 11 entries per strip.
  EXPECT_EQ(values(strips->coordIndex),
            (std::vector<int>{0, 4, 1, 5, 2, 6, 3, 7, 0, 4, -1, 4, 8, 5, 9, 6, 10, 7, 11, 4, 8, -1}));
  EXPECT_EQ(strips->materialIndex.getNum(), 1) << "no material indices when inherited";
  expectSectionPerpendicular(0, SbVec3f(1, 0, 0));
  // The middle section is perpendicular to the direction from the point before to the point after:
  // (2, 2, 0) - (0, 0, 0) is along (1, 1, 0).
  expectSectionPerpendicular(1, SbVec3f(1, 1, 0));
  expectSectionPerpendicular(2, SbVec3f(0, 1, 0));
  for (int j = 0; j < 4; j++)
    EXPECT_NEAR((coords->point[j] - spine[0]).length(), std::sqrt(0.5f), 1e-6f) << "scale 1";
}

TEST_F(Extrusion, SpineOffTheXYPlaneKeepsSectionsParallelToXZ)
{
  // The same path as in the planar test, moved to z = 1. Now no section turns: section x stays x
  // and section y becomes z.
  build({SbVec3f(0, 0, 1), SbVec3f(2, 0, 1), SbVec3f(2, 2, 1)});
  const SbVec3f* v = vertices();
  ASSERT_TRUE(v);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 4; j++)
      EXPECT_VEC3_NEAR(v[i * 4 + j], spine[i] + SbVec3f(c_square[j][0], 0, c_square[j][1]), 1e-6f);
}

TEST_F(Extrusion, ClosedSpineUsesTheDirectionAcrossTheClosingPoint)
{
  build({SbVec3f(0, 0, 0), SbVec3f(2, 0, 0), SbVec3f(2, 2, 0), SbVec3f(0, 0, 0)});
  // Ends: from the last-but-one point (2,2) to the second point (2,0).
  expectSectionPerpendicular(0, SbVec3f(0, -1, 0));
  // The direction is (2, 0) - (2, 2) = (0, -2) for both ends, so the first and the last section
  // coincide vertex by vertex and leave no seam.
  expectSectionPerpendicular(3, SbVec3f(0, -1, 0));
  for (int j = 0; j < 4; j++)
    EXPECT_VEC3_NEAR(vertices()[j], vertices()[12 + j], 1e-6f);
}

TEST_F(Extrusion, FaceSetWithMaterialsPerPart)
{
  extrusion.setPrimitive(PiExtrusion::FACE_SET);
  extrusion.setColorBinding(PiExtrusion::PER_PART);
  extrusion.setMaterialStartIndex(5);
  build({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(2, 0, 0)});
  // The order is binding, coordinates, sides, binding, hints, caps.
  ASSERT_EQ(group->getNumChildren(), 6);
  ASSERT_TRUE(child<SoMaterialBinding>(0));
  EXPECT_EQ(child<SoMaterialBinding>(0)->value.getValue(), SoMaterialBinding::PER_FACE_INDEXED);
  SoIndexedFaceSet* sides = child<SoIndexedFaceSet>(2);
  ASSERT_TRUE(sides);
  const std::vector<int> index = values(sides->coordIndex);
  // Two spans of four quadrilaterals, each with four indices and a closing -1, make 40 entries.
  ASSERT_EQ(index.size(), 2u * 4u * 5u);
  EXPECT_EQ(std::vector<int>(index.begin() + 15, index.begin() + 20), (std::vector<int>{3, 7, 4, 0, -1}))
    << "the last quadrilateral closes the section";
  // A part is one span between two spine points, so the first four faces take material 5 and the
  // next four take 6.
  EXPECT_EQ(values(sides->materialIndex), (std::vector<int>{5, 5, 5, 5, 6, 6, 6, 6}));
  ASSERT_TRUE(child<SoMaterialBinding>(3));
  SoShapeHints* hints = child<SoShapeHints>(4);
  ASSERT_TRUE(hints);
  EXPECT_EQ(hints->vertexOrdering.getValue(), SoShapeHints::CLOCKWISE);
  EXPECT_EQ(hints->faceType.getValue(), SoShapeHints::UNKNOWN_FACE_TYPE);
  SoIndexedFaceSet* caps = child<SoIndexedFaceSet>(5);
  ASSERT_TRUE(caps);
  // The caps are sections 0 and 2, with -1 only between them. They take the materials of the first
  // and the last span.
  EXPECT_EQ(values(caps->coordIndex), (std::vector<int>{0, 1, 2, 3, -1, 8, 9, 10, 11}));
  EXPECT_EQ(values(caps->materialIndex), (std::vector<int>{5, 6}));
}

TEST_F(Extrusion, StripsWithMaterialsPerPartAndPerVertex)
{
  extrusion.setColorBinding(PiExtrusion::PER_PART);
  extrusion.setMaterialStartIndex(5);
  extrusion.setCapVisibility(0, 1);
  build({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(2, 0, 0)});
  SoIndexedTriangleStripSet* strips = child<SoIndexedTriangleStripSet>(2);
  ASSERT_TRUE(strips);
  // A strip of 10 indices holds 8 triangles, and per part the material list has one entry per
  // triangle: eight times 5, then eight times 6.
  std::vector<int> expected(8, 5);
  expected.insert(expected.end(), 8, 6);
  EXPECT_EQ(values(strips->materialIndex), expected) << "two triangles per section point";
  SoIndexedFaceSet* caps = child<SoIndexedFaceSet>(5);
  ASSERT_TRUE(caps);
  EXPECT_EQ(values(caps->coordIndex), (std::vector<int>{8, 9, 10, 11})) << "end cap only, no leading -1";
  EXPECT_EQ(values(caps->materialIndex), (std::vector<int>{6}));

  // build appends to the group, so the old nodes must go before the same extrusion builds again
  // and the child positions hold.
  group->removeAllChildren();
  extrusion.setColorBinding(PiExtrusion::PER_VERTEX);
  extrusion.setCapVisibility(1, 1);
  extrusion.build(group);
  ASSERT_TRUE(child<SoMaterialBinding>(0));
  EXPECT_EQ(child<SoMaterialBinding>(0)->value.getValue(), SoMaterialBinding::PER_VERTEX_INDEXED);
  strips = child<SoIndexedTriangleStripSet>(2);
  ASSERT_TRUE(strips);
  const std::vector<int> index = values(strips->coordIndex), material = values(strips->materialIndex);
  ASSERT_EQ(material.size(), index.size());
  // Here a material belongs to a spine point: vertex 9 is in section 9 / 4 = 2 and takes 5 + 2 =
  // 7. The -1 entries stay aligned with those of the coordinate indices.
  for (size_t k = 0; k < index.size(); k++)
    EXPECT_EQ(material[k], index[k] < 0 ? -1 : 5 + index[k] / 4) << "index " << k;
  caps = child<SoIndexedFaceSet>(5);
  ASSERT_TRUE(caps);
  EXPECT_EQ(values(caps->materialIndex), (std::vector<int>{5, 7}));
}

TEST_F(Extrusion, SectionIsCentredOnItsCentroidAndScaled)
{
  // The centroid is (11, 10.5), so the corners lie 1 and 0.5 away from it. Scaled by 2 and 3 that
  // gives 2 in x and 1.5 in z. The single scale serves both sections.
  const SbVec2f offset[] = {SbVec2f(10, 10), SbVec2f(12, 10), SbVec2f(12, 11), SbVec2f(10, 11)};
  const SbVec2f scales[] = {SbVec2f(2, 3)};
  spine = {SbVec3f(0, 0, 1), SbVec3f(0, 5, 1)};
  extrusion.setSpinePoints(2, spine.data());
  extrusion.setCrossSection(4, offset);
  extrusion.setScales(1, scales);
  extrusion.setCapVisibility(0, 0);
  extrusion.build(group);
  ASSERT_EQ(group->getNumChildren(), 2) << "no caps";
  const SbVec3f* v = vertices();
  EXPECT_VEC3_NEAR(v[0], SbVec3f(-2, 0, 1 - 1.5f), 1e-5f);
  EXPECT_VEC3_NEAR(v[6], SbVec3f(2, 5, 1 + 1.5f), 1e-5f);
}

TEST_F(Extrusion, DegenerateSpines)
{
  // Fewer than two spine points, or no section, must add no node at all. Coincident points still
  // build the usual four nodes, and a direction of zero length must not put NaN into the vertices.
  struct Row {
    const char* name;
    std::vector<SbVec3f> spine;
    int sectionPoints;
    int expectedChildren;
  } rows[] = {
    {"one spine point", {SbVec3f(0, 0, 0)}, 4, 0},
    {"no section", {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)}, 0, 0},
    {"coincident spine points", {SbVec3f(0, 0, 0), SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)}, 4, 4},
    {"all spine points equal", {SbVec3f(1, 1, 0), SbVec3f(1, 1, 0)}, 4, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    group->removeAllChildren();
    PiExtrusion e;
    e.setSpinePoints((int)row.spine.size(), row.spine.data());
    e.setCrossSection(row.sectionPoints, c_square);
    e.build(group);
    EXPECT_EQ(group->getNumChildren(), row.expectedChildren);
    if (SoCoordinate3* coords = child<SoCoordinate3>(0)) {
      for (int i = 0; i < coords->point.getNum(); i++)
        EXPECT_TRUE(isFinite(coords->point[i])) << coords->point[i];
    }
  }
}
