// The worked examples of docs/mesh-file-form.md read as the page says: every example is a scene
// that reads, and the node orders it describes are the reader's.

#include "MeshFieldTestSupport.h"

#include <Tessaro/properties/PoIndexedMesh3D.h>
#include <Tessaro/properties/PoMeshProperty.h>
#include <Tessaro/properties/PoParalCartesianGrid2D.h>
#include <Tessaro/properties/PoRegularCartesianGrid3D.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>

#include <fstream>
#include <sstream>

namespace {

// The fenced code blocks of the page.
std::vector<std::string> examples()
{
  std::ifstream file("../../docs/mesh-file-form.md");
  std::vector<std::string> blocks;
  std::string line, block;
  bool inside = false;
  while (std::getline(file, line)) {
    if (line.rfind("```", 0) == 0) {
      if (inside)
        blocks.push_back(block);
      block.clear();
      inside = !inside;
    } else if (inside) {
      block += line + "\n";
    }
  }
  return blocks;
}

TEST(MeshFileFormDoc, EveryExampleReadsInTheOrderThePageDescribes)
{
  tessaroTestInit();
  const std::vector<std::string> blocks = examples();
  ASSERT_EQ(blocks.size(), 5u) << "one example per mesh family";
  int checked = 0;
  for (const std::string& text : blocks) {
    SCOPED_TRACE(text.substr(0, 60));
    ReadErrorCapture errors;
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoSeparator* root = SoDB::readAll(&in);
    ASSERT_NE(root, nullptr) << errors.all();
    root->ref();
    ASSERT_EQ(root->getNumChildren(), 1);
    SoNode* node = root->getChild(0);
    if (node->isOfType(PoParalCartesianGrid2D::getClassTypeId())) {
      const PbParalCartesianGrid2D& grid = static_cast<PoParalCartesianGrid2D*>(node)->mesh.getValue();
      // y varies fastest: node 3 is (x1, y1).
      EXPECT_EQ(grid.getNodeCoord(3), SbVec3f(1, 10, 1.5f));
      EXPECT_EQ(grid.getNodeCoord(1, 1), SbVec3f(1, 10, 1.5f));
      EXPECT_EQ(grid.getValuesBinding(1), PbMesh::PER_CELL);
      ++checked;
    } else if (node->isOfType(PoRegularCartesianGrid3D::getClassTypeId())) {
      const PbRegularCartesianGrid3D& grid = static_cast<PoRegularCartesianGrid3D*>(node)->mesh.getValue();
      // z varies fastest: the set "z" equals each node's z index.
      for (int n = 0; n < grid.getNumNodes(); ++n)
        EXPECT_EQ(grid.getNodeCoord(n)[2], grid.getValuesSet(0)[n]) << "node " << n;
      ++checked;
    } else if (node->isOfType(PoIndexedMesh3D::getClassTypeId())) {
      EXPECT_EQ(static_cast<PoIndexedMesh3D*>(node)->mesh.getValue().getNumCells(), 2);
      ++checked;
    }
    root->unref();
  }
  EXPECT_EQ(checked, 3);
}

} // namespace
