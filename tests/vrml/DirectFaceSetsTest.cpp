// The library's face shapes (quad meshes, triangle strips, plain face sets) reach VRML 2 as
// indexed face sets of the same faces, not through the scene-graph library's generic path of one
// callback per triangle: the geometry is the one the generic path gives, and a large mesh or a
// crowded axis converts in time proportional to what it holds.
#include "CpuTime.h"
#include "MessageCapture.h"
#include "RenderHelper.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/meshnodes/PoMeshFilled.h>
#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/VRMLnodes/SoVRMLColor.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoToVRML2Action.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What a converted graph draws: the area of its faces, and at each vertex place the colours and
// normals it is drawn with (rounded, so that the two paths' float rounding agrees). A vertex whose
// colour index lies past the graph's colours is counted, not looked up.
struct Drawn {
  double area = 0.0;
  int triangles = 0;
  int pastColors = 0;
  std::map<std::string, std::set<std::string>> colorsAt, normalsAt;
};

std::string key(const SbVec3f& v, float unit)
{
  char text[96];
  std::snprintf(text, sizeof text, "%.0f %.0f %.0f", double(v[0] / unit) + 0.0, double(v[1] / unit) + 0.0,
                double(v[2] / unit) + 0.0);
  return text;
}

void addTriangle(void* data, SoCallbackAction* action, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b,
                 const SoPrimitiveVertex* c)
{
  auto* drawn = static_cast<Drawn*>(data);
  drawn->area += 0.5 * double((b->getPoint() - a->getPoint()).cross(c->getPoint() - a->getPoint()).length());
  ++drawn->triangles;
  for (const SoPrimitiveVertex* v : {a, b, c}) {
    const std::string at = key(v->getPoint(), 1e-4f);
    const int index = v->getMaterialIndex();
    if (index < 0 || index >= SoLazyElement::getInstance(action->getState())->getNumDiffuse()) {
      ++drawn->pastColors;
      drawn->colorsAt[at].insert("past the colours");
    } else {
      drawn->colorsAt[at].insert(key(SoLazyElement::getDiffuse(action->getState(), index), 1e-3f));
    }
    SbVec3f normal = v->getNormal();
    if (normal.length() > 0.0f)
      normal.normalize();
    drawn->normalsAt[at].insert(key(normal, 1e-3f));
  }
}

Drawn drawnBy(SoNode* vrml)
{
  Drawn drawn;
  SoCallbackAction action;
  action.addTriangleCallback(SoShape::getClassTypeId(), addTriangle, &drawn);
  action.apply(vrml);
  return drawn;
}

