#ifndef TESSARO_POEXCEPTIONHANDLER_H
#define TESSARO_POEXCEPTIONHANDLER_H

#include <csetjmp>

class PoException;

// Try/throw for applications on setjmp/longjmp instead of C++ exceptions: a stack of jump
// contexts, one record per active try block, and one pending exception. The library never uses
// it itself.
//
// A try block:
//
//   {
//     PoTryStart tryStart;
//     PoExceptionHandler::handle();
//     if (setjmp(PoExceptionHandler::getContext()) == 0) {
//       ...                                   // may call PoExceptionHandler::soThrow(new MyError)
//     } else {
//       PoExceptionHandler::soCatch();        // this block's record is still on the stack
//       if (PoExceptionHandler::exception->isFromClass("MyError"))
//         tryStart.tryState = 1;              // handled: freed when tryStart goes out of scope
//       else
//         PoExceptionHandler::soRethrow();    // on to the enclosing try block
//     }
//   }                                         // no throw: ~PoTryStart pops the record
//
// Never throw across library frames. An soThrow from a callback that the library calls (pre-
// and post-rebuild callbacks, data-mapping functions, the PoDebugError handler and the like)
// jumps over the library's scoped class lock, its re-enabling of notification and its
// reference counting: the lock stays held and other threads deadlock, nodekits stop
// listening, and memory leaks. Catch inside the callback instead.
//
// longjmp runs no destructors: objects with destructors between the setjmp and the throw are
// not cleaned up. Locals changed after setjmp and read in the catch branch must be volatile.
//
// An soThrow or soRethrow with no try block on the stack frees the exception and ends the
// process with exit status -1 (255 to the parent), without a message.
//
// The stack and the pending exception are process-wide and unlocked: one thread only.
class PoExceptionHandler {
public:
  // Pushes a new record for a try block.
  static void handle();

  // The jump buffer of the top record, for setjmp. With an empty stack (no handle before),
  // a spare buffer that no throw ever jumps to, so the caller cannot crash here.
  static std::jmp_buf& getContext();

  // Makes e the pending exception and jumps to the top record's context, where setjmp then
  // returns 1; the record stays on the stack for the catching code to pop. A different
  // exception still pending is freed first; throwing the pending one again keeps it.
  [[noreturn]] static void soThrow(PoException* e);

  // Jumps to the top record's context with the pending exception unchanged.
  [[noreturn]] static void soRethrow();

  // Pops and frees the top record; nothing when the stack is empty.
  static void soCatch();

  // Top of the stack; null when empty.
  static PoExceptionHandler* _first;
  // The pending exception; null when none.
  static PoException* exception;

private:
  PoExceptionHandler();  // pushes itself
  ~PoExceptionHandler(); // makes next the top again

  PoExceptionHandler* next;
  std::jmp_buf context;
};

#endif
