// Curve line kits in a scene: the generated parts for each interpretation, colouring and line
// widths, empty data, rebuilds on changes of the mesh, hints and mapping, scene files, a render.
#include "ChartTestSupport.h"
#include "MessageCapture.h"
#include "RenderHelper.h"
#include "SceneText.h"

#include <Tessaro/charts/PoCurveLine.h>
#include <Tessaro/properties/PoIrregularMesh1D.h>
#include <Tessaro/properties/PoLinearDataMapping.h>
#include <Tessaro/properties/PoMesh1DHints.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoOrthographicCamera.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace charttest;

namespace {

// Opens the protected distance helper to the tests.
class CurveProbe : public PoCurveLine {
public:
  using PoCurveLine::computeCurveDistances;
};

// Scene: a test property node putting `mesh` into the state, a hints node, a test property node
// putting `mapping` into the state, and the curve line. Public, so that case tables can arrange it.
class CurveLineTest : public MessageCapture {
public:
  // Inventor node classes must be initialised before a node of them is created, so this runs once
  // ahead of the first SetUp().
  static void SetUpTestSuite() { tessaroTestNodesInit(); }

  void SetUp() override
  {
    MessageCapture::SetUp();
    root = new SoSeparator;
    // A new node has a reference count of 0, and applying an action references and releases the
    // root. Without this reference the first traversal would delete the scene.
    root->ref();
    // With a valid bounding box cache the separator would answer from it without visiting its
    // children. The setters would then not run and the curve would not rebuild.
    root->boundingBoxCaching = SoSeparator::OFF;
    meshNode = new PoTestProperty;
    // The state receives the address of the fixture's own mesh, so later edits of it are seen
    // without setting it again. With hasMesh false nothing is set and the curve finds no mesh.
    meshNode->setter = [this](SoState* s, PoTestProperty* n) {
      if (hasMesh)
        PoMeshElement::set(s, n, &mesh);
    };
    hints = new PoMesh1DHints;
    mappingNode = new PoTestProperty;
    mappingNode->setter = [this](SoState* s, PoTestProperty* n) { PoDataMappingElement::set(s, n, &mapping); };
    curve = new CurveProbe;
    // The curve must come last: state set by a node reaches only the nodes traversed after it.
    root->addChild(meshNode);
    root->addChild(hints);
    root->addChild(mappingNode);
    root->addChild(curve);
    // The callback takes no captures, so the counter travels as the user data pointer. It counts
    // completed rebuilds only, which lets tests tell a finished rebuild from an abandoned one.
    curve->addPostRebuildCallback([](void* count, PoBase*) { ++*static_cast<int*>(count); }, &postRebuilds);
    setBlueToRed(mapping);
  }
  void TearDown() override
  {
    // Releasing the root frees the nodes below it. The mesh and the mapping that the setters point
    // to are fixture members and still exist at this moment.
    root->unref();
    MessageCapture::TearDown();
  }

  // A bounding box action visits the curve with a full traversal state and needs no GL context, so
  // it is enough to trigger a pending rebuild.
  void traverse()
  {
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(root);
  }

  // The mesh node's identity changes, as when a mesh property node's field changes.
  void meshChanged() { meshNode->value = meshNode->value.getValue() + 1; }

  // FALSE keeps getPart() from creating a missing part. A null result therefore means that the
  // rebuild made none.
  SoGroup* curvePart() { return static_cast<SoGroup*>(curve->getPart("curve", FALSE)); }
  SoMaterial* materialPart() { return static_cast<SoMaterial*>(curve->getPart("appearance.material", FALSE)); }

