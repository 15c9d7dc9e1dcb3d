#include <Tessaro/base/PoBase.h>
void PoBase::basicObjectChange(PbBase*) {}
