#ifndef TESSARO_POTESSARO_H
#define TESSARO_POTESSARO_H

/// Library entry point.
///
/// Call PoTessaro::init() once, before constructing any node of the library: it starts the
/// scene-graph library and registers every class of the library. Later calls do nothing.
///
/// Threads: an object of the library (node, mesh, engine, attribute object) is used by one thread
/// at a time. Scratch memory, the work arrays that builders, queries and algorithms keep from one
/// call to the next, is per thread (thread_local), never process-wide; headers that mention
/// scratch refer here. Rebuilds made during traversals are serialised by the PoBase class lock,
/// and Triangle is entered by one thread at a time. Coin as packaged is built without thread
/// support, so a scene graph is traversed by one thread at a time.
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