  // The coordinates of the curve part's SoCoordinate3, in the xy plane (z must be 0).
  Points curvePoints()
  {
    // A null part gives an empty list, the same as a group without coordinates; tests that must
    // tell them apart check curvePart() too.
    Points points;
    SoGroup* group = curvePart();
    for (int i = 0; group && i < group->getNumChildren(); ++i)
      if (group->getChild(i)->isOfType(SoCoordinate3::getClassTypeId())) {
        const SoMFVec3f& p = static_cast<SoCoordinate3*>(group->getChild(i))->point;
        for (int k = 0; k < p.getNum(); ++k) {
          EXPECT_EQ(0.0f, p[k][2]);
          points.emplace_back(p[k][0], p[k][1]);
        }
      }
    return points;
  }

  // The type names of the curve part's children, in order.
  std::vector<std::string> childTypes()
  {
    std::vector<std::string> types;
    SoGroup* group = curvePart();
    for (int i = 0; group && i < group->getNumChildren(); ++i)
      types.push_back(group->getChild(i)->getTypeId().getName().getString());
    return types;
  }

  // Needs a curve part that is not null and an index within it. A wrong type is reported by EXPECT
  // because the ASSERT macros work only in functions returning void.
  template <class T>
  T* child(int index)
  {
    SoNode* node = curvePart()->getChild(index);
    EXPECT_TRUE(node->isOfType(T::getClassTypeId()))
      << "child " << index << " is " << node->getTypeId().getName().getString();
    return static_cast<T*>(node);
  }

