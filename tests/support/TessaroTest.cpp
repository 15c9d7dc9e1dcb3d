#include "TessaroTest.h"
#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoNodeKit.h>
void tessaroTestInit()
{
  SoDB::init();
  SoNodeKit::init();
}
