// Every colouring of the mesh kits converts to VRML 2 with colour indices inside the colour list
// they index, through the library's action and through Coin's own SoToVRML2Action, except where
// Coin's converter misreads the graph (see the README's export section): a quad mesh coloured
// per face (the per-cell colours of the grids) reaches it as the indices of nodes, not of faces.
#include "../meshnodes/Mesh3DTestSupport.h"
#include "TessaroTest.h"

#include <gtest/gtest.h>

#include <Tessaro/meshnodes/PoCellEdges.h>
#include <Tessaro/meshnodes/PoCellFacets.h>
#include <Tessaro/meshnodes/PoMeshContouring.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>
#include <Tessaro/meshnodes/PoMeshLimit.h>
#include <Tessaro/meshnodes/PoMeshLines.h>
#include <Tessaro/meshnodes/PoMeshSides.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Inventor/SoPath.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/VRMLnodes/SoVRMLColor.h>
#include <Inventor/VRMLnodes/SoVRMLCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedLineSet.h>
#include <Inventor/VRMLnodes/SoVRMLPointSet.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoToVRML2Action.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using meshnodes_test::KitScene;

// The colours of a shape's `color` node, -1 without one.
int coloursOf(const SoSFNode& color)
{
  SoNode* node = color.getValue();
  return node && node->isOfType(SoVRMLColor::getClassTypeId()) ? static_cast<SoVRMLColor*>(node)->color.getNum() : -1;
}

// What is wrong with the colour indices of an indexed face or line set: the indices the colours
// are looked up with (colorIndex, or coordIndex when colorIndex is empty or a lone -1 and the
// colours go per vertex; one per face or polyline otherwise) each name one of the colours.
std::string indexedFault(const SoMFInt32& coordIndex, const SoMFInt32& givenColorIndex, bool perVertex, int colours)
{
  const SoMFInt32 none;
  const SoMFInt32& colorIndex = givenColorIndex.getNum() == 1 && givenColorIndex[0] == -1 ? none : givenColorIndex;
  const int numCoordIndex = coordIndex.getNum();
  int pieces = 0;
  for (int k = 0; k < numCoordIndex; ++k)
    if (coordIndex[k] < 0 || k + 1 == numCoordIndex)
      ++pieces;
  auto outside = [&](int32_t index) { return index < 0 || index >= colours; };
  if (perVertex) {
    const SoMFInt32& indices = colorIndex.getNum() > 0 ? colorIndex : coordIndex;
    if (indices.getNum() < numCoordIndex)
      return "fewer colour indices than vertex indices";
    for (int k = 0; k < numCoordIndex; ++k)
      if (coordIndex[k] >= 0 && outside(indices[k]))
        return "vertex colour index " + std::to_string(indices[k]) + " of " + std::to_string(colours) + " colours";
    return "";
  }
  if (colorIndex.getNum() == 0)
    return colours >= pieces ? ""
                             : std::to_string(pieces) + " faces or lines for " + std::to_string(colours) + " colours";
  if (colorIndex.getNum() < pieces)
    return "fewer colour indices than faces or lines";
  for (int k = 0; k < pieces; ++k)
    if (outside(colorIndex[k]))
      return "face colour index " + std::to_string(colorIndex[k]) + " of " + std::to_string(colours) + " colours";
  return "";
}

// The first entries of an index list, for a failure message.
std::string listed(const SoMFInt32& indices)
{
  std::string text = "[";
  for (int k = 0; k < indices.getNum() && k < 40; ++k)
    text += (k ? " " : "") + std::to_string(indices[k]);
  return text + (indices.getNum() > 40 ? " ...]" : "]");
}

struct Checked {
  std::string fault; ///< the first fault found, empty when none
  int coloured = 0;  ///< shapes with colours of their own
};