  // The node pointers are owned by the scene under root and are valid between SetUp() and
  // TearDown().
  SoSeparator* root = nullptr;
  PoTestProperty* meshNode = nullptr;
  PoMesh1DHints* hints = nullptr;
  PoTestProperty* mappingNode = nullptr;
  CurveProbe* curve = nullptr;
  // The mesh and the mapping are plain objects, not nodes, so editing them notifies nobody. After
  // a traversal a test must also change a node, by meshChanged() or a field, for the edit to cause
  // a rebuild.
  PbIrregularMesh1D mesh;
  PbLinearDataMapping mapping;
  bool hasMesh = true;
  int postRebuilds = 0;
};

TEST_F(CurveLineTest, DefaultsDrawOneUncolouredLineUnlit)
{
  setPoints(mesh, {{0, 0}, {1, 2}, {3, 1}});
  traverse();
  EXPECT_EQ((std::vector<std::string>{"Coordinate3", "LineSet"}), childTypes());
  EXPECT_EQ(toString(Points{{0, 0}, {1, 2}, {3, 1}}), toString(curvePoints()));
  EXPECT_EQ(3, child<SoLineSet>(1)->numVertices[0]);
  EXPECT_EQ(nullptr, materialPart());
  auto* light = static_cast<SoLightModel*>(curve->getPart("appearance.lightModel", FALSE));
  ASSERT_NE(nullptr, light);
  EXPECT_EQ(SoLightModel::BASE_COLOR, light->model.getValue());
  EXPECT_EQ(1, postRebuilds);
}

TEST_F(CurveLineTest, EachInterpretationDrawsItsPolyline)
{
  // One curve goes through all the cases, so each case also checks that nothing of the previous
  // shape stays behind.
  for (const InterpretationCase& c : interpretationCases()) {
    setPoints(mesh, c.nodes);
    meshChanged();
    hints->geomInterpretation = c.interpretation;
    traverse();
    EXPECT_EQ(toString(c.vertices), toString(curvePoints())) << c.name;
  }
  setPoints(mesh, {{0, 0}, {1, 1}, {2, 0}, {3, 1}});
  meshChanged();
  hints->geomInterpretation = PoMesh1DHints::SMOOTH;
  traverse();
  // Three intervals of ten steps plus the last node: 3 * 10 + 1 = 31.
  EXPECT_EQ(31u, curvePoints().size());
}

// No mesh, or no ordinates: empty data, the part is null and the rebuild does not complete.
TEST_F(CurveLineTest, MissingDataLeavesTheCurveNullWithoutPostRebuild)
{
  struct Row {
    const char* name;
    std::function<void(CurveLineTest&)> arrange;
  };
  const std::vector<Row> rows = {
    {"no mesh", [](CurveLineTest& t) { t.hasMesh = false; }},
    {"no values set", [](CurveLineTest& t) { t.curve->yValuesIndex = 5; }},
    {"per-cell values set",
     [](CurveLineTest& t) {
       const float v[3] = {1, 2, 3};
       t.mesh.addValuesSet(4, v, PbMesh::PER_CELL, "cells");
       t.curve->yValuesIndex = 4;
     }},
  };
  // Each row starts by undoing the previous one and building a good curve. The null part at the
  // end is then the work of this row's change and not a leftover.
  for (const Row& row : rows) {
    hasMesh = true;
    curve->yValuesIndex = 0;
    setPoints(mesh, {{0, 0}, {1, 2}, {3, 1}});
    meshChanged();
    traverse();
    ASSERT_NE(nullptr, curvePart()) << row.name;
    const int before = postRebuilds;
    row.arrange(*this);
    meshChanged();
    traverse();
    EXPECT_EQ(nullptr, curvePart()) << row.name;
    EXPECT_EQ(before, postRebuilds) << row.name;
  }
}

// A single node is a curve of one vertex under every interpretation, coloured like any other;
// a mesh without nodes leaves an empty group and no material. Both complete the rebuild.
TEST_F(CurveLineTest, OnePointMeshGivesOneVertexAndEmptyMeshAnEmptyCurve)
{
  curve->colorBinding = PoChart::PER_VERTEX;
  for (Interpretation interpretation : allInterpretations()) {
    SCOPED_TRACE(interpretation);
    hints->geomInterpretation = interpretation;
    setPoints(mesh, {{1, 1}});
    // Set 1 supplies the colours while colorValuesIndex is left alone, and the value 1 maps to
    // red.
    mesh.addValuesSet(1, std::vector<float>{1.0f}.data(), "colour");
    meshChanged();
    int before = postRebuilds;
    traverse();
    EXPECT_EQ(before + 1, postRebuilds);
    ASSERT_EQ((std::vector<std::string>{"MaterialBinding", "Coordinate3", "LineSet"}), childTypes());
    EXPECT_EQ(Points({{1, 1}}), curvePoints());
    EXPECT_EQ(1, child<SoLineSet>(2)->numVertices[0]);
    ASSERT_NE(nullptr, materialPart());
    ASSERT_EQ(1, materialPart()->diffuseColor.getNum());
    EXPECT_EQ(SbColor(1, 0, 0), materialPart()->diffuseColor[0]);

    // With line widths there is no segment to give a width to: the vertex alone.
    mesh.addValuesSet(2, std::vector<float>{3.0f}.data(), "width");
    // This field change is what brings the new width set into use, since meshChanged() is not
    // called after adding it.
    curve->thicknessIndex = 2;
    traverse();
    EXPECT_EQ((std::vector<std::string>{"MaterialBinding", "Coordinate3"}), childTypes());
    // Widths are switched off again so that the empty mesh below, and the next interpretation, are
    // tested without them.
    curve->thicknessIndex = -1;

    // The mesh is given zero nodes, and this one float only provides a valid address for the array
    // arguments.
    const float none = 0.0f;
    mesh.setGeometry(0, &none);
    mesh.addValuesSet(0, &none, "y");
    mesh.addValuesSet(1, &none, "colour");
    meshChanged();
    // Taken again because the traversal with widths in between may have completed a rebuild of its
    // own.
    before = postRebuilds;
    traverse();
    EXPECT_EQ(before + 1, postRebuilds);
    ASSERT_NE(nullptr, curvePart());
    EXPECT_EQ(0, curvePart()->getNumChildren());
    EXPECT_EQ(nullptr, materialPart());
  }
}

TEST_F(CurveLineTest, ColourBindingSetsTheMaterialBinding)
{
  setPoints(mesh, {{0, 0}, {1, 2}, {3, 1}});
  mesh.addValuesSet(1, std::vector<float>{0.0f, 1.0f, 0.5f}.data(), "colour");
  for (PoChart::ColorBinding binding : {PoChart::PER_PART, PoChart::PER_VERTEX}) {
    curve->colorBinding = binding;
    traverse();
    ASSERT_EQ((std::vector<std::string>{"MaterialBinding", "Coordinate3", "LineSet"}), childTypes());
    EXPECT_EQ(binding == PoChart::PER_PART ? SoMaterialBinding::PER_PART : SoMaterialBinding::PER_VERTEX,
              child<SoMaterialBinding>(0)->value.getValue());
    SoMaterial* material = materialPart();
    ASSERT_NE(nullptr, material);
    // There is one colour per node under both bindings, so three here, although three vertices
    // make only two segments.
    ASSERT_EQ(3, material->diffuseColor.getNum());
    EXPECT_EQ(SbColor(0, 0, 1), material->diffuseColor[0]);
    EXPECT_EQ(SbColor(1, 0, 0), material->diffuseColor[1]);
  }
}

// Without the colours (here, no colour set) the curve is drawn whole in the inherited
// material: a per-vertex binding would read colours that do not exist.
TEST_F(CurveLineTest, NoChartColoursMeansNoBinding)
{
  setPoints(mesh, {{0, 0}, {1, 2}, {3, 1}});
  curve->colorBinding = PoChart::PER_VERTEX;
  // The mesh has no set 3, so no colours can be made although a binding is asked for.
  curve->colorValuesIndex = 3;
  traverse();
  EXPECT_EQ((std::vector<std::string>{"Coordinate3", "LineSet"}), childTypes());
  EXPECT_EQ(nullptr, materialPart());
}

// A chart material of one colour has no colour per vertex to bind: the curve takes it as a
// whole, instead of indices reading past the single colour. Several colours are bound.
TEST_F(CurveLineTest, ChartMaterialColoursAreBoundOnlyWhenThereIsOnePerVertex)
{
  setPoints(mesh, {{0, 0}, {1, 2}, {3, 1}});
  mesh.addValuesSet(2, std::vector<float>{1, 2, 2}.data(), "width");
  SoMaterial* chartMaterial = new SoMaterial;
  chartMaterial->diffuseColor.setValue(1, 0.5f, 0);
  curve->material = chartMaterial;
  curve->colorBinding = PoChart::PER_PART;
  for (int thicknessIndex : {-1, 2}) {
    curve->thicknessIndex = thicknessIndex;
    // setValue() also cuts the field back to a single colour, which undoes the three colours left
    // by the previous pass of the loop.
    chartMaterial->diffuseColor.setValue(1, 0.5f, 0);
    traverse();
    ASSERT_NE(nullptr, materialPart());
    EXPECT_EQ(1, materialPart()->diffuseColor.getNum());
    EXPECT_EQ(SbColor(1, 0.5f, 0), materialPart()->diffuseColor[0]);
    for (const std::string& type : childTypes())
      EXPECT_NE("MaterialBinding", type) << "one colour, widths " << thicknessIndex;
    if (thicknessIndex >= 0) {
      // With widths on and no binding, the children are Coordinate3, DrawStyle and IndexedLineSet,
      // so the first line set is child 2. It must carry no material indices, as there is only one
      // colour to index.
      EXPECT_TRUE(child<SoIndexedLineSet>(2)->materialIndex.isDefault());
    }

    const SbColor three[3] = {SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1)};
    chartMaterial->diffuseColor.setValues(0, 3, three);
    curve->touchKit(); // the kit does not watch the material node's fields
    traverse();
    ASSERT_EQ("MaterialBinding", childTypes().at(0)) << "three colours, widths " << thicknessIndex;
    EXPECT_EQ(3, materialPart()->diffuseColor.getNum());
  }
}

