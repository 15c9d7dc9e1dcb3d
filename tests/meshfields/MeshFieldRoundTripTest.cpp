// Every mesh field writes its mesh and reads it back, in text and in binary, with its sets; a
// value cut short anywhere fails cleanly and leaves the mesh as it was.

#include "MeshFieldKinds.h"
#include "MeshFieldTestSupport.h"
#include "MessageCapture.h"
#include "RenderHelper.h"
#include "SceneText.h"

#include <Tessaro/meshnodes/PoMeshFilled.h>

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

// Which sets fillSample adds to the sample geometry. INDEXED leaves gaps between set indices, so
// an index cannot be confused with a position in the list.
enum class SetLayout { NONE, PLAIN, INDEXED };

const char* layoutName(SetLayout layout)
{
  switch (layout) {
  case SetLayout::NONE: return "no sets";
  case SetLayout::PLAIN: return "sets indexed 0..n-1, per node";
  case SetLayout::INDEXED: return "sparse indices and a per-cell set";
  }
  return "?";
}

std::vector<SbString> sampleStrings(int count, const char* prefix)
{
  std::vector<SbString> strings(size_t(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    strings[size_t(i)] = prefix;
    strings[size_t(i)].addIntString(i);
  }
  if (count > 1)
    strings[1] = ""; // an empty string is still one item
  return strings;
}

// Vector i is (offset + i, -i/2, 0.25): offset 1 gives (3, -1, 0.25) for i = 2. These are exact in
// a float and short in decimal, so text can carry them unchanged.
std::vector<SbVec3f> sampleVectors(int count, float offset)
{
  std::vector<SbVec3f> vectors(size_t(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i)
    vectors[size_t(i)].setValue(offset + float(i), -0.5f * float(i), 0.25f);
  return vectors;
}

// The sample geometry of the kind, then the sets of the layout (names chosen to need quoting
// and escaping in text).
template <class Kind>
void fillSample(typename Kind::Field& field, SetLayout layout)
{
  // The geometry has to come first, because the node and cell counts read from it size the sample
  // arrays below, and the add calls pass bare pointers with no length.
  Kind::setSample(field);
  const int numNodes = field.getValue().getNumNodes();
  const int numCells = field.getValue().getNumCells();
  switch (layout) {
  case SetLayout::NONE: break;
  case SetLayout::PLAIN:
    field.addValuesSet(0, sampleValues(numNodes, 0.0f).data(), "a");
    field.addValuesSet(1, sampleValues(numNodes, 3.0f).data(), "b c");
    field.addStringsSet(0, sampleStrings(numNodes, "s").data(), "names");
    field.addVecsSet(0, sampleVectors(numNodes, 1.0f).data(), "v");
    field.addVecsSet(1, sampleVectors(numNodes, -4.0f).data(), "");
    break;
  case SetLayout::INDEXED:
    // A per-cell set needs numCells values where the others take numNodes. Index 5 is added before
    // 2, so the order of adding differs from the order of the indices.
    field.addValuesSet(5, sampleValues(numCells, 1.0f).data(), PoMeshProperty::PER_CELL, "per cell");
    field.addValuesSet(2, sampleValues(numNodes, 2.0f).data(), "say \"hi\"");
    field.addStringsSet(3, sampleStrings(numNodes, "#label ").data(), "s#1");
    field.addVecsSet(9, sampleVectors(numNodes, 0.5f).data(), "w");
    break;
  }
}

float floatOfBits(uint32_t bits)
{
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint32_t bitsOf(float value)
{
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Stand-ins for missing measurements among finite values. The NaNs with a sign or a payload
// keep their bits in binary; text keeps that they are NaN, and their sign.
const float c_nonFinite[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), floatOfBits(0xffc00000u),
                             floatOfBits(0x7fc0abcdu)};

std::vector<float> valuesWithGaps(int count, float offset)
{
  std::vector<float> values = sampleValues(count, offset);
  // Every second value is replaced, walking through c_nonFinite: i = 1, 3, 5 take entries 0, 1, 2,
  // and 11 wraps round to entry 0. The even positions stay finite, so a shift by one position
  // shows.
  for (size_t i = 1; i < values.size(); i += 2)
    values[i] = c_nonFinite[(i / 2) % 5];
  // The loop starts at 1 and leaves a single value alone, as for the one cell of the 2 x 2 x 2
  // grid; it gets minus infinity here.
  if (count == 1)
    values[0] = c_nonFinite[2];
  return values;
}

std::vector<SbVec3f> vectorsWithGaps(int count)
{
  std::vector<SbVec3f> vectors = sampleVectors(count, 2.0f);
  // One component per vector is replaced. The component repeats after 3 vectors and the value
  // after 5, so the pairings differ for 15 vectors in a row; vector 4 gets entry 4 in its y.
  for (size_t i = 0; i < vectors.size(); ++i)
    vectors[i][i % 3] = c_nonFinite[i % 5];
  return vectors;
}

// Bit for bit, except that text gives for a NaN the quiet NaN of its sign.
void expectSameFloat(float actual, float expected, bool binary)
{
  // Comparison goes through the bits because a NaN is not equal to itself. For text the expected
  // bits are the sign plus 0x7fc00000: 0x7fc0abcd becomes 0x7fc00000, while 0xffc00000 stays as it
  // is.
  if (!binary && std::isnan(expected))
    EXPECT_EQ(bitsOf(actual), (bitsOf(expected) & 0x80000000u) | 0x7fc00000u) << actual;
  else
    EXPECT_EQ(bitsOf(actual), bitsOf(expected)) << actual << " read for " << expected;
}

size_t headerLength(const std::string& bytes)
{
  const size_t lineEnd = bytes.find('\n');
  // A binary header is one line, so the value begins right after its newline. A text header ends
  // with a blank line, hence the search for two newlines in a row.
  if (bytes.compare(0, 21, "#Inventor V2.1 binary") == 0)
    return lineEnd + 1;
  return bytes.find("\n\n") + 2;
}

} // namespace

// Runs once per kind. Field is wrapped in OpenField because the tests call readValue and
// writeValue directly, which are protected in the field class. SetUp initialises the library
// before a test body constructs its first field.
template <class Kind>
class MeshFieldRoundTrip : public ::testing::Test {
protected:
  using Field = OpenField<typename Kind::Field>;
  void SetUp() override { tessaroTestInit(); }
};

using MeshFieldKinds = ::testing::Types<TESSARO_MESH_FIELD_KINDS>;
TYPED_TEST_SUITE(MeshFieldRoundTrip, MeshFieldKinds);

TYPED_TEST(MeshFieldRoundTrip, TextAndBinaryKeepGeometryAndSets)
{
  using Field = typename TestFixture::Field;
  for (bool binary : {false, true}) {
    for (SetLayout layout : {SetLayout::NONE, SetLayout::PLAIN, SetLayout::INDEXED}) {
      SCOPED_TRACE(std::string(binary ? "binary, " : "text, ") + layoutName(layout));
      Field source;
      fillSample<TypeParam>(source, layout);
      const std::string bytes = writeValueBytes(source, binary);
      Field target;
      ReadErrorCapture errors;
      ASSERT_TRUE(readValueBytes(target, bytes)) << errors.all();
      // The ASSERTs inside expectSameMesh return from that function alone, so the loop goes on to
      // the next layout after a mismatch.
      expectSameMesh(target.getValue(), source.getValue());
    }
  }
}

TYPED_TEST(MeshFieldRoundTrip, NonFiniteSetValuesReadBackInBothForms)
{
  using Field = typename TestFixture::Field;
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    Field source;
    TypeParam::setSample(source);
    const int numNodes = source.getValue().getNumNodes();
    const int numCells = source.getValue().getNumCells();
    const std::vector<float> perNode = valuesWithGaps(numNodes, 0.0f);
    const std::vector<float> perCell = valuesWithGaps(numCells, 1.0f);
    const std::vector<SbVec3f> vectors = vectorsWithGaps(numNodes);
    source.addValuesSet(0, perNode.data(), "per node");
    source.addValuesSet(4, perCell.data(), PoMeshProperty::PER_CELL, "per cell");
    source.addVecsSet(0, vectors.data(), "v");
    const std::string bytes = writeValueBytes(source, binary);
    Field target;
    ReadErrorCapture errors;
    ASSERT_TRUE(readValueBytes(target, bytes)) << errors.all();
    EXPECT_TRUE(errors.messages.empty()) << errors.all();
    const PbMesh& mesh = target.getValue();
    ASSERT_EQ(mesh.getNumValuesSet(), 2);
    ASSERT_EQ(mesh.getNumVecsSet(), 1);
    ASSERT_EQ(mesh.getValuesBinding(4), PbMesh::PER_CELL);
    // Compared value by value here, since expectSameMesh uses == on set values and a NaN would
    // fail it even when read correctly.
    for (int i = 0; i < numNodes; ++i)
      expectSameFloat(mesh.getValuesSet(0)[i], perNode[size_t(i)], binary);
    for (int i = 0; i < numCells; ++i)
      expectSameFloat(mesh.getValuesSet(4)[i], perCell[size_t(i)], binary);
    for (int i = 0; i < numNodes; ++i)
      for (int k = 0; k < 3; ++k)
        expectSameFloat(mesh.getVecsSet(0)[i][k], vectors[size_t(i)][k], binary);
  }
}

// Coordinates that an application gave as NaN or infinite read back as they were, in both forms,
// without a read error: the kits leave the cells at such nodes out.
TYPED_TEST(MeshFieldRoundTrip, NonFiniteCoordinatesReadBackInBothForms)
{
  using Field = typename TestFixture::Field;
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    Field source;
    TypeParam::setNonFiniteSample(source);
    source.addValuesSet(0, sampleValues(source.getValue().getNumNodes(), 0.0f).data(), "kept");
    const std::string bytes = writeValueBytes(source, binary);
    Field target;
    ReadErrorCapture errors;
    ASSERT_TRUE(readValueBytes(target, bytes)) << errors.all() << (binary ? "" : bytes);
    EXPECT_TRUE(errors.messages.empty()) << errors.all();
    expectSameMesh(target.getValue(), source.getValue());
    // Guards the test itself: if the sample lost its non-finite coordinates on the way into the
    // field, source and target would still agree and the comparison above would prove nothing.
    int nonFinite = 0;
    for (int n = 0; n < target.getValue().getNumNodes(); ++n)
      for (int k = 0; k < 3; ++k)
        nonFinite += !std::isfinite(target.getValue().getNodeCoord(n)[k]);
    EXPECT_GT(nonFinite, 0);
    // Point location over such a mesh ends, at a node that is finite or not.
    SbVec3f pcoord;
    for (int n = 0; n < target.getValue().getNumNodes(); ++n)
      target.getValue().findContainingCell(target.getValue().getNodeCoord(n), 0.001f, pcoord);
  }
}

