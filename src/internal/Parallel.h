#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

// A vectorising hint on the loop that follows, with its clauses (`reduction(+ : sum)`); it needs
// no threading runtime (-fopenmp-simd), and compilers without it ignore it.
#define TESSARO_PRAGMA(...) _Pragma(#__VA_ARGS__)
#define TESSARO_SIMD(...) TESSARO_PRAGMA(omp simd __VA_ARGS__)

// On a function holding nothing but a branch-free scan of an array whose bounds its caller
// checked: sanitizer builds then leave out the overflow checks and the coverage hooks of each
// step, which keep the loop from vectorising (a check of every value of a large generated part,
// at every rebuild, would cost more than the rebuild). Address checks stay.
#if defined(__clang__)
#define TESSARO_PLAIN_SCAN __attribute__((no_sanitize("undefined", "coverage")))
#else
#define TESSARO_PLAIN_SCAN
#endif

// How many threads the library's big loops use. Worker threads only ever touch library data
// (meshes, engines, plain arrays), never Coin, and every parallel loop gives results bit-identical
// to the one-thread run.
namespace tessaro::parallel {

/// Threads the library may use: TESSARO_THREADS when it holds a positive count, else every core
/// of the machine. 1 runs every loop on the calling thread.
int threadCount();

/// Threads for `work` units: 1 when there is not enough work for two threads of `minPerThread`
/// units each, else the whole team, threadCount(). When other programs keep half of the cores or
/// more busy, a loop needs several times that work to split: a thread the machine deschedules
/// while it holds a part delays the whole loop, which a short loop cannot win back.
int threadsFor(std::size_t work, std::size_t minPerThread);

/// The index of the calling thread among the library's threads, below threadCount(), while it runs
/// a loop's body (for scratch of its own); 0 outside one.
int threadIndex();

/// Parts to cut `work` units into for forEach(): 1 when there is not enough work for two parts of
/// `minPerPart` units each, else several parts a thread, so that the threads that run take over
/// the share of one the machine has descheduled instead of waiting for it.
std::size_t partsFor(std::size_t work, std::size_t minPerPart);

/// partsFor() where splitting asks for `minPerThread` units a thread (threadsFor()) but a part
/// may hold as few as `minPerPart`: work whose parts are uneven is shared out more evenly.
std::size_t partsFor(std::size_t work, std::size_t minPerThread, std::size_t minPerPart);

namespace detail {
void runEach(std::size_t count, void (*call)(void*, std::size_t), void* body);
} // namespace detail

/// Calls body(i) once for every i in [0, count), on the library's threads in any order; returns
/// when every call has returned. A body touches library data only, never Coin, and writes what
/// only its own i names, so the result does not depend on the order or the threads.
template <class Body>
void forEach(std::size_t count, Body&& body)
{
  if (count == 0)
    return;
  if (count == 1) {
    body(std::size_t(0));
    return;
  }
  using Plain = std::remove_reference_t<Body>;
  detail::runEach(
    count, [](void* b, std::size_t i) { (*static_cast<Plain*>(b))(i); },
    const_cast<void*>(static_cast<const void*>(&body)));
}

/// Calls body(begin, end) over consecutive ranges that cover [0, n) once, as partsFor(n,
/// minPerThread) cuts it; small work runs as one range on the calling thread.
template <class Body>
void forRange(std::size_t n, std::size_t minPerThread, Body&& body)
{
  const std::size_t parts = partsFor(n, minPerThread);
  if (parts <= 1) {
    if (n)
      body(std::size_t(0), n);
    return;
  }
  forEach(parts, [&](std::size_t part) { body(n * part / parts, n * (part + 1) / parts); });
}

/// forEach() when `threads` (a threadsFor() answer) is above 1, else every call in order on the
/// calling thread: loops whose parts are fixed by their data (runs, blocks of rows) and whose work
/// decides whether splitting pays.
template <class Body>
void forEachOn(int threads, std::size_t count, Body&& body)
{
  if (threads > 1) {
    forEach(count, body);
    return;
  }
  for (std::size_t i = 0; i < count; ++i)
    body(i);
}

/// forRange() when `threads` (a threadsFor() answer) is above 1, else one range on the calling
/// thread.
template <class Body>
void forRangeOn(int threads, std::size_t n, std::size_t minPerPart, Body&& body)
{
  if (threads > 1)
    forRange(n, minPerPart, body);
  else if (n)
    body(std::size_t(0), n);
}

/// join(...join(join(init, part(0)), part(1))..., part(count - 1)), the parts computed as
/// forEachOn() runs them and joined in index order on the calling thread, so that the result does
/// not depend on the threads.
template <class T, class Part, class Join>
T reduceOn(int threads, std::size_t count, T init, Part&& part, Join&& join)
{
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i)
      init = join(init, part(i));
    return init;
  }
  // In a struct of their own, the results of neighbouring parts are never bits of one word
  // (std::vector<bool>).
  struct Result {
    T value;
  };
  std::vector<Result> results(count);
  forEach(count, [&](std::size_t i) { results[i].value = part(i); });
  for (const Result& r : results)
    init = join(init, r.value);
  return init;
}