TEST_F(CurveLineTest, LineWidthsMakeOneRunPerWidth)
{
  setPoints(mesh, {{0, 0}, {1, 1}, {2, 0}, {3, 1}});
  // A segment takes the width of the node it starts from: segments 0-1 and 1-2 have 1, and segment
  // 2-3 has 3. Equal neighbours merge into one run, and the factor 2 turns the widths into 2 and
  // 6.
  mesh.addValuesSet(2, std::vector<float>{1, 1, 3, 3}.data(), "width");
  curve->thicknessIndex = 2;
  curve->thicknessFactor = 2.0f;
  for (PoCurveLine::ThicknessBinding binding : {PoCurveLine::PER_VERTEX_THICKNESS, PoCurveLine::PER_PART_THICKNESS}) {
    SCOPED_TRACE(binding);
    curve->thicknessBinding = binding;
    traverse();
    ASSERT_EQ((std::vector<std::string>{"Coordinate3", "DrawStyle", "IndexedLineSet", "DrawStyle", "IndexedLineSet"}),
              childTypes());
    EXPECT_FLOAT_EQ(2.0f, child<SoDrawStyle>(1)->lineWidth.getValue());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}),
              std::vector<int32_t>(child<SoIndexedLineSet>(2)->coordIndex.getValues(0),
                                   child<SoIndexedLineSet>(2)->coordIndex.getValues(0) + 3));
    EXPECT_FLOAT_EQ(6.0f, child<SoDrawStyle>(3)->lineWidth.getValue());
    ASSERT_EQ(2, child<SoIndexedLineSet>(4)->coordIndex.getNum());
    // Node 2 ends the first run and starts the second, so the line has no gap where the width
    // changes.
    EXPECT_EQ(2, child<SoIndexedLineSet>(4)->coordIndex[0]);
    EXPECT_EQ(3, child<SoIndexedLineSet>(4)->coordIndex[1]);
    EXPECT_TRUE(child<SoIndexedLineSet>(4)->materialIndex.isDefault()) << "no material, no material indices";
  }
}