TYPED_TEST(MeshFieldRoundTrip, EmptyMeshWritesCountsOnlyAndReadsBackEmpty)
{
  using Field = typename TestFixture::Field;
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    Field empty;
    const std::string bytes = writeValueBytes(empty, binary);
    Field target;
    // The target starts with geometry and sets, so the zeros checked below come from the read and
    // not from a field that was empty anyway.
    fillSample<TypeParam>(target, SetLayout::PLAIN);
    ReadErrorCapture errors;
    ASSERT_TRUE(readValueBytes(target, bytes)) << errors.all();
    EXPECT_EQ(target.getValue().getNumNodes(), 0);
    EXPECT_EQ(target.getValue().getNumValuesSet(), 0);
    EXPECT_EQ(target.getValue().getNumStringsSet(), 0);
    EXPECT_EQ(target.getValue().getNumVecsSet(), 0);
  }
}

// A read replaces the mesh: sets the file does not hold are gone, even at indices beyond those
// read.
TYPED_TEST(MeshFieldRoundTrip, ReadReplacesSetsAlreadyThere)
{
  using Field = typename TestFixture::Field;
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    Field source;
    fillSample<TypeParam>(source, SetLayout::PLAIN);
    Field target;
    // This target holds sets at 2, 3, 5 and 9, while the file has 0 and 1. expectSameMesh compares
    // the index lists, so a leftover at 9 would fail it.
    fillSample<TypeParam>(target, SetLayout::INDEXED);
    ReadErrorCapture errors;
    ASSERT_TRUE(readValueBytes(target, writeValueBytes(source, binary))) << errors.all();
    expectSameMesh(target.getValue(), source.getValue());
  }
}

