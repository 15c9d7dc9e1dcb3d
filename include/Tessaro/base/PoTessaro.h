#ifndef TESSARO_POTESSARO_H
#define TESSARO_POTESSARO_H

/// Library entry point.
///
/// Call PoTessaro::init() once, before constructing any node of the library: it starts the
/// scene-graph library and registers every class of the library. Later calls do nothing.
///
/// Threads: all Coin work happens on one thread. With this Coin, even separate scene graphs
/// cannot be traversed from two threads at once (Coin's action tables and its notification and
/// node-id counters are shared and unguarded), so every scene graph, with or without nodes of the
/// library, is created, changed, traversed and rendered from one thread. Scratch memory, the work
/// arrays that builders, queries and algorithms keep from one call to the next, is per thread
/// (thread_local), never process-wide; headers that mention scratch refer here. It matters only
/// for library objects used outside Coin (meshes, engines, algorithms), which are race-free from
/// several threads as long as each object is used by one thread at a time. Big inputs are
/// processed by worker threads inside the library (TESSARO_THREADS), which never touch Coin.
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
