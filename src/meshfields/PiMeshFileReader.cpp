/*
 * Reads mesh data from an Inventor input item by item, checks it, and hands it to a mesh only once
 * everything has been read. The reader's methods take single values, counts and lists, and a
 * failure posts an error and returns FALSE, so callers chain the reads with || or && and stop at
 * the first one. The free functions fix the order of the items: counts come first because they
 * size the lists, and nodes come before cells because the node count bounds the cell indices. Text
 * and binary input share these paths, but comments and word tokens exist only in text.
 */
#include "PiMeshFileReader.h"

#include "internal/FloatTokens.h"

#include <Tessaro/mesh/PbGrid2D.h>
#include <Tessaro/mesh/PbGrid3D.h>

#include <Inventor/SoInput.h>
#include <Inventor/errors/SoReadError.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Lists are reserved up to this many entries at first and grow as values arrive.
const int c_initialReserve = 1 << 16;

// The characters of a number or of a word standing for one; a token runs to the first other
// character, so "nan5" or "1.5x" are refused whole rather than read in part.
bool isTokenCharacter(char c)
{
  // The underscore counts as part of a token so that "1_000" is judged as one piece and not read
  // as 1 with "_000" left behind.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.' || c == '_';
}

// Longest token kept; a longer one is refused with its start.
const size_t c_maxTokenLength = 256;

} // namespace

// The name is kept as a pointer for later messages, so its text must outlive the reader.
PiMeshFileReader::PiMeshFileReader(SoInput* in, const char* fieldName)
  : m_in(in), m_fieldName(fieldName ? fieldName : "mesh field")
{
}

SbBool PiMeshFileReader::isBinary() const
{
  return m_in->isBinary();
}

// The message is formatted into its own string first, so that the field name can go before it and
// the note, if one is set, after it. The result is FALSE in every case, which lets callers write
// "return fail(...)".
SbBool PiMeshFileReader::fail(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  SbString text;
  text.vsprintf(format, args);
  va_end(args);
  if (m_note)
    SoReadError::post(m_in, "%s: %s (%s)", m_fieldName, text.getString(), m_note);
  else
    SoReadError::post(m_in, "%s: %s", m_fieldName, text.getString());
  return FALSE;
}

SbBool PiMeshFileReader::readInt(int& value, const char* item)
{
  if (!m_in->read(value))
    return fail("cannot read %s", item);
  return TRUE;
}

SbBool PiMeshFileReader::readCoordinate(float& value, const char* item)
{
  SbString refused;
  if (!readFloat(value, refused))
    return fail("cannot read %s%s", item, refusal(refused).getString());
  return TRUE;
}

// On failure, refused tells two cases apart: it holds the offending text when something other than
// a number was found, and stays empty when the input gave nothing to read or the binary read
// failed. Callers pass it through refusal() to complete their message.
SbBool PiMeshFileReader::readFloat(float& value, SbString& refused)
{
  refused.makeEmpty();
  // The input object's float read turns NaN and the infinities into 0 in binary, cannot read
  // them at all in text, and reads a number past the float range as 0.
  if (m_in->isBinary())
    return m_in->readBinaryArray(&value, 1);
  char c = 0;
  if (!m_in->read(c)) // skips white space and comments
    return FALSE;
  std::string token;
  while (isTokenCharacter(c) && token.size() < c_maxTokenLength) {
    token += c;
    // The read above skips white space but get does not, so a blank ends the token. At the end of
    // the input c is set to 0, which keeps the code below from putting back a character that was
    // never read.
    if (!m_in->get(c)) {
      c = 0;
      break;
    }
  }
  // The character that ended the token belongs to the next item: in "1.5]" the bracket must still
  // be there for whoever reads on.
  if (c && !isTokenCharacter(c))
    m_in->putBack(c);
  // When the very first character cannot start a number, it becomes the token itself, so that the
  // message can show it.
  if (token.empty() && c)
    token = c;
  if (token.size() >= c_maxTokenLength)
    token += "...";
  if (tessaro::floattokens::parse(token, value))
    return TRUE;
  refused = token.c_str();
  return FALSE;
}

