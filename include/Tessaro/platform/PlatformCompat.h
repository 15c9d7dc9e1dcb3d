#ifndef TESSARO_PLATFORMCOMPAT_H
#define TESSARO_PLATFORMCOMPAT_H

// Small adapters for scene-graph calls that the library needs in a form Coin does not offer.
// Call sites use these instead of reopening Coin classes.

#include <Inventor/SbDPMatrix.h>
#include <Inventor/SbDPRotation.h>
#include <Inventor/SbMatrix.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SbVec2i32.h>
#include <Inventor/SbVec2s.h>
#include <Inventor/SbVec3d.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/elements/SoViewportRegionElement.h>

#include <algorithm>
#include <climits>

/// Double-precision transforms to the single precision that the fields store.
inline SbMatrix plToSingle(const SbMatrixd& m)
{
  return SbMatrix(m);
}

inline SbVec3f plToSingle(const SbVec3d& v)
{
  return SbVec3f(v);
}

inline SbRotation plToSingle(const SbRotationd& r)
{
  double q0, q1, q2, q3;
  r.getValue(q0, q1, q2, q3);
  return SbRotation(float(q0), float(q1), float(q2), float(q3));
}

/// A viewport region of width x height pixels. A scale other than 1 scales the pixels per
/// inch (72 at scale 1); the library itself only passes 1.
inline SbViewportRegion plViewportRegion(short width, short height, float scale)
{
  SbViewportRegion region(width, height);
  if (scale > 0.0f && scale != 1.0f)
    region.setPixelsPerInch(72.0f * scale);
  return region;
}

/// Sets the viewport in pixels from 32-bit values, clamped to the 16-bit range that the
/// region keeps (a plain conversion would wrap 40000 to -25536).
inline void plSetViewportPixels(SbViewportRegion& region, const SbVec2i32& origin, const SbVec2i32& size)
{
  auto clampShort = [](int32_t v) { return short(std::clamp<int32_t>(v, SHRT_MIN, SHRT_MAX)); };
  region.setViewportPixels(SbVec2s(clampShort(origin[0]), clampShort(origin[1])),
                           SbVec2s(clampShort(size[0]), clampShort(size[1])));
}

/// Sets the viewport region element. The third argument of the three-argument form is
/// accepted for the callers' sake; Coin's element always applies the viewport.
inline void plSetViewportRegion(SoState* state, const SbViewportRegion& region, SbBool /*sendToGL*/)
{
  SoViewportRegionElement::set(state, region);
}

#endif
