#include "TessaroTest.h"
#include <Tessaro/base/PoTessaro.h>

#include <gtest/gtest.h>

void tessaroTestInit()
{
  PoTessaro::init();
}

namespace {
// CTest runs every test case in a process of its own, so no case may rely on an earlier one
// having started the library: each test program starts it before its first case.
class LibraryStart : public ::testing::Environment {
  void SetUp() override { tessaroTestInit(); }
};
::testing::Environment* const s_libraryStart = ::testing::AddGlobalTestEnvironment(new LibraryStart);
} // namespace
