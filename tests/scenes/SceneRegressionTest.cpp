// Scene files that once crashed, hung or ran without bound (found by the scene fuzz target, or
// written for a fault), replayed through the target's actions (bounding box, off-screen render,
// pick, VRML 2 conversion): each must read and finish. Every example scene, and every scene seeding
// the fuzzer (seeds/), goes through them too.
#include "MessageCapture.h"

#include "../../fuzz/SceneActions.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The files under `dir` (recursively) ending in `suffix`, sorted.
void listFiles(const std::string& dir, const std::string& suffix, std::vector<std::string>& out)
{
  DIR* d = opendir(dir.c_str());
  if (!d)
    return;
  while (const dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    const std::string path = dir + "/" + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
      continue;
    if (S_ISDIR(info.st_mode))
      listFiles(path, suffix, out);
    else if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(path);
  }
  closedir(d);
  std::sort(out.begin(), out.end());
}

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
    fuzz::applySceneActions(scene); // large meshes too: the fuzzer leaves them out for speed only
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
