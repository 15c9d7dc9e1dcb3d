// The mesh file form: list layout, comments, the data-set block in its current, older and
// indexed forms, refusal of malformed values, and the field's own semantics.

#include "MeshFieldKinds.h"
#include "MeshFieldTestSupport.h"

#include <Tessaro/mesh/PbIrregularMesh1D.h>
#include <Tessaro/mesh/PbRegularMesh1D.h>
#include <Tessaro/mesh/PbParalCartesianGrid2D.h>

#include <Inventor/SoDB.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

namespace {

// Words are cut at white space, so the space that ends each written line adds no empty word. A
// quoted string with a blank inside would count as two words; the list rows avoid this by writing
// "ab".
std::vector<std::string> split(const std::string& line)
{
  std::istringstream stream(line);
  std::vector<std::string> words;
  std::string word;
  while (stream >> word)
    words.push_back(word);
  return words;
}

// The bytes after the file header.
std::string body(const std::string& bytes)
{
  // The binary header is recognised by its first 21 characters and cut at the first line break,
  // which also drops whatever stands between the word "binary" and that break. This test must come
  // first: binary data may itself contain two bytes equal to line breaks, and the text rule below
  // would then cut in the middle of the values.
  if (bytes.compare(0, 21, "#Inventor V2.1 binary") == 0)
    return bytes.substr(bytes.find('\n') + 1);
  // In text the header ends with an empty line, so the first pair of line breaks is the cut. Only
  // that pair is removed: a value that itself starts with a line break keeps it, which the layout
  // tests below rely on. Bytes without such a pair come back whole.
  const size_t end = bytes.find("\n\n");
  return end == std::string::npos ? bytes : bytes.substr(end + 2);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// List writers

struct ListRow {
  const char* name;
  char kind; // i, f, v (vectors), s
  // Passed to the writer as it stands, also when it is zero or negative; both must write nothing.
  int count;
  // One entry per expected line, counting numbers rather than items: five vectors are 15 words. An
  // empty list means that not even a line break may be written.
  std::vector<int> wordsPerLine; // in text
  // Size after the header: 4 bytes per int or float, 12 per vector. The string "ab" takes 8, a
  // 4-byte length and its two characters padded to 4.
  int binaryBytes;
};

class ListLayout : public ::testing::TestWithParam<ListRow> {};

// Builds arrays of equal values and hands them to the list writer of the row's kind. The values do
// not matter to the layout tests, which count words and bytes; they just have to be single words
// in text.
void writeList(SoOutput* out, const ListRow& row)
{
  // A negative count is clamped here, because converted to size_t it would ask for an enormous
  // vector. The writer still receives the original negative count, so its own handling is what
  // gets tested. The other three arrays take their size from this one.
  std::vector<int> ints(size_t(row.count > 0 ? row.count : 0), 7);
  std::vector<float> floats(ints.size(), 1.5f);
  std::vector<SbVec3f> vectors(ints.size(), SbVec3f(1, 2, 3));
  std::vector<SbString> strings(ints.size(), SbString("ab"));
  switch (row.kind) {
  case 'i': writeListOfInts(out, row.count, ints.data()); break;
  case 'f': writeListOfFloats(out, row.count, floats.data()); break;
  case 'v': writeListOfSbVec3f(out, row.count, vectors.data()); break;
  case 's': writeListOfSbString(out, row.count, strings.data()); break;
  }
}

// Writes one list twice, as text and as binary. The text is split into lines and each line's words
// are counted against the row; for binary the total size is enough, since line breaks and spaces
// have no place there.
TEST_P(ListLayout, FullLinesAndOneClosingLineBreak)
{
  tessaroTestInit();
  const ListRow& row = GetParam();
  SoOutput text;
  openBuffer(text, false);
  // The list is written one level deep, so that its lines carry indentation as they do inside a
  // node. The word counts are not affected, because splitting at white space ignores it.
  text.incrementIndent();
  text.write(""); // the header, so that the list starts a fresh buffer
  writeList(&text, row);
  const std::string written = body(takeBuffer(text));
  // Handled apart because back() on an empty string is undefined, and because an empty list must
  // leave no trace at all, not even the closing line break.
  if (row.wordsPerLine.empty()) {
    EXPECT_EQ(written, "");
  } else {
    ASSERT_EQ(written.back(), '\n');
    // This catches a writer that breaks the line when it is full and then adds the closing break
    // as well. It matters where the count is an exact multiple of the line length: 60 ints are two
    // lines of 30, each with one break.
    EXPECT_EQ(written.find("\n\n"), std::string::npos) << "no empty line: [" << written << "]";
    const std::vector<std::string> lines = valueLines(written);
    ASSERT_EQ(lines.size(), row.wordsPerLine.size()) << written;
    for (size_t l = 0; l < lines.size(); ++l) {
      EXPECT_EQ(int(split(lines[l]).size()), row.wordsPerLine[l]) << "line " << l << ": " << lines[l];
      EXPECT_EQ(lines[l].back(), ' ') << "every value is followed by a space";
    }
  }

  // A second output is needed because the format is fixed when the buffer is opened. For nine
  // strings the expected size is 9 * 8 = 72 bytes.
  SoOutput binary;
  openBuffer(binary, true);
  writeList(&binary, row);
  EXPECT_EQ(int(body(takeBuffer(binary)).size()), row.binaryBytes);
}

// The rows stand on both sides of each line limit: 15 floats, 30 ints, 5 vectors and 8 strings
// fill one line, and one item more starts a second. Six vectors, for instance, give lines of 15
// and 3 words and 6 * 12 = 72 bytes. Changing a limit in a writer means changing these rows too.
INSTANTIATE_TEST_SUITE_P(
  MeshFileForm, ListLayout,
  ::testing::Values(ListRow{"15 floats", 'f', 15, {15}, 60}, ListRow{"16 floats", 'f', 16, {15, 1}, 64},
                    ListRow{"30 ints", 'i', 30, {30}, 120}, ListRow{"31 ints", 'i', 31, {30, 1}, 124},
                    ListRow{"60 ints", 'i', 60, {30, 30}, 240}, ListRow{"5 vectors", 'v', 5, {15}, 60},
                    ListRow{"6 vectors", 'v', 6, {15, 3}, 72}, ListRow{"8 strings", 's', 8, {8}, 64},
                    ListRow{"9 strings", 's', 9, {8, 1}, 72}, ListRow{"no floats", 'f', 0, {}, 0},
                    ListRow{"negative count", 'i', -3, {}, 0}),
  [](const ::testing::TestParamInfo<ListRow>& info) {
    // GoogleTest accepts only letters, digits and underscores in a parameter name, so "15 floats"
    // becomes "15_floats". Two rows must not become equal by this replacement, since the names
    // have to be unique.
    std::string name = info.param.name;
    for (char& c : name)
      if (!isalnum(static_cast<unsigned char>(c)))
        c = '_';
    return name;
  });

// Runs the same four calls in both formats. The binary form must shrink to the four bytes of the
// int, because a reader of binary data has no way to skip layout characters.
TEST(MeshFileForm, SpaceLineBreakAndCommentWriteNothingInBinary)
{
  tessaroTestInit();
  for (bool binary : {false, true}) {
    SoOutput out;
    openBuffer(out, binary);
    out.write(1);
    writeSpace(&out);
    writeEndLine(&out);
    // The comment is passed without a line break, yet the expected text ends in one: the writer
    // closes the comment line itself. Without that break the next value would become part of the
    // comment.
    writeComment(&out, "   # label");
    const std::string written = body(takeBuffer(out));
    if (binary)
      EXPECT_EQ(written.size(), 4u);
    else
      EXPECT_EQ(written, "1 \n   # label\n");
  }
}

// ---------------------------------------------------------------------------------------------
// Comments

struct CommentRow {
  const char* name;
  const char* input;
  // The exact result, including the first character of the input when that is a blank or a line
  // break.
  const char* comment;
  const char* next; // the item read after the comment, or "" at the end
};

class CommentReading : public ::testing::TestWithParam<CommentRow> {};

// Reads one comment and then the next item from the same input. The second read is what shows
// where the comment reader stopped: too early and the rest of the comment is in the way, too late
// and a value is lost.
TEST_P(CommentReading, KeepsFirstCharacterAndTheCommentLine)
{
  tessaroTestInit();
  const CommentRow& row = GetParam();
  SoInput in;
  in.setBuffer(row.input, strlen(row.input));
  EXPECT_STREQ(readCommentString(&in).getString(), row.comment);
  // Reading into a string serves every row, since a bare number such as 7 is read as the word "7"
  // and a quoted name loses its quotes.
  SbString next;
  // An empty expectation means the input must be used up, so the read itself has to fail instead
  // of yielding an empty string.
  if (*row.next) {
    ASSERT_TRUE(in.read(next));
    EXPECT_STREQ(next.getString(), row.next);
  } else {
    EXPECT_FALSE(in.read(next));
  }
}

// The first character is kept whatever it is, blanks after it are dropped up to the '#', and the
// line break that ends the comment is not returned. So "\n  # set of scalars" gives "\n# set of
// scalars": the line break stays, the two spaces go. With "ab" the result is "a", and nothing can
// be read afterwards.
INSTANTIATE_TEST_SUITE_P(
  MeshFileForm, CommentReading,
  ::testing::Values(CommentRow{"after_spaces", "   # number of scalar data-set\n7", " # number of scalar data-set",
                               "7"},
                    CommentRow{"after_indent", "\n  # set of scalars\n\"t\"", "\n# set of scalars", "t"},
                    // A comment at column 0 starts at once; the name after it is not swallowed.
                    CommentRow{"at_column_0", "# set name\n\"t\" # x\n5", "# set name", "t"},
                    CommentRow{"no_comment_left", "ab", "a", ""}, CommentRow{"empty_input", "", "", ""},
                    CommentRow{"comment_at_end", "  # last", " # last", ""}),
  [](const ::testing::TestParamInfo<CommentRow>& info) { return std::string(info.param.name); });

// Code that reads both formats can ask for a comment at the same places, provided the call takes
// nothing from binary input. The int behind it shows this: one consumed byte would shift the value
// away from 42.
TEST(MeshFileForm, CommentReadingInBinaryReadsNothing)
{
  const std::string bytes = binaryBytes({binInt(42)});
  SoInput in;
  in.setBuffer(bytes.data(), bytes.size());
  // Makes sure the header was recognised; on an input taken for text the checks below would test a
  // different path.
  ASSERT_TRUE(in.isBinary());
  EXPECT_STREQ(readCommentString(&in).getString(), "");
  int value = 0;
  ASSERT_TRUE(in.read(value));
  EXPECT_EQ(value, 42);
}

// ---------------------------------------------------------------------------------------------
// The written form

class DataSetBlock : public ::testing::Test {
protected:
  // Runs before each test of this fixture, so those tests can create fields at once. The
  // parameterised tests have other fixtures and call the initialisation in their own bodies.
  void SetUp() override { tessaroTestInit(); }
};

// Compares the same small mesh in three ways: the lines without indentation, the raw text with it,
// and the binary bytes. Spacing inside the comments is part of the comparison, so a changed blank
// in a writer fails here.
TEST_F(DataSetBlock, ExampleTextAndBinaryForm)
{
  OpenField<PoSFRegularMesh1D> field;
  field.setGeometry(3, 0.0f, 2.0f);
  const float values[] = {1.0f, 2.0f, 3.0f};
  field.addValuesSet(0, values, "t");

  // The empty first entry stands for the line break that starts the value. After the geometry come
  // the three counts in the order string, scalar, vector, and then the sets themselves.
  const std::vector<std::string> expected = {"",
                                             "3    # size",
                                             "0 2 # xmin and xmax coordinates of mesh nodes",
                                             "0   # number of string data-set",
                                             "1   # number of scalar data-set",
                                             "0   # number of vector data-set",
                                             "# set of scalars, index 0, binding per node",
                                             "\"t\"   # set name",
                                             "1 2 3 "};
  const std::string text = writeValueBytes(field, false);
  EXPECT_EQ(valueLines(text), expected);

  // Every value line stands after the indentation of the value's level, one above the field's.
  SoOutput indentOut;
  // The indentation is produced by an output object and not spelled out, so the test holds whether
  // a level is written as tabs or as spaces. The empty write puts the header out first, which lets
  // body() separate it from the indentation.
  openBuffer(indentOut, false);
  indentOut.write("");
  indentOut.incrementIndent();
  indentOut.indent();
  const std::string indentation = body(takeBuffer(indentOut));
  // With an empty indentation the comparison below would pass without showing anything about the
  // level.
  ASSERT_FALSE(indentation.empty());
  const std::string written = body(text);
  ASSERT_EQ(written.front(), '\n') << "the value starts with a line break";
  // The leading line break is dropped here, so the first line read matches expected[1]; this is
  // why the loop starts at 1.
  std::istringstream lines(written.substr(1));
  std::string line;
  for (size_t l = 1; std::getline(lines, line); ++l) {
    // Guards the index below, should the raw text hold more lines than expected.
    ASSERT_LT(l, expected.size());
    EXPECT_EQ(line, indentation + expected[l]) << "line " << l;
  }

  // The binary form holds the same items in the same order with comments left out: the size, the
  // two extents, the three counts, the set's name and its three values. Neither index nor binding
  // is stored, as this set has index 0 and is bound per node.
  const std::string binary = binaryBytes({binInt(3), binFloat(0), binFloat(2), binInt(0), binInt(1), binInt(0),
                                          binString("t"), binFloat(1), binFloat(2), binFloat(3)});
  EXPECT_EQ(writeValueBytes(field, true), binary);
}

// The geometry lines of each mesh kind, ahead of an empty data-set block.
struct GeometryLayoutRow {
  const char* name;
  // Hides the field type, so rows of different mesh kinds fit in one table. It is called in the
  // test body and not while the table is built, which matters because the field may only be
  // created after the initialisation.
  std::function<std::string()> write;
  // Just the geometry part; the test itself adds the empty first line and the three zero counts.
  std::vector<std::string> lines;
};

// Returns a function that creates a field of type F, fills it with the given setter and returns it
// as text. The setter is captured by value because the returned function outlives this call.
// Arrays local to a setter are gone before the field is written, so the rows depend on setGeometry
// having copied them.
template <class F, class Set>
std::function<std::string()> writtenBy(Set set)
{
  return [set] {
    OpenField<F> field;
    set(field);
    return writeValueBytes(field, false);
  };
}

class GeometryLayout : public ::testing::TestWithParam<GeometryLayoutRow> {};

// Surrounds the row's lines with what all kinds share: the line break in front and an empty
// data-set block behind. A difference therefore points to the geometry writer of one kind, unless
// all the rows fail together.
TEST_P(GeometryLayout, LinesAndCommentsOfTheKind)
{
  tessaroTestInit();
  std::vector<std::string> expected = {""};
  expected.insert(expected.end(), GetParam().lines.begin(), GetParam().lines.end());
  expected.insert(expected.end(), {"0   # number of string data-set", "0   # number of scalar data-set",
                                   "0   # number of vector data-set"});
  EXPECT_EQ(valueLines(GetParam().write()), expected);
}

// A right triangle lying in the plane z = 5. The arrays from here on are shared by several rows
// and are paired by their digit or letter: 3 and 4 give the node count, t is a tetrahedron and h a
// unit cube.
const float c_x3[] = {0, 1, 0}, c_y3[] = {0, 0, 1}, c_z3[] = {5, 5, 5};
const float c_x4[] = {0, 1, 1, 0}, c_y4[] = {0, 0, 1, 1};
const float c_tx[] = {0, 1, 0, 0}, c_ty[] = {0, 0, 1, 0}, c_tz[] = {0, 0, 0, 1};
const float c_hx[] = {0, 1, 1, 0, 0, 1, 1, 0}, c_hy[] = {0, 0, 1, 1, 0, 0, 1, 1}, c_hz[] = {0, 0, 0, 0, 1, 1, 1, 1};
// Each cell lists its node indices, counted from 0, and uses every node of its shape once. The
// array c_cell4 serves for both the quadrangle and the tetrahedron.
const int c_cell3[] = {0, 1, 2}, c_cell4[] = {0, 1, 2, 3}, c_cell8[] = {0, 1, 2, 3, 4, 5, 6, 7};

// The rows show how many coordinates a kind stores. CartesianGrid2D and CartesianGrid3D have one
// entry per node in each list, while the Paral grids have one per axis position; the 2 by 3
// ParalCartesianGrid2D adds a z for each of its 6 nodes. The Regular kinds store extents only. A
// 2D kind writes a flag, 0 without z and 1 with it, and the z list follows only after 1.
INSTANTIATE_TEST_SUITE_P(
  MeshFileForm, GeometryLayout,
  ::testing::Values(
    GeometryLayoutRow{"CartesianGrid2D",
                      writtenBy<PoSFCartesianGrid2D>([](PoSFCartesianGrid2D& f) {
                        const float x[] = {0, 1}, y[] = {0, 0};
                        // The null z pointer makes the grid flat, which is written as the flag 0
                        // with no z list after it.
                        f.setGeometry(2, 1, x, y, nullptr);
                      }),
                      {"2 1    # num_x, num_y", "# x coordinates of mesh nodes", "0 1 ",
                       "# y coordinates of mesh nodes", "0 0 ", "0   # 2D mesh"}},
    GeometryLayoutRow{"ParalCartesianGrid2D",
                      writtenBy<PoSFParalCartesianGrid2D>([](PoSFParalCartesianGrid2D& f) {
                        // The z list belongs to the nodes and not to an axis, so it needs num_x *
                        // num_y = 6 entries beside the 2 and 3 of x and y.
                        const float x[] = {0, 1}, y[] = {0, 1, 2}, z[] = {1, 2, 3, 4, 5, 6};
                        f.setGeometry(2, 3, x, y, z);
                      }),
                      {"2 3    # num_x, num_y", "# x coordinates of mesh", "0 1 ", "# y coordinates of mesh", "0 1 2 ",
                       "1   # 3D mesh", "# z coordinates of mesh", "1 2 3 4 5 6 "}},
    GeometryLayoutRow{"PolarGrid2D",
                      writtenBy<PoSFPolarGrid2D>([](PoSFPolarGrid2D& f) {
                        const float r[] = {1, 2}, t[] = {0, 1};
                        f.setGeometry(2, 2, r, t, nullptr);
                      }),
                      {"2 2    # num_r, num_t", "# r coordinates of mesh nodes", "1 2 ",
                       "# t coordinates of mesh nodes", "0 1 ", "0   # 2D mesh"}},
    GeometryLayoutRow{"RegularCartesianGrid2D",
                      writtenBy<PoSFRegularCartesianGrid2D>([](PoSFRegularCartesianGrid2D& f) {
                        // After the two counts come both minima and then both maxima: x runs from
                        // 0 to 1 and y from 0 to 3.
                        f.setGeometry(2, 2, 0, 0, 1, 3, nullptr);
                      }),
                      {"2 2    # num_x, num_y", "0 0    # x_min, y_min", "1 3    # x_max, y_max", "0   # 2D mesh"}},
    GeometryLayoutRow{"CartesianGrid3D",
                      writtenBy<PoSFCartesianGrid3D>([](PoSFCartesianGrid3D& f) {
                        const float x[] = {0, 0}, y[] = {0, 0}, z[] = {0, 1};
                        f.setGeometry(1, 1, 2, x, y, z);
                      }),
                      {"1 1 2    # num_x, num_y, num_z", "# x coordinates of mesh nodes", "0 0 ",
                       "# y coordinates of mesh nodes", "0 0 ", "# z coordinates of mesh nodes", "0 1 "}},
    GeometryLayoutRow{"ParalCartesianGrid3D",
                      writtenBy<PoSFParalCartesianGrid3D>([](PoSFParalCartesianGrid3D& f) {
                        const float x[] = {0, 1}, y[] = {0, 2}, z[] = {0, 3};
                        f.setGeometry(2, 2, 2, x, y, z);
                      }),
                      {"2 2 2    # num_x, num_y, num_z", "# x coordinates of mesh", "0 1 ", "# y coordinates of mesh",
                       "0 2 ", "# z coordinates of mesh", "0 3 "}},
    GeometryLayoutRow{
      "RegularCartesianGrid3D",
      writtenBy<PoSFRegularCartesianGrid3D>([](PoSFRegularCartesianGrid3D& f) {
        f.setGeometry(2, 2, 2, 0, 0, 0, 1, 2, 3);
      }),
      {"2 2 2    # num_x, num_y, num_z", "0 0 0    # x_min, y_min, z_min", "1 2 3    # x_max, y_max, z_max"}},
    GeometryLayoutRow{"IndexedMesh2D",
                      writtenBy<PoSFIndexedMesh2D>([](PoSFIndexedMesh2D& f) {
                        // The type of a cell is its number of nodes, and it tells the reader how
                        // many entries of the index list belong to the cell. Kinds with one fixed
                        // shape, such as TriangleMesh2D, write no such list.
                        const int type[] = {3};
                        f.setGeometry(3, c_x3, c_y3, 1, c_cell3, type);
                      }),
                      {"3   # num nodes", "# x coordinates of mesh nodes", "0 1 0 ", "# y coordinates of mesh nodes",
                       "0 0 1 ", "0   # 2D mesh", "1   # num cells", "# cell's type", "3 ", "# cell's indices",
                       "0 1 2 "}},
    GeometryLayoutRow{
      "TriangleMesh2D",
      writtenBy<PoSFTriangleMesh2D>([](PoSFTriangleMesh2D& f) { f.setGeometry(3, c_x3, c_y3, c_z3, 1, c_cell3); }),
      {"3   # num nodes", "# x coordinates of mesh nodes", "0 1 0 ", "# y coordinates of mesh nodes", "0 0 1 ",
       "1   # 3D mesh", "# z coordinates of mesh nodes", "5 5 5 ", "1   # num cells", "# cell's indices", "0 1 2 "}},
    GeometryLayoutRow{
      "QuadrangleMesh2D",
      writtenBy<PoSFQuadrangleMesh2D>([](PoSFQuadrangleMesh2D& f) { f.setGeometry(4, c_x4, c_y4, 1, c_cell4); }),
      {"4   # num nodes", "# x coordinates of mesh nodes", "0 1 1 0 ", "# y coordinates of mesh nodes", "0 0 1 1 ",
       "0   # 2D mesh", "1   # num cells", "# cell's indices", "0 1 2 3 "}},
    GeometryLayoutRow{"IndexedMesh3D",
                      writtenBy<PoSFIndexedMesh3D>(
                        [](PoSFIndexedMesh3D& f) {
                          // The 4 again means four nodes, here a tetrahedron.
                          const int type[] = {4};
                          f.setGeometry(4, c_tx, c_ty, c_tz, 1, c_cell4, type);
                        }),
                      {"4   # num nodes", "# x coordinates of mesh nodes", "0 1 0 0 ", "# y coordinates of mesh nodes",
                       "0 0 1 0 ", "# z coordinates of mesh nodes", "0 0 0 1 ", "1   # num cells", "# cell's type",
                       "4 ", "# cell's indices", "0 1 2 3 "}},
    GeometryLayoutRow{
      "HexahedronMesh3D",
      writtenBy<PoSFHexahedronMesh3D>([](PoSFHexahedronMesh3D& f) { f.setGeometry(8, c_hx, c_hy, c_hz, 1, c_cell8); }),
      {"8   # num nodes", "# x coordinates of mesh nodes", "0 1 1 0 0 1 1 0 ", "# y coordinates of mesh nodes",
       "0 0 1 1 0 0 1 1 ", "# z coordinates of mesh nodes", "0 0 0 0 1 1 1 1 ", "1   # num cells", "# cell's indices",
       "0 1 2 3 4 5 6 7 "}},
    GeometryLayoutRow{"TetrahedronMesh3D",
                      writtenBy<PoSFTetrahedronMesh3D>(
                        [](PoSFTetrahedronMesh3D& f) { f.setGeometry(4, c_tx, c_ty, c_tz, 1, c_cell4); }),
                      {"4   # num nodes", "# x coordinates of mesh nodes", "0 1 0 0 ", "# y coordinates of mesh nodes",
                       "0 0 1 0 ", "# z coordinates of mesh nodes", "0 0 0 1 ", "1   # num cells", "# cell's indices",
                       "0 1 2 3 "}},
    GeometryLayoutRow{"IrregularMesh1D",
                      writtenBy<PoSFIrregularMesh1D>(
                        [](PoSFIrregularMesh1D& f) {
                          const float x[] = {0, 0.5f};
                          f.setGeometry(2, x);
                        }),
                      {"2    # size", "# x coordinates of mesh nodes", "0 0.5 "}},
    GeometryLayoutRow{"RegularMesh1D",
                      writtenBy<PoSFRegularMesh1D>([](PoSFRegularMesh1D& f) { f.setGeometry(4, -1, 1); }),
                      {"4    # size", "-1 1 # xmin and xmax coordinates of mesh nodes"}}),
  [](const ::testing::TestParamInfo<GeometryLayoutRow>& info) { return std::string(info.param.name); });

// Text output names each set's index and binding in a comment, so the gaps between indices are
// visible to a reader. The counts come as string, scalar, vector, but the sets follow as scalar,
// string, vector; the two orders differ and both are part of the form.
TEST_F(DataSetBlock, SetCommentsCarryIndexAndBinding)
{
  OpenField<PoSFIrregularMesh1D> field;
  const float x[] = {0, 1};
  field.setGeometry(2, x);
  // Index 5 is added before index 2 on purpose: the expected lines list the sets by index, not in
  // the order they were added. This set is bound per cell, and for the two-node mesh no value line
  // is expected after its name.
  field.addValuesSet(5, x, PoMeshProperty::PER_CELL, "b");
  field.addValuesSet(2, x, "a");
  const SbString strings[] = {"p", "q"};
  field.addStringsSet(4, strings, "s");
  const SbVec3f vectors[] = {SbVec3f(1, 0, 0), SbVec3f(0, 1, 0)};
  field.addVecsSet(7, vectors, "v");

  const std::vector<std::string> lines = valueLines(writeValueBytes(field, false));
  const std::vector<std::string> expected = {"",
                                             "2    # size",
                                             "# x coordinates of mesh nodes",
                                             "0 1 ",
                                             "1   # number of string data-set",
                                             "2   # number of scalar data-set",
                                             "1   # number of vector data-set",
                                             "# set of scalars, index 2, binding per node",
                                             "\"a\"   # set name",
                                             "0 1 ",
                                             "# set of scalars, index 5, binding per cell",
                                             "\"b\"   # set name",
                                             "# set of strings, index 4",
                                             "\"s\"   # set name",
                                             "\"p\" \"q\" ",
                                             "# set of vectors, index 7",
                                             "\"v\"   # set name",
                                             "1 0 0 0 1 0 "};
  EXPECT_EQ(lines, expected);
}

// Checks both binary forms of the data-set block on a mesh with one node, where each scalar set
// holds one value.
TEST_F(DataSetBlock, BinaryFormCarriesIndicesOnlyWhenNeeded)
{
  OpenField<PoSFRegularMesh1D> field;
  field.setGeometry(1, 0.0f, 0.0f);
  const float value = 4.0f;
  field.addValuesSet(0, &value, "a");
  EXPECT_EQ(writeValueBytes(field, true), binaryBytes({binInt(1), binFloat(0), binFloat(0), binInt(0), binInt(1),
                                                       binInt(0), binString("a"), binFloat(4)}));

  // The index jumps from 0 to 3, so the position of a set no longer tells its index. The block now
  // begins with -1 where the string count would stand, followed by the three counts, and each set
  // is preceded by its index and its binding (1 for per node): 0, 1, "a", 4 and then 3, 1, "c", 4.
  field.addValuesSet(3, &value, "c");
  EXPECT_EQ(writeValueBytes(field, true),
            binaryBytes({binInt(1), binFloat(0), binFloat(0), binInt(-1), binInt(0), binInt(2), binInt(0), binInt(0),
                         binInt(1), binString("a"), binFloat(4), binInt(3), binInt(1), binString("c"), binFloat(4)}));
}

// In this layout the first count is that of the scalar sets, as its comment says, and the values
// follow the set comment directly. The reader has to notice this from the text, because the
// numbers alone would fit either layout.
TEST_F(DataSetBlock, OlderBlockHasNoStringsSetsAndNoNames)
{
  const std::string text = "3    # size\n"
                           "# x coordinates of mesh nodes\n"
                           "0 1 2\n"
                           "2   # number of scalar data-set\n"
                           "1   # number of vector data-set\n"
                           "# set of scalars, index 0, binding per node\n"
                           "1 2 3\n"
                           "# set of scalars, index 1, binding per node\n"
                           "4 5 6\n"
                           "# set of vectors, index 0\n"
                           "1 0 0 0 1 0 0 0 1\n";
  OpenField<PoSFIrregularMesh1D> field;
  ReadErrorCapture errors;
  ASSERT_TRUE(readValueBytes(field, text)) << errors.all();
  const PbMesh& mesh = field.getValue();
  EXPECT_EQ(mesh.getNumStringsSet(), 0);
  ASSERT_EQ(mesh.getNumValuesSet(), 2);
  ASSERT_EQ(mesh.getNumVecsSet(), 1);
  // A set without a name must report an empty string and not a null pointer, since callers
  // dereference the result as done here.
  EXPECT_STREQ(mesh.getValuesSetName(0)->getString(), "");
  EXPECT_STREQ(mesh.getVecsSetName(0)->getString(), "");
  // The last value of the second set and the last vector are checked because any miscount earlier
  // in the block would shift them.
  EXPECT_EQ(mesh.getValuesSet(1)[2], 6.0f);
  EXPECT_EQ(mesh.getVecsSet(0)[2], SbVec3f(0, 0, 1));
}

TEST_F(DataSetBlock, HandWrittenCommentsAtColumnZeroOrMissing)
{
  // The set comment of the first set stands at column 0; the second set has none: neither may
  // swallow the names and values after it.
  const std::string text = "2 0 1\n"
                           "0 # number of string data-set\n"
                           "2 # number of scalar data-set\n"
                           "0 # number of vector data-set\n"
                           "# set of scalars, index 0, binding per cell\n"
                           "\"first\" # set name\n"
                           "\"second\"\n"
                           "8 9\n";
  OpenField<PoSFIrregularMesh1D> field;
  ReadErrorCapture errors;
  ASSERT_TRUE(readValueBytes(field, text)) << errors.all();
  const PbMesh& mesh = field.getValue();
  ASSERT_EQ(mesh.getNumValuesSet(), 2);
  // The binding is taken from the set comment. The first set says "per cell"; the second has no
  // comment and falls back to per node.
  EXPECT_EQ(mesh.getValuesBinding(0), PbMesh::PER_CELL);
  EXPECT_STREQ(mesh.getValuesSetName(0)->getString(), "first");
  EXPECT_EQ(mesh.getValuesBinding(1), PbMesh::PER_NODE);
  EXPECT_STREQ(mesh.getValuesSetName(1)->getString(), "second");
  // The values 8 and 9 belong to the second set. The first is bound per cell and has no values on
  // this two-node mesh, so its name is followed directly by the next name.
  EXPECT_EQ(mesh.getValuesSet(1)[1], 9.0f);
}

// Binary input has no comments, so a missing comment must not count as a sign of the older layout
// there. Read that way, the counts 0, 1, 0 would begin as no scalar set and one vector set, and
// the name and values would be misread.
TEST_F(DataSetBlock, BinaryPlainBlockIsNeverTakenForTheOlderForm)
{
  const std::string bytes = binaryBytes(
    {binInt(2), binFloat(0), binFloat(1), binInt(0), binInt(1), binInt(0), binString("t"), binFloat(5), binFloat(6)});
  OpenField<PoSFRegularMesh1D> field;
  ReadErrorCapture errors;
  ASSERT_TRUE(readValueBytes(field, bytes)) << errors.all();
  ASSERT_EQ(field.getValue().getNumValuesSet(), 1);
  EXPECT_STREQ(field.getValue().getValuesSetName(0)->getString(), "t");
  EXPECT_EQ(field.getValue().getValuesSet(0)[1], 6.0f);
}

// The sign of a NaN is kept in both forms, as "-nan" in text and as the sign bit in binary.
// Comparing written text and bytes avoids comparing floats, which would fail because a NaN is not
// equal to itself.
TEST_F(DataSetBlock, NonFiniteValuesAreWrittenAsWordsInTextAndAsTheirBitsInBinary)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  OpenField<PoSFRegularMesh1D> field;
  field.setGeometry(5, 0.0f, 4.0f);
  const float values[] = {1.0f, nan, inf, -inf, -nan};
  field.addValuesSet(0, values, "t");
  const SbVec3f vectors[] = {SbVec3f(nan, -inf, 2.0f), SbVec3f(0.5f, inf, -nan), SbVec3f(0, 0, 0), SbVec3f(0, 0, 0),
                             SbVec3f(0, 0, 0)};
  field.addVecsSet(0, vectors, "v");

  const std::vector<std::string> lines = valueLines(writeValueBytes(field, false));
  // The indices below are counted back from the end and are unsigned, so fewer than four lines
  // would wrap to a huge index.
  ASSERT_GE(lines.size(), 4u);
  // The last four lines are the scalar values, the vector set's comment, its name and its
  // components. Counting from the end keeps this check independent of the geometry lines.
  EXPECT_EQ(lines[lines.size() - 4], "1 nan inf -inf -nan ");
  EXPECT_EQ(lines[lines.size() - 1], "nan -inf 2 0.5 inf -nan 0 0 0 0 0 0 0 0 0 ");

  // Binary is the plain layout, each value its four bytes.
  EXPECT_EQ(writeValueBytes(field, true),
            binaryBytes({binInt(5),      binFloat(0),   binFloat(4),    binInt(0),     binInt(1),      binInt(1),
                         binString("t"), binFloat(1),   binFloat(nan),  binFloat(inf), binFloat(-inf), binFloat(-nan),
                         binString("v"), binFloat(nan), binFloat(-inf), binFloat(2),   binFloat(0.5f), binFloat(inf),
                         binFloat(-nan), binFloat(0),   binFloat(0),    binFloat(0),   binFloat(0),    binFloat(0),
                         binFloat(0),    binFloat(0),   binFloat(0),    binFloat(0)}));
}

// A text values set (of three nodes), vectors set (of one node) or list of three coordinates as
// a person or another program may write it; the words are read where a value may stand, numbers
// as before, and a number past the float range as the infinity of its sign (never as 0).
enum class WordsIn { VALUES, VECTORS, COORDINATES };

struct ValueWordsRow {
  const char* name;
  // Selects which of the three readers gets the words, and with it the text built around them.
  WordsIn where;
  // Exactly three values in text form; comments and line breaks between them are allowed.
  std::string words;
  // A NaN stands for any NaN of the same sign, and the sign of a zero counts as well.
  float expected[3];
};

class ValueWords : public ::testing::TestWithParam<ValueWordsRow> {};

// Embeds the words in a complete mesh value, reads it and copies the three results into one array,
// so that the comparison is the same for scalars, vector components and coordinates.
TEST_P(ValueWords, ReadWhereAValueStands)
{
  tessaroTestInit();
  const ValueWordsRow& row = GetParam();
  ReadErrorCapture errors;
  float actual[3] = {};
  // Here the words are the x coordinates of three nodes, followed by a block without sets. The
  // reader must stop after the third word, or the count behind it would be lost.
  if (row.where == WordsIn::COORDINATES) {
    OpenField<PoSFIrregularMesh1D> field;
    ASSERT_TRUE(readValueBytes(field, "3 " + row.words + " 0 # number of string data-set\n0 # n\n0 # n\n"))
      << errors.all();
    ASSERT_EQ(field.getValue().getNumNodes(), 3);
    for (int i = 0; i < 3; ++i)
      actual[i] = field.getValue().getNodeCoord(i)[0];
  } else {
    const bool vectors = row.where == WordsIn::VECTORS;
    // For vectors the mesh has one node, so the three words are the components of a single vector;
    // for scalars it has three nodes with one word each. In both cases the words end the input, so
    // the last value has to be read without anything following it.
    const std::string text = vectors ? "1 0 1 0 # number of string data-set\n0 # n\n1 # n\n\"v\" " + row.words
                                     : "3 0 1 0 # number of string data-set\n1 # n\n0 # n\n\"a\" " + row.words;
    OpenField<PoSFRegularMesh1D> field;
    ASSERT_TRUE(readValueBytes(field, text)) << errors.all();
    const PbMesh& mesh = field.getValue();
    ASSERT_EQ(mesh.getNumValuesSet(), vectors ? 0 : 1);
    ASSERT_EQ(mesh.getNumVecsSet(), vectors ? 1 : 0);
    for (int i = 0; i < 3; ++i)
      actual[i] = vectors ? mesh.getVecsSet(0)[0][i] : mesh.getValuesSet(0)[i];
  }
  // A successful read is not enough: an error may have been posted on the way, and for these words
  // none is expected, not even for numbers outside the float range.
  EXPECT_TRUE(errors.messages.empty()) << errors.all();
  for (int i = 0; i < 3; ++i) {
    // A NaN compares unequal to everything, itself included, so it needs its own check.
    if (std::isnan(row.expected[i]))
      EXPECT_TRUE(std::isnan(actual[i])) << "value " << i << ": " << actual[i];
    else
      EXPECT_EQ(actual[i], row.expected[i]) << "value " << i;
    // Equality treats -0 and 0 as the same and says nothing about a NaN, so the sign is compared
    // separately. This is what makes a row such as "-1e-99999" demand -0.
    EXPECT_EQ(std::signbit(actual[i]), std::signbit(row.expected[i])) << "value " << i << ": " << actual[i];
  }
}

const float c_nan = std::numeric_limits<float>::quiet_NaN();
const float c_inf = std::numeric_limits<float>::infinity();

// Exponents with more digits than an int can hold must still give the right limit: 1e+999... is
// infinity, the negative tiny number is -0, and 0e999999999 stays 0 because its digits are zero. A
// number can also leave the range without an exponent: the one with 42 digits is about 1.2e41 in
// size, beyond the largest float of about 3.4e38, and becomes -infinity.
INSTANTIATE_TEST_SUITE_P(
  DataSetBlock, ValueWords,
  ::testing::Values(
    ValueWordsRow{"words_the_writer_writes", WordsIn::VALUES, "nan inf -inf", {c_nan, c_inf, -c_inf}},
    ValueWordsRow{"signed_words", WordsIn::VALUES, "+inf -nan +nan", {c_inf, -c_nan, c_nan}},
    ValueWordsRow{
      "words_among_numbers_and_comments", WordsIn::VALUES, "-1.5 # gap\n  nan\n-.5 ", {-1.5f, c_nan, -0.5f}},
    ValueWordsRow{"signed_numbers_as_before", WordsIn::VALUES, "-2 +3e1 -0.25", {-2.0f, 30.0f, -0.25f}},
    ValueWordsRow{"other_tools_spellings", WordsIn::VALUES, "NaN NAN Inf", {c_nan, c_nan, c_inf}},
    ValueWordsRow{"infinity_in_any_case", WordsIn::VALUES, "infinity -Infinity +INFINITY", {c_inf, -c_inf, c_inf}},
    ValueWordsRow{"numbers_past_the_float_range", WordsIn::VALUES, "1e39 -1e39 1e99999", {c_inf, -c_inf, c_inf}},
    ValueWordsRow{"exponents_past_every_bound",
                  WordsIn::VALUES,
                  "1e+99999999999999999999999 -1e-99999999999999999999999 0e999999999",
                  {c_inf, -0.0f, 0.0f}},
    ValueWordsRow{"long_numbers_past_the_float_range",
                  WordsIn::VALUES,
                  "-123456789012345678901234567890123456789012 3.5E+38 -0.000000001e99999",
                  {-c_inf, c_inf, -c_inf}},
    ValueWordsRow{"numbers_below_the_float_range", WordsIn::VALUES, "1e-50 -1e-99999 0.0000e-7", {0.0f, -0.0f, 0.0f}},
    ValueWordsRow{
      "largest_float_and_exponent_forms", WordsIn::VALUES, "3.4028235e38 1E2 5.", {3.4028235e38f, 100.0f, 5.0f}},
    ValueWordsRow{"vector_components", WordsIn::VECTORS, "-inf 7 nan", {-c_inf, 7.0f, c_nan}},
    ValueWordsRow{"vector_words_at_the_end_of_the_input", WordsIn::VECTORS, "nan 1 inf", {c_nan, 1.0f, c_inf}},
    ValueWordsRow{"vector_other_spellings", WordsIn::VECTORS, "-Infinity 1e40 NaN", {-c_inf, c_inf, c_nan}},
    ValueWordsRow{"coordinate_words", WordsIn::COORDINATES, "0 nan 2", {0.0f, c_nan, 2.0f}},
    ValueWordsRow{"coordinate_other_spellings", WordsIn::COORDINATES, "-INF Infinity 1e39", {-c_inf, c_inf, c_inf}}),
  [](const ::testing::TestParamInfo<ValueWordsRow>& info) { return std::string(info.param.name); });

// The older layout has to accept the same words as the current one. The infinity sits in the
// middle of the vector list, so the last vector also shows that reading went on in step after it.
TEST_F(DataSetBlock, OlderBlockReadsValueWords)
{
  const std::string text = "3    # size\n"
                           "# x coordinates of mesh nodes\n"
                           "0 1 2\n"
                           "1   # number of scalar data-set\n"
                           "1   # number of vector data-set\n"
                           "# set of scalars, index 0, binding per node\n"
                           "1 nan -inf\n"
                           "# set of vectors, index 0\n"
                           "1 0 0 inf 1 0 0 0 1\n";
  OpenField<PoSFIrregularMesh1D> field;
  ReadErrorCapture errors;
  ASSERT_TRUE(readValueBytes(field, text)) << errors.all();
  const PbMesh& mesh = field.getValue();
  ASSERT_EQ(mesh.getNumValuesSet(), 1);
  ASSERT_EQ(mesh.getNumVecsSet(), 1);
  EXPECT_EQ(mesh.getValuesSet(0)[0], 1.0f);
  EXPECT_TRUE(std::isnan(mesh.getValuesSet(0)[1]));
  EXPECT_EQ(mesh.getValuesSet(0)[2], -c_inf);
  EXPECT_EQ(mesh.getVecsSet(0)[1], SbVec3f(c_inf, 1, 0));
  EXPECT_EQ(mesh.getVecsSet(0)[2], SbVec3f(0, 0, 1));
}

// ---------------------------------------------------------------------------------------------
// Malformed values

struct MalformedRow {
  const char* name;
  // A pointer to the instance of expectRefused for the mesh kind. It lets one table hold rows for
  // all kinds without a separate test for each, and it receives the row itself to find the bytes
  // and the message.
  void (*check)(const struct MalformedRow& row); // expectRefused of the field kind
  // Called when the test runs, after the initialisation, because the binary rows build their bytes
  // with helpers from the test support.
  std::function<std::string()> bytes;
  // A part of the message that must appear among the captured errors; it need not be the whole
  // text.
  const char* message;
};

// Copies up to the terminating zero, so it suits the text rows. The binary rows contain zero bytes
// and use binaryBytes instead.
std::string textOf(const char* text)
{
  return text;
}

// The field holds its sample mesh and a values set; reading the row's bytes must fail with the
// row's message and leave that mesh as it was.
template <class Kind>
void expectRefused(const MalformedRow& row)
{
  OpenField<typename Kind::Field> field;
  Kind::setSample(field);
  // The extra set makes the check stricter: a failed read that keeps the geometry but drops the
  // data sets is noticed too.
  field.addValuesSet(0, sampleValues(field.getValue().getNumNodes(), 1.0f).data(), "kept");
  // The copy is taken before the read, so the final comparison is with the state the field had
  // then. This holds readers to parsing everything first and changing the field only at the end.
  OpenField<typename Kind::Field> reference;
  reference.setValue(field.getValue());
  ReadErrorCapture errors;
  EXPECT_FALSE(readValueBytes(field, row.bytes()));
  // The message is checked as well as the failure, since a value could be refused for a different
  // reason than the one the row is about.
  EXPECT_TRUE(errors.contains(row.message)) << "expected \"" << row.message << "\" in:\n" << errors.all();
  expectSameMesh(field.getValue(), reference.getValue());
}

class MalformedValue : public ::testing::TestWithParam<MalformedRow> {};

TEST_P(MalformedValue, FailsWithReadErrorAndLeavesMeshUnchanged)
{
  tessaroTestInit();
  GetParam().check(GetParam());
}

// The comment matters as much as the zero: it marks the block as the current layout. Rows that
// append to it go on with the scalar count, the vector count and the sets.
const char* const c_block = "0 # number of string data-set\n";

// A pyramid and a tetrahedron, with the comments a written file carries, under a cell count
// that may not match the two cell types.
std::string tetraPyramidWithNumCells(const char* numCells)
{
  // The first line gives 6 nodes and three coordinate lists. The cell types 5 and 4 ask for 5 + 4
  // = 9 indices, which is what the index list holds, so the value is consistent for "2" alone. The
  // comments have to stay, as the reader uses "# cell's indices" to notice where the list of types
  // ends.
  return std::string("6\n0 1 1 0 0.5 0.5\n0 0 1 1 0.5 0.5\n0 0 0 0 1 -1\n") + numCells +
         " # num cells\n# cell's type\n5 4\n# cell's indices\n0 1 2 3 4\n0 2 1 5\n" + c_block + "0 # n\n0 # n\n";
}

// Counts are checked before they are multiplied or used for storage. 65536 * 65536 is 2^32, which
// is 0 in 32 bits, and 268435456 cubed is 2^84, which does not fit in 64 bits either, so the
// message must show the true product. A count of 0 does not excuse the others: 16320 * 16320 * 0
// has no nodes, but the first two make 266342400. Messages number entries from 0, so "value 2 of
// 3" is the last one.
INSTANTIATE_TEST_SUITE_P(MeshFileForm, MalformedValue,
                         ::testing::
                           Values(MalformedRow{"negative_size", &expectRefused<IrregularMesh1DKind>,
                                               [] { return textOf("-1"); }, "size is -1; must not be negative"},
                                  MalformedRow{"size_over_the_limit", &expectRefused<RegularMesh1DKind>,
                                               [] { return textOf("2147483647 0 1"); }, "must be at most"},
                                  MalformedRow{"int_overflow_wraps_negative", &expectRefused<IrregularMesh1DKind>,
                                               [] { return textOf("2147483648 0 1"); }, "must not be negative"},
                                  MalformedRow{"list_shorter_than_size", &expectRefused<IrregularMesh1DKind>,
                                               [] { return textOf("3 0 1"); },
                                               "cannot read value 2 of 3 of the x coordinates"},
                                  MalformedRow{"missing_extent", &expectRefused<RegularMesh1DKind>,
                                               [] { return textOf("3 0"); }, "cannot read xmax"},
                                  MalformedRow{"no_block", &expectRefused<RegularMesh1DKind>,
                                               [] { return textOf("3 0 1"); }, "cannot read number of string data-set"},
                                  MalformedRow{"block_cut_after_first_count", &expectRefused<RegularMesh1DKind>,
                                               [] { return std::string("3 0 1 ") + c_block; },
                                               "cannot read number of scalar data-set"},
                                  MalformedRow{"negative_set_count", &expectRefused<RegularMesh1DKind>,
                                               [] { return std::string("3 0 1 ") + c_block + "-2 # n\n0 # n\n"; },
                                               "number of scalar data-set is -2; must not be negative"},
                                  MalformedRow{
                                    "huge_set_count", &expectRefused<RegularMesh1DKind>,
                                    [] { return std::string("3 0 1 ") + c_block + "2000000000 # n\n0 # n\n"; },
                                    "number of scalar data-set is 2000000000; must be at most"},
                                  MalformedRow{
                                    "fewer_sets_than_counted", &expectRefused<RegularMesh1DKind>,
                                    [] {
                                      // Two scalar sets are announced and one is present, complete
                                      // with its two values. The input then ends, so the failure
                                      // belongs to the name of set 1 and not to a value of set 0.
                                      return std::string("2 0 1 ") + c_block +
                                             "2 # n\n0 # n\n# set of scalars, index 0, binding per node\n\"a\" 1 2\n";
                                    },
                                    "cannot read name of scalar set 1"},
                                  MalformedRow{
                                    "values_set_cut_short", &expectRefused<RegularMesh1DKind>,
                                    [] { return std::string("3 0 1 ") + c_block + "1 # n\n0 # n\n\"a\" 1 2"; },
                                    "cannot read value 2 of 3 of the scalar set 0"},
                                  // Only the words nan, inf and infinity stand for a value; any other word is
                                  // refused, quoted in the message with the words that are read.
                                  MalformedRow{
                                    "word_in_place_of_a_value", &expectRefused<RegularMesh1DKind>,
                                    [] { return std::string("3 0 1 ") + c_block + "1 # n\n0 # n\n\"a\" 1 nonsense 2"; },
                                    "cannot read value 1 of 3 of the scalar set 0: \"nonsense\" is neither a number "
                                    "nor one of the words nan, inf and infinity (in any case, with an optional sign)"},
                                  MalformedRow{
                                    "longer_word_than_infinity", &expectRefused<RegularMesh1DKind>,
                                    [] { return std::string("3 0 1 ") + c_block + "1 # n\n0 # n\n\"a\" 1 infinite 2"; },
                                    "cannot read value 1 of 3 of the scalar set 0: \"infinite\" is neither"},
                                  MalformedRow{
                                    "word_running_into_digits", &expectRefused<RegularMesh1DKind>,
                                    [] { return std::string("3 0 1 ") + c_block + "1 # n\n0 # n\n\"a\" 1 nan5 2"; },
                                    "cannot read value 1 of 3 of the scalar set 0: \"nan5\""},
                                  MalformedRow{
                                    "number_running_into_a_word", &expectRefused<RegularMesh1DKind>,
                                    [] { return std::string("3 0 1 ") + c_block + "1 # n\n0 # n\n\"a\" 1 2NaN 2"; },
                                    "cannot read value 1 of 3 of the scalar set 0: \"2NaN\""},
                                  MalformedRow{
                                    "exponent_without_digits", &expectRefused<RegularMesh1DKind>,
                                    [] { return std::string("3 0 1 ") + c_block + "1 # n\n0 # n\n\"a\" 1 1e+ 2"; },
                                    "cannot read value 1 of 3 of the scalar set 0: \"1e+\""},
                                  MalformedRow{
                                    "hexadecimal_number", &expectRefused<RegularMesh1DKind>,
                                    [] { return std::string("3 0 1 ") + c_block + "1 # n\n0 # n\n\"a\" 1 0x10 2"; },
                                    "cannot read value 1 of 3 of the scalar set 0: \"0x10\""},
                                  MalformedRow{
                                    "sign_apart_from_its_word", &expectRefused<RegularMesh1DKind>,
                                    [] { return std::string("3 0 1 ") + c_block + "1 # n\n0 # n\n\"a\" 1 - inf 2"; },
                                    "cannot read value 1 of 3 of the scalar set 0: \"-\""},
                                  MalformedRow{
                                    "string_in_place_of_a_value", &expectRefused<RegularMesh1DKind>,
                                    [] { return std::string("3 0 1 ") + c_block + "1 # n\n0 # n\n\"a\" 1 \"2\" 3"; },
                                    "cannot read value 1 of 3 of the scalar set 0: \"\"\""},
                                  MalformedRow{"word_in_place_of_a_vector_component", &expectRefused<RegularMesh1DKind>,
                                               [] {
                                                 // The bad word is the second component, but the
                                                 // message counts whole vectors, hence "vector 0 of
                                                 // 1". The sign is quoted together with the word.
                                                 return std::string("1 0 1 ") + c_block +
                                                        "0 # n\n1 # n\n\"v\" 1 -nonsense 2";
                                               },
                                               "cannot read vector 0 of 1 of the vector set 0: \"-nonsense\""},
                                  // Coordinates read the same words and refuse the same others.
                                  MalformedRow{"coordinate_word", &expectRefused<IrregularMesh1DKind>,
                                               [] { return textOf("3 0 info 2"); },
                                               "cannot read value 1 of 3 of the x coordinates: \"info\""},
                                  MalformedRow{"extent_word", &expectRefused<RegularMesh1DKind>,
                                               [] { return textOf("3 0 Infinit"); },
                                               "cannot read xmax: \"Infinit\" is neither"},
                                  MalformedRow{"strings_set_cut_short", &expectRefused<RegularMesh1DKind>,
                                               [] {
                                                 // The string count is 1 here, so the shared c_block,
                                                 // which announces none, cannot be used. The mesh has
                                                 // two nodes and needs two strings; only the first is
                                                 // given.
                                                 return std::string(
                                                   "2 0 1 1 # number of string data-set\n0 # n\n0 # n\n\"s\" \"a\"");
                                               },
                                               "cannot read string 1 of 2 of the string set 0"},
                                  MalformedRow{
                                    "vectors_set_cut_short", &expectRefused<RegularMesh1DKind>,
                                    [] { return std::string("1 0 1 ") + c_block + "0 # n\n1 # n\n\"v\" 1 2"; },
                                    "cannot read vector 0 of 1 of the vector set 0"},
                                  // Sets of an empty mesh hold no values: an older block must still hold each set it
                                  // counts.
                                  MalformedRow{
                                    "older_block_counting_absent_sets", &expectRefused<RegularMesh1DKind>,
                                    [] { return textOf("0 0 1 1000000 # number of scalar data-set\n0 # n\n"); },
                                    "the block announces 1000000 scalar sets; scalar set 0 is missing"},
                                  // A current block written by hand without its comments is read in the older
                                  // layout; the error says so.
                                  MalformedRow{
                                    "current_block_without_comments", &expectRefused<IrregularMesh1DKind>,
                                    [] { return textOf("1 5 0 1 0 \"value\" 2"); },
                                    "cannot read vector 0 of 1 of the vector set 0: \"\"\" is neither a number "
                                    "nor one of the words nan, inf and infinity (in any case, with an "
                                    "optional sign) (the data-set block was read in the older layout"},
                                  MalformedRow{"binary_huge_set_count_of_empty_sets", &expectRefused<RegularMesh1DKind>,
                                               [] {
                                                 // With no nodes the sets hold no values, so the size
                                                 // of the mesh puts no limit on their number. The
                                                 // count 1 << 30 is 1073741824 and must be stopped by
                                                 // the fixed limit of 1048576.
                                                 return binaryBytes({binInt(0), binFloat(0), binFloat(1), binInt(0),
                                                                     binInt(1 << 30), binInt(0)});
                                               },
                                               "must be at most 1048576"},
                                  MalformedRow{"binary_sets_beyond_the_end", &expectRefused<RegularMesh1DKind>,
                                               [] {
                                                 // The count of 1000 is within the limit, so it
                                                 // passes that check; the input ends right after the
                                                 // counts, and the read has to stop at the first
                                                 // missing name.
                                                 return binaryBytes({binInt(0), binFloat(0), binFloat(1), binInt(0),
                                                                     binInt(1000), binInt(0)});
                                               },
                                               "cannot read name of scalar set 0"},
                                  MalformedRow{"binary_negative_strings_count", &expectRefused<RegularMesh1DKind>,
                                               [] {
                                                 // In this place -1 announces the indexed form, while
                                                 // any other negative number has to be refused as a
                                                 // count.
                                                 return binaryBytes({binInt(0), binFloat(0), binFloat(1), binInt(-7),
                                                                     binInt(0), binInt(0)});
                                               },
                                               "number of string data-set is -7"},
                                  MalformedRow{"binary_indexed_negative_index", &expectRefused<RegularMesh1DKind>,
                                               [] {
                                                 // After the marker -1 come the counts 0, 1, 0 and
                                                 // then the set's index, -4. The rest of the set is
                                                 // well formed, so the index is the one thing to
                                                 // refuse.
                                                 return binaryBytes({binInt(1), binFloat(0), binFloat(1), binInt(-1),
                                                                     binInt(0), binInt(1), binInt(0), binInt(-4),
                                                                     binInt(1), binString("a"), binFloat(1)});
                                               },
                                               "index of scalar set 0 is -4"},
                                  MalformedRow{"binary_indexed_bad_binding", &expectRefused<RegularMesh1DKind>,
                                               [] {
                                                 // Same layout as the row before, with a valid index
                                                 // 0 and a binding of 7, which is no known binding.
                                                 // It must be refused instead of being stored as it
                                                 // is.
                                                 return binaryBytes({binInt(1), binFloat(0), binFloat(1), binInt(-1),
                                                                     binInt(0), binInt(1), binInt(0), binInt(0),
                                                                     binInt(7), binString("a"), binFloat(1)});
                                               },
                                               "binding of scalar set 0 is 7"},
                                  MalformedRow{"binary_string_length_beyond_the_end", &expectRefused<RegularMesh1DKind>,
                                               [] {
                                                 // The bytes end with the name: a 4-byte length and
                                                 // the four characters "abcd". No value follows, as
                                                 // the read must already fail at the name.
                                                 std::string bytes =
                                                   binaryBytes({binInt(1), binFloat(0), binFloat(1), binInt(0),
                                                                binInt(1), binInt(0), binString("abcd")});
                                                 // Eight bytes from the end is the first byte of the
                                                 // length. Inventor's binary form stores the high
                                                 // byte first, so the length 4 becomes 0x7f000004,
                                                 // about two billion, and the reader must see that
                                                 // the input cannot hold it before it uses that
                                                 // number.
                                                 bytes[bytes.size() - 8] = '\x7f'; // the length word of the name
                                                 return bytes;
                                               },
                                               "cannot read name of scalar set 0"},
                                  // Grids: counts whose product does not fit, lists shorter than their counts.
                                  MalformedRow{"grid2d_node_count_overflow", &expectRefused<CartesianGrid2DKind>,
                                               [] { return textOf("65536 65536 0 0"); },
                                               "num_x * num_y is 4294967296; must be at most"},
                                  MalformedRow{"grid2d_z_list_cut_short", &expectRefused<CartesianGrid2DKind>,
                                               [] { return textOf("1 2 0 0 0 1 1 5"); },
                                               "cannot read value 1 of 2 of the z coordinates"},
                                  MalformedRow{"rectilinear_axis_cut_short", &expectRefused<ParalCartesianGrid2DKind>,
                                               [] { return textOf("3 2 0 1"); },
                                               "cannot read value 2 of 3 of the x coordinates"},
                                  MalformedRow{"polar_axis_cut_short", &expectRefused<PolarGrid2DKind>,
                                               [] { return textOf("2 3 1 2 0 1"); },
                                               "cannot read value 2 of 3 of the t coordinates"},
                                  MalformedRow{
                                    "uniform_grid2d_negative_count", &expectRefused<RegularCartesianGrid2DKind>,
                                    [] { return textOf("4 -4 0 0 1 1 0"); }, "num_y is -4; must not be negative"},
                                  MalformedRow{"grid3d_node_count_overflow", &expectRefused<RegularCartesianGrid3DKind>,
                                               [] { return textOf("2000 2000 2000 0 0 0 1 1 1"); },
                                               "num_x * num_y * num_z is 8000000000"},
                                  // The node count is 0, but the grid forms num_x * num_y first.
                                  MalformedRow{"grid3d_zero_count_beside_huge_ones",
                                               &expectRefused<RegularCartesianGrid3DKind>,
                                               [] { return textOf("65283 196608 0 0 0 0 1 1 1"); },
                                               "num_x * num_y * num_z is 12835160064"},
                                  MalformedRow{
                                    "grid3d_counts_at_the_limit_each", &expectRefused<CartesianGrid3DKind>,
                                    [] { return textOf("268435456 268435456 268435456"); },
                                    "num_x * num_y * num_z is 19342813113834066795298816"},
                                  MalformedRow{
                                    "grid3d_without_nodes_but_huge_tables", &expectRefused<CartesianGrid3DKind>,
                                    [] { return textOf("16320 16320 0"); },
                                    "is 0, but its other counts make 266342400"},
                                  MalformedRow{
                                    "grid2d_without_nodes_but_huge_tables", &expectRefused<CartesianGrid2DKind>,
                                    [] { return textOf("0 200000000"); }, "is 0, but its other counts make 200000000"},
                                  MalformedRow{
                                    "curvilinear_grid3d_list_cut_short", &expectRefused<CartesianGrid3DKind>,
                                    [] { return textOf("2 1 1 0 1 0 0"); },
                                    "cannot read value 0 of 2 of the z coordinates"},
                                  MalformedRow{"rectilinear_grid3d_huge_axis", &expectRefused<ParalCartesianGrid3DKind>,
                                               [] { return textOf("1000000 1000 1 0"); },
                                               "num_x * num_y * num_z is 1000000000"},
                                  // Unstructured meshes: cell sizes and node indices are checked before the mesh sees
                                  // them.
                                  MalformedRow{"indexed2d_cell_of_no_node", &expectRefused<IndexedMesh2DKind>,
                                               [] { return textOf("3 0 1 0 0 0 1 0 2 3 0 0 1 2"); },
                                               "cell 1 has 0 nodes; must have at least 1"},
                                  MalformedRow{"indexed2d_node_index_too_large", &expectRefused<IndexedMesh2DKind>,
                                               [] { return textOf("3 0 1 0 0 0 1 0 1 3 0 1 3"); },
                                               "entry 2 of the cell's indices is node 3; must be in [0, 3)"},
                                  MalformedRow{"indexed2d_negative_node_index", &expectRefused<IndexedMesh2DKind>,
                                               [] { return textOf("3 0 1 0 0 0 1 0 1 3 0 -1 2"); },
                                               "is node -1; must be in [0, 3)"},
                                  MalformedRow{"indexed2d_cell_sizes_sum_overflow", &expectRefused<IndexedMesh2DKind>,
                                               [] { return textOf("3 0 1 0 0 0 1 0 2 200000000 200000000"); },
                                               "the cells hold more than 268435456 node indices"},
                                  MalformedRow{"indexed2d_negative_cell_count", &expectRefused<IndexedMesh2DKind>,
                                               [] { return textOf("3 0 1 0 0 0 1 0 -1"); },
                                               "num cells is -1; must not be negative"},
                                  MalformedRow{"triangle_cell_count_overflow", &expectRefused<TriangleMesh2DKind>,
                                               [] { return textOf("3 0 1 0 0 0 1 0 100000000"); },
                                               "number of cell's indices is 300000000"},
                                  MalformedRow{"triangle_node_index_too_large", &expectRefused<TriangleMesh2DKind>,
                                               [] { return textOf("3 0 1 0 0 0 1 0 1 0 1 7"); },
                                               "is node 7; must be in [0, 3)"},
                                  MalformedRow{"quadrangle_indices_cut_short", &expectRefused<QuadrangleMesh2DKind>,
                                               [] { return textOf("4 0 1 1 0 0 0 1 1 0 1 0 1 2"); },
                                               "cannot read value 3 of 4 of the cell's indices"},
                                  MalformedRow{"indexed3d_unknown_cell_type", &expectRefused<IndexedMesh3DKind>,
                                               [] { return textOf("4 0 1 0 0 0 0 1 0 0 0 0 1 1 7"); },
                                               "cell 0 has 7 nodes; must have 4, 5, 6 or 8"},
                                  // A cell count that does not match the cell types list is named as such, not
                                  // found later as a misread data-set block.
                                  MalformedRow{"indexed3d_more_cell_types_than_cells",
                                               &expectRefused<IndexedMesh3DKind>,
                                               [] { return tetraPyramidWithNumCells("1"); },
                                               "the comment \"# cell's indices\" comes 1 values after the last of the "
                                               "1 cell types"},
                                  MalformedRow{
                                    "indexed3d_fewer_cell_types_than_cells", &expectRefused<IndexedMesh3DKind>,
                                    [] { return tetraPyramidWithNumCells("3"); },
                                    "the cell types end after 2 entries, at the comment \"# cell's indices\", but num "
                                    "cells is 3"},
                                  MalformedRow{"indexed3d_node_index_too_large", &expectRefused<IndexedMesh3DKind>,
                                               [] { return textOf("4 0 1 0 0 0 0 1 0 0 0 0 1 1 4 0 1 2 4"); },
                                               "is node 4; must be in [0, 4)"},
                                  MalformedRow{"hexahedron_node_index_negative", &expectRefused<HexahedronMesh3DKind>,
                                               [] { return textOf("1 0 0 0 1 0 0 0 0 0 0 0 -5"); },
                                               "is node -5; must be in [0, 1)"},
                                  MalformedRow{
                                    "tetrahedron_cell_count_overflow", &expectRefused<TetrahedronMesh3DKind>,
                                    [] { return textOf("1 0 0 0 2147483647"); },
                                    "num cells is 2147483647; must be at most"},
                                  MalformedRow{"binary_triangle_index_too_large", &expectRefused<TriangleMesh2DKind>,
                                               [] {
                                                 // Three nodes with x = 0, 1, 0 and y = 0, 0, 1, then
                                                 // the flag 0 for a flat mesh, one cell and its
                                                 // indices 0, 1 and 1 << 30. The last is a valid int
                                                 // but far outside [0, 3), so the range check is what
                                                 // has to catch it.
                                                 return binaryBytes({binInt(3), binFloat(0), binFloat(1), binFloat(0),
                                                                     binFloat(0), binFloat(0), binFloat(1), binInt(0),
                                                                     binInt(1), binInt(0), binInt(1), binInt(1 << 30)});
                                               },
                                               "is node 1073741824; must be in [0, 3)"}),
                         [](const ::testing::TestParamInfo<MalformedRow>& info) {
                           // The names are used unchanged, so a new row needs a unique name made
                           // of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Field semantics

class MeshFieldSemantics : public ::testing::Test {
protected:
  void SetUp() override { tessaroTestInit(); }
};

// Comparison is no way to find out whether a mesh changed: even a field compared with itself is
// reported as different. Two untouched fields of the same type and fields of different types are
// covered too, and == and != must agree with isSame.
TEST_F(MeshFieldSemantics, NeverSameNorEqual)
{
  PoSFIrregularMesh1D a, b;
  PoSFRegularMesh1D other;
  EXPECT_FALSE(a.isSame(a));
  EXPECT_FALSE(a.isSame(b));
  EXPECT_FALSE(a.isSame(other));
  EXPECT_EQ(a == b, 0);
  EXPECT_TRUE(a != a);
}

// Applies each way of changing the mesh to a new node and looks at two effects: a new node id,
// which caches depend on, and a cleared default flag, without which the field might be left out
// when the node is written.
TEST_F(MeshFieldSemantics, EveryChangeNotifiesTheNodeAndClearsTheDefault)
{
  struct Change {
    const char* name;
    // Gets the node and not the field, so that a row can also use the adders that belong to the
    // node.
    std::function<void(PoIrregularMesh1D*)> apply;
  };
  const float x[] = {0, 1, 2};
  const SbString strings[] = {"a", "b", "c"};
  const SbVec3f vectors[] = {SbVec3f(0, 0, 1), SbVec3f(0, 1, 0), SbVec3f(1, 0, 0)};
  // The lambdas refer to the arrays above by reference, which is fine as long as they run inside
  // this test.
  const Change changes[] = {
    {"setGeometry", [&](PoIrregularMesh1D* n) { n->mesh.setGeometry(3, x); }},
    {"setValue", [&](PoIrregularMesh1D* n) { n->mesh.setValue(PbIrregularMesh1D(3, x)); }},
    {"operator=",
     [&](PoIrregularMesh1D* n) {
       PoSFIrregularMesh1D other;
       other.setGeometry(3, x);
       // The source field ends with the lambda, so the node's field has to keep a mesh of its own.
       n->mesh = other;
     }},
    {"copyFrom",
     [&](PoIrregularMesh1D* n) {
       PoSFIrregularMesh1D other;
       other.setGeometry(3, x);
       n->mesh.copyFrom(other);
     }},
    {"field addValuesSet", [&](PoIrregularMesh1D* n) { n->mesh.addValuesSet(0, x, "v"); }},
    {"node addValuesSet per cell", [&](PoIrregularMesh1D* n) { n->addValuesSet(0, x, PoMeshProperty::PER_CELL, "v"); }},
    {"node addStringsSet", [&](PoIrregularMesh1D* n) { n->addStringsSet(0, strings, "s"); }},
    {"node addVecsSet", [&](PoIrregularMesh1D* n) { n->addVecsSet(0, vectors, "w"); }},
    {"read",
     [&](PoIrregularMesh1D* n) { EXPECT_TRUE(n->mesh.set("1 5 0 # number of string data-set\n0 # n\n0 # n")); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // Each change gets a new node, because the default flag does not come back once it is cleared
    // and an earlier change would hide a missing one.
    PoIrregularMesh1D* node = new PoIrregularMesh1D;
    node->ref();
    EXPECT_TRUE(node->mesh.isDefault());
    // The id is taken immediately before the change, so creating and referencing the node cannot
    // account for the difference.
    const SbUniqueId before = node->getNodeId();
    change.apply(node);
    EXPECT_NE(node->getNodeId(), before);
    EXPECT_FALSE(node->mesh.isDefault());
    node->unref();
  }
}

// Overwrites the caller's vectors after they were handed over. If the mesh had kept the pointers,
// both checks would read -1 in place of 2 and 6.
TEST_F(MeshFieldSemantics, AddersCopyTheCallersArrays)
{
  PoIrregularMesh1D* node = new PoIrregularMesh1D;
  node->ref();
  std::vector<float> x = {0, 1, 2};
  node->mesh.setGeometry(3, x.data());
  std::vector<float> values = {4, 5, 6};
  // Index 1 is used with index 0 left free, so reading the set back also shows that the index is
  // kept and not closed up.
  node->addValuesSet(1, values.data(), "v");
  x.assign(3, -1.0f);
  values.assign(3, -1.0f);
  EXPECT_EQ(node->getMesh()->getNodeCoord(2)[0], 2.0f);
  EXPECT_EQ(node->getMesh()->getValuesSet(1)[2], 6.0f);
  node->unref();
}

// The call takes any field, so the type has to be checked inside it. The two meshes differ in
// size, 1 and 4 nodes, which makes a wrongly copied mesh visible in the node count.
TEST_F(MeshFieldSemantics, CopyFromAnotherFieldTypeChangesNothing)
{
  PoSFIrregularMesh1D field;
  const float x[] = {3};
  field.setGeometry(1, x);
  PoSFRegularMesh1D other;
  other.setGeometry(4, 0, 1);
  field.copyFrom(other);
  EXPECT_EQ(field.getValue().getNumNodes(), 1);
}

TEST_F(MeshFieldSemantics, NodeCopyAndConnectionCarryTheMesh)
{
  PoRegularMesh1D* source = new PoRegularMesh1D;
  source->ref();
  source->mesh.setGeometry(4, 1.0f, 2.0f);
  const float values[] = {1, 2, 3, 4};
  source->addValuesSet(0, values, "v");

  // The copy starts without a reference, so it is referenced before use and released at the end
  // like the others.
  PoRegularMesh1D* copy = static_cast<PoRegularMesh1D*>(source->copy());
  copy->ref();
  expectSameMesh(*copy->getMesh(), *source->getMesh());

  PoRegularMesh1D* connected = new PoRegularMesh1D;
  connected->ref();
  ASSERT_TRUE(connected->mesh.connectFrom(&source->mesh));
  // The source is changed after the connection is made, so the 5 shows that a later change
  // arrives. The first value of the source was 1, which a mere copy at connection time would still
  // show.
  source->mesh.setGeometry(4, 5.0f, 6.0f);
  EXPECT_EQ(connected->getMesh()->getNodeCoord(0)[0], 5.0f);

  connected->unref();
  copy->unref();
  source->unref();
}

// The order of registration is part of what is tested: each type must have a larger key than the
// one before it. A new field type has to be entered here at the place where it is registered.
TEST_F(MeshFieldSemantics, FieldsRegisterInOrderUnderPoSFMesh)
{
  const char* const names[] = {"PoSFCartesianGrid3D",        "PoSFParalCartesianGrid3D", "PoSFRegularCartesianGrid3D",
                               "PoSFIndexedMesh3D",          "PoSFHexahedronMesh3D",     "PoSFTetrahedronMesh3D",
                               "PoSFCartesianGrid2D",        "PoSFPolarGrid2D",          "PoSFParalCartesianGrid2D",
                               "PoSFRegularCartesianGrid2D", "PoSFIndexedMesh2D",        "PoSFTriangleMesh2D",
                               "PoSFQuadrangleMesh2D",       "PoSFIrregularMesh1D",      "PoSFRegularMesh1D"};
  const SoType base = PoSFMesh::getClassTypeId();
  EXPECT_EQ(base.getName(), SbName("PoSFMesh"));
  EXPECT_EQ(base.getParent(), SoSField::getClassTypeId());
  // The base type exists to be the common parent; there is no instance of it to create, unlike the
  // types in the list.
  EXPECT_FALSE(base.canCreateInstance());
  // Starting from the base also requires that it is registered before the first derived type.
  SoType previous = base;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const SoType type = SoType::fromName(name);
    ASSERT_FALSE(type.isBad());
    EXPECT_EQ(type.getParent(), base);
    EXPECT_LT(previous.getKey(), type.getKey());
    ASSERT_TRUE(type.canCreateInstance());
    SoField* field = static_cast<SoField*>(type.createInstance());
    EXPECT_EQ(field->getTypeId(), type);
    // Fields are not reference counted like nodes, so the instance is deleted directly.
    delete field;
    previous = type;
  }
}

// A mesh given in pointer mode shares the caller's arrays; a read must not hand that mesh
// buffers it frees afterwards.
TEST_F(MeshFieldSemantics, ReadAfterPointerModeValueOwnsItsArrays)
{
  // Declared outside the inner block so that it outlives the arrays it was first given.
  OpenField<PoSFParalCartesianGrid2D> field;
  {
    std::vector<float> x = {0, 1, 2}, y = {0, 1};
    // FALSE selects pointer mode: the mesh keeps the addresses of x and y and does not copy them.
    PbParalCartesianGrid2D shared(3, 2, x.data(), y.data(), FALSE);
    field.setValue(shared);
    OpenField<PoSFParalCartesianGrid2D> source;
    ParalCartesianGrid2DKind::setSample(source);
    source.addValuesSet(0, sampleValues(6, 0).data(), "v");
    ReadErrorCapture errors;
    ASSERT_TRUE(readValueBytes(field, writeValueBytes(source, false))) << errors.all();
    // The arrays are overwritten after the read. If the read had kept the shared pointers, or had
    // written into them, the comparison below would find -7 or lost values.
    x.assign(3, -7.0f);
    y.assign(2, -7.0f);
    expectSameMesh(field.getValue(), source.getValue());
  }
  // The caller's arrays are gone; the field's mesh still reads its own.
  EXPECT_EQ(field.getValue().getNodeCoord(5)[0], 2.0f);
  // Read after the inner block has ended, so memory that belonged to it would be a dangling access
  // here.
  EXPECT_EQ(field.getValue().getValuesSet(0)[5], sampleValues(6, 0)[5]);
}

// Any flag other than 0 has to be followed by z, not just the 1 that the writer produces. The text
// is read as counts 1 and 2, x = 0 0, y = 0 1, flag 2, z = 7 8, so node 1 is (0, 1, 8). The second
// half checks the opposite case, where flag 0 must leave no z behind.
TEST_F(DataSetBlock, DimensionFlagOfTwoAnnouncesZ)
{
  const std::string text = "1 2 0 0 0 1 2 7 8 0 # number of string data-set\n0 # n\n0 # n\n";
  OpenField<PoSFCartesianGrid2D> field;
  ReadErrorCapture errors;
  ASSERT_TRUE(readValueBytes(field, text)) << errors.all();
  EXPECT_EQ(field.getValue().getNodeCoord(1), SbVec3f(0, 1, 8));

  OpenField<PoSFCartesianGrid2D> flat;
  const float x[] = {0, 0}, y[] = {0, 1};
  flat.setGeometry(1, 2, x, y, nullptr);
  const std::string written = writeValueBytes(flat, false);
  const std::vector<std::string> lines = valueLines(written);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "0   # 2D mesh"), lines.end());
  OpenField<PoSFCartesianGrid2D> readBack;
  // The field has a z list before it reads the flat grid, so a reader that skips z without
  // clearing the old one is found out.
  readBack.setGeometry(1, 2, x, y, x); // z before the read
  ASSERT_TRUE(readValueBytes(readBack, written)) << errors.all();
  int numX = 0, numY = 0;
  // The pointer starts out non-null, so the null expected at the end must come from getGeometry
  // and cannot be the initial value.
  const float *xs = nullptr, *ys = nullptr, *zs = x;
  readBack.getValue().getGeometry(numX, numY, xs, ys, zs);
  EXPECT_EQ(zs, nullptr) << "a flat grid reads back without z";
}
