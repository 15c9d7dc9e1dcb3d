// Order-sensitive checksum of output bytes (FNV-1a), printed as a benchmark counter: equal inputs
// must give equal output, point for point and in order, from one build of the library to the next.
#ifndef TESSARO_BENCH_CHECKSUM_H
#define TESSARO_BENCH_CHECKSUM_H

#include <cstddef>
#include <cstdint>

struct Checksum {
  std::uint64_t hash = 1469598103934665603ULL;
  void add(const void* data, std::size_t size)
  {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t k = 0; k < size; ++k)
      hash = (hash ^ bytes[k]) * 1099511628211ULL;
  }
  // Six digits: the counters print six significant figures.
  double value() const { return double(hash % 1000000ULL); }
};

#endif
