#ifndef TESSARO_MESH_FIELD_TEST_SUPPORT_H
#define TESSARO_MESH_FIELD_TEST_SUPPORT_H
// Shared pieces of the mesh-field tests: access to a field's file form, byte buffers in text and
// binary, capture of read errors, and comparison of two meshes through the PbMesh interface.

#include "TessaroTest.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/meshfields/PoSFMesh.h>

#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/errors/SoReadError.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

/// A mesh field with its protected file-form operations opened for the tests.
template <class F>
class OpenField : public F {
public:
  using F::readValue;
  using F::writeValue;
};

/// The bytes an output object collected, header included.
inline std::string takeBuffer(SoOutput& out)
{
  void* buffer = nullptr;
  size_t size = 0;
  out.getBuffer(buffer, size);
  std::string bytes(static_cast<char*>(buffer), size);
  free(buffer);
  return bytes;
}

inline void openBuffer(SoOutput& out, bool binary)
{
  out.setBuffer(malloc(1024), 1024, realloc);
  out.setBinary(binary ? TRUE : FALSE);
}

/// A field value in text or binary, after the file header (so SoInput recognises the form).
template <class F>
std::string writeValueBytes(const OpenField<F>& field, bool binary)
{
  SoOutput out;
  openBuffer(out, binary);
  field.writeValue(&out);
  return takeBuffer(out);
}

template <class F>
bool readValueBytes(OpenField<F>& field, const std::string& bytes)
{
  tessaroTestInit();
  SoInput in;
  in.setBuffer(bytes.data(), bytes.size());
  in.isBinary(); // reads the file header, as the scene reader does before any field
  return field.readValue(&in) != FALSE;
}

/// The lines of a text value after the file header, each without its leading white space.
inline std::vector<std::string> valueLines(const std::string& text)
{
  std::string body = text;
  const size_t headerEnd = body.find("\n\n");
  if (body.compare(0, 9, "#Inventor") == 0 && headerEnd != std::string::npos)
    body = body.substr(headerEnd + 2);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos)
      end = body.size();
    std::string line = body.substr(start, end - start);
    line.erase(0, line.find_first_not_of(" \t"));
    if (end < body.size() || !line.empty())
      lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

/// One item of a hand-made binary value.
struct BinaryItem {
  enum Kind { INT, FLOAT, STRING } kind;
  int i;
  float f;
  std::string s;
};
inline BinaryItem binInt(int v)
{
  return {BinaryItem::INT, v, 0.0f, ""};
}
inline BinaryItem binFloat(float v)
{
  return {BinaryItem::FLOAT, 0, v, ""};
}
inline BinaryItem binString(const char* v)
{
  return {BinaryItem::STRING, 0, 0.0f, v};
}

/// A binary buffer (with its header) holding the items in order.
inline std::string binaryBytes(std::initializer_list<BinaryItem> items)
{
  tessaroTestInit();
  SoOutput out;
  openBuffer(out, true);
  for (const BinaryItem& item : items) {
    switch (item.kind) {
    case BinaryItem::INT: out.write(item.i); break;
    case BinaryItem::FLOAT: out.write(item.f); break;
    case BinaryItem::STRING: out.write(SbString(item.s.c_str())); break;
    }
  }
  return takeBuffer(out);
}

/// Collects the read errors posted while it lives (and keeps them off the console).
class ReadErrorCapture {
public:
  ReadErrorCapture()
  {
    tessaroTestInit();
    m_previous = SoReadError::getHandlerCallback();
    m_previousData = SoReadError::getHandlerData();
    SoReadError::setHandlerCallback(&ReadErrorCapture::handler, this);
  }
  ~ReadErrorCapture() { SoReadError::setHandlerCallback(m_previous, m_previousData); }
  ReadErrorCapture(const ReadErrorCapture&) = delete;
  ReadErrorCapture& operator=(const ReadErrorCapture&) = delete;

  bool contains(const std::string& part) const
  {
    for (const std::string& message : messages)
      if (message.find(part) != std::string::npos)
        return true;
    return false;
  }
  std::string all() const
  {
    std::string text;
    for (const std::string& message : messages)
      text += message + "\n";
    return text;
  }

