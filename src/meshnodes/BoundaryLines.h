#ifndef TESSARO_BOUNDARYLINES_H
#define TESSARO_BOUNDARYLINES_H

// Segments (p0, p1, -1) of the plane cuts of a mesh boundary, as the cross contour and the
// skeleton hand them to the scene graph.

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/SbVec3f.h>
#include <Inventor/nodes/SoNode.h>

#include <cmath>
#include <vector>
#include "internal/NodeLabel.h"

namespace boundary_lines {

/// Leaves out the segments touching a non-finite point (a node with an infinite coordinate) and
/// moves such points onto a drawn one; posts one warning from `method` naming `kit` when any.
inline void keepFinite(SbVec3f* points, int numPoints, std::vector<int>& segments, const char* method,
                       const SoNode* kit)
{
  std::vector<unsigned char> bad;
  for (int k = 0; k < numPoints; ++k)
    if (!std::isfinite(points[k][0]) || !std::isfinite(points[k][1]) || !std::isfinite(points[k][2])) {
      if (bad.empty())
        bad.assign(size_t(numPoints), 0);
      bad[size_t(k)] = 1;
    }
  if (bad.empty())
    return;
  std::vector<int> kept;
  int skipped = 0;
  for (size_t s = 0; s + 2 < segments.size() + 1 && s + 1 < segments.size(); s += 3) {
    if (bad[size_t(segments[s])] || bad[size_t(segments[s + 1])]) {
      ++skipped;
      continue;
    }
    kept.insert(kept.end(), {segments[s], segments[s + 1], -1});
  }
  segments.swap(kept);
  const SbVec3f anchor = segments.empty() ? SbVec3f(0, 0, 0) : points[segments[0]];
  for (int k = 0; k < numPoints; ++k)
    if (bad[size_t(k)])
      points[k] = anchor;
  if (skipped) {
    PoDebugError::postWarning(method,
                              "%s leaves out %d segments touching a non-finite point; node coordinates must be "
                              "finite",
                              tessaro::nodelabel::of(kit), skipped);
  }
}

} // namespace boundary_lines

#endif
