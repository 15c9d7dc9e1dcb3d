#ifndef TESSARO_PITRIANGULATE_H
#define TESSARO_PITRIANGULATE_H

/// Arrays exchanged with the Triangle library through PiTriangulate.
///
/// As input, the points and optional segments and hole points are read and stay the caller's.
/// As output, points, segments and triangles are new arrays that belong to the caller, who
/// releases them with PiTriangulate::freeOutput; holes are never set on output.
struct PiTriangulateIO {
  int numPoints = 0;
  double* points = nullptr; ///< x, y per point
  int numSegments = 0;
  int* segments = nullptr; ///< two point indices per segment
  int numHoles = 0;
  double* holes = nullptr; ///< input only: x, y of one point inside each hole
  int numTriangles = 0;
  int* triangles = nullptr; ///< three point indices per triangle, counter-clockwise
};

/// Guarded calls of Triangle, the two-dimensional constrained Delaunay triangulator.
///
/// Triangle ends the process through its function triexit when it gives up (fewer than three
/// vertices, no memory). The library defines its own triexit, which returns to the pending
/// triangulate call instead, so that the failure comes back as an error and the process goes
/// on. This works while the library's definition wins the symbol lookup over the one inside
/// Triangle's shared library, which isFailureExitGuarded tells. Calls are serialised, since
/// Triangle keeps global state; memory Triangle held when it gave up is lost.
class PiTriangulate {
public:
  /// Runs Triangle with the given switches (as for its command line, without the dash) on `in`.
  /// Returns 0 on success, with the results in `out`, or Triangle's non-zero exit status when it
  /// failed, with every output array freed and `out` empty. Inputs that Triangle cannot survive
  /// (three or more points all equal, a coordinate that is not finite, negative counts) are
  /// refused with status 1 without calling it. `out` is overwritten: arrays it still held are
  /// not freed.
  static int triangulate(const char* switches, const PiTriangulateIO& in, PiTriangulateIO& out);

  /// Frees the output arrays of a successful triangulate and empties the record.
  static void freeOutput(PiTriangulateIO& out);

  /// Whether the process resolves triexit to the library's own guard; when it does not, a
  /// failure inside Triangle ends the process.
  static bool isFailureExitGuarded();
};

#endif
