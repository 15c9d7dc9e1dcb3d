/*
 * Checks the text, severity and delivery of what PoDebugError posts. Messages go through a
 * replaceable handler, and the cases read them back from the list of captured messages. Two cases
 * put another handler, or none, in place of the capturing one for a single post, then restore it
 * with its data pointer. The rest compare whole strings, so a change in prefix, punctuation or
 * formatting shows up.
 */
#include <gtest/gtest.h>

#include "MessageCapture.h"

#include <Tessaro/base/PoDebugError.h>

#include <string>

namespace {

class PoDebugErrorTest : public MessageCapture {};

struct PrefixCase {
  const char* name;
  void (*post)(const char* method, const char* format, int value);
  PoDebugError::Severity severity;
  const char* expected;
};

TEST_F(PoDebugErrorTest, EachSeverityHasItsPrefix)
{
  // A lambda without captures converts to the plain function pointer in PrefixCase, which lets one
  // loop drive three differently named calls.
  const PrefixCase cases[] = {
    {"error", [](const char* m, const char* f, int v) { PoDebugError::post(m, f, v); }, PoDebugError::SEVERITY_ERROR,
     "Kelvane error in PoThing::update(): count 42 too large"},
    {"warning", [](const char* m, const char* f, int v) { PoDebugError::postWarning(m, f, v); },
     PoDebugError::SEVERITY_WARNING, "Kelvane warning in PoThing::update(): count 42 too large"},
    {"info", [](const char* m, const char* f, int v) { PoDebugError::postInfo(m, f, v); }, PoDebugError::SEVERITY_INFO,
     "Kelvane: in PoThing::update(): count 42 too large"},
  };
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied per case, so that a size of 1 means this call posted exactly once.
    messages.clear();
    c.post("PoThing::update", "count %d too large", 42);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.expected);
    EXPECT_EQ(messages[0].severity, c.severity);
  }
}

TEST_F(PoDebugErrorTest, HandlerGetsItsDataAndAnErrorOfThisClass)
{
  struct Seen {
    int calls = 0;
    bool ofClass = false;
  } seen;
  // Callback and data are saved as a pair, because the capturing handler must get its own data
  // pointer back.
  SoErrorCB* capture = PoDebugError::getHandlerCallback();
  void* captureData = PoDebugError::getHandlerData();
  PoDebugError::setHandlerCallback(
    [](const SoError* error, void* data) {
      auto* s = static_cast<Seen*>(data);
      ++s->calls;
      s->ofClass = error->isOfType(PoDebugError::getClassTypeId()) && error->isOfType(SoError::getClassTypeId());
    },
    &seen);
  PoDebugError::postWarning("m", "%d", 1);
  PoDebugError::setHandlerCallback(capture, captureData);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.ofClass);
}

TEST_F(PoDebugErrorTest, EmptyOrMissingMethodNameAndPlainFormat)
{
  // The format is processed even without arguments, so %% arrives as a single percent sign.
  PoDebugError::post("", "plain text, 100%% sure");
  PoDebugError::post(nullptr, "no %s", "name");
  PoDebugError::postInfo("PoNonLinearDataMapping2", "The number of colours must be >= to number of values + 1");
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text, "Kelvane error in (): plain text, 100% sure");
  EXPECT_EQ(messages[1].text, "Kelvane error in (): no name");
  EXPECT_EQ(messages[2].text,
            "Kelvane: in PoNonLinearDataMapping2(): The number of colours must be >= to number of values + 1");
}

// A fixed buffer would cut or overflow these; the whole text must arrive.
TEST_F(PoDebugErrorTest, LongMessagesArriveWhole)
{
  // With "|end" added, the formatted bodies are 9994, 10004, 10005 and 50004 characters long, on
  // both sides of 10000.
  for (size_t length : {9990u, 10000u, 10001u, 50000u}) {
    SCOPED_TRACE(length);
    messages.clear();
    const std::string text(length, 'x');
    PoDebugError::post("PoLong", "%s|end", text.c_str());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Kelvane error in PoLong(): " + text + "|end");
  }
}

TEST_F(PoDebugErrorTest, NullHandlerSilencesTheClass)
{
  SoErrorCB* capture = PoDebugError::getHandlerCallback();
  void* captureData = PoDebugError::getHandlerData();
  PoDebugError::setHandlerCallback(nullptr, nullptr);
  EXPECT_EQ(PoDebugError::getHandlerCallback(), nullptr);
  PoDebugError::post("m", "dropped");
  PoDebugError::setHandlerCallback(capture, captureData);
  // Still empty, so the post reached no handler, not even the one put back afterwards.
  EXPECT_TRUE(messages.empty());
}

} // namespace
