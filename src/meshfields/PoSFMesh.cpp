/*
 * Stores the data sets of a mesh field in its file form: three set counts, then the values,
 * strings and vectors sets. Reading has two stages, parseDataSetBlock into a DataSetBlock and
 * applyDataSetBlock into the mesh, so a block that fails halfway adds no set. The file does not
 * hold the set lengths; they come from the mesh's node and cell counts, so the geometry must be in
 * place before the block is read. writeDataSetBlock has to mirror the parser item by item. The
 * code also registers the field types and keeps the process-wide bound on generated nodes.
 */
#include <Tessaro/meshfields/PoSFMesh.h>
#include <Tessaro/meshfields/PoSFCartesianGrid2D.h>
#include <Tessaro/meshfields/PoSFCartesianGrid3D.h>
#include <Tessaro/meshfields/PoSFHexahedronMesh3D.h>
#include <Tessaro/meshfields/PoSFIndexedMesh2D.h>
#include <Tessaro/meshfields/PoSFIndexedMesh3D.h>
#include <Tessaro/meshfields/PoSFIrregularMesh1D.h>
#include <Tessaro/meshfields/PoSFParalCartesianGrid2D.h>
#include <Tessaro/meshfields/PoSFParalCartesianGrid3D.h>
#include <Tessaro/meshfields/PoSFPolarGrid2D.h>
#include <Tessaro/meshfields/PoSFQuadrangleMesh2D.h>
#include <Tessaro/meshfields/PoSFRegularCartesianGrid2D.h>
#include <Tessaro/meshfields/PoSFRegularCartesianGrid3D.h>
#include <Tessaro/meshfields/PoSFRegularMesh1D.h>
#include <Tessaro/meshfields/PoSFTetrahedronMesh3D.h>
#include <Tessaro/meshfields/PoSFTriangleMesh2D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/platform/SoPreferences.h>

#include <Inventor/SbName.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// In binary, this stands in place of the strings count when the block carries each set's index
// (and each values set's binding): a mesh with per-cell values sets, or with set indices other
// than 0 to n-1, cannot be told apart from a plain block otherwise.
const int c_indexedBlockMarker = -1;

// One values set as parsed. The binding fixes the length of `values`: the node count or the cell
// count of the mesh.
struct ValuesSetRecord {
  PbMesh::DataBinding binding;
  SbString name;
  std::vector<float> values;
};

// Strings sets, like vectors sets, have no binding: they hold one item per node.
struct StringsSetRecord {
  SbString name;
  std::vector<SbString> strings;
};

struct VecsSetRecord {
  SbString name;
  std::vector<SbVec3f> vectors;
};

// A data-set block read in full before any of it reaches the mesh. Sets are keyed by index: a
// repeated index replaces the earlier set, as the mesh's own adders would.
struct DataSetBlock {
  // Each kind has its own numbering, so index 0 can be in use once in each map.
  std::map<int, ValuesSetRecord> values;
  std::map<int, StringsSetRecord> strings;
  std::map<int, VecsSetRecord> vecs;
};

// The set index written in a set comment ("..., index 7, ..."), or `fallback` when the comment
// carries none.
int indexFromComment(const SbString& comment, int fallback)
{
  const int at = comment.find("index ");
  if (at < 0)
    return fallback;
  // Skips the 6 characters of "index ". From "# set of scalars, index 7, binding per node" strtol
  // then sees "7, binding..." and stops at the comma, giving 7.
  const char* digits = comment.getString() + at + 6;
  char* end = nullptr;
  const long value = std::strtol(digits, &end, 10);
  // When end equals digits there was no number at all. The upper limit keeps the cast to int exact
  // where long has 64 bits.
  if (end == digits || value < 0 || value > 0x7fffffffL)
    return fallback;
  return int(value);
}

SbString itemName(const char* kind, int position)
{
  SbString item;
  item.sprintf("%s %d", kind, position);
  return item;
}

