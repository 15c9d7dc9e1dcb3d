#ifndef TESSARO_PIMESHARRAY_H
#define TESSARO_PIMESHARRAY_H

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

/// One array of a mesh, held after the mesh's copy flag: in copy mode a copy the array owns, in
/// pointer mode the caller's pointer itself. A new content releases the copy it replaces, unless
/// the caller hands that very buffer back in pointer mode (the array then keeps owning it);
/// destruction releases the copy. A null source or a count of 0 leaves the array empty (null).
/// An array that grows (`room`, `fill`) keeps its copy, and the room in it, across contents that
/// fit, and may hold a copy it allocated itself whatever the flag (`adopt`).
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
  /// Entries the array's own copy has room for; 0 without a copy.
  size_t capacity() const { return m_owned.size(); }

  /// The first `count` entries of `source` (which may be this array's own copy): copied when
  /// `copy`, else read in place.
  void take(const T* source, size_t count, bool copy) { install(copied(source, count, copy), source, count, copy); }
  /// Takes two arrays at once: in copy mode both copies are made before either array changes, so
  /// that running out of memory leaves both as they were.
  static void takeBoth(PiMeshArray& a, const T* sourceA, size_t countA, PiMeshArray& b, const T* sourceB, size_t countB,
                       bool copy)
  {
    takeAll({&a, &b}, {sourceA, sourceB}, {countA, countB}, copy);
  }
  /// Takes `N` arrays at once, as takeBoth does two.
  template <size_t N>
  static void takeAll(PiMeshArray* const (&arrays)[N], const T* const (&sources)[N], const size_t (&counts)[N],
                      bool copy)
  {
    std::vector<T> copies[N];
    for (size_t a = 0; a < N; ++a)
      copies[a] = copied(sources[a], counts[a], copy);
    for (size_t a = 0; a < N; ++a)
      arrays[a]->install(std::move(copies[a]), sources[a], counts[a], copy);
  }
  /// Pointer mode whatever the count: the caller's pointer itself, null included. The copy is
  /// released unless `source` is that very buffer.
  void borrow(const T* source)
  {
    if (source != m_owned.data())
      std::vector<T>().swap(m_owned);
    m_data = source;
  }
  /// Room for a copy of `count` entries, made before anything changes so that running out of
  /// memory leaves the array as it was: nothing when the array's own copy has room already, else
  /// a buffer of `grown` entries (at least `count`).
  std::vector<T> room(size_t count, size_t grown) const
  {
    return count <= m_owned.size() ? std::vector<T>() : std::vector<T>(std::max(count, grown));
  }
  /// Copy mode for a growing array: the first `count` entries of `source` (which may lie in this
  /// array's own copy) go into `fresh`, a buffer made by `room`, or else into the copy the array
  /// holds. The copy and its room are kept when the content is empty (the entries then are the
  /// copy's, or null without one).
  void fill(std::vector<T>&& fresh, const T* source, size_t count)
  {
    if (!fresh.empty())
      m_owned = std::move(fresh);
    T* target = m_owned.data();
    if (holds(source, count) && source != target) {
      // Moving down (or between arrays) goes forwards, moving up backwards, so that an overlap
      // reads each entry before overwriting it.
      if (std::less<const T*>()(source, target))
        std::copy_backward(source, source + count, target + count);
      else
        std::copy(source, source + count, target);
    }
    m_data = m_owned.empty() ? nullptr : target;
  }
  /// Holds `owned`, whatever the copy flag: the entries are its first ones (null when empty).
  void adopt(std::vector<T>&& owned)
  {
    m_owned = std::move(owned);
    m_data = m_owned.empty() ? nullptr : m_owned.data();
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
