#ifndef TESSARO_POTRYSTART_H
#define TESSARO_POTRYSTART_H

// The scope object of a try block (see PoExceptionHandler for the whole pattern).
//
// On leaving its scope: with tryState 0 (nothing caught) it pops the try block's record; with
// tryState 1 (an exception was caught and handled) it frees the pending exception and leaves
// the stack alone; with any other value it does nothing. A longjmp out of the scope skips it.
class PoTryStart {
public:
  PoTryStart();
  ~PoTryStart();

  int tryState;
};

#endif
