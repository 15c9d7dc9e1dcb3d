/*
 * Turns scene graphs into bytes in memory and back, so that a test can compare the two without
 * touching the disk. Writing goes through one template for nodes and paths. Two scope guards swap
 * the library's process-wide error handlers for ones that append to a string, and put the earlier
 * handlers back when they end, so nested guards must end in reverse order.
 */
#include "SceneText.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdlib>

namespace {

template <class Written>
std::string writtenBy(Written* written, bool binary)
{
  SoOutput out;
  out.setBinary(binary);
  // The output grows this block with realloc and may move it, so the pointer to free is the one
  // getBuffer gives back.
  out.setBuffer(malloc(1024), 1024, realloc);
  SoWriteAction write(&out);
  write.apply(written);
  void* buffer = nullptr;
  size_t size = 0;
  out.getBuffer(buffer, size);
  // The length is passed because binary output can hold zero bytes, which would otherwise end the
  // string early.
  std::string text(static_cast<char*>(buffer), size);
  free(buffer);
  return text;
}

} // namespace

std::string writtenText(SoNode* root, bool binary)
{
  return writtenBy(root, binary);
}

std::string writtenText(SoPath* path, bool binary)
{
  return writtenBy(path, binary);
}

std::string writtenText(SoNode* root, bool binary, std::string& warnings)
{
  CoinDebugMessages messages;
  std::string text = writtenText(root, binary);
  warnings = messages.text();
  return text;
}

namespace {

void silentReadError(const SoError*, void*) {}

} // namespace

// The root comes back without a reference, unlike that of readSceneTextWithErrors.
SoSeparator* readSceneText(const std::string& text)
{
  SoErrorCB* previous = SoReadError::getHandlerCallback();
  void* previousData = SoReadError::getHandlerData();
  SoReadError::setHandlerCallback(&silentReadError, nullptr);
  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoSeparator* root = SoDB::readAll(&in);
  SoReadError::setHandlerCallback(previous, previousData);
  return root;
}

SoSeparator* readSceneTextWithErrors(const std::string& text, std::string& errors)
{
  const CoinReadErrors gathered(errors);
  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoSeparator* root = SoDB::readAll(&in);
  // Referenced here so that the caller's single unref frees the scene.
  if (root)
    root->ref();
  return root;
}

FileRoundTrip fileRoundTrip(SoNode* root, bool binary)
{
  FileRoundTrip back;
  back.file = writtenText(root, binary, back.warnings);
  back.scene = readSceneTextWithErrors(back.file, back.errors);
  return back;
}

// Only the address of `errors` is kept, so the string must outlive the guard.
CoinReadErrors::CoinReadErrors(std::string& errors)
  : m_previous(SoReadError::getHandlerCallback()), m_previousData(SoReadError::getHandlerData())
{
  SoReadError::setHandlerCallback(&CoinReadErrors::gather, &errors);
}

CoinReadErrors::~CoinReadErrors()
{
  SoReadError::setHandlerCallback(m_previous, m_previousData);
}

void CoinReadErrors::gather(const SoError* error, void* data)
{
  *static_cast<std::string*>(data) += std::string(error->getDebugString().getString()) + "\n";
}

// Works line by line: for "Cube", a line "fields [ SFFloat Cube ]" is passed over, while "Cube {"
// counts.
bool mentions(const std::string& text, const char* part)
{
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(begin, end - begin);
    if (line.find("fields [") == std::string::npos && line.find(part) != std::string::npos)
      return true;
    begin = end + 1;
  }
  return false;
}

CoinDebugMessages::CoinDebugMessages()
  : m_previous(SoDebugError::getHandlerCallback()), m_previousData(SoDebugError::getHandlerData())
{
  SoDebugError::setHandlerCallback(&CoinDebugMessages::gather, this);
}

CoinDebugMessages::~CoinDebugMessages()
{
  SoDebugError::setHandlerCallback(m_previous, m_previousData);
}

void CoinDebugMessages::gather(const SoError* error, void* data)
{
  auto* self = static_cast<CoinDebugMessages*>(data);
  self->m_text += error->getDebugString().getString();
  self->m_text += '\n';
}
