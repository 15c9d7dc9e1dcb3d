#ifndef TESSARO_EQUALLABELS_H
#define TESSARO_EQUALLABELS_H
// A numeric display format meant for other kits (whole numbers for contour labels, say) reaches
// an axis placed after it: graduations 0.5 apart then read "0 1 1 2 2 ...", a figure that looks
// right and is wrong. The labels stay as the format makes them; the axis says so once a build.

#include <Tessaro/base/PoDebugError.h>

#include "internal/NodeLabel.h"

#include <cstring>

/// A warning from `method` naming `axis` when two neighbouring labels among the `count` main
/// graduation texts read the same; `step` is the axis's graduation step.
inline void warnEqualNeighbourLabels(const char* method, const SoBase* axis, int count, const char* const* texts,
                                     float step)
{
  if (texts == nullptr)
    return;
  for (int i = 1; i < count; ++i) {
    if (texts[i - 1] == nullptr || texts[i] == nullptr || std::strcmp(texts[i - 1], texts[i]) != 0)
      continue;
    PoDebugError::postWarning(method,
                              "%s: graduated every %g, it prints equal neighbouring labels (\"%s\" twice) in the "
                              "numeric display format in force; place that format in a Separator with the kits it "
                              "is for, or give the axis a format of its own (setFormat)",
                              tessaro::nodelabel::of(axis), double(step), texts[i]);
    return;
  }
}

#endif
