// Headless rendering used by the render tests and the demo: OSMesa context, the
// glXGetProcAddress shim, the render call, read-back orientation and the PNG writer.
#include "RenderHelper.h"
#include "TessaroTest.h"

#include "headless/PngWriter.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/C/errors/debugerror.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/nodes/SoSeparator.h>

#include <GL/osmesa.h>
#include <gtest/gtest.h>
#include <png.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Renders small scenes into an RGBA buffer in memory and judges them by how many pixels differ
// from the background, so no reference images are needed. The fixture's reader hands out a scene
// that already holds one reference, and the tests drop it right after the render, before they
// judge the pixels. The buffer's size is checked before its pixels are counted, as an empty buffer
// means the render failed. The remaining tests cover what surrounds a render: the GL symbol
// lookup, the message handler, and the PNG writer, whose output is read back through libpng.
class HeadlessRender : public ::testing::Test {
protected:
  // The parameterized suite derived from this class inherits this, so one process can run it once
  // for each suite.
  static void SetUpTestSuite() { tessaroTestInit(); }

  // Reads a scene from text; the caller unrefs it.
  static SoSeparator* readScene(const char* text)
  {
    SoInput in;
    in.setBuffer(text, std::strlen(text));
    SoSeparator* scene = SoDB::readAll(&in);
    // A scene fresh from readAll has no references, so a ref and unref pair during the render
    // would delete it. Text that does not parse gives null, which is passed on for the test to
    // assert.
    if (scene)
      scene->ref();
    return scene;
  }
};

constexpr int kSize = 64;

// A 3x3 grid of nodes as four quads: an indexed face set is drawn through vertex arrays, which
// Coin only reaches through the glXGetProcAddress shim.
const char* const kFaceGrid = R"(#Inventor V2.1 ascii
Coordinate3 { point [ -1 -1 0, 0 -1 0, 1 -1 0, -1 0 0, 0 0 0, 1 0 0, -1 1 0, 0 1 0, 1 1 0 ] }
IndexedFaceSet { coordIndex [ 0 1 4 3 -1, 1 2 5 4 -1, 3 4 7 6 -1, 4 5 8 7 -1 ] }
)";

struct SceneCase {
  const char* name;
  const char* scene;
  double minCovered; // share of the image that must be drawn
  // Both bounds are inclusive: 0.0 and 0.0 allow not one drawn pixel, while 0.2 to 0.9 of 64 x 64
  // means 820 to 3686 pixels.
  double maxCovered;
};

// GoogleTest prints a parameter through this operator, found because it shares the namespace of
// SceneCase; without it a failure would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const SceneCase& c)
{
  return os << c.name;
}

