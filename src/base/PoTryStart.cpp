/*
 * On destruction, state 0 runs soCatch, while state 1 deletes the shared exception and nulls its
 * pointer.
 */
#include <Tessaro/base/PoTryStart.h>

#include <Tessaro/base/PoException.h>
#include <Tessaro/base/PoExceptionHandler.h>

PoTryStart::PoTryStart() : tryState(0) {}

PoTryStart::~PoTryStart()
{
  if (tryState == 0) {
    PoExceptionHandler::soCatch();
  } else if (tryState == 1) {
    delete PoExceptionHandler::exception;
    PoExceptionHandler::exception = nullptr;
  }
}
