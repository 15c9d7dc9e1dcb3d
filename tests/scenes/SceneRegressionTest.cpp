// Scene files that once crashed, hung or ran without bound (found by the scene fuzz target, or
// written for a fault), replayed through the target's actions (written and read back in both file
// forms, then bounding box, off-screen render, pick, VRML 2 conversion): each must read and
// finish. Every example scene, and every scene seeding the fuzzer (seeds/), goes through them too,
// and is written again as it was written first.
#include "SceneFiles.h"
#include "MessageCapture.h"
#include "SceneText.h"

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

  // The first line where two texts differ, with its number.
  static std::string firstDifference(const std::string& a, const std::string& b)
  {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
      ++at;
    const size_t begin = a.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = begin == std::string::npos ? 0 : begin + 1;
    const auto line = [from](const std::string& text) { return text.substr(from, text.find('\n', from) - from); };
    return "line " + std::to_string(std::count(a.begin(), a.begin() + long(from), '\n') + 1) + ": \"" + line(a) +
           "\" then \"" + line(b) + "\"";
  }

  // The scene in `text`, whose File nodes name files beside `path`.
  static SoSeparator* readBeside(const std::string& path, const std::string& text)
  {
    SoInput in;
    in.addDirectoryFirst(path.substr(0, path.rfind('/')).c_str());
    in.setBuffer(text.data(), text.size());
    return SoDB::readAll(&in);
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

// Every example written, read back and written again gives the same file, text and binary: the
// library's kits once wrote their appearance part as if shared ("DEF _+0 AppearanceKit"), which
// read back named, and their property nodes' binary files once held every field, which read back
// as set.
TEST_F(SceneRegression, EveryExampleWrittenAgainGivesTheSameFile)
{
  std::vector<std::string> files;
  listFiles("../../examples", ".iv", files);
  ASSERT_GT(files.size(), 40u);
  listFiles("seeds", ".iv", files);
  for (const bool binary : {false, true}) {
    for (const std::string& file : files) {
      SCOPED_TRACE(file + (binary ? ", binary" : ", text"));
      SoInput in;
      ASSERT_TRUE(in.openFile(file.c_str()));
      SoSeparator* scene = SoDB::readAll(&in);
      ASSERT_NE(scene, nullptr);
      scene->ref();
      const std::string first = writtenText(scene, binary);
      scene->unref();
      SoSeparator* back = readBeside(file, first);
      ASSERT_NE(back, nullptr);
      back->ref();
      const std::string second = writtenText(back, binary);
      back->unref();
      EXPECT_TRUE(first == second) << firstDifference(first, second);
    }
  }
}

} // namespace