// The indexed face sets among the shapes below `root` (the search does not reach a shape's
// geometry).
std::vector<SoVRMLIndexedFaceSet*> faceSetsBelow(SoNode* root)
{
  SoSearchAction search;
  search.setType(SoVRMLShape::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(root);
  std::vector<SoVRMLIndexedFaceSet*> faceSets;
  for (int i = 0; i < search.getPaths().getLength(); ++i) {
    SoNode* geometry = static_cast<SoVRMLShape*>(search.getPaths()[i]->getTail())->geometry.getValue();
    if (geometry && geometry->isOfType(SoVRMLIndexedFaceSet::getClassTypeId()))
      faceSets.push_back(static_cast<SoVRMLIndexedFaceSet*>(geometry));
  }
  return faceSets;
}

// The faces of the face sets below `root`.
int facesIn(SoNode* root)
{
  int count = 0;
  for (SoVRMLIndexedFaceSet* faceSet : faceSetsBelow(root))
    for (int k = 0; k < faceSet->coordIndex.getNum(); ++k)
      count += faceSet->coordIndex[k] < 0;
  return count;
}

int faceSetsIn(SoNode* root)
{
  return int(faceSetsBelow(root).size());
}

// A 4 x 3 grid with one value set, under `kit`.
std::string grid(const std::string& kit)
{
  return "PoLinearDataMapping { value1 0 value2 1 }\n"
         "PoRegularCartesianGrid2D { mesh 4 3  0 0  3 2\n"
         "  0 # 2D mesh\n"
         "  0 # number of string data-set\n"
         "  1 0\n"
         "  \"v\" 0 0.1 0.2 0.3  0.4 0.5 0.6 0.7  0.8 0.9 1 0.5 }\n" +
         kit;
}

const char* const kMesh1D = "PoRegularMesh1D { mesh 4 0 3  1 0  1 2 3 2 } ";

class DirectFaceSetsTest : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

struct Case {
  const char* name;
  std::string scene;
  bool colors;  ///< the colours are compared (per vertex or overall: bound alike on both paths)
  bool normals; ///< the normals are compared (given, not made by the viewer)
  bool quads;   ///< quadrangles that the generic path splits in two
};

TEST_F(DirectFaceSetsTest, TheFacesAreThoseOfTheGenericPath)
{
  const std::vector<Case> cases = {
    {"filled grid, plain", grid("PoMeshFilled { }"), true, true, true},
    {"filled grid, colour mapping", grid("PoMeshFilled { valuesIndex 0 coloringType COLOR_MAPPING }"), true, true,
     true},
    // Coin gives a quad mesh coloured per face the indices of nodes, past its colours here: the
    // direct colours are checked on their own below.
    {"filled grid, cell averages", grid("PoMeshFilled { valuesIndex 0 coloringType COLOR_AVERAGE }"), false, true,
     true},
    {"filled grid, texture", grid("PoMeshFilled { valuesIndex 0 coloringType COLOR_TEXTURE_CONTOURING }"), true, true,
     true},
    // The generic path gives a quad mesh's per-face normals one place late (a zero normal first).
    {"grid sides", grid("PoMeshSides { }"), true, false, true},
    {"mesh skin",
     "PoLinearDataMapping { value1 0 value2 1 } PoRegularCartesianGrid3D { mesh 3 2 2  0 0 0  2 1 1  1 0 "
     "0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1 0.5 } PoMeshSkin { valuesIndex 0 }",
     true, true, true},
    {"ribbon", std::string(kMesh1D) + "PoRibbon { }", true, true, false},
    {"rectangle", "PoRectangle { p 0 0 q 1 2 }", true, false, true},
    {"pie chart", "PoPieChart2D { sliceValue [ 1, 2, 3 ] }", true, false, true},
    {"histogram", "PoSingleHistogram { value [ 1, 2, 3 ] }", true, false, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    SoSeparator* root = readSceneText("#Inventor V2.1 ascii\nSeparator { " + row.scene + " }");
    ASSERT_NE(root, nullptr);
    root->ref();
    PoToVRML2Action direct;
    direct.apply(root);
    SoToVRML2Action generic;
    generic.apply(root);
    ASSERT_NE(direct.getVRML2SceneGraph(), nullptr);
    ASSERT_NE(generic.getVRML2SceneGraph(), nullptr);
    const Drawn a = drawnBy(direct.getVRML2SceneGraph());
    const Drawn b = drawnBy(generic.getVRML2SceneGraph());
    EXPECT_GT(a.triangles, 0);
    // The direct path took the shapes: its faces are the shapes' own.
    if (row.quads) {
      EXPECT_LT(facesIn(direct.getVRML2SceneGraph()), facesIn(generic.getVRML2SceneGraph()));
    }
    EXPECT_NEAR(a.area, b.area, 1e-4 * (1.0 + b.area));
    EXPECT_EQ(a.colorsAt.size(), b.colorsAt.size());
    EXPECT_EQ(a.pastColors, 0) << "the direct path's colour indices point past its colours";
    if (row.colors) {
      EXPECT_EQ(b.pastColors, 0) << "the generic path's colour indices point past its colours";
      EXPECT_EQ(a.colorsAt, b.colorsAt);
    }
    if (row.normals) {
      EXPECT_EQ(a.normalsAt, b.normalsAt);
    }
    root->unref();
  }
}

// A quad mesh coloured per face: each face of the direct path takes its own cell's colour, in
// the order the mesh draws its faces (row after row).
TEST_F(DirectFaceSetsTest, CellAveragesTakeTheirCellsColours)
{
  SoSeparator* root = readSceneText("#Inventor V2.1 ascii\nSeparator { " +
                                    grid("PoMeshFilled { valuesIndex 0 coloringType COLOR_AVERAGE }") + " }");
  ASSERT_NE(root, nullptr);
  root->ref();
  PoToVRML2Action direct;
  direct.apply(root);
  const std::vector<SoVRMLIndexedFaceSet*> faceSets = faceSetsBelow(direct.getVRML2SceneGraph());
  ASSERT_EQ(faceSets.size(), 1u);
  const SoVRMLIndexedFaceSet* faces = faceSets[0];
  ASSERT_NE(faces->color.getValue(), nullptr);
  const SoMFColor& colors = static_cast<SoVRMLColor*>(faces->color.getValue())->color;
  EXPECT_FALSE(faces->colorPerVertex.getValue());
  ASSERT_EQ(facesIn(direct.getVRML2SceneGraph()), 6);
  // The kit's own colours, one per cell in the order the quad mesh draws its faces.
  SoSearchAction search;
  search.setType(PoMeshFilled::getClassTypeId());
  search.apply(root);
  ASSERT_NE(search.getPath(), nullptr);
  auto* material = static_cast<SoMaterial*>(
    static_cast<PoMeshFilled*>(search.getPath()->getTail())->getPart("appearance.material", FALSE));
  ASSERT_NE(material, nullptr);
  ASSERT_EQ(material->diffuseColor.getNum(), 6);
  for (int f = 0; f < 6; ++f) {
    const int index = faces->colorIndex.getNum() > f ? faces->colorIndex[f] : f;
    ASSERT_GE(index, 0);
    ASSERT_LT(index, colors.getNum());
    EXPECT_EQ(colors[index], material->diffuseColor[f]) << "face " << f;
  }
  root->unref();
}

// Large face sets keep their faces (a quad stays one face, not two triangles) and small texts
// their count: a 1500 x 1500 grid or an axis graduated at a tiny step is read, framed, drawn,
// picked and converted in bounded time.
TEST_F(DirectFaceSetsTest, LargeKitsAreConvertedInBoundedTime)
{
  struct Large {
    const char* name;
    std::string scene;
    int maxFaceSets; ///< most face sets the conversion may hold
  };
  const std::vector<Large> rows = {
    {"1500 x 1500 filled grid", "PoRegularCartesianGrid2D { mesh 1500 1500  0 0  1 1  0 0 0 } PoMeshFilled { }", 1},
    {"linear axis at a tiny step", "PoLinearAxis { step 1e-39 }", 10},
    {"polar axis at a tiny step", "PoPolarLinAxis { step 1e-39 }", 10},
  };
  const double kLimit = 20.0 * kCpuLimitScale; // processor seconds for each use
  for (const Large& row : rows) {
    SCOPED_TRACE(row.name);
    messages.clear();
    SoSeparator* root = readSceneText("#Inventor V2.1 ascii\nSeparator { " + row.scene + " }");
    ASSERT_NE(root, nullptr);
    root->ref();
    CpuStopwatch watch;
    SoGetBoundingBoxAction bbox{SbViewportRegion(64, 64)};
    bbox.apply(root);
    EXPECT_LT(watch.seconds(), kLimit);
    watch.restart();
    tessaroRenderRGBA(root, 64, 64);
    EXPECT_LT(watch.seconds(), kLimit);
    watch.restart();
    SoRayPickAction pick{SbViewportRegion(64, 64)};
    pick.setRay(SbVec3f(0.5f, 0.5f, 10.0f), SbVec3f(0.0f, 0.0f, -1.0f));
    pick.apply(root);
    EXPECT_LT(watch.seconds(), kLimit);

    watch.restart();
    PoToVRML2Action vrml;
    vrml.apply(root);
    SoVRMLGroup* converted = vrml.getVRML2SceneGraph();
    ASSERT_NE(converted, nullptr);
    EXPECT_LT(watch.seconds(), kLimit);
    EXPECT_LE(faceSetsIn(converted), row.maxFaceSets);
    // No warning from the converter either (it warns at every transform separator).
    EXPECT_TRUE(messages.size() <= 1u);
    root->unref();
  }
  // The grid's faces stay quadrangles: five indices a face, not eight for two triangles.
  SoSeparator* root =
    readSceneText("#Inventor V2.1 ascii\nSeparator { PoRegularCartesianGrid2D { mesh 30 20  0 0  1 1  "
                  "0 0 0 } PoMeshFilled { } }");
  ASSERT_NE(root, nullptr);
  root->ref();
  PoToVRML2Action vrml;
  vrml.apply(root);
  SoSearchAction search;
  search.setType(SoVRMLShape::getClassTypeId());
  search.setSearchingAll(TRUE);
  search.apply(vrml.getVRML2SceneGraph());
  ASSERT_NE(search.getPath(), nullptr);
  SoNode* faces = static_cast<SoVRMLShape*>(search.getPath()->getTail())->geometry.getValue();
  ASSERT_NE(faces, nullptr);
  ASSERT_TRUE(faces->isOfType(SoVRMLIndexedFaceSet::getClassTypeId()));
  EXPECT_EQ(static_cast<SoVRMLIndexedFaceSet*>(faces)->coordIndex.getNum(), 29 * 19 * 5);
  root->unref();
}

} // namespace
