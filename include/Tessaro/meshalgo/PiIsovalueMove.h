#ifndef TESSARO_PIISOVALUEMOVE_H
#define TESSARO_PIISOVALUEMOVE_H

/// Moving an isovalue off the data values it equals, so that no contour or level surface runs
/// exactly through a node and a crossing rule never meets a tie. The one rule behind
/// PiVolmira::adjustIsovalMultiple (contouring engines) and PoMesh::adjustIsovalMultiple
/// (level-surface builders); plain values in, the moved value out.
///
/// An isovalue v equal to some data values moves by one percent of the distance to the nearest
/// other data value, towards the side where data values above v exist (downwards when there are
/// none). Where one percent is lost to rounding it tries 2 %, 3 % ... up to about 11 %. Where
/// even that is lost (the nearest value is a few float steps away) it moves by one float step,
/// towards that side first and else the other way, never onto a data value; when both
/// neighbouring floats are data values it stays. It stays too when it is not finite, when it
/// equals no data value, and when it equals them all (AllEqualRule). NaN data values are ignored.
///
/// The move depends on the data only through the Neighbourhood of v, so a caller that already
/// knows the neighbourhoods of many isovalues (the contouring engine, from its node bands) moves
/// them all without reading the data again, and gets exactly the values of `moveIsovalue`.
namespace PiIsovalueMove {

/// When an isovalue that equals data values counts as equal to all of them, and stays.
enum class AllEqualRule {
  /// As many equal values as the first array holds (the contouring engines pass one array).
  FIRST_ARRAY_SIZE,
  /// Every value of the arrays.
  ALL_VALUES
};

/// A counted array of data values; a null pointer counts as empty.
struct Values {
  int count;
  const float* values;
};

/// What the move needs to know of the data around one isovalue v.
struct Neighbourhood {
  long long numEqual = 0;     ///< data values equal to v
  long long allEqualSize = 0; ///< numEqual at or above this: v stays (see AllEqualRule)
  bool hasAbove = false;      ///< some data value is greater than v
  bool hasBelow = false;      ///< some data value is smaller than v
  float above = 0.0f;         ///< the smallest data value greater than v, when hasAbove
  float below = 0.0f;         ///< the greatest data value smaller than v, when hasBelow

  /// Counts `x` in (one step of a pass over the data).
  void add(float x, float v)
  {
    if (x == v) {
      ++numEqual;
    } else if (x > v) {
      if (!hasAbove || x < above)
        above = x;
      hasAbove = true;
    } else if (x < v) {
      if (!hasBelow || x > below)
        below = x;
      hasBelow = true;
    }
  }
};

/// The neighbourhood of v in the arrays (one pass over them).
Neighbourhood neighbourhood(float v, const Values* arrays, int numArrays, AllEqualRule rule);

/// Moves v as described above, knowing its neighbourhood; true when the value changed.
bool moveAmong(float& v, const Neighbourhood& around);

/// Both steps: true when `v` changed.
bool moveIsovalue(float& v, const Values* arrays, int numArrays, AllEqualRule rule);

/// `moveIsovalue` on each of the `count` values of `isovalues`, in place; true when any changed.
/// The one list loop of the contouring engines and of the level-surface builders.
bool moveIsovalues(float* isovalues, int count, const Values* arrays, int numArrays, AllEqualRule rule);

} // namespace PiIsovalueMove

#endif
