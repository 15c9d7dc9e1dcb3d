// The counters of a contour-line benchmark: the line and point counts and a checksum of every
// point in order, so that two builds can be compared point for point.
#ifndef TESSARO_BENCH_LINECOUNTERS_H
#define TESSARO_BENCH_LINECOUNTERS_H

#include "Checksum.h"

#include <Tessaro/meshalgo/PiContouringLines.h>

#include <benchmark/benchmark.h>

#include <cstddef>

inline void addLineCounters(benchmark::State& state, const Tisoline_list& lines)
{
  long long points = 0;
  Checksum sum;
  for (int k = 0; k < lines.num_isolines; ++k) {
    points += lines.isolines[k].num_points;
    sum.add(lines.isolines[k].points, sizeof(Ppoint3) * std::size_t(lines.isolines[k].num_points));
  }
  state.counters["lines"] = lines.num_isolines;
  state.counters["points"] = double(points);
  state.counters["checksum"] = sum.value();
}

#endif