// Over a reshaped polyline a width holds from its node's vertex to the next node's.
TEST_F(CurveLineTest, LineWidthsFollowTheNodesOfTheReshapedCurve)
{
  setPoints(mesh, {{0, 0}, {1, 2}, {2, 2}});
  // The width 1 holds from node 0 to node 1, which is vertex 2 of the stairs, so the first run has
  // the vertices 0, 1, 2. The width 4 covers the rest, vertices 2 and 3.
  mesh.addValuesSet(2, std::vector<float>{1, 4, 4}.data(), "width");
  mesh.addValuesSet(1, std::vector<float>{0, 1, 1}.data(), "colour");
  curve->thicknessIndex = 2;
  curve->colorBinding = PoChart::PER_VERTEX;
  hints->geomInterpretation = PoMesh1DHints::STAIRS_X; // (0,0) (1,0) (1,2) (2,2); nodes at 0, 2, 3
  traverse();
  ASSERT_EQ((std::vector<std::string>{"MaterialBinding", "Coordinate3", "DrawStyle", "IndexedLineSet", "DrawStyle",
                                      "IndexedLineSet"}),
            childTypes());
  // The runs are indexed line sets, so the colour binding must be the indexed one; a plain LineSet
  // uses PER_VERTEX.
  EXPECT_EQ(SoMaterialBinding::PER_VERTEX_INDEXED, child<SoMaterialBinding>(0)->value.getValue());
  EXPECT_FLOAT_EQ(1.0f, child<SoDrawStyle>(2)->lineWidth.getValue());
  EXPECT_EQ(3, child<SoIndexedLineSet>(3)->coordIndex.getNum());
  EXPECT_EQ(3, child<SoIndexedLineSet>(3)->materialIndex.getNum());
  EXPECT_FLOAT_EQ(4.0f, child<SoDrawStyle>(4)->lineWidth.getValue());
  EXPECT_EQ(2, child<SoIndexedLineSet>(5)->coordIndex.getNum());
  // Material indices equal the vertex indices, so the second run starts at colour 2. Starting
  // again from 0 would give it the colours of the first run.
  EXPECT_EQ(2, child<SoIndexedLineSet>(5)->materialIndex[0]);
}