/// Sets `bits` in `word`, which other threads may be setting bits in too.
inline void setBits(std::uint64_t& word, std::uint64_t bits)
{
  __atomic_fetch_or(&word, bits, __ATOMIC_RELAXED);
}

/// Copies `bytes` bytes, split over threads when the block is large: the first touch of a fresh
/// output block (page clearing) is then shared too.
void copy(void* to, const void* from, std::size_t bytes);

/// Whether sizing a multiple-value Coin field from `held` values to `count` keeps its block: Coin
/// keeps a block that shrinks by less than half, so that a node refilled at about the same size
/// takes its new values in place.
inline bool keepsBlock(int held, int count)
{
  return count <= held && count > held / 2;
}

/// Sizes a multiple-value Coin field to `count` values in storage that nothing clears, constructs
/// or copies on the calling thread (Coin's resizing clears some fields, and SbColor's constructor
/// is out of line: 4 M colours cost 6 ms): the block the field holds when keepsBlock() allows,
/// else a fresh block the field takes as its own and frees with delete[]. Returns the values to
/// write, every one of them, on worker threads too (which then share a fresh block's first
/// touch); finishEditing() after.
template <class Field>
auto* freshValues(Field& field, int count)
{
  using Value = std::remove_const_t<std::remove_pointer_t<decltype(field.getValues(0))>>;
  // delete[] of a trivially destructible type runs no destructor and reads no element count, so
  // it frees a block of operator new[] alone.
  static_assert(std::is_trivially_destructible_v<Value> && std::is_trivially_copyable_v<Value>,
                "the field's delete[] must take back a raw block");
  if (count <= 0 || keepsBlock(field.getNum(), count)) {
    field.setNum(std::max(count, 0));
  } else {
    field.setValuesPointer(count, static_cast<Value*>(::operator new[](sizeof(Value) * std::size_t(count))));
    field.enableDeleteValues();
  }
  return field.startEditing();
}

/// Sets a multiple-value Coin field to `count` values: the field is sized on the calling thread
/// (Coin's), the copy into its fresh storage is split as copy() splits it.
template <class Field, class Value>
void fillField(Field& field, int count, const Value* values)
{
  field.setNum(count);
  if (count <= 0)
    return;
  copy(field.startEditing(), values, sizeof(Value) * std::size_t(count));
  field.finishEditing();
}

/// Replaces the count from the environment until called again with 0 (tests compare runs).
void setThreadCountOverride(int count);

/// Replaces every loop's minPerThread until called again with 0, so that tests take the split
/// paths on small inputs.
void setMinPerThreadOverride(std::size_t minPerThread);

} // namespace tessaro::parallel