class HeadlessRenderScene : public HeadlessRender, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(HeadlessRenderScene, DrawsTheExpectedShareOfTheImage)
{
  const SceneCase& c = GetParam();
  SoSeparator* scene = readScene(c.scene);
  ASSERT_NE(scene, nullptr) << c.name;
  const std::vector<unsigned char> rgba = tessaroRenderRGBA(scene, kSize, kSize);
  scene->unref();
  // Without this stop, a failed render could pass the "empty" case, which expects nothing drawn.
  ASSERT_EQ(rgba.size(), size_t(kSize * kSize * 4)) << c.name << ": no GL context";
  const double covered = double(tessaroCountNonBackground(rgba)) / (kSize * kSize);
  EXPECT_GE(covered, c.minCovered) << c.name;
  EXPECT_LE(covered, c.maxCovered) << c.name;
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
  Scenes, HeadlessRenderScene,
  ::testing::Values(SceneCase{"empty", "#Inventor V2.1 ascii\nSeparator {}", 0.0, 0.0},
                    SceneCase{"cube", "#Inventor V2.1 ascii\nMaterial { diffuseColor 1 0 0 } Cube {}", 0.2, 0.9},
                    SceneCase{"ascii_text", "#Inventor V2.1 ascii\nAsciiText { string \"Tessaro\" }", 0.02, 0.6},
                    SceneCase{"indexed_face_set", kFaceGrid, 0.5, 1.0}),
  [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

TEST_F(HeadlessRender, ReadsBackTopRowFirst)
{
  // A box above the centre of an orthographic view lands in the upper half of the image only.
  SoSeparator* scene = readScene("#Inventor V2.1 ascii\n"
                                 "OrthographicCamera { position 0 0 5 height 4 }\n"
                                 "Translation { translation 0 1 0 } Cube { width 1 height 1 depth 1 }");
  ASSERT_NE(scene, nullptr);
  const std::vector<unsigned char> rgba = tessaroRenderRGBA(scene, kSize, kSize);
  scene->unref();
  ASSERT_EQ(rgba.size(), size_t(kSize * kSize * 4));
  // The view spans y from -2 to 2 over 64 rows, 16 rows per unit. The box from y 0.5 to 1.5 covers
  // about rows 8 to 24 from the top, clear of the split at row 32.
  const size_t half = rgba.size() / 2;
  const std::vector<unsigned char> top(rgba.begin(), rgba.begin() + half);
  const std::vector<unsigned char> bottom(rgba.begin() + half, rgba.end());
  EXPECT_GT(tessaroCountNonBackground(top), 0);
  EXPECT_EQ(tessaroCountNonBackground(bottom), 0);
}

TEST_F(HeadlessRender, BackgroundColourFillsUndrawnPixels)
{
  SoSeparator* scene = readScene("#Inventor V2.1 ascii\nSeparator {}");
  ASSERT_NE(scene, nullptr);
  const SbColor grey(0.5f, 0.25f, 1.0f);
  const std::vector<unsigned char> rgba = tessaroRenderRGBA(scene, 8, 8, grey);
  scene->unref();
  ASSERT_EQ(rgba.size(), size_t(8 * 8 * 4));
  EXPECT_EQ(tessaroCountNonBackground(rgba, grey), 0);
  // The same pixels must all differ from the default background; a helper that ignored the colour
  // in both filling and counting would give 0 here too.
  EXPECT_EQ(tessaroCountNonBackground(rgba), 8 * 8);
}

TEST(HeadlessShim, CoinsGlxLookupReachesOsMesa)
{
  // Coin resolves glXGetProcAddress through the global scope; it must find the shim.
  using Lookup = void (*(*)(const unsigned char*))(void);
  auto lookup = reinterpret_cast<Lookup>(dlsym(RTLD_DEFAULT, "glXGetProcAddress"));
  ASSERT_NE(lookup, nullptr);
  for (const char* name : {"glDrawElements", "glVertexPointer", "glBindBuffer"})
    EXPECT_EQ(reinterpret_cast<void*>(lookup(reinterpret_cast<const unsigned char*>(name))),
              reinterpret_cast<void*>(OSMesaGetProcAddress(name)))
      << name;
}

struct CapturedMessages {
  std::vector<std::string> texts;
  // Static, so that it fits the C-style callback; the object arrives through the data pointer. The
  // text is copied because it must outlive the error.
  static void handler(const SoError* error, void* data)
  {
    static_cast<CapturedMessages*>(data)->texts.push_back(error->getDebugString().getString());
  }
};

TEST_F(HeadlessRender, GlueWarningIsDroppedOtherMessagesPass)
{
  // Coin warns about the missing GLX context once per GL context; a fresh context shows it.
  CapturedMessages captured;
  SoErrorCB* const oldHandler = SoDebugError::getHandlerCallback();
  void* const oldData = SoDebugError::getHandlerData();
  SoDebugError::setHandlerCallback(CapturedMessages::handler, &captured);

  SoSeparator* scene = readScene("#Inventor V2.1 ascii\nCube {}");
  // The result is kept in a flag, not asserted here, because an early return would leave the
  // handler pointing at a dead local.
  const bool drawn = scene && !tessaroRenderRGBA(scene, 8, 8).empty();
  if (scene)
    scene->unref();
  // One message goes through the C interface and one through the C++ class, to show that neither
  // route is silenced as a whole.
  cc_debugerror_postwarning("otherGlue", "still reported");
  SoDebugError::postWarning("SomeNode::method", "also reported");

  // Callback and data go back as a pair, before the first assertion that can leave the function.
  SoDebugError::setHandlerCallback(oldHandler, oldData);
  ASSERT_TRUE(drawn);
  int glue = 0, other = 0, node = 0;
  for (const std::string& text : captured.texts) {
    glue += text.find("glxglue_isdirect") != std::string::npos;
    other += text.find("otherGlue") != std::string::npos;
    node += text.find("SomeNode::method") != std::string::npos;
  }
  EXPECT_EQ(glue, 0);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(node, 1);
}

// Reads a PNG back as RGB; empty on failure.
std::vector<unsigned char> readPngRgb(const std::string& path, int& width, int& height)
{
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return {};
  // Set after the header is read, which overwrites the format, and before PNG_IMAGE_SIZE, which
  // depends on it: 3 x 2 in RGB gives 18 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  // With no background given, libpng blends any alpha in the file onto the zeroed buffer, so a
  // stored 40 50 60 with alpha 0 would come back black. Both failure paths can simply return, as
  // libpng frees its own state.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    return {};
  width = int(image.width);
  height = int(image.height);
  return rgb;
}

TEST(PngWriter, RoundTripKeepsRowsAndChannels)
{
  // 3 x 2, every pixel different; alpha must not leak into the colours.
  const std::vector<unsigned char> rgba = {10, 20, 30, 255, 40, 50, 60, 0,   70, 80, 90, 128,
                                           1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255};
  const std::string path = ::testing::TempDir() + "headless_roundtrip.png";
  std::string error;
  ASSERT_TRUE(headless::writePng(path, 3, 2, rgba, &error)) << error;
  int width = 0, height = 0;
  const std::vector<unsigned char> rgb = readPngRgb(path, width, height);
  std::remove(path.c_str());
  ASSERT_EQ(width, 3);
  ASSERT_EQ(height, 2);
  const std::vector<unsigned char> expected = {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(rgb, expected);
}

TEST(PngWriter, RefusesWhatItCannotWrite)
{
  struct Row {
    const char* name;
    std::string path;
    int width, height;
    size_t bytes;
  };
  const std::string ok = ::testing::TempDir() + "headless_refused.png";
  // Each row has one reason to be refused: 63 bytes where 64 are needed, a bad dimension, or a
  // full 16-byte buffer with nowhere to go.
  const Row rows[] = {
    {"buffer too short", ok, 4, 4, 4 * 4 * 4 - 1},
    {"zero width", ok, 0, 4, 0},
    {"negative height", ok, 4, -1, 0},
    {"missing directory", ::testing::TempDir() + "no/such/dir/x.png", 2, 2, 2 * 2 * 4},
  };
  for (const Row& row : rows) {
    // Fresh for each row, so a message left by an earlier refusal cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(headless::writePng(row.path, row.width, row.height, std::vector<unsigned char>(row.bytes), &error))
      << row.name;
    EXPECT_FALSE(error.empty()) << row.name;
  }
  // Clears up in case a refused write still created the file; the result is ignored because
  // normally there is none.
  std::remove(ok.c_str());
}

} // namespace