TEST_F(CurveLineTest, MissingOrPerCellWidthsDrawWithoutWidths)
{
  setPoints(mesh, {{0, 0}, {1, 1}, {2, 0}});
  // Widths are optional: a set that cannot be used falls back to the plain line, whereas unusable
  // ordinates leave the part null.
  curve->thicknessIndex = 9;
  traverse();
  EXPECT_EQ((std::vector<std::string>{"Coordinate3", "LineSet"}), childTypes());
  // The same index now names a set that exists but holds one value per cell, two for three nodes,
  // so it cannot supply a width per node.
  mesh.addValuesSet(9, std::vector<float>{1, 2}.data(), PbMesh::PER_CELL, "cells");
  meshChanged();
  traverse();
  EXPECT_EQ((std::vector<std::string>{"Coordinate3", "LineSet"}), childTypes());
}

// A new ordinate set, new hints or a new mapping rebuild at the next traversal.
TEST_F(CurveLineTest, ChangesRebuildAtTheNextTraversal)
{
  setPoints(mesh, {{0, 0}, {1, 2}, {3, 1}});
  // The colour values are all 0, so every vertex shows the lower colour of the mapping and the
  // mapping change below is visible at vertex 0. The set serves again as flat ordinates at the
  // end.
  mesh.addValuesSet(1, std::vector<float>{0.0f, 0.0f, 0.0f}.data(), "colour");
  curve->colorBinding = PoChart::PER_VERTEX;
  traverse();
  const int built = postRebuilds;
  traverse();
  EXPECT_EQ(built, postRebuilds) << "nothing changed";

  mesh.addValuesSet(0, std::vector<float>{5, 6, 7}.data(), "new y");
  meshChanged();
  traverse();
  EXPECT_EQ(toString(Points{{0, 5}, {1, 6}, {3, 7}}), toString(curvePoints()));

  hints->geomInterpretation = PoMesh1DHints::STAIRS_X;
  traverse();
  // Stairs put one corner between neighbouring nodes: 3 nodes and 2 corners.
  EXPECT_EQ(5u, curvePoints().size());

  mapping.setValues(0.0f, SbColor(0, 1, 0), 1.0f, SbColor(1, 0, 0));
  mappingNode->value = 1; // the mapping node's identity changes with its fields
  traverse();
  ASSERT_NE(nullptr, materialPart());
  EXPECT_EQ(SbColor(0, 1, 0), materialPart()->diffuseColor[0]);

  curve->yValuesIndex = 1;
  traverse();
  EXPECT_EQ(toString(Points{{0, 0}, {1, 0}, {3, 0}}), toString(curvePoints()));
  // The ordinates, the hints, the mapping and yValuesIndex each cost exactly one rebuild; the idle
  // traversal added none.
  EXPECT_EQ(built + 4, postRebuilds);
}

