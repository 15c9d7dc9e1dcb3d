#ifndef TESSARO_LEGIBLESTEP_H
#define TESSARO_LEGIBLESTEP_H
// A step given to an axis may be so small against its range that the graduations could not be
// told apart (a step of 1e-39 over a unit range): it is widened to a multiple of itself, with a
// warning, so that the axis stays legible and its build and export stay bounded.

#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/base/PoDebugError.h>

#include "internal/NodeLabel.h"

/// `step` widened by PiAxisGraduation::legibleStep over `range`; a warning from `method` naming
/// `axis` when it had to be.
inline float legibleAxisStep(const char* method, const SoBase* axis, double range, float step)
{
  const float legible = PiAxisGraduation::legibleStep(range, step);
  if (legible != step)
    PoDebugError::postWarning(method,
                              "%s: a step of %g gives more graduations than can be told apart; graduated every %g",
                              tessaro::nodelabel::of(axis), double(step), double(legible));
  return legible;
}

#endif
