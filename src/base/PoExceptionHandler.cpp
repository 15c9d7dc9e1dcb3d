#include <Tessaro/base/PoExceptionHandler.h>

#include <Tessaro/base/PoException.h>

#include <cstdlib>

PoExceptionHandler* PoExceptionHandler::_first = nullptr;
PoException* PoExceptionHandler::exception = nullptr;

namespace {

// Only handed out for getContext on an empty stack; a throw then ends the process instead of
// jumping, so nothing ever returns through it.
std::jmp_buf spareContext;

// Uncaught: the exception goes, and so does the process, silently as applications expect.
[[noreturn]] void endUncaught()
{
  delete PoExceptionHandler::exception;
  PoExceptionHandler::exception = nullptr;
  std::exit(-1);
}

} // namespace

PoExceptionHandler::PoExceptionHandler() : next(_first)
{
  _first = this;
}

PoExceptionHandler::~PoExceptionHandler()
{
  _first = next;
}

void PoExceptionHandler::handle()
{
  new PoExceptionHandler;
}

std::jmp_buf& PoExceptionHandler::getContext()
{
  return _first ? _first->context : spareContext;
}

void PoExceptionHandler::soThrow(PoException* e)
{
  if (exception && exception != e)
    delete exception;
  exception = e;
  if (!_first)
    endUncaught();
  std::longjmp(_first->context, 0); // setjmp reports 0 as 1
}

void PoExceptionHandler::soRethrow()
{
  if (!_first)
    endUncaught();
  std::longjmp(_first->context, 0);
}

void PoExceptionHandler::soCatch()
{
  delete _first;
}