// The road of a chart request through the library's own property nodes.
TEST(CurveLineSceneTest, PropertyNodesReachTheCurveAndTheirChangesRebuildIt)
{
  // This test has no fixture, so it initialises the node classes itself.
  tessaroTestNodesInit();
  SoSeparator* root = new SoSeparator;
  root->ref();
  PoIrregularMesh1D* meshNode = new PoIrregularMesh1D;
  const float x[3] = {0, 1, 2};
  meshNode->mesh.setGeometry(3, x);
  meshNode->addValuesSet(0, std::vector<float>{0, 1, 0}.data(), "y");
  PoMesh1DHints* hints = new PoMesh1DHints;
  PoLinearDataMapping* mapping = new PoLinearDataMapping;
  mapping->value1 = 0.0f;
  mapping->color1.setValue(0, 0, 1);
  mapping->value2 = 1.0f;
  mapping->color2.setValue(1, 0, 0);
  PoCurveLine* curve = new PoCurveLine;
  curve->colorBinding = PoChart::PER_VERTEX;
  // The ordinates double as colour values, so the middle node, at y = 1, takes color2.
  curve->colorValuesIndex = 0;
  root->addChild(meshNode);
  root->addChild(hints);
  root->addChild(mapping);
  root->addChild(curve);

  SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
  // Each call applies the action first, so it is also the way this test triggers a rebuild; some
  // calls below ignore the result.
  auto pointCount = [&] {
    action.apply(root);
    auto* group = static_cast<SoGroup*>(curve->getPart("curve", FALSE));
    // The coordinates are the last child but one, with the line set after them. Counting from the
    // end works whether or not a MaterialBinding comes first.
    const int at = group ? group->getNumChildren() - 2 : -1;
    return at >= 0 ? static_cast<SoCoordinate3*>(group->getChild(at))->point.getNum() : 0;
  };
  auto material = [&] { return static_cast<SoMaterial*>(curve->getPart("appearance.material", FALSE)); };

  EXPECT_EQ(3, pointCount());
  ASSERT_NE(nullptr, material());
  EXPECT_EQ(SbColor(1, 0, 0), material()->diffuseColor[1]);

  hints->geomInterpretation = PoMesh1DHints::SMOOTH;
  EXPECT_EQ(21, pointCount());

  mapping->color2.setValue(0, 1, 0);
  pointCount();
  // A smooth curve has ten steps per interval, so vertex 10 is node 1, where the value is 1 and
  // the colour is color2.
  EXPECT_EQ(SbColor(0, 1, 0), material()->diffuseColor[10]);

  meshNode->addValuesSet(0, std::vector<float>{1, 1, 1}.data(), "flat");
  pointCount();
  EXPECT_EQ(SbColor(0, 1, 0), material()->diffuseColor[0]) << "the new set colours every node at 1";
  root->unref();
}

// A rebuild made at once on a change has no traversal state; the next traversal draws the
// change with the state's mesh.
TEST_F(CurveLineTest, ImmediateUpdateIsCompletedByTheNextTraversal)
{
  setPoints(mesh, {{0, 0}, {1, 2}, {3, 1}});
  mesh.addValuesSet(1, std::vector<float>{4, 4, 4}.data(), "other y");
  curve->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  traverse();
  // Only this field changes; the second set was already in the mesh at the first traversal. The
  // kit must therefore still count as out of date after its immediate rebuild.
  curve->yValuesIndex = 1;
  traverse();
  EXPECT_EQ(toString(Points{{0, 4}, {1, 4}, {3, 4}}), toString(curvePoints()));
}

TEST_F(CurveLineTest, CurveDistancesPerSegmentAndPerPart)
{
  // The first segment spans 3 by 4 and has length 5, the second is vertical with length 1. Every
  // vertex is a node here, so the part lengths equal the segment lengths.
  const float x[3] = {0, 3, 3};
  const float y[3] = {0, 4, 5};
  const int partStart[3] = {0, 1, 2};
  float* segment = nullptr;
  float* part = nullptr;
  curve->computeCurveDistances(x, y, 3, partStart, segment, part);
  EXPECT_FLOAT_EQ(5.0f, segment[0]);
  EXPECT_FLOAT_EQ(1.0f, segment[1]);
  EXPECT_FLOAT_EQ(5.0f, part[0]);
  EXPECT_FLOAT_EQ(1.0f, part[1]);
  // The arrays come from the call and belong to the caller, which releases them with delete[].
  // They are released here because the next call replaces both pointers.
  delete[] segment;
  delete[] part;

  // A smooth curve: one part per node interval.
  const float sx[5] = {0, 1, 2, 3, 4};
  const float sy[5] = {0, 0, 0, 0, 0};
  // Nodes sit at vertices 0, 2 and 4, so each part sums two segments of length 1.
  const int nodes[3] = {0, 2, 4};
  curve->computeCurveDistances(sx, sy, 5, nodes, segment, part);
  EXPECT_FLOAT_EQ(2.0f, part[0]);
  EXPECT_FLOAT_EQ(2.0f, part[1]);
  delete[] segment;
  delete[] part;
}

