#ifndef TESSARO_PIAXISGRADUATION_H
#define TESSARO_PIAXISGRADUATION_H
// Graduation arithmetic shared by the graduated axes.
//
// Pure functions: no nodes, no traversal state. The axis kits (PoAxis and its subclasses) turn
// their results into geometry; PoLinearAxis::getLinGrads and friends forward here. Every result
// is bounded: degenerate or non-finite input gives no graduation, counts are capped, and texts
// never exceed one pool buffer.
//
// The graduation text pool (allocTextPool) is scratch shared by all axes of a thread, one pool
// per thread (see PoTessaro.h).

#include <Inventor/SbLinear.h>
#include <cstddef>
#include <vector>

class PiAxisGraduation {
public:
  // Size of one graduation text buffer, terminating zero included.
  static constexpr int TEXT_SIZE = 100;
  // Most candidate graduations one axis computes; a range needing more (a step tiny against
  // the range) is cut to this many.
  static constexpr int MAX_GRADS = 10000;
  // Most sub-graduations one selection produces.
  static constexpr int MAX_SUB_GRADS = 100000;
  // Most intervals between graduations an axis draws: a thousand graduations along an axis that
  // spans a 4000-pixel window are 4 pixels apart, the least at which ticks can be told apart.
  static constexpr int MAX_LEGIBLE_INTERVALS = 1000;

  // Enumerations as the axis kits number them.
  enum GradFit { GRAD_FIT = 0, GRAD_UNFIT = 1 };
  enum MarginType { REL_MARGIN = 0, FIXED_MARGIN = 1 };
  enum TickSubDef { NUM_SUB_TICK = 0, PERIOD_MAIN_TICK = 1 };
  enum CartesianType { XY = 0, XZ, YX, YZ, ZX, ZY };

  // Automatic linear step for a range (about five to ten intervals: 1, 2, 3, 4 or 5 times a power
  // of ten); a given step (non-zero) is kept. The result takes the sign of the range. A zero or
  // non-finite range returns `step` unchanged.
  static float linearStep(double range, float step);

  // A step that gives more than MAX_LEGIBLE_INTERVALS intervals over `range` widened to the
  // smallest multiple of it (1, 2 or 5 times a power of ten) that gives no more, so that the
  // graduations stay on the step and still cover the range; any other step as it is.
  static float legibleStep(double range, float step);

  // First graduation and number of graduations from `start` to `end` (end included) at `step`.
  // GRAD_UNFIT: multiples of the step; GRAD_FIT: start, start + step, ... The step is taken with
  // the direction of the range whatever its sign. Empty, zero-step or non-finite input gives
  // first = start and count 0; the count is at most MAX_GRADS.
  static void linearFirstGrad(int gradFit, float start, float end, float step, float& first, int& count);

  // The graduated range inside the margins (always shrunk inward; crossing margins collapse the
  // range onto gradEnd).
  static void gradLimit(int marginType, float marginStart, float marginEnd, float start, float end, float& gradStart,
                        float& gradEnd);

  // Main and sub-graduations chosen among n candidates.
  struct Selection {
    std::vector<int> mainIndex;    // candidate index of each main graduation
    std::vector<float> mainCoords; // their values
    std::vector<float> subCoords;  // sub-graduation coordinates, in the order they are made
  };
  // `firstGrad` and `lastGrad` are 1-based (0 counts as 1); `numOrPeriod` is the number of
  // sub-graduations per interval (NUM_SUB_TICK) or the period of the main ones (PERIOD_MAIN_TICK,
  // 0 counts as 1). `step` serves only NUM_SUB_TICK with fewer than two main graduations.
  static void selectGrads(int subDef, int numOrPeriod, int firstGrad, int lastGrad, float gradStart, float gradEnd,
                          float step, int n, const float* values, Selection& result);

  // Automatic tick lengths (fractions of the along scale) for n candidates: a length of 0 or less
  // is replaced, the sub length by half the main one.
  static void tickLengths(int n, float& mainLength, float& subLength);

  // Automatic graduation font size. c0 is the preferred size, `room` the free length between two
  // graduations. Texts written across the axis (acrossAxis) stack `maxLines` lines along it;
  // others are `maxWidth` wide at size c0. No room known (0 or less) keeps c0.
  static float autoFontSize(bool acrossAxis, float c0, float room, int maxLines, float maxWidth);

  // Placement of a cartesian axis frame (v along, w across, d normal) into the scene, and the
  // along and across scales, from the start point and the domain extents.
  static SbMatrix placement(int type, const SbVec3f& start, float dX, float dY, float dZ, float& along, float& across);
  // The start coordinate along the axis direction of a cartesian type.
  static float startAlong(int type, const SbVec3f& start);

  // Bounded text writing into one pool buffer (TEXT_SIZE bytes): copies `src`, or appends to
  // what `dst` holds, cutting at 99 bytes without splitting a UTF-8 character.
  static void copyText(char* dst, const char* src);
  static void appendText(char* dst, const char* src);

  // The graduation text pool: at least `count` buffers of TEXT_SIZE bytes each. Asking for no
  // more than it holds returns the same pointers (earlier texts stay); growing keeps the contents
  // and at least doubles the capacity. Null when the memory cannot be had.
  static char** allocTextPool(int count);
  static int textPoolCapacity();
};

#endif
