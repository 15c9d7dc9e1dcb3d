// The outer contour bands of the filled representation take the colour of the data's own
// extreme in them, under contour and texture colouring alike, so that they agree with per-node
// mapping of the same nodes (they used to take the mapping's colour at -1e20, black here).
#include "MeshNodesTestSupport.h"

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/attributes/PbNonLinearDataMapping2.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>

#include <gtest/gtest.h>

using namespace meshnodes_test;

namespace {

// One grid, mapping and isovalue list serve all three colourings, so that a difference in colour
// can only come from the colouring type.
struct RampScene {
  // A ramp 0 .. 1.2 along x over 7 x 2 nodes; isovalues 0.3 and 0.9; grey at 0 to white at 1.1.
  RampScene() : grid(7, 2, 0.0f, 0.0f, 1.2f, 1.0f, TRUE)
  {
    // The data value of a node is its x coordinate, which lets the test read a face's value
    // straight from its position.
    std::vector<float> x;
    for (int n = 0; n < grid.getNumNodes(); ++n)
      x.push_back(grid.getNodeCoord(n)[0]);
    grid.addValuesSet(NODE_SET, x.data(), "x");
    const float levels[2] = {0.0f, 1.1f};
    const SbColor colors[2] = {SbColor(0.5f, 0.5f, 0.5f), SbColor(1, 1, 1)};
    mapping.setValues(PbNonLinearDataMapping2::LINEAR_PER_LEVEL, 2, levels, colors);
    // The nodes are 0.2 apart, so both isovalues fall between nodes (0.3 between 0.2 and 0.4, 0.9
    // between 0.8 and 1.0) and the band borders cut through cells.
    const float iso[2] = {0.3f, 0.9f};
    list.setIrregularIsoList(2, iso);
  }

  // The kit is handed the addresses of members, so this object must outlive the scene; the test
  // declares it ahead of the blocks that hold the scenes. All settings come before the traversal.
  void build(KitScene<PoMeshFilled>& scene, PoMesh::ColoringType coloring)
  {
    scene.kit->setDataMapping(&mapping);
    scene.kit->setIsovaluesList(&list);
    scene.kit->valuesIndex = NODE_SET;
    scene.kit->coloringType = coloring;
    scene.traverse();
  }

  PbRegularCartesianGrid2D grid;
  PbNonLinearDataMapping2 mapping;
  PbIsovaluesList list;
};

SoGroup* groupOf(PoMeshFilled* kit)
{
  // FALSE asks for the part without creating it, so a part that was not built comes back null.
  return static_cast<SoGroup*>(kit->getPart("groupFilled", FALSE));
}

SoMaterial* materialOf(PoMeshFilled* kit)
{
  return static_cast<SoMaterial*>(kit->getPart("appearance.material", FALSE));
}

void expectColor(const SbColor& found, const SbColor& expected, const std::string& what)
{
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(found[c], expected[c], 1e-6f) << what << ", component " << c;
}

TEST(ContourBandColour, OuterBandsAgreeWithPerNodeMapping)
{
  RampScene ramp;
  // Both colours are copied by value, so the second lookup cannot alter the first.
  const SbColor lowest = *ramp.mapping.getRGBColor(0.0f);  // grey
  const SbColor highest = *ramp.mapping.getRGBColor(1.2f); // white

  {
    KitScene<PoMeshFilled> scene(&ramp.grid);
    ramp.build(scene, PoMesh::COLOR_MAPPING);
    SoMaterial* material = materialOf(scene.kit);
    ASSERT_NE(material, nullptr);
    expectColor(material->diffuseColor[0], lowest, "per-node mapping, node at x = 0");
  }
  {
    KitScene<PoMeshFilled> scene(&ramp.grid);
    ramp.build(scene, PoMesh::COLOR_CONTOURING);
    SoMaterial* material = materialOf(scene.kit);
    ASSERT_NE(material, nullptr);
    SoGroup* group = groupOf(scene.kit);
    const std::vector<SoCoordinate3*> coords = childrenOfType<SoCoordinate3>(group);
    const std::vector<SoIndexedFaceSet*> faces = childrenOfType<SoIndexedFaceSet>(group);
    ASSERT_EQ(coords.size(), 1u);
    ASSERT_EQ(faces.size(), 1u);
    // An index below zero ends a face. The corners gathered up to it give the face's mean x, and
    // face counts the ends passed, which is also the face's entry in diffuseColor.
    int face = 0, numLow = 0, numHigh = 0;
    float sum = 0.0f;
    int corners = 0;
    for (int k = 0; k < faces[0]->coordIndex.getNum(); ++k) {
      const int index = faces[0]->coordIndex[k];
      if (index >= 0) {
        sum += coords[0]->point[index][0];
        ++corners;
        continue;
      }
      // Corners on a border pull the mean only towards it: x = 0.2, 0.2, 0.3, 0.3 gives 0.25, in
      // the low band, while 0.3, 0.3, 0.4, 0.4 gives 0.35, which neither branch checks.
      const float x = sum / float(corners); // borders at x = 0.3 and 0.9
      if (x < 0.3f) {
        expectColor(material->diffuseColor[face], lowest, "face " + std::to_string(face) + " below 0.3");
        ++numLow;
      } else if (x > 0.9f) {
        expectColor(material->diffuseColor[face], highest, "face " + std::to_string(face) + " above 0.9");
        ++numHigh;
      }
      sum = 0.0f;
      corners = 0;
      ++face;
    }
    // Without these counts the test would pass even if no face lay in an outer band.
    EXPECT_GT(numLow, 0);
    EXPECT_GT(numHigh, 0);
  }
  {
    KitScene<PoMeshFilled> scene(&ramp.grid);
    ramp.build(scene, PoMesh::COLOR_TEXTURE_CONTOURING);
    SoTexture2* texture = static_cast<SoTexture2*>(scene.kit->getPart("appearance.texture2", FALSE));
    ASSERT_NE(texture, nullptr);
    SbVec2s size;
    int components = 0;
    const unsigned char* texels = texture->image.getValue(size, components);
    ASSERT_EQ(size[0], 4); // 3 bands in a power of two
    // The conversion truncates rather than rounds: 0.5 gives 127.5 and so 127, and 1.0 gives 255.
    auto byteOf = [](float c) { return static_cast<unsigned char>(int(c * 255.0f)); };
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(texels[k], byteOf(lowest[k])) << "first texel, component " << k;
      // Two isovalues make bands 0, 1 and 2, so the top band is texel 2 and the fourth texel is
      // only padding.
      EXPECT_EQ(texels[2 * components + k], byteOf(highest[k])) << "texel of the top band, component " << k;
    }
    const std::vector<SoTextureCoordinate2*> coords = childrenOfType<SoTextureCoordinate2>(groupOf(scene.kit));
    ASSERT_EQ(coords.size(), 1u);
    // With four texels across, the first one covers texture coordinates from 0 up to 1/4.
    EXPECT_LT(coords[0]->point[0][0], 0.25f) << "the node at x = 0 lies in the first texel";
    EXPECT_GE(coords[0]->point[0][0], 0.0f);
  }
}

} // namespace
