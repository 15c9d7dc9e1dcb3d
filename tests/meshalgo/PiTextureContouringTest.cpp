#include "ContouringTestSupport.h"

#include <Tessaro/meshalgo/PiTextureContouring.h>

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoTexture2.h>

#include <cmath>

namespace {

class PiTextureContouringTest : public ContouringFixture {};

std::vector<unsigned char> texelsOf(const SoTexture2* texture, int& width, int& components)
{
  SbVec2s size;
  const unsigned char* data = texture->image.getValue(size, components);
  width = size[0];
  EXPECT_EQ(size[1], 1);
  return std::vector<unsigned char>(data, data + width * components);
}

unsigned char byteOf(float c)
{
  return static_cast<unsigned char>(int(c * 255.0f));
}

TEST_F(PiTextureContouringTest, TexelsHoldTheBandColours)
{
  struct Row {
    const char* name;
    bool transparency;
    int components;
  };
  for (const Row& row : {Row{"RGB", false, 3}, Row{"RGBA", true, 4}}) {
    SCOPED_TRACE(row.name);
    PbLinearDataMapping mapping;
    mapping.setValues(0.0f, SbColor(0, 0, 1), 0.0f, 10.0f, SbColor(1, 0, 0), 0.8f);
    mapping.enableTransparency(row.transparency);
    const PbIsovaluesList list = isoList({2, 4, 6, 8});
    PiTextureContouring tc;
    tc.setIsovaluesList(&list);
    tc.setDataMapping(&mapping);
    tc.buildTexture();
    ASSERT_NE(tc.getTexture(), nullptr);
    int width = 0, components = 0;
    const std::vector<unsigned char> texels = texelsOf(tc.getTexture(), width, components);
    EXPECT_EQ(width, 8); // 2^3 holds the 5 bands
    EXPECT_EQ(components, row.components);
    const float bandValue[8] = {-1e20f, 2, 4, 6, 8, 8, 8, 8};
    for (int t = 0; t < 8; ++t) {
      float transparency = 0.0f;
      const SbColor* c = mapping.getRGBColor(bandValue[t], transparency);
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(texels[t * components + k], byteOf((*c)[k])) << "texel " << t << ", component " << k;
      // Alpha is opacity.
      if (components == 4) {
        EXPECT_EQ(texels[t * 4 + 3], byteOf(1.0f - transparency)) << "texel " << t;
      }
    }
  }
}

TEST_F(PiTextureContouringTest, BandsWithoutColourShowTheMaterial)
{
  PbLinearDataMapping mapping = blueToRed();
  mapping.setMinThreshold(1.0f); // no colour of its own
  mapping.enableThresholds(TRUE, FALSE);
  mapping.enableTransparency(TRUE);
  const PbIsovaluesList list = isoList({2, 4});
  PiTextureContouring tc;
  tc.setIsovaluesList(&list);
  tc.setDataMapping(&mapping);
  tc.buildTexture();
  int width = 0, components = 0;
  const std::vector<unsigned char> texels = texelsOf(tc.getTexture(), width, components);
  EXPECT_EQ(std::vector<unsigned char>(texels.begin(), texels.begin() + 4),
            (std::vector<unsigned char>{255, 255, 255, 255}));
}

TEST_F(PiTextureContouringTest, ValuesMapToTheirBands)
{
  struct Row {
    const char* name;
    std::vector<float> iso;
    float value;
    float coord;
  };
  const Row rows[] = {
    {"regular: minimum at the first border", {1, 2, 3, 4}, 1.0f, 1.0f / 8},
    {"regular: maximum at the last border", {1, 2, 3, 4}, 4.0f, 4.0f / 8},
    {"regular: inside a band", {1, 2, 3, 4}, 2.5f, 2.5f / 8},
    {"regular: above the maximum", {1, 2, 3, 4}, 4.5f, 0.999999f},
    {"regular: below the minimum", {1, 2, 3, 4}, 0.5f, 0.0f},
    {"irregular: minimum", {1, 2, 5, 6}, 1.0f, 1.0f / 8},
    {"irregular: maximum", {1, 2, 5, 6}, 6.0f, 4.0f / 8},
    {"irregular: isovalue 5", {1, 2, 5, 6}, 5.0f, 3.0f / 8},
    {"irregular: half way between 2 and 5", {1, 2, 5, 6}, 3.5f, 2.5f / 8},
    {"one isovalue: the value itself", {5}, 5.0f, 0.5f},
    {"one isovalue: below", {5}, 4.0f, 0.0f},
    {"one isovalue: above", {5}, 6.0f, 0.999999f},
    {"equal isovalues", {3, 3, 3}, 3.0f, 0.25f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PbIsovaluesList list = isoList(row.iso);
    PiTextureContouring tc;
    tc.setIsovaluesList(&list);
    const float coord = tc.getTextureCoord(row.value);
    EXPECT_FALSE(std::isnan(coord));
    EXPECT_NEAR(coord, row.coord, 1e-6f);
  }
}

TEST_F(PiTextureContouringTest, CoordinatesOfManyValues)
{
  const PbIsovaluesList list = isoList({1, 2, 3, 4});
  PiTextureContouring tc;
  tc.setIsovaluesList(&list);
  const float values[3] = {0, 2.5f, 9};
  SbVec2f coords[3];
  tc.getTextureCoords(3, values, coords);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(coords[i][0], tc.getTextureCoord(values[i])) << "value " << i;
    EXPECT_EQ(coords[i][1], 0.0f) << "value " << i;
  }
}

TEST_F(PiTextureContouringTest, TextureNeedsListAndMappingAndStaysAlive)
{
  const PbLinearDataMapping mapping = blueToRed();
  const PbIsovaluesList list = isoList({2, 4});
  PiTextureContouring tc;
  tc.buildTexture();
  EXPECT_EQ(tc.getTexture(), nullptr);
  tc.setDataMapping(&mapping);
  tc.setIsovaluesList(nullptr);
  tc.buildTexture();
  EXPECT_EQ(tc.getTexture(), nullptr);
  tc.setIsovaluesList(&list);
  tc.buildTexture();
  SoTexture2* texture = tc.getTexture();
  ASSERT_NE(texture, nullptr);
  // Placed in a graph that goes away, the texture remains the engine's.
  SoGroup* group = new SoGroup;
  group->ref();
  group->addChild(texture);
  group->unref();
  EXPECT_EQ(texture->getRefCount(), 1);
  int width = 0, components = 0;
  texelsOf(texture, width, components);
  EXPECT_EQ(width, 4);
}

} // namespace