// An empty token gives an empty string, so callers can append the result to their message without
// a test.
SbString PiMeshFileReader::refusal(const SbString& token)
{
  SbString text;
  if (token.getLength() > 0)
    text.sprintf(": \"%s\" is neither a number nor one of the words nan, inf and infinity (in any case, with an "
                 "optional sign)",
                 token.getString());
  return text;
}

// Accepts 0 to c_maxCount, both included. product() relies on this range for its 64-bit steps, so
// counts have to pass through here first.
SbBool PiMeshFileReader::readCount(int& count, const char* item)
{
  if (!readInt(count, item))
    return FALSE;
  if (count < 0)
    return fail("%s is %d; must not be negative", item, count);
  if (count > c_maxCount)
    return fail("%s is %d; must be at most %d", item, count, c_maxCount);
  return TRUE;
}

// Sets result to the true product, 0 if a count is 0, while the limits are tested on the product
// of the non-zero counts. For 0, 5 and 7 that product is 35, which is checked against
// c_maxEmptyExtent, and result becomes 0.
SbBool PiMeshFileReader::product(int& result, const char* item, int a, int b, int c)
{
  // A zero count makes the product 0, but the meshes multiply their counts in other orders
  // too (a 3D grid forms numX * numY before numZ): the non-zero counts must fit together.
  // The counts are at most c_maxCount each, so every step below stays within 64 bits.
  int64_t nonZero = 1;
  // The double goes on multiplying after the integer product has stopped at the limit, so the
  // message can give the full size without an integer overflow.
  double wanted = 1.0;
  bool tooLarge = false;
  for (int count : {a, b, c}) {
    if (count == 0)
      continue;
    wanted *= double(count);
    if (!tooLarge) {
      nonZero *= int64_t(count);
      tooLarge = nonZero > c_maxCount;
    }
  }
  // This comes before the test for zero counts on purpose: 0, 50000 and 50000 are refused here
  // because 2500000000 does not fit an int, although the product with the 0 would.
  if (tooLarge)
    return fail("%s is %.0f; must be at most %d", item, wanted, c_maxCount);
  const bool empty = a == 0 || b == 0 || c == 0;
  // A grid without nodes still sizes its row tables by its other counts, and no data in the
  // file stands behind them.
  if (empty && nonZero > c_maxEmptyExtent)
    return fail("%s is 0, but its other counts make %lld; a mesh without nodes may have at most %d", item,
                (long long)nonZero, c_maxEmptyExtent);
  result = empty ? 0 : int(nonZero);
  return TRUE;
}

// Limits nodes that are computed from axes instead of being listed. Two axes of 10000 values each
// take 20000 numbers in the file but stand for 100000000 nodes, so the length of the file puts no
// limit on them. The bound itself is still allowed.
SbBool PiMeshFileReader::generatedNodes(int numNodes, int bound, const char* item)
{
  if (numNodes > bound)
    return fail("%s is %d nodes that the file does not list; at most %d may be declared so (an application raises "
                "the bound with PoSFMesh::setMaxGeneratedNodes or the environment variable "
                "TESSARO_MAX_GENERATED_NODES)",
                item, numNodes, bound);
  return TRUE;
}

SbBool PiMeshFileReader::readFloats(int count, std::vector<float>& values, const char* item)
{
  values.clear();
  // Reserving the full count would let a short file with a huge count claim the memory before the
  // first missing value is noticed.
  values.reserve(size_t(std::min(count, c_initialReserve)));
  SbString refused;
  for (int i = 0; i < count; ++i) {
    float value = 0.0f;
    if (!readFloat(value, refused))
      return fail("cannot read value %d of %d of the %s%s", i, count, item, refusal(refused).getString());
    values.push_back(value);
  }
  return TRUE;
}

SbBool PiMeshFileReader::readInts(int count, std::vector<int>& values, const char* item)
{
  values.clear();
  values.reserve(size_t(std::min(count, c_initialReserve)));
  for (int i = 0; i < count; ++i) {
    int value = 0;
    if (!m_in->read(value))
      return fail("cannot read value %d of %d of the %s", i, count, item);
    values.push_back(value);
  }
  return TRUE;
}