// Checks a count that was already read. It is passed in because the first word of a block can turn
// out to be a marker, or the count of another kind of set.
SbBool readSetCount(PiMeshFileReader& reader, int value, const char* item)
{
  if (value < 0)
    return reader.fail("%s is %d; must not be negative", item, value);
  if (value > PiMeshFileReader::c_maxSetCount)
    return reader.fail("%s is %d; must be at most %d", item, value, PiMeshFileReader::c_maxSetCount);
  return TRUE;
}

SbBool readIndexWord(PiMeshFileReader& reader, int& index, const SbString& item)
{
  if (!reader.readInt(index, (SbString("index of ") + item).getString()))
    return FALSE;
  if (index < 0)
    return reader.fail("index of %s is %d; must not be negative", item.getString(), index);
  return TRUE;
}

// Reads one of these layouts: the current one (text or plain binary), binary with index words
// after a marker, or the older text one. On FALSE, `block` may hold the sets parsed so far, and
// the caller must drop it.
SbBool parseDataSetBlock(PiMeshFileReader& reader, int numNodes, int numCells, DataSetBlock& block)
{
  const SbBool binary = reader.isBinary();
  int first = 0;
  if (!reader.readInt(first, "number of string data-set"))
    return FALSE;
  SbBool indexed = FALSE;
  SbBool older = FALSE;
  SbString comment;
  if (binary) {
    // A count is never negative, so -1 cannot be mistaken for one. The real strings count follows
    // the marker.
    if (first == c_indexedBlockMarker) {
      indexed = TRUE;
      if (!reader.readInt(first, "number of string data-set"))
        return FALSE;
    }
  } else {
    // The comment after the first count tells the text layouts apart: without the expected words
    // the block is taken as the older one. Binary has no comments, so it is never read as older.
    reader.readComment(comment);
    older = comment.find("number of string data-set") < 0;
  }

  int numStrings = 0, numValues = 0, numVecs = 0;
  if (older) {
    // A current block whose first comment was left out reads in this layout too, and then
    // fails further on: say which layout was assumed and why.
    reader.setNote("the data-set block was read in the older layout: scalar and vector set counts, sets without "
                   "names, no string sets; a block in the current layout has the comment "
                   "\"# number of string data-set\" after its first count");
    // In the older layout the first number counts the scalar sets; numStrings stays 0 and the
    // strings loop below is skipped.
    numValues = first;
    if (!readSetCount(reader, numValues, "number of scalar data-set") ||
        !reader.readInt(numVecs, "number of vector data-set") ||
        !readSetCount(reader, numVecs, "number of vector data-set"))
      return FALSE;
    // Takes the comment after the counts off the input, so that the loop below meets the comment
    // of the first set and not this one.
    reader.readComment(comment);
  } else {
    numStrings = first;
    if (!readSetCount(reader, numStrings, "number of string data-set") ||
        !reader.readInt(numValues, "number of scalar data-set") ||
        !readSetCount(reader, numValues, "number of scalar data-set"))
      return FALSE;
    reader.readComment(comment);
    if (!reader.readInt(numVecs, "number of vector data-set") ||
        !readSetCount(reader, numVecs, "number of vector data-set"))
      return FALSE;
    // Has to be consumed here for the same reason: taken for the first set's comment, it would
    // hide that set's index and binding.
    reader.readComment(comment);
  }

  for (int i = 0; i < numValues; ++i) {
    const SbString item = itemName("scalar set", i);
    // The position in the block and a binding per node are the defaults. In text the set's comment
    // can replace both; in indexed binary the two words read below do.
    int index = i;
    PbMesh::DataBinding binding = PbMesh::PER_NODE;
    const SbBool hasComment = reader.readComment(comment);
    if (hasComment) {
      index = indexFromComment(comment, i);
      if (comment.find("binding per cell") >= 0)
        binding = PbMesh::PER_CELL;
    }
    // `indexed` is set only in binary, where readComment returns FALSE, so comment and index words
    // never compete.
    if (indexed) {
      int bindingWord = 0;
      if (!readIndexWord(reader, index, item) ||
          !reader.readInt(bindingWord, (SbString("binding of ") + item).getString()))
        return FALSE;
      // Checked before the cast, because the binding chooses how many floats are read next.
      if (bindingWord != PbMesh::PER_CELL && bindingWord != PbMesh::PER_NODE)
        return reader.fail("binding of %s is %d; must be 0 (per cell) or 1 (per node)", item.getString(), bindingWord);
      binding = PbMesh::DataBinding(bindingWord);
    }
    ValuesSetRecord record;
    record.binding = binding;
    if (!older) {
      if (!reader.readString(record.name, (SbString("name of ") + item).getString()))
        return FALSE;
      // Removes the "# set name" comment that follows the name in text.
      reader.readComment(comment);
    }
    // With 9 nodes and 4 cells, a set per node takes 9 floats and a set per cell takes 4. A wrong
    // choice would shift everything read after it.
    const int count = binding == PbMesh::PER_NODE ? numNodes : numCells;
    // A set that takes nothing from the file would let a huge count loop without end.
    if (older && !hasComment && count == 0)
      return reader.fail("the block announces %d scalar sets; %s is missing", numValues, item.getString());
    if (!reader.readFloats(count, record.values, item.getString()))
      return FALSE;
    block.values[index] = std::move(record);
  }

  // The strings sets come after the values sets, although their count stands first in the block.
  for (int i = 0; i < numStrings; ++i) {
    const SbString item = itemName("string set", i);
    int index = i;
    if (reader.readComment(comment))
      index = indexFromComment(comment, i);
    if (indexed && !readIndexWord(reader, index, item))
      return FALSE;
    // Filled apart and moved into the block only when complete, so the map never holds half a set.
    StringsSetRecord record;
    if (!reader.readString(record.name, (SbString("name of ") + item).getString()) ||
        !reader.readStrings(numNodes, record.strings, item.getString()))
      return FALSE;
    block.strings[index] = std::move(record);
  }

  for (int i = 0; i < numVecs; ++i) {
    const SbString item = itemName("vector set", i);
    int index = i;
    const SbBool hasComment = reader.readComment(comment);
    if (hasComment)
      index = indexFromComment(comment, i);
    if (indexed && !readIndexWord(reader, index, item))
      return FALSE;
    VecsSetRecord record;
    if (!older && !reader.readString(record.name, (SbString("name of ") + item).getString()))
      return FALSE;
    if (older && !hasComment && numNodes == 0)
      return reader.fail("the block announces %d vector sets; %s is missing", numVecs, item.getString());
    if (!reader.readVectors(numNodes, record.vectors, item.getString()))
      return FALSE;
    block.vecs[index] = std::move(record);
  }
  return TRUE;
}

