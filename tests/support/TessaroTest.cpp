#include "TessaroTest.h"
#include <Tessaro/base/PoTessaro.h>
void tessaroTestInit()
{
  PoTessaro::init();
}