// Each index must lie in [0, numNodes), so a mesh without nodes can have no indices. A numCells of
// 0 or more says that a list of cell types came before and turns on the check for a misplaced
// comment; a negative one turns it off.
SbBool PiMeshFileReader::readNodeIndices(int count, int numNodes, std::vector<int>& indices, const char* item,
                                         int numCells)
{
  indices.clear();
  indices.reserve(size_t(std::min(count, c_initialReserve)));
  for (int i = 0; i < count; ++i) {
    // Before the first index the comment is where it belongs, hence i > 0. If the file has 5 cell
    // types but num cells is 3, the last two types are taken as indices, provided they are in
    // range, and the comment turns up at i = 2.
    if (numCells >= 0 && i > 0 && commentAhead(c_cellIndicesComment))
      return fail("the comment \"# %s\" comes %d values after the last of the %d cell types: there are more cell "
                  "types than num cells",
                  c_cellIndicesComment, i, numCells);
    int index = 0;
    if (!m_in->read(index))
      return fail("cannot read value %d of %d of the %s", i, count, item);
    if (index < 0 || index >= numNodes)
      return fail("entry %d of the %s is node %d; must be in [0, %d)", i, item, index, numNodes);
    indices.push_back(index);
  }
  return TRUE;
}

// Reads the number of nodes of each cell and adds them up in total, which is the number of indices
// to read next. With a null allowed list, any size from 1 up is accepted.
SbBool PiMeshFileReader::readCellSizes(int numCells, const int* allowed, int numAllowed, std::vector<int>& sizes,
                                       int& total)
{
  sizes.clear();
  sizes.reserve(size_t(std::min(numCells, c_initialReserve)));
  int64_t sum = 0;
  for (int i = 0; i < numCells; ++i) {
    // A cell count that does not match the cell types runs over into the indices (or the
    // indices into the data-set block), and fails far from the fault: the comment that opens
    // the indices marks where the types end.
    if (commentAhead(c_cellIndicesComment))
      return fail("the cell types end after %d entries, at the comment \"# %s\", but num cells is %d", i,
                  c_cellIndicesComment, numCells);
    int size = 0;
    if (!m_in->read(size))
      return fail("cannot read value %d of %d of the cell types", i, numCells);
    sizes.push_back(size);
    if (allowed) {
      if (std::find(allowed, allowed + numAllowed, size) == allowed + numAllowed) {
        // Joins the allowed sizes for the message: 4, 5, 6 and 8 become "4, 5, 6 or 8".
        SbString list;
        for (int k = 0; k < numAllowed; ++k) {
          if (k)
            list += k + 1 == numAllowed ? " or " : ", ";
          list.addIntString(allowed[k]);
        }
        return fail("cell %d has %d nodes; must have %s", i, size, list.getString());
      }
    } else if (size < 1) {
      return fail("cell %d has %d nodes; must have at least 1", i, size);
    }
    // Testing after each addition keeps the sum within c_maxCount before the next size is added,
    // so it cannot overflow and fits the int total at the end.
    sum += size;
    if (sum > c_maxCount)
      return fail("the cells hold more than %d node indices", c_maxCount);
  }
  total = int(sum);
  return TRUE;
}

SbBool PiMeshFileReader::readVectors(int count, std::vector<SbVec3f>& vectors, const char* item)
{
  vectors.clear();
  vectors.reserve(size_t(std::min(count, c_initialReserve)));
  SbString refused;
  for (int i = 0; i < count; ++i) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Evaluation stops at the first component that fails, so refused still holds that component's
    // token; another readFloat call would clear it.
    if (!readFloat(x, refused) || !readFloat(y, refused) || !readFloat(z, refused))
      return fail("cannot read vector %d of %d of the %s%s", i, count, item, refusal(refused).getString());
    vectors.push_back(SbVec3f(x, y, z));
  }
  return TRUE;
}

