// The shared example meshes are read as the scenes read them and checked as meshes: a cell face
// that its neighbour does not share whole (a quadrangle on two triangles) is a boundary face
// inside the block, which every skin, cross contour and level surface of the examples then
// draws as an extra line or face.
#include "MessageCapture.h"
#include "NodeSearch.h"

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/properties/PoIndexedMesh3D.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

class ExampleMesh : public MessageCapture {
protected:
  void TearDown() override
  {
    if (scene)
      scene->unref();
    MessageCapture::TearDown();
  }

  // The first indexed 3D mesh of the file, or null when the file does not read.
  const PbIndexedMesh3D* readIndexedMesh3D(const std::string& path)
  {
    SoInput in;
    if (!in.openFile(path.c_str()))
      return nullptr;
    scene = SoDB::readAll(&in);
    if (!scene)
      return nullptr;
    scene->ref();
    PoIndexedMesh3D* node = firstOfType<PoIndexedMesh3D>(scene);
    return node ? &node->mesh.getValue() : nullptr;
  }

  SoSeparator* scene = nullptr;
};

struct BoxFace {
  int axis;
  float at;
};

TEST_F(ExampleMesh, MixedBlockFacesAreSharedWholeInsideTheBlock)
{
  const PbIndexedMesh3D* mesh = readIndexedMesh3D("../../examples/meshnodes/mixed_block.iv.inc");
  ASSERT_NE(mesh, nullptr);
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int *index = nullptr, *type = nullptr;
  mesh->getGeometry(numNodes, x, y, z, numCells, index, type);
  ASSERT_GT(numCells, 0);

  // Every facet, as its sorted node set, with the cells that have it.
  std::map<std::vector<int>, std::vector<int>> owners;
  std::vector<int> kinds(9, 0);
  for (int c = 0; c < numCells; ++c) {
    const PbCell* cell = mesh->getCell(c);
    ASSERT_NE(cell, nullptr) << "cell " << c;
    ++kinds[cell->getNumNodes()];
    for (int f = 0; f < cell->getNumFacets(); ++f) {
      PbArrayOfInt nodes;
      cell->getNodesIndexOfFacet(f, nodes);
      std::vector<int> key;
      for (int i = 0; i < nodes.getNum(); ++i)
        key.push_back(nodes[i]);
      std::sort(key.begin(), key.end());
      owners[key].push_back(c);
    }
  }
  // The three kinds the scenes say the block holds: tetrahedra, pyramids and wedges.
  EXPECT_GT(kinds[4], 0);
  EXPECT_GT(kinds[5], 0);
  EXPECT_GT(kinds[6], 0);

  // The block is 8 x 6 x 4: a facet of one cell must lie on one of its six sides.
  const BoxFace sides[] = {{0, 0}, {0, 8}, {1, 0}, {1, 6}, {2, 0}, {2, 4}};
  int inner = 0, outer = 0;
  for (const auto& [facet, cells] : owners) {
    EXPECT_LE(cells.size(), 2u) << "a facet of cell " << cells.front() << " is shared by " << cells.size() << " cells";
    if (cells.size() == 2) {
      ++inner;
      continue;
    }
    ++outer;
    bool onSide = false;
    for (const BoxFace& side : sides) {
      const float* coord[] = {x, y, z};
      onSide = onSide || std::all_of(facet.begin(), facet.end(), [&](int n) { return coord[side.axis][n] == side.at; });
    }
    EXPECT_TRUE(onSide) << "a facet of cell " << cells.front() << " (first node " << facet.front()
                        << ") has no neighbour but lies inside the block";
  }
  EXPECT_GT(inner, 0);
  EXPECT_GT(outer, 0);
}

} // namespace
