#ifndef TESSARO_TEST_MESSAGECAPTURE_H
#define TESSARO_TEST_MESSAGECAPTURE_H

#include <gtest/gtest.h>

#include <Tessaro/base/PoDebugError.h>

#include <string>
#include <vector>

// One message that reached the PoDebugError handler.
struct CapturedMessage {
  std::string text;
  PoDebugError::Severity severity;
};

// Fixture that routes PoDebugError messages into `messages` for the duration of a test and
// restores the previous handler afterwards. Derive test fixtures from it (or use it directly
// with TEST_F) and inspect `messages`, or use `contains`.
class MessageCapture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // True when a captured message contains `part`.
  bool contains(const std::string& part) const;
  // How many captured messages contain `part`.
  int count(const std::string& part) const;

  std::vector<CapturedMessage> messages;

private:
  static void handler(const SoError* error, void* data);

  SoErrorCB* m_previousHandler = nullptr;
  void* m_previousData = nullptr;
};

#endif
