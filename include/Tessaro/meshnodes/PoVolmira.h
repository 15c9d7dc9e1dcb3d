#ifndef TESSARO_POVOLMIRA_H
#define TESSARO_POVOLMIRA_H

#include <Tessaro/base/PoBase.h>

/// Abstract base of every mesh-representation nodekit.
///
/// Keeps PoBase's catalog and rebuild machinery. The first one constructed also starts the
/// library (a no-op once PoTessaro::init has run). `initClasses` registers every
/// mesh-representation and vector-field class at start-up, each after its parent.
class PoVolmira : public PoBase {
  typedef PoBase inherited;
  PO_KIT_ABSTRACT_HEADER(PoVolmira);

public:
  static void initClass();
  /// Registers PoVolmira and the mesh-representation and vector-field classes.
  static void initClasses();

protected:
  PoVolmira();
  virtual ~PoVolmira();

private:
  static int m_isVolmiraInitialized;
};

#endif
