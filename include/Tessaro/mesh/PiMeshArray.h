#ifndef TESSARO_PIMESHARRAY_H
#define TESSARO_PIMESHARRAY_H

#include <cstddef>
#include <utility>
#include <vector>

/// One array of a mesh, held after the mesh's copy flag: in copy mode a copy the array owns, in
/// pointer mode the caller's pointer itself. A new content releases the copy it replaces, unless
/// the caller hands that very buffer back in pointer mode (the array then keeps owning it);
/// destruction releases the copy. A null source or a count of 0 leaves the array empty (null).
/// Internal to the meshes.
template <typename T>
class PiMeshArray {
public:
  PiMeshArray() = default;
  PiMeshArray(const PiMeshArray&) = delete;
  PiMeshArray& operator=(const PiMeshArray&) = delete;

  /// The entries in effect, or null.
  const T* get() const { return m_data; }
  /// True while the entries are a copy this array holds.
  bool owns() const { return m_data && m_data == m_owned.data(); }

  /// The first `count` entries of `source` (which may be this array's own copy): copied when
  /// `copy`, else read in place.
  void take(const T* source, size_t count, bool copy) { install(copied(source, count, copy), source, count, copy); }
  /// Takes two arrays at once: in copy mode both copies are made before either array changes, so
  /// that running out of memory leaves both as they were.
  static void takeBoth(PiMeshArray& a, const T* sourceA, size_t countA, PiMeshArray& b, const T* sourceB, size_t countB,
                       bool copy)
  {
    std::vector<T> copyA = copied(sourceA, countA, copy);
    std::vector<T> copyB = copied(sourceB, countB, copy);
    a.install(std::move(copyA), sourceA, countA, copy);
    b.install(std::move(copyB), sourceB, countB, copy);
  }
  /// Empty: releases the copy.
  void reset()
  {
    std::vector<T>().swap(m_owned);
    m_data = nullptr;
  }

private:
  static bool holds(const T* source, size_t count) { return source && count > 0; }
  static std::vector<T> copied(const T* source, size_t count, bool copy)
  {
    return copy && holds(source, count) ? std::vector<T>(source, source + count) : std::vector<T>();
  }
  void install(std::vector<T>&& fresh, const T* source, size_t count, bool copy)
  {
    if (!holds(source, count)) {
      reset();
    } else if (copy) {
      m_owned.swap(fresh);
      m_data = m_owned.data();
    } else {
      if (source != m_owned.data())
        std::vector<T>().swap(m_owned);
      m_data = source;
    }
  }

  std::vector<T> m_owned;
  const T* m_data = nullptr;
};

#endif
