/*
 * Runs PoBase::deleteTransparencyParts on small scenes and checks which triangles, faces and line
 * segments remain, along with the binding and index fields that go with them. A table of cases
 * feeds one parameterized test, which builds the scene, prunes it and compares the child now
 * standing where the shape was. A second fixture with a fixed two-face shape covers what the table
 * does not: the material's transparencies afterwards, refused arguments and the call for a single
 * shape. Both fixtures run the library initialization before their first test, since nodes can
 * only be created after it.
 */
#include <gtest/gtest.h>
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/base/PoBase.h>
#include "TessaroTest.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoSeparator.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

using Ints = std::vector<int32_t>;
using Floats = std::vector<float>;

Ints valuesOf(const SoMFInt32& field)
{
  // Copies the field into a vector so that gtest can compare it as a whole and print both sides on
  // a mismatch.
  return Ints(field.getValues(0), field.getValues(0) + field.getNum());
}

// Makes the field hold exactly these values.
void setIndices(SoMFInt32& field, const Ints& values)
{
  // setValues can lengthen a field but does not shorten it, so the length is set first; otherwise
  // old entries past the new end would stay.
  field.setNum(int(values.size()));
  field.setValues(0, int(values.size()), values.data());
}

// Rows and columns count vertices, not quads. With 2 rows, 3 columns and start 5 the mesh covers
// coordinates 5 to 10 and has the quads 5 8 6 9 and 6 9 7 10. The start index shifts coordinates
// only: face materials still count from 0, so that case hides the first quad with value 0 and
// keeps the second with material 1.
SoQuadMesh* quadMesh(int rows, int columns, int start = 0)
{
  auto* mesh = new SoQuadMesh;
  mesh->verticesPerColumn = rows;
  mesh->verticesPerRow = columns;
  mesh->startIndex = start;
  return mesh;
}

// Shape must have the three index fields of SoIndexedShape. An empty material or normal list
// leaves that field at its default, a single -1, which the table test later expects to find again
// when no materials were written.
template <class Shape>
SoNode* indexed(const Ints& coords, const Ints& materials = {}, const Ints& normals = {})
{
  auto* shape = new Shape;
  setIndices(shape->coordIndex, coords);
  if (!materials.empty())
    setIndices(shape->materialIndex, materials);
  if (!normals.empty())
    setIndices(shape->normalIndex, normals);
  return shape;
}

// What stands in the shape's place after the call: the same node, or a new one of the named
// indexed type.
enum class Result { UNCHANGED, STRIPS, FACES, LINES };

// One row of the table: the input scene, the threshold, and the shape and binding expected
// afterwards. For UNCHANGED the coords, materials and normals are not looked at.
struct PruneCase {
  const char* name;
  // A function rather than a node, because the table is built during static initialization, before
  // the library is initialized. It also gives the test a shape of its own to hand to the scene.
  std::function<SoNode*()> shape;
  SoMaterialBinding::Binding binding;
  Floats transparencies;
  float threshold;
  Result result;
  Ints coords;    // of the new shape
  Ints materials; // of the new shape; empty: none written
  SoMaterialBinding::Binding bindingAfter;
  // Empty means the normal indices are not compared, unlike empty materials, which are checked
  // against the default.
  Ints normals = {};
};

// gtest prints the parameter of a failing case with this operator, so the message shows the case
// name.
std::ostream& operator<<(std::ostream& os, const PruneCase& c)
{
  return os << c.name;
}

const float H = 1.f;  // hidden at the default threshold 0.95
const float T = 0.5f; // half transparent, visible

