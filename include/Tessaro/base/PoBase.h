#ifndef TESSARO_POBASE_H
#define TESSARO_POBASE_H
// Placeholder until the rebuildable nodekit base lands.
#include <Inventor/nodekits/SoBaseKit.h>
class PbBase;
class PoBase : public SoBaseKit {
public:
  virtual void basicObjectChange(PbBase* obj);
};
#endif
