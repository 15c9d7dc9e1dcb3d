#ifndef TESSARO_POTESSARO_H
#define TESSARO_POTESSARO_H

/// Library entry point.
///
/// Call PoTessaro::init() once, before constructing any node of the library: it starts the
/// scene-graph library and registers every class of the library. Later calls do nothing.
class PoTessaro {
public:
  static void init();
  /// "Tessaro"
  static const char* getProductName();
  /// "5.0.5"
  static const char* getVersion();

  PoTessaro() = delete;
};

#endif
