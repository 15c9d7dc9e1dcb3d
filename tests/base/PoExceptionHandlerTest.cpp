// The application try/throw interface: PoExceptionHandler, PoTryStart and PoException.
#include <Tessaro/base/PoException.h>
#include <Tessaro/base/PoExceptionHandler.h>
#include <Tessaro/base/PoTryStart.h>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <string>

namespace {

// An application exception that counts how often it is freed.
class CountedError : public PoException {
public:
  // Shared by all instances. The TryThrow fixture zeroes it before each case, so cases can compare
  // it with absolute numbers.
  static int freed;
  ~CountedError() override { ++freed; }
  // Tries its own name first and then asks the base, so an object answers to "CountedError" and
  // also to "PoException".
  SbBool isFromClass(SbString className) override
  {
    return className == "CountedError" || PoException::isFromClass(className);
  }
};
int CountedError::freed = 0;

// Says on stderr when it is freed; death tests read that back from the ended process.
class LoudError : public PoException {
public:
  // Keeps the pointer without copying, so the name must outlive the object; the callers pass
  // string literals.
  explicit LoudError(const char* name) : m_name(name) {}
  ~LoudError() override { std::fprintf(stderr, "freed %s;", m_name); }

private:
  const char* m_name;
};

// The interface keeps its state in statics: _first is the top of a stack of try records, and
// exception is the pending exception. Each case must therefore start with both null.
class TryThrow : public ::testing::Test {
protected:
  void SetUp() override
  {
    CountedError::freed = 0;
    ASSERT_EQ(PoExceptionHandler::_first, nullptr);
    ASSERT_EQ(PoExceptionHandler::exception, nullptr);
  }
  // A failed case must not leave records or an exception behind for the next one.
  void TearDown() override
  {
    // Each soCatch pops one record, so the loop ends when the stack is empty.
    while (PoExceptionHandler::_first)
      PoExceptionHandler::soCatch();
    delete PoExceptionHandler::exception;
    PoExceptionHandler::exception = nullptr;
  }
};

// Throws from a frame below the try block, as application code deep in a call chain would.
[[noreturn]] void throwFromBelow(PoException* e)
{
  // Does not return: control goes to the setjmp of the top record, or the process ends. The
  // function that called setjmp must still be running at that moment.
  PoExceptionHandler::soThrow(e);
}

TEST_F(TryThrow, ThrowJumpsBackToTheTryBlockWithItsException)
{
  PoException* const thrown = new CountedError;
  // A plain local changed between setjmp and the jump has an indeterminate value afterwards, so
  // results carried out of the try code are volatile. The pointers thrown and record are set
  // before setjmp and never change, so const is enough for them.
  volatile int setjmpResult = 0;
  volatile bool recordStillOnTop = false;
  PoException* volatile caught = nullptr;
  {
    // The order matters: the guard comes first, handle() pushes the record, and getContext() then
    // hands setjmp the buffer of that top record. The guard's destructor acts on tryState when the
    // scope ends.
    PoTryStart tryStart;
    PoExceptionHandler::handle();
    PoExceptionHandler* const record = PoExceptionHandler::_first;
    // The direct call returns 0 and the throw makes setjmp return a second time, with 1. Case 0
    // cannot fall into case 1, because throwFromBelow does not return.
    switch (setjmp(PoExceptionHandler::getContext())) {
    case 0: throwFromBelow(thrown);
    case 1: setjmpResult = 1; break;
    default: setjmpResult = -1; break;
    }
    recordStillOnTop = PoExceptionHandler::_first == record;
    caught = PoExceptionHandler::exception;
    PoExceptionHandler::soCatch();
    EXPECT_EQ(PoExceptionHandler::_first, nullptr);
    // Popping the record leaves the exception alive, so the catching code can still use it.
    EXPECT_EQ(CountedError::freed, 0);
    // State 1 marks the exception as handled: the guard frees it at the closing brace and leaves
    // the record stack alone, which soCatch has already popped.
    tryStart.tryState = 1;
  }
  EXPECT_EQ(setjmpResult, 1);
  EXPECT_TRUE(recordStillOnTop) << "the throw must leave the record for the catching code";
  EXPECT_EQ(caught, thrown);
  EXPECT_EQ(CountedError::freed, 1) << "a handled exception is freed when its try block ends";
  EXPECT_EQ(PoExceptionHandler::exception, nullptr);
}

// tryState stays 0 here, so the guard itself pops the record that handle() pushed; no soCatch is
// needed.
TEST_F(TryThrow, TryBlockWithoutThrowPopsItsRecord)
{
  volatile bool jumped = false;
  {
    PoTryStart tryStart;
    PoExceptionHandler::handle();
    if (setjmp(PoExceptionHandler::getContext()) != 0)
      jumped = true;
    EXPECT_NE(PoExceptionHandler::_first, nullptr);
  }
  EXPECT_FALSE(jumped);
  EXPECT_EQ(PoExceptionHandler::_first, nullptr);
  EXPECT_EQ(PoExceptionHandler::exception, nullptr);
}

TEST_F(TryThrow, RethrowReachesTheEnclosingTryBlock)
{
  PoException* const thrown = new CountedError;
  volatile int innerCatches = 0;
  volatile bool outerRecordOnTop = false;
  PoException* volatile caught = nullptr;
  {
    PoTryStart outer;
    PoExceptionHandler::handle();
    PoExceptionHandler* const outerRecord = PoExceptionHandler::_first;
    if (setjmp(PoExceptionHandler::getContext()) == 0) {
      PoTryStart inner;
      PoExceptionHandler::handle();
      if (setjmp(PoExceptionHandler::getContext()) == 0) {
        throwFromBelow(thrown);
      } else {
        innerCatches = innerCatches + 1;
        // The inner record has to go before the rethrow. Only then is the outer record on top, and
        // the jump lands in the outer else branch instead of coming back here.
        PoExceptionHandler::soCatch();
        PoExceptionHandler::soRethrow();
      }
    } else {
      outerRecordOnTop = PoExceptionHandler::_first == outerRecord;
      caught = PoExceptionHandler::exception;
      PoExceptionHandler::soCatch();
      outer.tryState = 1;
    }
  }
  EXPECT_EQ(innerCatches, 1);
  EXPECT_TRUE(outerRecordOnTop);
  EXPECT_EQ(caught, thrown) << "a rethrow keeps the pending exception";
  EXPECT_EQ(CountedError::freed, 1);
  EXPECT_EQ(PoExceptionHandler::_first, nullptr);
}

// Runs one try block that throws e and leaves the caught exception pending (tryState 2).
// Returns the exception seen by the catching code.
PoException* throwAndKeepPending(PoException* e)
{
  PoException* volatile caught = nullptr;
  PoTryStart tryStart;
  PoExceptionHandler::handle();
  if (setjmp(PoExceptionHandler::getContext()) == 0) {
    throwFromBelow(e);
  } else {
    caught = PoExceptionHandler::exception;
    PoExceptionHandler::soCatch();
    // State 2 makes the guard do nothing: soCatch has popped the record, and the exception stays
    // pending after the return.
    tryStart.tryState = 2;
  }
  return caught;
}

// The second throw passes the pointer that is already pending. Freeing the pending exception
// without comparing the two would destroy the object being thrown, so the count must stay 0.
// TearDown frees it later.
TEST_F(TryThrow, ThrowingThePendingExceptionAgainKeepsIt)
{
  PoException* const e = new CountedError;
  EXPECT_EQ(throwAndKeepPending(e), e);
  EXPECT_EQ(throwAndKeepPending(e), e);
  EXPECT_EQ(CountedError::freed, 0);
  EXPECT_EQ(PoExceptionHandler::exception, e);
}

TEST_F(TryThrow, ANewThrowFreesTheExceptionStillPending)
{
  PoException* const first = new CountedError;
  PoException* const second = new CountedError;
  EXPECT_EQ(throwAndKeepPending(first), first);
  EXPECT_EQ(throwAndKeepPending(second), second);
  // The one freed is first, replaced when second was thrown; second is still pending and is left
  // to TearDown.
  EXPECT_EQ(CountedError::freed, 1);
  EXPECT_EQ(PoExceptionHandler::exception, second);
}

TEST_F(TryThrow, CatchPopsInReverseOrderAndIgnoresAnEmptyStack)
{
  PoExceptionHandler::handle();
  PoExceptionHandler* const bottom = PoExceptionHandler::_first;
  PoExceptionHandler::handle();
  EXPECT_NE(PoExceptionHandler::_first, bottom);
  PoExceptionHandler::soCatch();
  EXPECT_EQ(PoExceptionHandler::_first, bottom);
  PoExceptionHandler::soCatch();
  EXPECT_EQ(PoExceptionHandler::_first, nullptr);
  // One more pop than there were pushes: it must leave the null top as it is.
  PoExceptionHandler::soCatch();
  EXPECT_EQ(PoExceptionHandler::_first, nullptr);
  // No record to hand out: a buffer that is never jumped to, instead of a null dereference.
  std::jmp_buf& spare = PoExceptionHandler::getContext();
  EXPECT_NE(static_cast<void*>(&spare), nullptr);
}

// What the guard must do at scope end for one tryState: 0 pops the record and keeps the exception,
// 1 frees the exception and keeps the record, and 2 or -1 touches neither.
struct TryStateCase {
  int tryState;
  bool popsRecord;
  bool freesException;
};

// TryThrow already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TryStartScopeEnd : public TryThrow, public ::testing::WithParamInterface<TryStateCase> {};

TEST_P(TryStartScopeEnd, ActsByTryState)
{
  const TryStateCase& c = GetParam();
  // A record and a pending exception are both put in place by hand, without any jump, so each
  // effect of the guard can be seen separately. Whatever the guard leaves is cleared by TearDown.
  PoExceptionHandler::handle();
  PoExceptionHandler* const record = PoExceptionHandler::_first;
  PoException* const pending = new CountedError;
  PoExceptionHandler::exception = pending;
  {
    PoTryStart tryStart;
    EXPECT_EQ(tryStart.tryState, 0);
    tryStart.tryState = c.tryState;
  }
  EXPECT_EQ(PoExceptionHandler::_first, c.popsRecord ? nullptr : record);
  EXPECT_EQ(PoExceptionHandler::exception, c.freesException ? nullptr : pending);
  EXPECT_EQ(CountedError::freed, c.freesException ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(States, TryStartScopeEnd,
                         ::testing::Values(TryStateCase{0, true, false}, TryStateCase{1, false, true},
                                           TryStateCase{2, false, false}, TryStateCase{-1, false, false}),
                         [](const ::testing::TestParamInfo<TryStateCase>& info) {
                           // Test names may not contain a minus sign, so -1 becomes "minus1" while
                           // 2 becomes "state2".
                           return info.param.tryState < 0 ? "minus" + std::to_string(-info.param.tryState)
                                                          : "state" + std::to_string(info.param.tryState);
                         });

TEST(PoException, IsFromClassAnswersOnlyItsOwnNameExactly)
{
  struct Row {
    const char* name;
    SbBool base;
    SbBool derived;
  };
  // The near misses cover different case, a trailing space, a missing last letter and an empty
  // name. The derived object says yes to the base name, but the base object says no to
  // "CountedError".
  const Row rows[] = {
    {"PoException", TRUE, TRUE},    {"CountedError", FALSE, TRUE}, {"poexception", FALSE, FALSE},
    {"PoException ", FALSE, FALSE}, {"PoExceptio", FALSE, FALSE},  {"", FALSE, FALSE},
  };
  PoException base;
  CountedError derived;
  for (const Row& row : rows) {
    EXPECT_EQ(base.isFromClass(row.name), row.base) << '"' << row.name << '"';
    EXPECT_EQ(derived.isFromClass(row.name), row.derived) << '"' << row.name << '"';
  }
}

// Uncaught throws end the process with status -1 (255) and print nothing themselves; the only
// output is the freed exceptions announcing themselves.
TEST(TryThrowDeathTest, UncaughtThrowFreesAndEndsWithStatusMinusOne)
{
  struct Row {
    const char* name;
    void (*run)();
    const char* stderrPattern;
  };
  // The patterns are anchored at both ends, so they fix the number and order of the frees as well.
  // With a pending and b thrown, a goes first; when a is both pending and thrown, it is freed
  // once.
  const Row rows[] = {
    {"throw, nothing pending", [] { PoExceptionHandler::soThrow(new LoudError("b")); }, "^freed b;$"},
    {"throw, another pending",
     [] {
       PoExceptionHandler::exception = new LoudError("a");
       PoExceptionHandler::soThrow(new LoudError("b"));
     },
     "^freed a;freed b;$"},
    {"throw of the pending one",
     [] {
       PoException* a = new LoudError("a");
       PoExceptionHandler::exception = a;
       PoExceptionHandler::soThrow(a);
     },
     "^freed a;$"},
    {"rethrow, one pending",
     [] {
       PoExceptionHandler::exception = new LoudError("a");
       PoExceptionHandler::soRethrow();
     },
     "^freed a;$"},
    {"rethrow, nothing pending", [] { PoExceptionHandler::soRethrow(); }, "^$"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The statement runs in a child process, so the exception it leaves in the statics never
    // reaches this process or the next row.
    EXPECT_EXIT(row.run(), ::testing::ExitedWithCode(255), row.stderrPattern);
  }
}

} // namespace
