#ifndef TESSARO_POPLOXAN_H
#define TESSARO_POPLOXAN_H

#include <Tessaro/base/PoBase.h>

/// Abstract base of every chart nodekit: axes, charts, legends and annotation shapes.
///
/// Adds nothing to the rebuild machinery of PoBase; its catalog is PoBase's. The first chart
/// node constructed also starts the library (a no-op once PoTessaro::init has run).
/// `initClasses` registers every chart class at start-up, each after its parent.
class PoPloxan : public PoBase {
  typedef PoBase inherited;
  PO_KIT_HEADER(PoPloxan);

public:
  static void initClass();
  /// Registers PoPloxan and the chart, axis, legend and annotation classes.
  static void initClasses();

protected:
  /// Null selects PoBase::catchActionCB.
  explicit PoPloxan(void (*catchActionCallback)(void*, SoAction*) = nullptr);
  virtual ~PoPloxan();

  virtual void copyContents(const SoFieldContainer* from, SbBool copyConnections);

private:
  static int m_isChartInitialized;
};

#endif