SbBool PiMeshFileReader::readStrings(int count, std::vector<SbString>& strings, const char* item)
{
  strings.clear();
  strings.reserve(size_t(std::min(count, c_initialReserve)));
  for (int i = 0; i < count; ++i) {
    SbString value;
    if (!m_in->read(value))
      return fail("cannot read string %d of %d of the %s", i, count, item);
    strings.push_back(value);
  }
  return TRUE;
}

SbBool PiMeshFileReader::readString(SbString& value, const char* item)
{
  if (!m_in->read(value))
    return fail("cannot read %s", item);
  return TRUE;
}

// Takes the next comment if only white space stands before it, and returns it with its '#' but
// without the line end. Otherwise the first other character is put back and the result is FALSE;
// the white space stays consumed. A comment cut short by the end of the input still counts.
SbBool PiMeshFileReader::readComment(SbString& comment)
{
  comment.makeEmpty();
  if (m_in->isBinary())
    return FALSE;
  char c = 0;
  do {
    if (!m_in->get(c))
      return FALSE;
  } while (c == ' ' || c == '\t' || c == '\n' || c == '\r');
  if (c != '#') {
    m_in->putBack(c);
    return FALSE;
  }
  comment += c;
  while (m_in->get(c) && c != '\n')
    comment += c;
  return TRUE;
}

// The text may stand anywhere in the comment. A comment that does not match is consumed too, which
// does no harm ahead of a value, since reading a value in text skips comments anyway.
SbBool PiMeshFileReader::commentAhead(const char* text)
{
  SbString comment;
  return readComment(comment) && comment.find(text) >= 0;
}

// The flag stands between the y and z lists, so z can only be read after it. When the flag is 0,
// nodes.z is left as it was, and callers must look at hasZ before using it.
SbBool readNodes2D(PiMeshFileReader& reader, PiMeshFileNodes& nodes)
{
  int flag = 0;
  if (!reader.readCount(nodes.numNodes, "num nodes") || !reader.readFloats(nodes.numNodes, nodes.x, "x coordinates") ||
      !reader.readFloats(nodes.numNodes, nodes.y, "y coordinates") || !reader.readInt(flag, "dimension flag"))
    return FALSE;
  nodes.hasZ = flag != 0;
  return !nodes.hasZ || reader.readFloats(nodes.numNodes, nodes.z, "z coordinates");
}

SbBool readNodes3D(PiMeshFileReader& reader, PiMeshFileNodes& nodes)
{
  nodes.hasZ = true;
  return reader.readCount(nodes.numNodes, "num nodes") && reader.readFloats(nodes.numNodes, nodes.x, "x coordinates") &&
         reader.readFloats(nodes.numNodes, nodes.y, "y coordinates") &&
         reader.readFloats(nodes.numNodes, nodes.z, "z coordinates");
}

// These cells store no sizes, so the list is cleared and the index count is computed: 10 cells of
// 4 nodes make 40 indices. numNodes must come from the nodes read before.
SbBool readFixedCells(PiMeshFileReader& reader, int numNodes, int nodesPerCell, PiMeshFileCells& cells)
{
  int numIndices = 0;
  cells.sizes.clear();
  return reader.readCount(cells.numCells, "num cells") &&
         reader.product(numIndices, "number of cell's indices", cells.numCells, nodesPerCell) &&
         reader.readNodeIndices(numIndices, numNodes, cells.indices, "cell's indices");
}

// The sizes have to be read first because their sum gives the number of indices: cells of 3, 4 and
// 3 nodes are followed by 10 indices. Passing numCells on lets readNodeIndices notice surplus cell
// types.
SbBool readSizedCells(PiMeshFileReader& reader, int numNodes, const int* allowed, int numAllowed,
                      PiMeshFileCells& cells)
{
  int numIndices = 0;
  return reader.readCount(cells.numCells, "num cells") &&
         reader.readCellSizes(cells.numCells, allowed, numAllowed, cells.sizes, numIndices) &&
         reader.readNodeIndices(numIndices, numNodes, cells.indices, "cell's indices", cells.numCells);
}

