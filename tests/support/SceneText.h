#ifndef TESSARO_TEST_SCENETEXT_H
#define TESSARO_TEST_SCENETEXT_H
// Scene graphs to and from text in memory, for the write and read round trips of the tests.

#include <Inventor/errors/SoDebugError.h>

#include <string>

class SoNode;
class SoPath;
class SoSeparator;

// What a write action writes for the node and what lies below it (binary when asked).
std::string writtenText(SoNode* root, bool binary = false);
/// What a write action applied to `path` writes (only the nodes along the path and what they hold).
std::string writtenText(SoPath* path, bool binary = false);

// The same, with the debug messages the scene-graph library gave while writing, one a line.
std::string writtenText(SoNode* root, bool binary, std::string& warnings);

// The scene read from the text, under a new separator; null when the text does not read. Read
// errors are not printed: the tests that feed bad scenes only look at the result.
SoSeparator* readSceneText(const std::string& text);

// The scene read from the text, under a new separator that the caller unrefs; null when the
// text does not read. Coin's read errors are added to `errors`, one a line.
SoSeparator* readSceneTextWithErrors(const std::string& text, std::string& errors);

// A scene written in one form and read back: the file, the debug messages of the write, the read
// errors, and the scene read (referenced, for the caller to unref; null when the file does not
// read).
struct FileRoundTrip {
  std::string file;
  std::string warnings;
  std::string errors;
  SoSeparator* scene = nullptr;
};
FileRoundTrip fileRoundTrip(SoNode* root, bool binary);

// Gathers the read errors of the scene-graph library, one a line, into `errors` while it lives,
// instead of printing them.
class CoinReadErrors {
public:
  explicit CoinReadErrors(std::string& errors);
  ~CoinReadErrors();
  CoinReadErrors(const CoinReadErrors&) = delete;
  CoinReadErrors& operator=(const CoinReadErrors&) = delete;

private:
  static void gather(const SoError* error, void* data);

  SoErrorCB* m_previous;
  void* m_previousData;
};

// Whether the written text holds `part`, leaving out the "fields [ ... ]" lines that describe
// the fields of every node class the reader may not know.
bool mentions(const std::string& text, const char* part);

// Gathers the debug messages of the scene-graph library (its warnings while writing, for one)
// while it lives, instead of printing them.
class CoinDebugMessages {
public:
  CoinDebugMessages();
  ~CoinDebugMessages();
  CoinDebugMessages(const CoinDebugMessages&) = delete;
  CoinDebugMessages& operator=(const CoinDebugMessages&) = delete;

  // Every message so far, one a line.
  const std::string& text() const { return m_text; }

private:
  static void gather(const SoError* error, void* data);

  SoErrorCB* m_previous;
  void* m_previousData;
  std::string m_text;
};

#endif
