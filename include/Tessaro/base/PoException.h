#ifndef TESSARO_POEXCEPTION_H
#define TESSARO_POEXCEPTION_H

#include <Inventor/SbBasic.h>
#include <Inventor/SbString.h>

// The exception object of the application try/throw interface (see PoExceptionHandler).
//
// Applications derive their own exceptions from it and answer isFromClass for their class
// names and, through the base, for "PoException". A thrown exception belongs to the
// mechanism from soThrow on and is freed by it, so create it with new.
class PoException {
public:
  virtual ~PoException();

  // TRUE exactly when className is "PoException".
  virtual SbBool isFromClass(SbString className);
};

#endif
