// The bound on the nodes a scene file makes a mesh build without listing them: the default
// refuses a small file declaring a huge grid and keeps honest sizes, the application and the
// environment raise or lower it, and meshes that list their nodes are not bounded by it.

#include "MeshFieldKinds.h"
#include "MeshFieldTestSupport.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string fileText(const char* path)
{
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Whether the scene text reads; its read errors go to `errors`.
bool reads(const std::string& text, ReadErrorCapture&)
{
  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoSeparator* root = SoDB::readAll(&in);
  if (!root)
    return false;
  root->ref();
  root->unref();
  return true;
}

// Restores the bound the application and the environment gave after each test.
class GeneratedNodesBound : public ::testing::Test {
protected:
  void SetUp() override
  {
    tessaroTestInit();
    unsetenv("TESSARO_MAX_GENERATED_NODES");
    PoSFMesh::setMaxGeneratedNodes(-1);
  }
  void TearDown() override
  {
    unsetenv("TESSARO_MAX_GENERATED_NODES");
    PoSFMesh::setMaxGeneratedNodes(-1);
  }
};

TEST_F(GeneratedNodesBound, DefaultRefusesATinyFileDeclaringAHugeGridAndKeepsHonestSizes)
{
  EXPECT_EQ(PoSFMesh::getMaxGeneratedNodes(), 1 << 24);
  const std::string huge = fileText("data/regular-grid-8192.iv");
  ASSERT_LT(huge.size(), 1000u);
  {
    ReadErrorCapture errors;
    EXPECT_FALSE(reads(huge, errors));
    EXPECT_TRUE(errors.contains("PoSFRegularCartesianGrid2D: num_x * num_y is 67108864 nodes that the file does "
                                "not list; at most 16777216"))
      << errors.all();
    EXPECT_TRUE(errors.contains("PoSFMesh::setMaxGeneratedNodes")) << errors.all();
  }

  ReadErrorCapture errors;
  EXPECT_TRUE(reads(fileText("data/regular-grid-4000.iv"), errors)) << errors.all();

  // Raised by the application, the same file reads.
  PoSFMesh::setMaxGeneratedNodes(1 << 26);
  EXPECT_TRUE(reads(huge, errors)) << errors.all();
}

struct BoundRow {
  const char* name;
  void (*read)(const struct BoundRow& row);
  std::string text;
  const char* message; // null when the value reads
};

template <class Kind>
void readUnderBound(const BoundRow& row)
{
  OpenField<typename Kind::Field> field;
  ReadErrorCapture errors;
  const bool read = readValueBytes(field, row.text);
  if (row.message) {
    EXPECT_FALSE(read);
    EXPECT_TRUE(errors.contains(row.message)) << "expected \"" << row.message << "\" in:\n" << errors.all();
  } else {
    EXPECT_TRUE(read) << errors.all();
  }
}

const char* const c_emptyBlock = " 0 # number of string data-set\n 0 # n\n 0 # n\n";

// Every mesh kind whose file gives fewer values than nodes, under a bound of 100 nodes: 100 read,
// 110 do not; a 2D grid that lists a z per node is bounded only by what the file holds.
TEST_F(GeneratedNodesBound, AppliesToEveryGridNotListingItsNodes)
{
  PoSFMesh::setMaxGeneratedNodes(100);
  const std::string z110 = [] {
    std::string z;
    for (int i = 0; i < 110; ++i)
      z += "0 ";
    return z;
  }();
  const std::string listedPolar =
    "11 10 " + std::string("0 1 2 3 4 5 6 7 8 9 10 ") + "0 1 2 3 4 5 6 7 8 9 1 " + z110 + c_emptyBlock;
  const BoundRow rows[] = {
    {"regular 2D at the bound", &readUnderBound<RegularCartesianGrid2DKind>,
     std::string("10 10 0 0 1 1 0") + c_emptyBlock, nullptr},
    {"regular 2D over it", &readUnderBound<RegularCartesianGrid2DKind>, "11 10 0 0 1 1 0",
     "num_x * num_y is 110 nodes that the file does not list; at most 100"},
    {"polar by its axes", &readUnderBound<PolarGrid2DKind>, "11 10 0 1 2 3 4 5 6 7 8 9 10 0 1 2 3 4 5 6 7 8 9 0",
     "num_r * num_t is 110 nodes"},
    {"polar listing a z per node", &readUnderBound<PolarGrid2DKind>, listedPolar, nullptr},
    {"parallel 2D by its axes", &readUnderBound<ParalCartesianGrid2DKind>,
     "11 10 0 1 2 3 4 5 6 7 8 9 10 0 1 2 3 4 5 6 7 8 9 0", "num_x * num_y is 110 nodes"},
    {"parallel 3D", &readUnderBound<ParalCartesianGrid3DKind>, "11 10 1 0 1 2 3 4 5 6 7 8 9 10 0 1 2 3 4 5 6 7 8 9 0",
     "num_x * num_y * num_z is 110 nodes"},
    {"regular 3D", &readUnderBound<RegularCartesianGrid3DKind>, "11 5 2 0 0 0 1 1 1",
     "num_x * num_y * num_z is 110 nodes"},
    {"regular 1D", &readUnderBound<RegularMesh1DKind>, "101 0 1", "size is 101 nodes"},
    {"regular 1D at the bound", &readUnderBound<RegularMesh1DKind>, std::string("100 0 1") + c_emptyBlock, nullptr},
  };
  for (const BoundRow& row : rows) {
    SCOPED_TRACE(row.name);
    row.read(row);
  }
}

TEST_F(GeneratedNodesBound, EnvironmentSetsItUntilTheApplicationDoes)
{
  struct Row {
    const char* value;
    int bound;
  } rows[] = {{"1000", 1000}, {"0", 0}, {"-5", 1 << 24}, {"lots", 1 << 24}, {"12x", 1 << 24}, {"99999999999", 1 << 28}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    setenv("TESSARO_MAX_GENERATED_NODES", row.value, 1);
    EXPECT_EQ(PoSFMesh::getMaxGeneratedNodes(), row.bound);
  }
  setenv("TESSARO_MAX_GENERATED_NODES", "1000", 1);
  PoSFMesh::setMaxGeneratedNodes(20);
  EXPECT_EQ(PoSFMesh::getMaxGeneratedNodes(), 20);
  PoSFMesh::setMaxGeneratedNodes(2000000000);
  EXPECT_EQ(PoSFMesh::getMaxGeneratedNodes(), 1 << 28);
  PoSFMesh::setMaxGeneratedNodes(-1);
  EXPECT_EQ(PoSFMesh::getMaxGeneratedNodes(), 1000);
}

} // namespace
