// The contouring output of every mesh kind, bit for bit and in order, against fingerprints taken
// before the engine's tables were reworked for speed: the rework must not change a single point,
// index or line.
#include "ContouringTestSupport.h"
#include "Fingerprint.h"

#include <Tessaro/meshalgo/PiContouringFilled.h>
#include <Tessaro/meshalgo/PiContouringLines.h>

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace {

class ContouringOutputTest : public ContouringFixture {};

// Hills and saddles rounded to halves, so that many nodes sit exactly on isovalues.
std::vector<float> tiedField(int nx, int ny)
{
  // The inner loop runs over j, so node (i, j) lands at i * ny + j, the numbering meshKinds()
  // uses. At i = 2, j = 3 the sum is about 2.33, which rounds to 2 and gives 1.0.
  std::vector<float> v;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      v.push_back(0.5f * std::round(8.0f * std::sin(0.7f * float(i)) * std::cos(0.45f * float(j)) + 0.3f * float(i)));
  return v;
}

// Reduces the traced lines to one fingerprint: the number of lines, then for each its isovalue,
// its point count and the raw bytes of its points. A null z is handed on as null heights, to
// setMesh and getLines alike.
std::string linesPrint(const PbMesh2D& mesh, const std::vector<float>& values, const std::vector<float>* z,
                       const PbIsovaluesList& list)
{
  PiContouringLines engine;
  engine.setIsovaluesList(&list);
  // Zeroed for the first call; the second pass hands the engine the list the first one filled.
  Tisoline_list lines{};
  Fingerprint f;
  // Twice on the same engine: the second trace reuses the tables of the first.
  for (int pass = 0; pass < 2; ++pass) {
    engine.setMesh(&mesh, z ? z->data() : nullptr);
    engine.getLines(values.data(), z ? z->data() : nullptr, &lines);
    f.add(lines.num_isolines);
    for (int k = 0; k < lines.num_isolines; ++k) {
      f.add(lines.isovalues[k]);
      // The count goes in ahead of the points, so moving a point from one line to the next changes
      // the input of the fingerprint even if the sequence of points stays the same.
      f.add(lines.isolines[k].num_points);
      f.add(lines.isolines[k].points, sizeof(Ppoint3) * std::size_t(lines.isolines[k].num_points));
    }
  }
  return f.text();
}

std::string filledPrint(const PbMesh2D& mesh, const std::vector<float>& values, const std::vector<float>* z,
                        const PbIsovaluesList& list)
{
  // Declared before the engine, which receives its address, so it is destroyed after it.
  const PbLinearDataMapping mapping = blueToRed();
  PiContouringFilled engine;
  engine.setDataMapping(&mapping);
  engine.setIsovaluesList(&list);
  Fingerprint f;
  for (int pass = 0; pass < 2; ++pass) {
    SoGroup* group = new SoGroup;
    // Inventor nodes start with a reference count of zero. Holding one here keeps a ref and unref
    // pair elsewhere from deleting the node before it is read.
    group->ref();
    SoMaterial* material = new SoMaterial;
    material->ref();
    engine.setMesh(&mesh, z ? z->data() : nullptr);
    engine.fillSurf(values.data(), z ? z->data() : nullptr, group, material, new SoMaterialBinding);
    // Relies on the layout fillSurf leaves in the group: coordinates as child 1, face set as child
    // 2. The casts are unchecked, so a change of that order must be followed here.
    const SoMFVec3f& points = static_cast<SoCoordinate3*>(group->getChild(1))->point;
    const SoMFInt32& index = static_cast<SoIndexedFaceSet*>(group->getChild(2))->coordIndex;
    f.add(points.getNum());
    f.add(points.getValues(0), sizeof(SbVec3f) * std::size_t(points.getNum()));
    f.add(index.getNum());
    f.add(index.getValues(0), sizeof(int32_t) * std::size_t(index.getNum()));
    // Only the number of colours enters the fingerprint, not their values.
    f.add(material->diffuseColor.getNum());
    // The references points and index refer to fields of nodes in the group, so the nodes are
    // released only after the last read.
    material->unref();
    group->unref();
  }
  return f.text();
}

// The first three fields are the key of a row, the last two the fingerprints expected for it.
struct PrintRow {
  const char* mesh;
  const char* levels;
  bool heights;
  const char* lines;
  const char* filled;
};

// Crosses each mesh kind with four level lists, with and without heights, and looks up the row for
// the combination. The order of the rows therefore does not matter.
TEST_F(ContouringOutputTest, EveryMeshKindGivesTheSameOutputAsBefore)
{
  const PbIsovaluesList many = isoList({-3, -1.5f, 0, 0.5f, 1, 1.25f, 2, 3.5f});
  // The node values are multiples of 0.5, so this level falls between them and meets no node.
  const PbIsovaluesList one = isoList({0.75f});
  // This level equals some node values, for example the 1.0 at node (2, 3), so the handling of
  // ties is exercised with a single level too.
  const PbIsovaluesList tied = isoList({1.0f});
  PbIsovaluesList dense; // more levels than a byte can count
  dense.setRegularIsoList(300, -6.0f, 6.0f);
  // The cartesian, parallel cartesian and regular rows agree for equal levels and heights, since
  // the three grids place their nodes at the same unit steps. A change that splits them has made
  // one grid class behave differently.
  const PrintRow rows[] = {
    {"cartesian", "many", false, "b0b17e2141d68643", "1d2bbbad8202f9ab"},
    {"cartesian", "many", true, "974530526f26263b", "bc45b8b4ca008b4b"},
    {"cartesian", "one", false, "2505d9513b4c8f0f", "468d9272b1f907f3"},
    {"cartesian", "one", true, "916b558af0a0b8f7", "ab93e8eb54e63567"},
    {"cartesian", "tied", false, "ccf041ca857c6683", "8e47e76ff24384b3"},
    {"cartesian", "tied", true, "9cd44f6ff57f5143", "cab08ce1d069dde7"},
    {"parallel cartesian", "many", false, "b0b17e2141d68643", "1d2bbbad8202f9ab"},
    {"parallel cartesian", "many", true, "974530526f26263b", "bc45b8b4ca008b4b"},
    {"parallel cartesian", "one", false, "2505d9513b4c8f0f", "468d9272b1f907f3"},
    {"parallel cartesian", "one", true, "916b558af0a0b8f7", "ab93e8eb54e63567"},
    {"parallel cartesian", "tied", false, "ccf041ca857c6683", "8e47e76ff24384b3"},
    {"parallel cartesian", "tied", true, "9cd44f6ff57f5143", "cab08ce1d069dde7"},
    {"regular", "many", false, "b0b17e2141d68643", "1d2bbbad8202f9ab"},
    {"regular", "many", true, "974530526f26263b", "bc45b8b4ca008b4b"},
    {"regular", "one", false, "2505d9513b4c8f0f", "468d9272b1f907f3"},
    {"regular", "one", true, "916b558af0a0b8f7", "ab93e8eb54e63567"},
    {"regular", "tied", false, "ccf041ca857c6683", "8e47e76ff24384b3"},
    {"regular", "tied", true, "9cd44f6ff57f5143", "cab08ce1d069dde7"},
    {"polar", "many", false, "2498f11085e41ad3", "0743e455a75e126b"},
    {"polar", "many", true, "535bea9c64d201bb", "b22b8f3b1b7c88bf"},
    {"polar", "one", false, "fe33a3588273a6fb", "f80004c4bdbfbd07"},
    {"polar", "one", true, "4764e06a4b6ee62b", "f3bac1b67add7603"},
    {"polar", "tied", false, "be4e26fee395bd07", "beb456e668781873"},
    {"polar", "tied", true, "de7d90d49552614f", "e7e0b5f1df2bd08f"},
    {"triangle mesh", "many", false, "bdb52eec07b65723", "503dd4bb18dd76bb"},
    {"triangle mesh", "many", true, "aacd64d134fc9f6b", "168a65cb7ac13f07"},
    {"triangle mesh", "one", false, "3b361e5b58f4b7e7", "14dc05b7076e5eab"},
    {"triangle mesh", "one", true, "26110cac47c897a3", "f22c88a4c0d01093"},
    {"triangle mesh", "tied", false, "2bc25c48cb4fc0df", "4627277d32f46ed3"},
    {"triangle mesh", "tied", true, "598119a73f447643", "b250512fc4a4c1df"},
    {"quadrangle mesh", "many", false, "c3c53dab58fc3edf", "114eb4149f67d4e3"},
    {"quadrangle mesh", "many", true, "21d96d521fdfad47", "a3ec2d35a834a373"},
    {"quadrangle mesh", "one", false, "31a91a76c3b10627", "daeb5f7d72083aa3"},
    {"quadrangle mesh", "one", true, "eba40c4aa8849c4b", "4f1dbbe0868be267"},
    {"quadrangle mesh", "tied", false, "ad6d3a331b316523", "0035860da338f2ab"},
    {"quadrangle mesh", "tied", true, "71c979fc276a40a3", "911d143fa77d5b8f"},
    {"indexed mesh", "many", false, "40f3901565debc03", "c5cdaf6e646efcf7"},
    {"indexed mesh", "many", true, "fab6201fdf99cd1f", "a743cf4d17d272bb"},
    {"indexed mesh", "one", false, "d9c7970de7570043", "b2e587f19fd5d5d3"},
    {"indexed mesh", "one", true, "f7da8269d9222e33", "4a84a3b52ccd819f"},
    {"indexed mesh", "tied", false, "92e77ac0ee8bc847", "377f3f5cc3782e3f"},
    {"indexed mesh", "tied", true, "8b491071b731653b", "b4bf7b80b235c86f"},
    {"cartesian", "dense", false, "a3e7fd39c96e2743", "11f1c99b0b3a6733"},
    {"cartesian", "dense", true, "5fb3cd4d6e9a4d47", "10eef93fdf02f9e7"},
    {"parallel cartesian", "dense", false, "a3e7fd39c96e2743", "11f1c99b0b3a6733"},
    {"parallel cartesian", "dense", true, "5fb3cd4d6e9a4d47", "10eef93fdf02f9e7"},
    {"regular", "dense", false, "a3e7fd39c96e2743", "11f1c99b0b3a6733"},
    {"regular", "dense", true, "5fb3cd4d6e9a4d47", "10eef93fdf02f9e7"},
    {"polar", "dense", false, "b6ff09116d74badb", "d7c8cd49f04865c3"},
    {"polar", "dense", true, "2210460edc374e0b", "578bc52d33f90d5b"},
    {"triangle mesh", "dense", false, "c236f9d677eeeee3", "87e980f1366f5e93"},
    {"triangle mesh", "dense", true, "460de1bb383a4137", "52847196d940f67b"},
    {"quadrangle mesh", "dense", false, "85c5bd9bc0ec29f3", "23147ef417bdf2f3"},
    {"quadrangle mesh", "dense", true, "49343d660cd63a7b", "100b547df9effdaf"},
    {"indexed mesh", "dense", false, "4ef57c404adb9907", "c4d334d59969edd3"},
    {"indexed mesh", "dense", true, "be35fc920b04c553", "5bbb53d24ca8f17b"},
  };
  const int nx = 23, ny = 19;
  // One field serves all the kinds, because they share the node numbering.
  const std::vector<float> values = tiedField(nx, ny);
  std::vector<float> z;
  // Heights run from 0 to 0.36 and start again at node 37. As 37 is no multiple of the 19 nodes in
  // a row, the pattern shifts from row to row.
  for (int n = 0; n < nx * ny; ++n)
    z.push_back(0.01f * float(n % 37));
  std::ostringstream found;
  for (const MeshKind& kind : meshKinds()) {
    const std::unique_ptr<PbMesh2D> mesh = kind.make(nx, ny);
    const struct {
      const char* name;
      const PbIsovaluesList* list;
    } lists[] = {{"many", &many}, {"one", &one}, {"tied", &tied}, {"dense", &dense}};
    for (const auto& l : lists)
      for (bool heights : {false, true}) {
        const std::string lines = linesPrint(*mesh, values, heights ? &z : nullptr, *l.list);
        const std::string filled = filledPrint(*mesh, values, heights ? &z : nullptr, *l.list);
        // Written in the syntax of the table above, so the printed text can replace its rows after
        // an intended change of output.
        found << "    {\"" << kind.name << "\", \"" << l.name << "\", " << (heights ? "true" : "false") << ", \""
              << lines << "\", \"" << filled << "\"},\n";
        // A combination without a row compares nothing here; the count after the loops is what
        // reveals it. Wrapping one side in std::string compares the characters rather than the
        // pointers.
        for (const PrintRow& row : rows)
          if (row.mesh == std::string(kind.name) && row.levels == std::string(l.name) && row.heights == heights) {
            EXPECT_EQ(lines, row.lines) << kind.name << ", " << l.name << " levels, heights " << heights << ": lines";
            EXPECT_EQ(filled, row.filled)
              << kind.name << ", " << l.name << " levels, heights " << heights << ": filled";
          }
      }
  }
  // Four level lists with and without heights make 8 rows per kind, 56 for the seven kinds. A kind
  // added to meshKinds() fails here until its rows exist, and the message supplies them.
  EXPECT_EQ(sizeof(rows) / sizeof(rows[0]), meshKinds().size() * 8) << "rows as found now:\n" << found.str();
}

} // namespace