  std::vector<std::string> messages;

private:
  static void handler(const SoError* error, void* data)
  {
    static_cast<ReadErrorCapture*>(data)->messages.push_back(error->getDebugString().getString());
  }
  SoErrorCB* m_previous = nullptr;
  void* m_previousData = nullptr;
};

/// Expects two meshes to hold the same nodes, cells and sets (indices, names, bindings and
/// data), bit for bit.
inline void expectSameMesh(const PbMesh& actual, const PbMesh& expected)
{
  ASSERT_EQ(actual.getNumNodes(), expected.getNumNodes());
  ASSERT_EQ(actual.getNumCells(), expected.getNumCells());
  const int numNodes = expected.getNumNodes();
  const int numCells = expected.getNumCells();
  // A NaN coordinate reads back as a NaN, which equals nothing.
  for (int n = 0; n < numNodes; ++n)
    for (int k = 0; k < 3; ++k) {
      const float a = actual.getNodeCoord(n)[k], e = expected.getNodeCoord(n)[k];
      ASSERT_TRUE(a == e || (std::isnan(a) && std::isnan(e)))
        << "node " << n << " axis " << k << ": " << a << " read for " << e;
    }
  for (int c = 0; c < numCells; ++c) {
    PbArrayOfInt a, e;
    const PbCell* expectedCell = expected.getCell(c);
    if (expectedCell)
      expectedCell->getNodesIndex(e);
    const PbCell* actualCell = actual.getCell(c);
    ASSERT_EQ(actualCell != nullptr, expectedCell != nullptr) << "cell " << c;
    if (actualCell)
      actualCell->getNodesIndex(a);
    ASSERT_EQ(a.getNum(), e.getNum()) << "cell " << c;
    for (int k = 0; k < e.getNum(); ++k)
      ASSERT_EQ(a[k], e[k]) << "cell " << c << " node " << k;
  }

  PbArrayOfInt ai, ei;
  actual.getValuesSetIndices(ai);
  expected.getValuesSetIndices(ei);
  ASSERT_EQ(ai.getNum(), ei.getNum()) << "values sets";
  for (int s = 0; s < ei.getNum(); ++s) {
    const int index = ei[s];
    ASSERT_EQ(ai[s], index) << "values set " << s;
    ASSERT_EQ(actual.getValuesBinding(index), expected.getValuesBinding(index)) << "values set " << index;
    EXPECT_STREQ(actual.getValuesSetName(index)->getString(), expected.getValuesSetName(index)->getString());
    const int count = expected.getValuesBinding(index) == PbMesh::PER_NODE ? numNodes : numCells;
    for (int k = 0; k < count; ++k)
      ASSERT_EQ(actual.getValuesSet(index)[k], expected.getValuesSet(index)[k])
        << "values set " << index << " value " << k;
  }

  actual.getStringsSetIndices(ai);
  expected.getStringsSetIndices(ei);
  ASSERT_EQ(ai.getNum(), ei.getNum()) << "strings sets";
  for (int s = 0; s < ei.getNum(); ++s) {
    const int index = ei[s];
    ASSERT_EQ(ai[s], index) << "strings set " << s;
    EXPECT_STREQ(actual.getStringsSetName(index)->getString(), expected.getStringsSetName(index)->getString());
    for (int k = 0; k < numNodes; ++k)
      ASSERT_STREQ(actual.getStringsSet(index)[k].getString(), expected.getStringsSet(index)[k].getString())
        << "strings set " << index << " string " << k;
  }

  actual.getVecsSetIndices(ai);
  expected.getVecsSetIndices(ei);
  ASSERT_EQ(ai.getNum(), ei.getNum()) << "vectors sets";
  for (int s = 0; s < ei.getNum(); ++s) {
    const int index = ei[s];
    ASSERT_EQ(ai[s], index) << "vectors set " << s;
    EXPECT_STREQ(actual.getVecsSetName(index)->getString(), expected.getVecsSetName(index)->getString());
    for (int k = 0; k < numNodes; ++k)
      ASSERT_EQ(actual.getVecsSet(index)[k], expected.getVecsSet(index)[k])
        << "vectors set " << index << " vector " << k;
  }
}

/// Values that text writes and reads back exactly: quarters from -2.
inline std::vector<float> sampleValues(int count, float offset)
{
  std::vector<float> values(size_t(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i)
    values[size_t(i)] = offset + 0.25f * float(i % 13) - 2.0f;
  return values;
}

#endif
