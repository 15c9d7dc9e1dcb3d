#include "ContouringTestSupport.h"

#include <Tessaro/meshalgo/PiContouringFilled.h>
#include <Tessaro/meshalgo/PiTextureContouring.h>

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoTexture2.h>

#include <cmath>
#include <set>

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

// Texel t shows the mapping's colour (and opacity) of bandValue[t].
void expectTexels(const PiTextureContouring& tc, const PbDataMapping& mapping, const float* bandValue)
{
  int width = 0, components = 0;
  const std::vector<unsigned char> texels = texelsOf(tc.getTexture(), width, components);
  for (int t = 0; t < width; ++t) {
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
    texelsOf(tc.getTexture(), width, components);
    EXPECT_EQ(width, 8); // 2^3 holds the 5 bands
    EXPECT_EQ(components, row.components);
    // Before any data the outer bands show their border isovalues; once the data are seen,
    // their own extremes there (1 below the first isovalue, 9 above the last).
    const float before[8] = {2, 2, 4, 6, 8, 8, 8, 8};
    const float after[8] = {1, 2, 4, 6, 9, 9, 9, 9};
    expectTexels(tc, mapping, before);
    const float data[4] = {3, 1, 9, 5};
    SbVec2f coords[4];
    tc.getTextureCoords(4, data, coords);
    expectTexels(tc, mapping, after);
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
  const float data[2] = {0.5f, 3}; // the lowest band holds 0.5, at the threshold
  SbVec2f coords[2];
  tc.getTextureCoords(2, data, coords);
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
    // Beyond the outer isovalues the coordinate goes on with the slope of the next band ...
    {"regular: above the maximum", {1, 2, 3, 4}, 4.5f, 4.5f / 8},
    {"regular: below the minimum", {1, 2, 3, 4}, 0.5f, 0.5f / 8},
    {"irregular: below the minimum", {1, 2, 5, 6}, 0.5f, 0.5f / 8},
    {"irregular: above the maximum", {1, 2, 5, 6}, 6.5f, 4.5f / 8},
    // ... up to the ends of the texture.
    {"regular: far below", {1, 2, 3, 4}, -100.0f, 0.0f},
    {"regular: far above", {1, 2, 3, 4}, 100.0f, 0.999999f},
    {"irregular: far above", {1, 2, 5, 6}, 100.0f, 0.999999f},
    {"irregular: minimum", {1, 2, 5, 6}, 1.0f, 1.0f / 8},
    {"irregular: maximum", {1, 2, 5, 6}, 6.0f, 4.0f / 8},
    {"irregular: isovalue 5", {1, 2, 5, 6}, 5.0f, 3.0f / 8},
    {"irregular: half way between 2 and 5", {1, 2, 5, 6}, 3.5f, 2.5f / 8},
    {"one isovalue: the value itself", {5}, 5.0f, 0.5f},
    // No slope without data (see below).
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

// Where a texture border falls along x in a row of cells: the coordinate is interpolated
// linearly between the nodes, as the rasteriser does.
std::vector<float> textureBorders(const std::vector<float>& x, const std::vector<SbVec2f>& coords, int width)
{
  std::vector<float> borders;
  for (int b = 1; b < width; ++b) {
    const float border = float(b) / float(width);
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
      const float c0 = coords[i][0], c1 = coords[i + 1][0];
      if (c0 < border && border <= c1)
        borders.push_back(x[i] + (border - c0) / (c1 - c0) * (x[i + 1] - x[i]));
    }
  }
  return borders;
}

// The same ramp coloured by filled bands and by the band texture: the bands change at the same
// places, also the outer ones (the texture used to clamp the outer bands' coordinates and so
// moved their borders by up to a third of a cell).
TEST_F(PiTextureContouringTest, TextureBordersLieWhereTheFilledBandsChange)
{
  struct Row {
    const char* name;
    PbIsovaluesList list;
    int numCells;
  };
  PbIsovaluesList regular;
  regular.setRegularIsoList(2, 0.3f, 0.9f);
  const Row rows[] = {
    {"two isovalues, two cells", isoList({0.3f, 0.9f}), 2},
    {"regular list, two cells", regular, 2},
    // (Unevenly spaced isovalues change the slope at every inner isovalue, so only evenly
    // spaced ones give straight coordinates across the inner borders too.)
    {"one isovalue, three cells", isoList({0.3f}), 3},
    {"many cells", isoList({0.3f, 0.6f, 0.9f}), 37},
  };
  const PbLinearDataMapping mapping = blueToRed();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A ramp 0 .. 1.2 along x in [0, 1], over numCells cells and two rows of nodes.
    const int nx = row.numCells + 1;
    const float cell = 1.0f / float(row.numCells);
    std::vector<float> x, gx, gy, values;
    for (int i = 0; i < nx; ++i) {
      x.push_back(float(i) * cell);
      for (int j = 0; j < 2; ++j) {
        gx.push_back(x.back());
        gy.push_back(float(j));
        values.push_back(1.2f * x.back());
      }
    }
    PbCartesianGrid2D grid(nx, 2, gx.data(), gy.data(), TRUE);

    PiTextureContouring tc;
    tc.setIsovaluesList(&row.list);
    tc.setDataMapping(&mapping);
    tc.buildTexture();
    std::vector<SbVec2f> coords(values.size());
    tc.getTextureCoords(int(values.size()), values.data(), coords.data());
    std::vector<SbVec2f> alongX;
    for (int i = 0; i < nx; ++i)
      alongX.push_back(coords[std::size_t(2 * i)]);
    int width = 0, components = 0;
    texelsOf(tc.getTexture(), width, components);
    const std::vector<float> texture = textureBorders(x, alongX, width);

    Probe<PiContouringFilled> filled;
    filled.setMesh(&grid, nullptr);
    filled.setDataMapping(&mapping);
    filled.setIsovaluesList(&row.list);
    SoGroup* group = new SoGroup;
    group->ref();
    SoMaterial* material = new SoMaterial;
    material->ref();
    filled.fillSurf(values.data(), nullptr, group, material, new SoMaterialBinding);
    std::set<float> bands; // x of the contour points along the row j = 0
    for (std::size_t p = values.size(); p < filled.points().size(); ++p)
      if (filled.points()[p][1] == 0.0f)
        bands.insert(filled.points()[p][0]);
    material->unref();
    group->unref();

    ASSERT_EQ(texture.size(), bands.size());
    auto band = bands.begin();
    for (std::size_t k = 0; k < texture.size(); ++k, ++band)
      EXPECT_NEAR(texture[k], *band, cell / 100.0f) << "border " << k;
  }
}

// A single isovalue takes its slope from the data's range: the lowest value at the texture's
// start, the highest at its end, the isovalue at its border.
TEST_F(PiTextureContouringTest, OneIsovalueSpreadsTheDataOverTheTexture)
{
  const PbIsovaluesList list = isoList({0.3f});
  PiTextureContouring tc;
  tc.setIsovaluesList(&list);
  const float values[3] = {0.0f, 0.3f, 1.2f};
  SbVec2f coords[3];
  tc.getTextureCoords(3, values, coords);
  EXPECT_NEAR(coords[0][0], 0.5f - 0.3f * (0.499999f / 0.9f), 1e-6f);
  EXPECT_FLOAT_EQ(coords[1][0], 0.5f);
  EXPECT_NEAR(coords[2][0], 0.999999f, 1e-6f);
  EXPECT_GE(coords[0][0], 0.0f);
}

} // namespace
