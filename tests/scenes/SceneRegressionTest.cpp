// Scene files that once crashed, hung or ran without bound (found by the scene fuzz target, or
// written for a fault), replayed through the target's actions (written and read back in both file
// forms, then bounding box, off-screen render, pick, VRML 2 conversion): each must read and
// finish. Every example scene, and every scene seeding the fuzzer (seeds/), goes through them too.
#include "SceneFiles.h"
#include "MessageCapture.h"

#include "../../fuzz/SceneActions.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SceneRegression : public MessageCapture {
protected:
  // Reads `path` and applies the actions; false when the file does not read as a scene.
  static bool replay(const std::string& path)
  {
    SoInput in;
    if (!in.openFile(path.c_str()))
      return false;
    SoSeparator* scene = SoDB::readAll(&in);
    if (!scene)
      return false;
    scene->ref();
    fuzz::applyFileAndSceneActions(scene); // large meshes too: the fuzzer leaves them out for speed only
    scene->unref();
    return true;
  }
};

TEST_F(SceneRegression, KeptScenesReadAndFinish)
{
  std::vector<std::string> files;
  listFiles("regressions", "", files);
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    replay(file); // some are not scenes at all: reading them must fail cleanly
  }
}

// The examples, and the seed scenes of the kits no example shows.
TEST_F(SceneRegression, EveryExampleAndSeedReadsAndFinishes)
{
  std::vector<std::string> files;
  listFiles("../../examples", ".iv", files);
  ASSERT_GT(files.size(), 40u);
  listFiles("seeds", ".iv", files);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(replay(file));
  }
}

} // namespace
