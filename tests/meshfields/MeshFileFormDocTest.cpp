// The worked examples of docs/mesh-file-form.md read as the page says: every example is a scene
// that reads, and the node orders it describes are the reader's.

#include "MeshFieldTestSupport.h"

#include <Tessaro/properties/PoIndexedMesh3D.h>
#include <Tessaro/properties/PoIrregularMesh1D.h>
#include <Tessaro/properties/PoMeshProperty.h>
#include <Tessaro/properties/PoParalCartesianGrid2D.h>
#include <Tessaro/properties/PoRegularCartesianGrid3D.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoFile.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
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

// The page's advice for a mesh kept in a file of its own: pulled in by name, it reads with its
// header line and is refused without it, with the subfile named, as the page says.
TEST(MeshFileFormDoc, AnIncludedMeshFileReadsOnlyWithItsHeaderLine)
{
  tessaroTestInit();
  const std::string example = examples().at(0); // the 1D mesh, a complete file
  const std::string header = "#Inventor V2.1 ascii\n";
  ASSERT_EQ(example.compare(0, header.size(), header), 0);
  const std::string dir = testing::TempDir();
  const std::string meshName = "tessaro_included_mesh.iv";
  const std::string scenePath = dir + "tessaro_including_scene.iv";
  // A relative name, found beside the including file.
  std::ofstream(scenePath) << header << "Separator { File { name \"" << meshName << "\" } }\n";

  struct Case {
    const char* what;
    std::string meshFile;
    bool reads;
  };
  const Case cases[] = {
    {"with the header line", example, true},
    {"without the header line", example.substr(header.size()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir + meshName) << c.meshFile;
    ReadErrorCapture errors;
    SoInput in;
    ASSERT_TRUE(in.openFile(scenePath.c_str()));
    SoSeparator* root = SoDB::readAll(&in);
    ASSERT_NE(root, nullptr) << errors.all();
    root->ref();
    ASSERT_EQ(root->getNumChildren(), 1);
    ASSERT_TRUE(root->getChild(0)->isOfType(SoFile::getClassTypeId()));
    SoChildList* included = static_cast<SoFile*>(root->getChild(0))->getChildren();
    if (c.reads) {
      EXPECT_TRUE(errors.messages.empty()) << errors.all();
      ASSERT_EQ(included->getLength(), 1);
      ASSERT_TRUE((*included)[0]->isOfType(PoIrregularMesh1D::getClassTypeId()));
      EXPECT_EQ(static_cast<PoIrregularMesh1D*>((*included)[0])->mesh.getValue().getNumNodes(), 4);
    } else {
      EXPECT_TRUE(errors.contains("Unable to read subfile")) << errors.all();
      EXPECT_TRUE(errors.contains(meshName)) << errors.all();
      EXPECT_EQ(included->getLength(), 0);
    }
    root->unref();
  }
  std::remove((dir + meshName).c_str());
  std::remove(scenePath.c_str());
}

} // namespace
