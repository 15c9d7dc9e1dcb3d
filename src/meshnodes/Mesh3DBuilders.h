#ifndef TESSARO_MESH3DBUILDERS_H
#define TESSARO_MESH3DBUILDERS_H

// Helpers shared by the builder files of the 3D mesh types.

#include <Tessaro/base/PbArrayOfInt.h>

namespace mesh3d_build {

/// The hexahedron's nodes c0..c7 (PbHexahedronCell order) in the cross-section cutter's order.
const int c_hexahedronCutOrder[8] = {0, 3, 2, 1, 5, 6, 7, 4};
/// The wedge's nodes q0..q5 (triangles q0 q1 q2 and q3 q4 q5) in the cutter's order.
const int c_wedgeCutOrder[6] = {0, 2, 5, 3, 4, 1};

inline void reorder(const int* nodes, const int* order, int count, int* out)
{
  for (int k = 0; k < count; ++k)
    out[k] = nodes[order[k]];
}

/// Where each point of a marching case starts in its strip-order list (node pairs, -1 between
/// strips): its closing quadrangles name points by these positions. Returns how many points, at
/// most `max`.
inline int stripPointStarts(const PbArrayOfInt& strip, int* starts, int max)
{
  int count = 0;
  for (int k = 0; k < strip.getNum() && count < max;) {
    if (strip[k] < 0) {
      ++k;
      continue;
    }
    starts[count++] = k;
    k += 2;
  }
  return count;
}

} // namespace mesh3d_build

#endif