// Adds the sets from the highest index down: each one then goes to the head of the mesh's
// sorted list, so a block of many sets costs no list walks.
void applyDataSetBlock(const DataSetBlock& block, PbMesh& mesh)
{
  // Walking the map backwards gives falling indices: sets 0, 2 and 7 are added as 7, 2, 0.
  for (auto it = block.values.rbegin(); it != block.values.rend(); ++it)
    mesh.addValuesSet(it->first, it->second.values.data(), it->second.binding, it->second.name);
  for (auto it = block.strings.rbegin(); it != block.strings.rend(); ++it)
    mesh.addStringsSet(it->first, it->second.strings.data(), it->second.name);
  for (auto it = block.vecs.rbegin(); it != block.vecs.rend(); ++it)
    mesh.addVecsSet(it->first, it->second.vectors.data(), it->second.name);
}

// TRUE when the indices are 0, 1, ... n-1.
bool isPlainNumbering(const PbArrayOfInt& indices)
{
  // An empty array passes. The order counts too: 0, 2 fails at i = 1, and 1, 0 fails at once.
  for (int i = 0; i < indices.getNum(); ++i)
    if (indices[i] != i)
      return false;
  return true;
}

void writeSetName(SoOutput* out, const SbString* name)
{
  PiMeshFileWriter::indent(out);
  // A null name is written as an empty string, because the parser expects a name for each set of
  // the current layout.
  out->write(name ? *name : SbString());
  writeComment(out, "   # set name");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Type

SoType PoSFMesh::classTypeId STATIC_SOTYPE_INIT;

void PoSFMesh::initClass()
{
  // A second call finds the type registered and does nothing, so the type is not created twice.
  if (classTypeId == SoType::badType())
    classTypeId = SoType::createType(SoSField::getClassTypeId(), SbName("PoSFMesh"));
}

void PoSFMesh::initClasses()
{
  // The parent comes first: Inventor creates a derived type from its parent's type, which must
  // exist by then.
  PoSFMesh::initClass();
  PoSFCartesianGrid3D::initClass();
  PoSFParalCartesianGrid3D::initClass();
  PoSFRegularCartesianGrid3D::initClass();
  PoSFIndexedMesh3D::initClass();
  PoSFHexahedronMesh3D::initClass();
  PoSFTetrahedronMesh3D::initClass();
  PoSFCartesianGrid2D::initClass();
  PoSFPolarGrid2D::initClass();
  PoSFParalCartesianGrid2D::initClass();
  PoSFRegularCartesianGrid2D::initClass();
  PoSFIndexedMesh2D::initClass();
  PoSFTriangleMesh2D::initClass();
  PoSFQuadrangleMesh2D::initClass();
  PoSFIrregularMesh1D::initClass();
  PoSFRegularMesh1D::initClass();
}

SoType PoSFMesh::getClassTypeId()
{
  return classTypeId;
}

SoType PoSFMesh::getTypeId() const
{
  return classTypeId;
}

PoSFMesh::PoSFMesh() = default;
PoSFMesh::~PoSFMesh() = default;

// ---------------------------------------------------------------------------------------------
// Data sets

void PoSFMesh::addValuesSet(int index, const float* values, const SbString& name)
{
  getMesh()->addValuesSet(index, values, name);
  // Called once the mesh holds the set, so that whatever reacts to the change finds it there.
  valueChangedBasic(TRUE);
}

void PoSFMesh::addValuesSet(int index, const float* values, PoMeshProperty::DataBinding binding, const SbString& name)
{
  // The two binding enums are separate types matched by number, so their values must stay equal.
  getMesh()->addValuesSet(index, values, PbMesh::DataBinding(int(binding)), name);
  valueChangedBasic(TRUE);
}

void PoSFMesh::addStringsSet(int index, const SbString* strings, const SbString& name)
{
  getMesh()->addStringsSet(index, strings, name);
  valueChangedBasic(TRUE);
}

void PoSFMesh::addVecsSet(int index, const SbVec3f* vectors, const SbString& name)
{
  getMesh()->addVecsSet(index, vectors, name);
  valueChangedBasic(TRUE);
}

// ---------------------------------------------------------------------------------------------
// Bound on the nodes a file makes without listing them

namespace {
// Set by the application; negative while it has not set one.
int s_maxGeneratedNodes = -1;
} // namespace

void PoSFMesh::setMaxGeneratedNodes(int maxNodes)
{
  // Any negative value clears the setting, after which getMaxGeneratedNodes turns to the
  // preference and the default again. 0 is a real bound, and larger values are cut to c_maxCount.
  s_maxGeneratedNodes = maxNodes < 0 ? -1 : std::min(maxNodes, PiMeshFileReader::c_maxCount);
}

// Takes the first bound it finds: the application's own, then the preference, then the built-in
// default.
int PoSFMesh::getMaxGeneratedNodes()
{
  if (s_maxGeneratedNodes >= 0)
    return s_maxGeneratedNodes;
  // Read at every call, so a process can change it between reads as with the setter.
  if (const char* text = SoPreferences::getValue("TESSARO_MAX_GENERATED_NODES")) {
    char* end = nullptr;
    // Parsed as long long so that a number past the int range is cut to c_maxCount instead of
    // wrapping. The whole text must be a number of 0 or more: "500" is taken, while "500k" and
    // "-1" fall through to the default.
    const long long value = std::strtoll(text, &end, 10);
    if (end != text && *end == '\0' && value >= 0)
      return int(std::min<long long>(value, PiMeshFileReader::c_maxCount));
  }
  return DEFAULT_MAX_GENERATED_NODES;
}

// ---------------------------------------------------------------------------------------------
// File form

SbBool PoSFMesh::readValue(SoInput* in)
{
  // getTypeId is virtual, so error messages name the type of the actual field and not PoSFMesh.
  return readDataSetBlock(in, *getMesh(), getTypeId().getName().getString());
}

void PoSFMesh::writeValue(SoOutput* out) const
{
  writeDataSetBlock(out, *getMesh());
}

SbBool PoSFMesh::readDataSetBlock(SoInput* in, PbMesh& mesh, const char* fieldName)
{
  PiMeshFileReader reader(in, fieldName);
  DataSetBlock block;
  if (!parseDataSetBlock(reader, mesh.getNumNodes(), mesh.getNumCells(), block))
    return FALSE;
  applyDataSetBlock(block, mesh);
  return TRUE;
}

void PoSFMesh::writeDataSetBlock(SoOutput* out, const PbMesh& mesh)
{
  const SbBool binary = out->isBinary();
  const int numNodes = mesh.getNumNodes();
  const int numCells = mesh.getNumCells();
  PbArrayOfInt values, strings, vecs;
  mesh.getValuesSetIndices(values);
  mesh.getStringsSetIndices(strings);
  mesh.getVecsSetIndices(vecs);

  bool plain = isPlainNumbering(values) && isPlainNumbering(strings) && isPlainNumbering(vecs);
  // The numbering says nothing about bindings, so they are checked here: one values set per cell
  // is enough to make the block not plain.
  for (int i = 0; i < values.getNum() && plain; ++i)
    plain = mesh.getValuesBinding(values[i]) == PbMesh::PER_NODE;
  // Text does not need the index words, as its set comments carry index and binding. In binary,
  // values sets 0 and 3 give the marker -1, the counts, and then index and binding ahead of each
  // name.
  const bool indexed = binary && !plain;

  if (indexed)
    out->write(c_indexedBlockMarker);
  // The parser looks for the words of this comment. With other words, a text block would be read
  // in the older layout.
  PiMeshFileWriter::countLine(out, {strings.getNum()}, false, "   # number of string data-set");
  PiMeshFileWriter::countLine(out, {values.getNum()}, false, "   # number of scalar data-set");
  PiMeshFileWriter::countLine(out, {vecs.getNum()}, false, "   # number of vector data-set");

  // A set kept by pointer may have been given no array: it is written as zeros.
  std::vector<float> zeros;
  for (int i = 0; i < values.getNum(); ++i) {
    const int index = values[i];
    const PbMesh::DataBinding binding = mesh.getValuesBinding(index);
    if (!binary) {
      SbString comment;
      // indexFromComment searches for "index " and the parser for "binding per cell". Without the
      // latter, a set per cell would be read back with one value per node.
      comment.sprintf(binding == PbMesh::PER_NODE ? "# set of scalars, index %d, binding per node"
                                                  : "# set of scalars, index %d, binding per cell",
                      index);
      PiMeshFileWriter::commentLine(out, comment.getString());
    }
    if (indexed) {
      // The parser reads the words in this order: index, binding, then the name.
      out->write(index);
      out->write(int(binding));
    }
    writeSetName(out, mesh.getValuesSetName(index));
    const int count = binding == PbMesh::PER_NODE ? numNodes : numCells;
    const float* data = mesh.getValuesSet(index);
    if (!data) {
      // Assigned anew for each such set, because the length differs between sets per node and per
      // cell. The guard keeps a negative count from becoming a huge size_t.
      zeros.assign(size_t(count > 0 ? count : 0), 0.0f);
      data = zeros.data();
    }
    PiMeshFileWriter::floatList(out, count, data);
  }

  for (int i = 0; i < strings.getNum(); ++i) {
    const int index = strings[i];
    if (!binary) {
      SbString comment;
      comment.sprintf("# set of strings, index %d", index);
      PiMeshFileWriter::commentLine(out, comment.getString());
    }
    if (indexed)
      out->write(index);
    writeSetName(out, mesh.getStringsSetName(index));
    const SbString* data = mesh.getStringsSet(index);
    std::vector<SbString> empty;
    // The parser reads numNodes strings for each set, so a set without an array still has to write
    // that many.
    if (!data) {
      empty.resize(size_t(numNodes > 0 ? numNodes : 0));
      data = empty.data();
    }
    // Without this test, text would get an indentation with no list after it.
    if (numNodes > 0) {
      PiMeshFileWriter::indent(out);
      writeListOfSbString(out, numNodes, data);
    }
  }

  for (int i = 0; i < vecs.getNum(); ++i) {
    const int index = vecs[i];
    if (!binary) {
      SbString comment;
      comment.sprintf("# set of vectors, index %d", index);
      PiMeshFileWriter::commentLine(out, comment.getString());
    }
    if (indexed)
      out->write(index);
    writeSetName(out, mesh.getVecsSetName(index));
    const SbVec3f* data = mesh.getVecsSet(index);
    std::vector<SbVec3f> nulls;
    if (!data) {
      // Stands in for the missing array with one zero vector per node, which keeps the item count
      // the parser relies on.
      nulls.assign(size_t(numNodes > 0 ? numNodes : 0), SbVec3f(0.0f, 0.0f, 0.0f));
      data = nulls.data();
    }
    if (numNodes > 0) {
      PiMeshFileWriter::indent(out);
      writeListOfSbVec3f(out, numNodes, data);
    }
  }
}

// Each call needs a matching endValue, which takes back the indentation level added here. Neither
// has an effect in binary.
void PoSFMesh::beginValue(SoOutput* out)
{
  if (out->isBinary())
    return;
  out->write('\n');
  out->incrementIndent();
}

void PoSFMesh::endValue(SoOutput* out)
{
  if (!out->isBinary())
    out->decrementIndent();
}

// ---------------------------------------------------------------------------------------------
// Free functions of the file form: the reader and writer of the fields hold them.

void writeListOfInts(SoOutput* out, int count, const int* values)
{
  PiMeshFileWriter::listOfInts(out, count, values);
}

void writeListOfFloats(SoOutput* out, int count, const float* values)
{
  PiMeshFileWriter::listOfFloats(out, count, values);
}

void writeListOfSbVec3f(SoOutput* out, int count, const SbVec3f* vectors)
{
  PiMeshFileWriter::listOfVectors(out, count, vectors);
}

void writeListOfSbString(SoOutput* out, int count, const SbString* strings)
{
  PiMeshFileWriter::listOfStrings(out, count, strings);
}

void writeSpace(SoOutput* out)
{
  PiMeshFileWriter::space(out);
}

void writeEndLine(SoOutput* out)
{
  PiMeshFileWriter::endLine(out);
}

// Adds no comment sign of its own: the caller's text must bring the # and any blanks before it.
void writeComment(SoOutput* out, const char* text)
{
  PiMeshFileWriter::textLine(out, text);
}

SbString readCommentString(SoInput* in)
{
  return PiMeshFileReader::commentString(in);
}