Checked checkColourIndices(SoNode* vrml)
{
  Checked checked;
  SoSearchAction search;
  search.setType(SoVRMLShape::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(vrml);
  for (int i = 0; i < search.getPaths().getLength() && checked.fault.empty(); ++i) {
    SoNode* geometry = static_cast<SoVRMLShape*>(search.getPaths()[i]->getTail())->geometry.getValue();
    if (!geometry)
      continue;
    if (geometry->isOfType(SoVRMLIndexedFaceSet::getClassTypeId())) {
      auto* faces = static_cast<SoVRMLIndexedFaceSet*>(geometry);
      const int colours = coloursOf(faces->color);
      if (colours < 0)
        continue;
      ++checked.coloured;
      checked.fault = indexedFault(faces->coordIndex, faces->colorIndex, faces->colorPerVertex.getValue(), colours);
      if (!checked.fault.empty())
        checked.fault += ": coordIndex " + listed(faces->coordIndex) + ", colorIndex " + listed(faces->colorIndex);
    } else if (geometry->isOfType(SoVRMLIndexedLineSet::getClassTypeId())) {
      auto* lines = static_cast<SoVRMLIndexedLineSet*>(geometry);
      const int colours = coloursOf(lines->color);
      if (colours < 0)
        continue;
      ++checked.coloured;
      checked.fault = indexedFault(lines->coordIndex, lines->colorIndex, lines->colorPerVertex.getValue(), colours);
      if (!checked.fault.empty())
        checked.fault += ": coordIndex " + listed(lines->coordIndex) + ", colorIndex " + listed(lines->colorIndex);
    } else if (geometry->isOfType(SoVRMLPointSet::getClassTypeId())) {
      auto* points = static_cast<SoVRMLPointSet*>(geometry);
      const int colours = coloursOf(points->color);
      SoNode* coordinate = points->coord.getValue();
      if (colours < 0 || !coordinate || !coordinate->isOfType(SoVRMLCoordinate::getClassTypeId()))
        continue;
      ++checked.coloured;
      const int numPoints = static_cast<SoVRMLCoordinate*>(coordinate)->point.getNum();
      if (colours < numPoints)
        checked.fault = std::to_string(numPoints) + " points for " + std::to_string(colours) + " colours";
    }
  }
  return checked;
}

// Whether the graph below `node` (kits' parts included) holds a quad mesh whose colours are bound
// per face: the graph Coin's converter gives node indices for.
bool holdsQuadMeshPerFace(SoNode* node)
{
  SoChildList* children = node->getChildren();
  if (!children)
    return false;
  int binding = -1; // a binding met earlier in the same group
  for (int c = 0; c < children->getLength(); ++c) {
    SoNode* child = (*children)[c];
    if (child->isOfType(SoMaterialBinding::getClassTypeId()))
      binding = static_cast<SoMaterialBinding*>(child)->value.getValue();
    else if (child->isOfType(SoQuadMesh::getClassTypeId()) &&
             (binding == SoMaterialBinding::PER_FACE || binding == SoMaterialBinding::PER_FACE_INDEXED))
      return true;
    else if (holdsQuadMeshPerFace(child))
      return true;
  }
  return false;
}

// The colours a graph's faces are drawn with at each vertex place (rounded), and the vertices
// whose colour index lies past the colours, which are counted rather than looked up. (Lines are
// left out: Coin draws a VRML line set whose colorIndex keeps its default [ -1 ] with that -1 for
// its index, where a file reader goes by coordIndex.)
struct DrawnColours {
  std::map<std::string, std::set<std::string>> at;
  int past = 0;
};

std::string rounded(const SbVec3f& v, float unit)
{
  char text[96];
  std::snprintf(text, sizeof text, "%.0f %.0f %.0f", double(v[0] / unit) + 0.0, double(v[1] / unit) + 0.0,
                double(v[2] / unit) + 0.0);
  return text;
}

void record(DrawnColours* drawn, SoCallbackAction* action, const SoPrimitiveVertex* v)
{
  std::set<std::string>& colours = drawn->at[rounded(v->getPoint(), 1e-4f)];
  const int index = v->getMaterialIndex();
  if (index < 0 || index >= SoLazyElement::getInstance(action->getState())->getNumDiffuse()) {
    ++drawn->past;
    colours.insert("past the colours");
  } else {
    colours.insert(rounded(SoLazyElement::getDiffuse(action->getState(), index), 1e-3f));
  }
}

DrawnColours drawnColours(SoNode* root)
{
  DrawnColours drawn;
  SoCallbackAction action;
  action.addTriangleCallback(
    SoShape::getClassTypeId(),
    [](void* data, SoCallbackAction* a, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
       const SoPrimitiveVertex* v3) {
      for (const SoPrimitiveVertex* v : {v1, v2, v3})
        record(static_cast<DrawnColours*>(data), a, v);
    },
    &drawn);
  action.apply(root);
  return drawn;
}

struct Outcome {
  int rows = 0;                           ///< kit, mesh, colouring and set combinations converted
  int coloured = 0;                       ///< of which draw colours of their own
  std::map<std::string, int> libraryOnly; ///< by kit, those holding a quad mesh coloured per face
  int coinPastColours = 0;                ///< of which Coin's converter gave indices past the colours
};

// Converts the scene both ways: the colour indices of each lie inside its colour lists, and each
// draws the colours the kit draws.
void convertAndCheck(const std::string& kitName, const std::string& name, SoSeparator* root, SoNode* kit,
                     Outcome& outcome)
{
  SCOPED_TRACE(name);
  meshnodes_test::traverse(root);
  ++outcome.rows;
  // The quad meshes coloured per face give the generic path the same node indices as Coin's
  // converter: no reference for their colours here (DirectFaceSetsTest checks the direct ones).
  const bool libraryOnly = holdsQuadMeshPerFace(kit);
  if (libraryOnly)
    ++outcome.libraryOnly[kitName];
  const DrawnColours own = drawnColours(root);

  PoToVRML2Action library;
  library.apply(root);
  ASSERT_NE(library.getVRML2SceneGraph(), nullptr);
  EXPECT_EQ(checkColourIndices(library.getVRML2SceneGraph()).fault, "") << "the library's conversion";
  const DrawnColours direct = drawnColours(library.getVRML2SceneGraph());
  EXPECT_EQ(direct.past, 0);
  if (!libraryOnly) {
    EXPECT_EQ(direct.at, own.at) << "the library's conversion draws the kit's colours";
  }

  SoToVRML2Action coin;
  coin.apply(root);
  ASSERT_NE(coin.getVRML2SceneGraph(), nullptr);
  const Checked generic = checkColourIndices(coin.getVRML2SceneGraph());
  outcome.coloured += generic.coloured > 0;
  if (libraryOnly) {
    outcome.coinPastColours += !generic.fault.empty();
    return;
  }
  EXPECT_EQ(generic.fault, "") << "Coin's conversion";
  const DrawnColours converted = drawnColours(coin.getVRML2SceneGraph());
  EXPECT_EQ(converted.past, 0);
  EXPECT_EQ(converted.at, own.at) << "Coin's conversion draws the kit's colours";
}

const int kColourings[] = {PoMesh::COLOR_INHERITED, PoMesh::COLOR_AVERAGE, PoMesh::COLOR_MAPPING,
                           PoMesh::COLOR_CONTOURING, PoMesh::COLOR_TEXTURE_CONTOURING};

std::string rowName(const std::string& kit, const std::string& mesh, int colouring, const char* set)
{
  return kit + " on " + mesh + ", colouring " + std::to_string(colouring) + ", " + set;
}

template <class Kit>
void check2D(const char* kitName, Outcome& outcome, const std::function<void(Kit*)>& setUp = {})
{
  using namespace meshnodes_test;
  for (const MeshCase& mesh : allMeshCases())
    for (int colouring : kColourings)
      for (const auto& set : {std::make_pair(NODE_SET, "per node"), std::make_pair(CELL_SET, "per cell")}) {
        std::unique_ptr<PbMesh2D> data(mesh.make());
        addSets(data.get());
        KitScene<Kit> scene(mesh.makeNode(*data));
        scene.kit->valuesIndex = set.first;
        scene.kit->coloringType = colouring;
        if (setUp)
          setUp(scene.kit);
        convertAndCheck(kitName, rowName(kitName, mesh.name, colouring, set.second), scene.root, scene.kit, outcome);
      }
}

template <class Kit>
void check3D(const char* kitName, Outcome& outcome, const std::function<void(Kit*)>& setUp = {})
{
  using namespace mesh3d_test;
  for (const Mesh3DCase& mesh : allMesh3DCases())
    for (int colouring : kColourings)
      for (const auto& set : {std::make_pair(X_SET, "per node"), std::make_pair(CELL_SET, "per cell")}) {
        std::unique_ptr<PbMesh3D> data(mesh.make());
        addSets(data.get());
        Kit3DScene<Kit> scene(data.get());
        scene.kit->valuesIndex = set.first;
        scene.kit->coloringType = colouring;
        if (setUp)
          setUp(scene.kit);
        convertAndCheck(kitName, rowName(kitName, mesh.name, colouring, set.second), scene.root, scene.kit, outcome);
      }
}

class ConvertedColourIndicesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

TEST_F(ConvertedColourIndicesTest, EveryColouringOfTheMeshKitsIndexesItsColours)
{
  Outcome outcome;
  check2D<PoMeshFilled>("PoMeshFilled", outcome);
  check2D<PoMeshSides>("PoMeshSides", outcome);
  check2D<PoMeshLines>("PoMeshLines", outcome);
  check2D<PoMeshContouring>("PoMeshContouring", outcome);
  check2D<PoMeshLimit>("PoMeshLimit", outcome);
  check2D<PoCellFacets>("PoCellFacets", outcome);
  check2D<PoCellEdges>("PoCellEdges", outcome);

  check3D<PoMeshSkin>("PoMeshSkin", outcome);
  // A plane across the x axis (the grids' own layers) and a slanted one (the general path).
  check3D<PoMeshCrossSection>("PoMeshCrossSection across x", outcome,
                              [](PoMeshCrossSection* kit) { kit->plane.setValue(SbPlane(SbVec3f(1, 0, 0), 0.5f)); });
  check3D<PoMeshCrossSection>("PoMeshCrossSection slanted", outcome, [](PoMeshCrossSection* kit) {
    kit->plane.setValue(SbPlane(SbVec3f(1, 0.3f, 0.2f), SbVec3f(0.7f, 0.5f, 0.5f)));
  });
  check3D<PoMeshCrossContour>("PoMeshCrossContour", outcome,
                              [](PoMeshCrossContour* kit) { kit->plane.setValue(SbPlane(SbVec3f(1, 0, 0), 0.5f)); });
  check3D<PoMeshLevelSurf>("PoMeshLevelSurf", outcome, [](PoMeshLevelSurf* kit) {
    kit->valuesIndexForLevel = mesh3d_test::Y_SET;
    kit->levelValue = 0.5f;
  });
  check3D<PoMeshSkeleton>("PoMeshSkeleton", outcome, [](PoMeshSkeleton* kit) {
    kit->numXContour = 2;
    kit->numYContour = 2;
    kit->numZContour = 2;
  });
  check3D<PoCellFacets>("PoCellFacets", outcome);
  check3D<PoCellEdges>("PoCellEdges", outcome);

  // The table reaches the coloured graphs. The quad meshes coloured per face are the README's
  // list: cell averages on the four 2D grids, and the skins of the three 3D grids coloured by a
  // set bound per cell (in the three colourings that read it).
  EXPECT_GT(outcome.coloured, outcome.rows / 5);
  EXPECT_EQ(outcome.libraryOnly, (std::map<std::string, int>{{"PoMeshFilled", 4}, {"PoMeshSkin", 9}}));
  std::printf("%d conversions, %d with colours of their own; Coin's converter named colours past the list in %d of "
              "the quad meshes coloured per face\n",
              outcome.rows, outcome.coloured, outcome.coinPastColours);
}

} // namespace