// Grid of 4 x 4 nodes (9 quads), row after row: node index = row * 4 + column.
const PruneCase kCases[] = {
  {"quad mesh per vertex, one hidden node",
   [] { return quadMesh(4, 4); },
   SoMaterialBinding::PER_VERTEX,
   {0, 0, 0, 0, 0, H, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
   0.95f,
   Result::STRIPS,
   {0, 4,  1,  -1,                   // quad (0,0): corner d hidden, triangle a b c
    1, 6,  2,  -1,                   // quad (0,1): b hidden, a d c
    2, 6,  3,  7,  -1, 4, 8,  9, -1, // quad (1,0): c hidden, a b d
    6, 9,  10, -1,                   // quad (1,1): a hidden, c b d
    6, 10, 7,  11, -1, 8, 12, 9, 13, -1, 9, 13, 10, 14, -1, 10, 14, 11, 15, -1},
   {},
   SoMaterialBinding::PER_VERTEX_INDEXED},
  {"quad mesh per face, all visible",
   [] { return quadMesh(3, 3); },
   SoMaterialBinding::PER_FACE,
   {0, T, 0, T},
   0.95f,
   Result::STRIPS,
   {0, 3, 1, 4, -1, 1, 4, 2, 5, -1, 3, 6, 4, 7, -1, 4, 7, 5, 8, -1},
   {0, 1, 2, 3},
   SoMaterialBinding::PER_PART_INDEXED},
  {"quad mesh per face from a start index",
   [] { return quadMesh(2, 3, 5); },
   SoMaterialBinding::PER_FACE_INDEXED,
   {H, 0, 0, 0, 0, 0, 0},
   0.95f,
   Result::STRIPS,
   {6, 9, 7, 10, -1},
   {1},
   SoMaterialBinding::PER_PART_INDEXED},
  {"quad mesh with one material",
   [] { return quadMesh(3, 3); },
   SoMaterialBinding::OVERALL,
   {H},
   0.95f,
   Result::UNCHANGED,
   {},
   {},
   SoMaterialBinding::OVERALL},
  {"strip cut at a hidden vertex",
   [] {
     // Hiding vertex 3 leaves 0 1 2 and 4 5 of the first strip. Two vertices make no triangle, so
     // 4 5 goes as well.
     return indexed<SoIndexedTriangleStripSet>({0, 1, 2, 3, 4, 5, -1, 6, 7, 8});
   },
   SoMaterialBinding::PER_VERTEX,
   {0, 0, 0, H, 0, 0, 0, 0, 0},
   0.95f,
   Result::STRIPS,
   {0, 1, 2, -1, 6, 7, 8, -1},
   {},
   SoMaterialBinding::PER_VERTEX},
  {"strip with explicit material and normal indices",
   [] {
     // Visibility follows the material index, not the coordinate: material 0 is hidden and belongs
     // to the fourth vertex, coordinate 3. The material and normal lists are cut at the same place
     // as the coordinates.
     return indexed<SoIndexedTriangleStripSet>({0, 1, 2, 3, -1}, {3, 2, 1, 0, -1}, {9, 8, 7, 6, -1});
   },
   SoMaterialBinding::PER_VERTEX_INDEXED,
   {H, 0, 0, 0},
   0.95f,
   Result::STRIPS,
   {0, 1, 2, -1},
   {3, 2, 1, -1},
   SoMaterialBinding::PER_VERTEX_INDEXED,
   {9, 8, 7, -1}},
  {"strip per face is left",
   [] {
     return indexed<SoIndexedTriangleStripSet>({0, 1, 2, -1});
   },
   SoMaterialBinding::PER_FACE,
   {H},
   0.95f,
   Result::UNCHANGED,
   {},
   {},
   SoMaterialBinding::PER_FACE},
  {"face set per face",
   [] {
     // Face 1 goes and face 2 stays, as 0.5 is below 0.95. The survivors keep their old material
     // numbers 0 and 2, which is why the binding has to become indexed. The last face has no
     // closing -1 here but gets one in the result.
     return indexed<SoIndexedFaceSet>({0, 1, 2, -1, 1, 2, 3, -1, 2, 3, 4});
   },
   SoMaterialBinding::PER_FACE,
   {0, H, T},
   0.95f,
   Result::FACES,
   {0, 1, 2, -1, 2, 3, 4, -1},
   {0, 2},
   SoMaterialBinding::PER_FACE_INDEXED},
  {"face set per part, indexed materials",
   [] {
     // Face 0 draws with material 2, which is hidden, and face 1 with material 0, so only the
     // second face remains.
     return indexed<SoIndexedFaceSet>({0, 1, 2, -1, 1, 2, 3, -1}, {2, 0});
   },
   SoMaterialBinding::PER_PART_INDEXED,
   {0, 0, H},
   0.95f,
   Result::FACES,
   {1, 2, 3, -1},
   {0},
   SoMaterialBinding::PER_FACE_INDEXED},
  {"face set per vertex",
   [] {
     // A face is not cut like a strip: one hidden corner, vertex 5, removes the whole triangle 4 5
     // 6.
     return indexed<SoIndexedFaceSet>({0, 1, 2, 3, -1, 4, 5, 6, -1});
   },
   SoMaterialBinding::PER_VERTEX_INDEXED,
   {0, 0, 0, 0, 0, H, 0},
   0.95f,
   Result::FACES,
   {0, 1, 2, 3, -1},
   {},
   SoMaterialBinding::PER_VERTEX_INDEXED},
  {"face set with one material",
   [] {
     return indexed<SoIndexedFaceSet>({0, 1, 2, -1});
   },
   SoMaterialBinding::OVERALL,
   {H},
   0.95f,
   Result::UNCHANGED,
   {},
   {},
   SoMaterialBinding::OVERALL},
  {"threshold 1 prunes full transparency",
   [] {
     // The comparison includes the threshold itself: 1 is pruned at threshold 1, while 0.99 is
     // kept.
     return indexed<SoIndexedFaceSet>({0, 1, 2, -1, 1, 2, 3, -1});
   },
   SoMaterialBinding::PER_FACE,
   {0.99f, 1},
   1.f,
   Result::FACES,
   {0, 1, 2, -1},
   {0},
   SoMaterialBinding::PER_FACE_INDEXED},
  {"threshold above 1 prunes nothing",
   [] {
     return indexed<SoIndexedFaceSet>({0, 1, 2, -1});
   },
   SoMaterialBinding::PER_FACE,
   {1},
   1.01f,
   Result::UNCHANGED,
   {},
   {},
   SoMaterialBinding::PER_FACE},
  {"polyline per vertex, lone visible vertex",
   [] {
     // Vertices 0, 2 and 5 are hidden. That leaves 1 alone in the first line and 3 4 and 6 in the
     // second; a single vertex makes no segment, so only 3 4 survives.
     return indexed<SoIndexedLineSet>({0, 1, 2, -1, 3, 4, 5, 6});
   },
   SoMaterialBinding::PER_VERTEX,
   {H, 0, H, 0, 0, H, 0},
   0.95f,
   Result::LINES,
   {3, 4, -1},
   {},
   SoMaterialBinding::PER_VERTEX},
  {"polyline per part",
   [] {
     // Values are counted one per vertex across all lines, and a segment takes the value of its
     // first vertex. Segment 12-13 takes value 2 and 16-17 takes value 6, both hidden; 14-15
     // starts at value 4, because vertex 13 uses up value 3.
     return indexed<SoIndexedLineSet>({10, 11, 12, 13, -1, 14, 15, -1, 16, 17, 18});
   },
   SoMaterialBinding::PER_PART,
   {0, 0, H, 0, 0, 0, H, 0, 0},
   0.95f,
   Result::LINES,
   {10, 11, 12, -1, 14, 15, -1, 17, 18, -1},
   {0, 1, 4, 5, 7, 8},
   SoMaterialBinding::PER_PART_INDEXED},
  {"polyline per part, fewer values than vertices",
   [] {
     // Only value 0 exists and it hides segment 0-1. Segment 1-2 has no transparency of its own
     // and counts as visible.
     return indexed<SoIndexedLineSet>({0, 1, 2, -1});
   },
   SoMaterialBinding::PER_PART,
   {H},
   0.95f,
   Result::LINES,
   {1, 2, -1},
   {1, 2},
   SoMaterialBinding::PER_PART_INDEXED},
  {"polyline per face is left",
   [] {
     return indexed<SoIndexedLineSet>({0, 1, -1});
   },
   SoMaterialBinding::PER_FACE,
   {H},
   0.95f,
   Result::UNCHANGED,
   {},
   {},
   SoMaterialBinding::PER_FACE},
  {"line set is left",
   [] { return new SoLineSet; },
   SoMaterialBinding::PER_VERTEX,
   {H, H},
   0.95f,
   Result::UNCHANGED,
   {},
   {},
   SoMaterialBinding::PER_VERTEX},
};

class Pruning : public ::testing::TestWithParam<PruneCase> {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// The group form on a group holding coordinates, material, binding and, one level down, the shape.
TEST_P(Pruning, KeepsExactlyTheVisibleParts)
{
  // The shape sits in a nested separator, so the call has to search below the group's direct
  // children to find it.
  const PruneCase& c = GetParam();
  SoSeparator* group = new SoSeparator;
  group->ref();
  auto* coords = new SoCoordinate3;
  for (int i = 0; i < 20; ++i)
    coords->point.set1Value(i, float(i % 4), float(i / 4), 0);
  group->addChild(coords);
  auto* material = new SoMaterial;
  // The colour count must not exceed the transparency count, or the call refuses the material and
  // every case would come out unchanged.
  material->diffuseColor.setNum(int(c.transparencies.size()));
  material->transparency.setValues(0, int(c.transparencies.size()), c.transparencies.data());
  group->addChild(material);
  auto* binding = new SoMaterialBinding;
  binding->value = c.binding;
  group->addChild(binding);
  auto* holder = new SoSeparator;
  group->addChild(holder);
  SoNode* old = c.shape();
  holder->addChild(old);

  PbLinearDataMapping mapping;
  mapping.setTransparencyValueDeletedParts(c.threshold);
  PoBase::deleteTransparencyParts(&mapping, material, binding, group);

  ASSERT_EQ(holder->getNumChildren(), 1);
  SoNode* now = holder->getChild(0);
  // The binding node is edited in place, so it is checked for unchanged shapes too.
  EXPECT_EQ(binding->value.getValue(), int(c.bindingAfter));
  switch (c.result) {
  case Result::UNCHANGED: EXPECT_EQ(now, old); break;
  case Result::STRIPS:
  case Result::FACES:
  case Result::LINES: {
    const SoType want = c.result == Result::STRIPS  ? SoIndexedTriangleStripSet::getClassTypeId()
                        : c.result == Result::FACES ? SoIndexedFaceSet::getClassTypeId()
                                                    : SoIndexedLineSet::getClassTypeId();
    // Stops the test before the cast below if the node has another type.
    ASSERT_EQ(now->getTypeId(), want);
    auto* shape = static_cast<SoIndexedShape*>(now);
    EXPECT_EQ(valuesOf(shape->coordIndex), c.coords);
    if (!c.materials.empty()) {
      EXPECT_EQ(valuesOf(shape->materialIndex), c.materials);
    } else {
      EXPECT_EQ(valuesOf(shape->materialIndex), Ints{-1}); // untouched default
    }
    if (!c.normals.empty()) {
      EXPECT_EQ(valuesOf(shape->normalIndex), c.normals);
    }
    break;
  }
  }
  group->unref();
}

// No name generator is given, so the tests are numbered by position in the table, and inserting a
// row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(FiveShapeForms, Pruning, ::testing::ValuesIn(kCases));

class PruningGroup : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
  void SetUp() override
  {
    group = new SoSeparator;
    group->ref();
    material = new SoMaterial;
    binding = new SoMaterialBinding;
    binding->value = SoMaterialBinding::PER_FACE;
    group->addChild(material);
    group->addChild(binding);
    // The shape is the third child, and the tests fetch its replacement as child 2; adding nodes
    // before it would break them.
    shape = static_cast<SoIndexedFaceSet*>(indexed<SoIndexedFaceSet>({0, 1, 2, -1, 1, 2, 3, -1}));
    group->addChild(shape);
  }
  void TearDown() override { group->unref(); }

  SoSeparator* group = nullptr;
  SoMaterial* material = nullptr;
  SoMaterialBinding* binding = nullptr;
  SoIndexedFaceSet* shape = nullptr;
  PbLinearDataMapping mapping;
};

// When every part left is opaque, the transparencies go: nothing needs blending any more.
TEST_F(PruningGroup, OpaqueResultDropsTheTransparencies)
{
  material->diffuseColor.setNum(2);
  const float none[] = {0, 0};
  material->transparency.setValues(0, 2, none);
  PoBase::deleteTransparencyParts(&mapping, material, binding, group);
  EXPECT_EQ(valuesOf(static_cast<SoIndexedFaceSet*>(group->getChild(2))->coordIndex), (Ints{0, 1, 2, -1, 1, 2, 3, -1}));
  EXPECT_EQ(material->transparency.getNum(), 0);

  const float some[] = {0.5f, 1};
  // Face 0 at 0.5 stays and still needs blending, so both values are kept, including the one of
  // the pruned face.
  material->transparency.setValues(0, 2, some);
  PoBase::deleteTransparencyParts(&mapping, material, binding, group);
  EXPECT_EQ(material->transparency.getNum(), 2);
}

TEST_F(PruningGroup, RefusedInputsChangeNothing)
{
  // Both faces are hidden, so any call that was not refused would replace the shape.
  const float hidden[] = {1, 1};
  material->diffuseColor.setNum(3); // more colours than transparencies
  material->transparency.setValues(0, 2, hidden);
  PoBase::deleteTransparencyParts(&mapping, material, binding, group);
  PoBase::deleteTransparencyParts(nullptr, material, binding, group);
  PoBase::deleteTransparencyParts(&mapping, nullptr, binding, group);
  PoBase::deleteTransparencyParts(&mapping, material, nullptr, group);
  PoBase::deleteTransparencyParts(&mapping, material, binding, static_cast<SoGroup*>(nullptr));
  EXPECT_EQ(group->getChild(2), shape);
  EXPECT_EQ(binding->value.getValue(), int(SoMaterialBinding::PER_FACE));

  // A per-shape call with a wrong index finds the shape in its parent.
  material->diffuseColor.setNum(2);
  // The shape is child 2, not 7. The colour count now matches the transparencies, so this call
  // goes through.
  PoBase::deleteTransparencyParts(&mapping, material, binding, shape, group, 7);
  ASSERT_NE(group->getChild(2), shape);
  // With every face hidden the shape is replaced by one without indices rather than removed from
  // the group.
  EXPECT_TRUE(valuesOf(static_cast<SoIndexedFaceSet*>(group->getChild(2))->coordIndex).empty());
}

} // namespace