// With perNode both coordinate lists hold one value for each node, otherwise one for each position
// along their axis. For counts 3 and 4 that is 12 and 12 values, or 3 and 4. The optional z list
// has 12 values in both cases.
SbBool readAxesGrid2D(SoInput* in, const char* fieldName, char first, char second, bool perNode, int maxGeneratedNodes,
                      PbGrid2D& mesh)
{
  PiMeshFileReader reader(in, fieldName);
  int numFirst = 0, numSecond = 0, numNodes = 0, flag = 0;
  std::vector<float> firstAxis, secondAxis, z;
  SbString numFirstName, numSecondName, productName, firstName, secondName;
  numFirstName.sprintf("num_%c", first);
  numSecondName.sprintf("num_%c", second);
  productName.sprintf("num_%c * num_%c", first, second);
  firstName.sprintf("%c coordinates", first);
  secondName.sprintf("%c coordinates", second);
  // The bound on generated nodes applies only if neither perNode nor z makes the file list
  // numNodes values, so it has to wait for the flag. The mesh is not touched unless the whole
  // chain succeeds.
  if (!reader.readCount(numFirst, numFirstName.getString()) ||
      !reader.readCount(numSecond, numSecondName.getString()) ||
      !reader.product(numNodes, productName.getString(), numFirst, numSecond) ||
      !reader.readFloats(perNode ? numNodes : numFirst, firstAxis, firstName.getString()) ||
      !reader.readFloats(perNode ? numNodes : numSecond, secondAxis, secondName.getString()) ||
      !reader.readInt(flag, "dimension flag") ||
      (!perNode && !flag && !reader.generatedNodes(numNodes, maxGeneratedNodes, productName.getString())) ||
      (flag && !reader.readFloats(numNodes, z, "z coordinates")))
    return FALSE;
  mesh.setGeometry(numFirst, numSecond, firstAxis.data(), secondAxis.data(), flag ? z.data() : nullptr);
  return TRUE;
}

// There is no dimension flag here, so the bound on generated nodes is checked before the
// coordinates are read. Without perNode, 10 by 10 by 10 nodes come from just 30 values.
SbBool readAxesGrid3D(SoInput* in, const char* fieldName, bool perNode, int maxGeneratedNodes, PbGrid3D& mesh)
{
  PiMeshFileReader reader(in, fieldName);
  int numX = 0, numY = 0, numZ = 0, numNodes = 0;
  std::vector<float> x, y, z;
  if (!reader.readCount(numX, "num_x") || !reader.readCount(numY, "num_y") || !reader.readCount(numZ, "num_z") ||
      !reader.product(numNodes, "num_x * num_y * num_z", numX, numY, numZ) ||
      (!perNode && !reader.generatedNodes(numNodes, maxGeneratedNodes, "num_x * num_y * num_z")) ||
      !reader.readFloats(perNode ? numNodes : numX, x, "x coordinates") ||
      !reader.readFloats(perNode ? numNodes : numY, y, "y coordinates") ||
      !reader.readFloats(perNode ? numNodes : numZ, z, "z coordinates"))
    return FALSE;
  mesh.setGeometry(numX, numY, numZ, x.data(), y.data(), z.data());
  return TRUE;
}

// Unlike readComment, this skips whatever precedes the '#' and puts nothing back. The first
// character read stays at the front of the result, so a line end followed by "# abc" returns both;
// further characters before the '#' are dropped.
SbString PiMeshFileReader::commentString(SoInput* in)
{
  SbString result;
  if (in->isBinary())
    return result;
  char c = 0;
  if (!in->get(c))
    return result;
  result += c;
  // A comment that starts at once (column 0) is the comment itself; skipping to the next '#'
  // would swallow the items that follow it.
  if (c != '#') {
    while (in->get(c) && c != '#') {
    }
    // The loop also ends when the input runs out, and then the result is just the first character.
    if (c != '#')
      return result;
    result += c;
  }
  while (in->get(c) && c != '\n')
    result += c;
  return result;
}