TYPED_TEST(MeshFieldRoundTrip, EveryTruncationFailsCleanly)
{
  using Field = typename TestFixture::Field;
  for (bool binary : {false, true}) {
    Field source;
    fillSample<TypeParam>(source, SetLayout::INDEXED);
    const std::string bytes = writeValueBytes(source, binary);
    Field reference;
    // Same content as each target before its read, and a different layout from the file, so a read
    // that stopped half way and kept what it had would show as a difference.
    fillSample<TypeParam>(reference, SetLayout::PLAIN);
    // Starts with the header alone, no value bytes, and stops one byte short of the whole value.
    // The header stays complete so that the form of the file is still recognised.
    for (size_t cut = headerLength(bytes); cut < bytes.size(); ++cut) {
      SCOPED_TRACE(std::string(binary ? "binary" : "text") + " value cut after " + std::to_string(cut) + " of " +
                   std::to_string(bytes.size()) + " bytes");
      Field target;
      fillSample<TypeParam>(target, SetLayout::PLAIN);
      ReadErrorCapture errors;
      const bool read = readValueBytes(target, bytes.substr(0, cut));
      // A text value cut inside its last number can still read, as a shorter number.
      if (binary) {
        EXPECT_FALSE(read);
      }
      if (read)
        continue;
      EXPECT_FALSE(errors.messages.empty());
      expectSameMesh(target.getValue(), reference.getValue());
      // Ends the test at the first cut that fails these checks; otherwise the same failure could
      // be reported again for a long run of cuts.
      if (::testing::Test::HasFailure())
        return;
    }
  }
}