// Format 0 writes the fields and not the generated parts; the file reads back.
TEST_F(CurveLineTest, SceneFileKeepsFieldsNotGeneratedParts)
{
  setPoints(mesh, {{0, 0}, {1, 2}, {3, 1}});
  curve->colorBinding = PoChart::PER_PART;
  curve->thicknessIndex = 2;
  curve->thicknessFactor = 1.5f;
  traverse();
  // The generated parts must exist before writing, or their absence from the text would prove
  // nothing.
  ASSERT_NE(nullptr, curvePart());

  const std::string text = writtenText(curve);
  EXPECT_NE(std::string::npos, text.find("colorBinding PER_PART")) << text;
  EXPECT_NE(std::string::npos, text.find("thicknessIndex 2")) << text;
  EXPECT_EQ(std::string::npos, text.find("curve ")) << text; // no value for the part (only its declaration)
  EXPECT_EQ(std::string::npos, text.find("LineSet")) << text;

  SoInput in;
  // SoInput reads from the buffer in place, so text has to stay alive until the read is done.
  in.setBuffer(text.data(), text.size());
  SoNode* read = nullptr;
  ASSERT_TRUE(SoDB::read(&in, read));
  ASSERT_NE(nullptr, read);
  // A node that has just been read has no reference yet; this one keeps it alive until the unref()
  // below deletes it.
  read->ref();
  ASSERT_TRUE(read->isOfType(PoCurveLine::getClassTypeId()));
  auto* copy = static_cast<PoCurveLine*>(read);
  EXPECT_EQ(PoChart::PER_PART, copy->colorBinding.getValue());
  EXPECT_EQ(2, copy->thicknessIndex.getValue());
  EXPECT_FLOAT_EQ(1.5f, copy->thicknessFactor.getValue());
  read->unref();

  // Format 1 writes the generated parts instead of the fields.
  PoBase::setNodeWriteFormat(PoBase::PARTS_WRITE_FORMAT);
  const std::string parts = writtenText(curve);
  // The write format is global to all kits, so it is put back before the checks, and the tests
  // that follow write fields again.
  PoBase::setNodeWriteFormat(PoBase::FIELDS_WRITE_FORMAT);
  EXPECT_NE(std::string::npos, parts.find("LineSet")) << parts;
  EXPECT_EQ(std::string::npos, parts.find("colorBinding PER_PART")) << parts;
  EXPECT_EQ(std::string::npos, parts.find("thicknessIndex 2")) << parts;
}

TEST_F(CurveLineTest, RendersColouredPixels)
{
  setPoints(mesh, {{-1, -1}, {0, 1}, {1, -1}});
  mesh.addValuesSet(1, std::vector<float>{0.0f, 1.0f, 0.0f}.data(), "colour");
  curve->colorBinding = PoChart::PER_VERTEX;
  const std::vector<unsigned char> rgba = tessaroRenderRGBA(root, 64, 64);
  // An empty buffer means that no picture could be made on this machine, which skips the test
  // instead of failing it.
  if (rgba.empty())
    GTEST_SKIP() << "no headless GL context";
  EXPECT_GT(tessaroCountNonBackground(rgba), 20);
  int reddish = 0;
  // The buffer holds four bytes per pixel. Requiring more red than green keeps white or grey
  // pixels from counting as red.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (rgba[i] > 100 && rgba[i] > rgba[i + 1])
      ++reddish;
  EXPECT_GT(reddish, 0) << "the mapping's red at the top node";
}

} // namespace
