// Order-sensitive checksum of output bytes, printed as a benchmark counter: equal inputs must give
// equal output, point for point and in order, from one build of the library to the next. The
// hash is the output tests' fingerprint.
#ifndef TESSARO_BENCH_CHECKSUM_H
#define TESSARO_BENCH_CHECKSUM_H

#include "Fingerprint.h"

struct Checksum : Fingerprint {
  // Six digits: the counters print six significant figures.
  double value() const { return double(hash % 1000000ULL); }
};

#endif