TYPED_TEST(MeshFieldRoundTrip, SceneFileThroughPropertyNode)
{
  using Node = typename TypeParam::Node;
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary scene" : "text scene");
    SoSeparator* root = new SoSeparator;
    root->ref();
    Node* node = new Node;
    root->addChild(node);
    fillSample<TypeParam>(node->mesh, SetLayout::INDEXED);

    SoOutput out;
    openBuffer(out, binary);
    SoWriteAction write(&out);
    write.apply(root);
    const std::string bytes = takeBuffer(out);

    SoInput in;
    in.setBuffer(bytes.data(), bytes.size());
    ReadErrorCapture errors;
    SoSeparator* readRoot = SoDB::readAll(&in);
    ASSERT_NE(readRoot, nullptr) << errors.all();
    readRoot->ref();
    SoSearchAction search;
    search.setType(Node::getClassTypeId());
    search.apply(readRoot);
    ASSERT_NE(search.getPath(), nullptr);
    // The cast holds because the search matched this node's type. The comparison has to finish
    // before the unref calls below, since both nodes belong to those graphs.
    const Node* readNode = static_cast<const Node*>(search.getPath()->getTail());
    expectSameMesh(readNode->mesh.getValue(), node->mesh.getValue());
    readRoot->unref();
    root->unref();
  }
}

// A grid whose x coordinates an application set to {0, NaN, 2}: its file, in either form, reads
// back with the same coordinates and draws the same picture with the same warning (the cells at
// the NaN line left out), where the file was lost before.
class NonFiniteGridFile : public MessageCapture {};

TEST_F(NonFiniteGridFile, DrawsTheSameAfterAWriteAndARead)
{
  tessaroTestInit();
  SoSeparator* root = new SoSeparator;
  root->ref();
  auto* grid = new PoParalCartesianGrid2D;
  // Of the three x intervals, 0 to NaN and NaN to 2 are left out, which leaves 2 to 3. With two y
  // intervals that makes 2 of the 6 cells to draw.
  const float x[] = {0, std::numeric_limits<float>::quiet_NaN(), 2, 3}, y[] = {0, 1, 2};
  grid->mesh.setGeometry(4, 3, x, y, nullptr);
  root->addChild(grid);
  root->addChild(new PoMeshFilled);
  const std::vector<unsigned char> picture = tessaroRenderRGBA(root, 96, 96);
  // Kept as the baseline for the loop. When the picture is empty the two checks below are skipped,
  // and the loop still compares against that same empty picture and its warning count.
  const int warnings = count("non-finite");
  if (!picture.empty()) {
    EXPECT_EQ(warnings, 1);
    EXPECT_GT(tessaroCountNonBackground(picture), 0) << "the cells away from the NaN line are drawn";
  }
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    // Drops the warnings of earlier renderings, so count() below covers the current one alone.
    messages.clear();
    ReadErrorCapture errors;
    SoSeparator* read = readSceneText(writtenText(root, binary));
    ASSERT_NE(read, nullptr) << errors.all();
    read->ref();
    EXPECT_TRUE(errors.messages.empty()) << errors.all();
    SoSearchAction search;
    search.setType(PoParalCartesianGrid2D::getClassTypeId());
    search.apply(read);
    ASSERT_NE(search.getPath(), nullptr);
    expectSameMesh(static_cast<PoParalCartesianGrid2D*>(search.getPath()->getTail())->mesh.getValue(),
                   grid->mesh.getValue());
    const std::vector<unsigned char> readPicture = tessaroRenderRGBA(read, 96, 96);
    EXPECT_EQ(readPicture, picture);
    EXPECT_EQ(count("non-finite"), warnings);
    read->unref();
  }
  root->unref();
}
