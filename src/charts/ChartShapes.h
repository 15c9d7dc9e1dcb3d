#ifndef TESSARO_CHARTSHAPES_H
#define TESSARO_CHARTSHAPES_H
// Line and face groups of the charts drawn from their own fields, built so that Coin only gets
// what it can draw: a vertex with a non-finite coordinate (a NaN or an infinity read from a scene
// file, or made from one) is left out, and so is a face that keeps fewer than three vertices.
// What was left out is counted, and reported once per rebuild.

#include <Inventor/SbVec3f.h>

#include <vector>

class SoGroup;
class SoNode;

namespace chartshapes {

inline bool isFinite(const SbVec3f& p);

/// What a rebuild left out; report() posts one warning naming the node when anything was (a
/// single one, whatever was left out: the nodes when some node was not finite, as what they cut
/// follows from them, else the vertices and short faces).
struct Skipped {
  int nonFinite = 0;      ///< vertices with a non-finite coordinate
  int shortFaces = 0;     ///< faces left with fewer than three vertices
  int nonFiniteNodes = 0; ///< mesh nodes with a non-finite abscissa or value (chartNonFiniteNodes)
  void report(const char* method, const SoNode* node) const;
};

/// Vertices and the vertex count of each polyline or face, in order.
struct Shapes {
  std::vector<SbVec3f> points;
  std::vector<int> counts;
  void add(const SbVec3f& a, const SbVec3f& b)
  {
    points.push_back(a);
    points.push_back(b);
    counts.push_back(2);
  }
  /// One face of 4 vertices, in the order given.
  void add(const SbVec3f& a, const SbVec3f& b, const SbVec3f& c, const SbVec3f& d)
  {
    points.insert(points.end(), {a, b, c, d});
    counts.push_back(4);
  }
};

/// An SoGroup holding an SoCoordinate3 and an SoLineSet of the polylines. A polyline is cut at
/// its non-finite vertices; of a cut polyline only the pieces of two or more vertices remain
/// (an uncut polyline of one vertex stays). Always a group, possibly of empty nodes.
SoGroup* lineGroup(const Shapes& lines, Skipped& skipped);

/// An SoGroup holding an SoShapeHints (unknown face type, as faces may be concave), an
/// SoCoordinate3 and an SoFaceSet. A face with a non-finite vertex or fewer than three vertices
/// is left out; null when no face remains.
SoGroup* faceGroup(const Shapes& faces, Skipped& skipped);

/// Index runs over `points`, each ended by -1 (faces or triangle strips), with material
/// indices parallel to the coordinate indices or, with `materialPerRun`, one per run (empty when
/// there are none). A run touching a non-finite point is cut there (`cutRuns`, strips) or
/// dropped whole (faces); a run left with fewer than three vertices is dropped. The non-finite
/// points themselves are then set to the origin, so that no index reaches them and Coin never
/// sees them.
void cleanIndexed(std::vector<SbVec3f>& points, std::vector<int>& coordIndex, std::vector<int>& materialIndex,
                  bool materialPerRun, bool cutRuns, Skipped& skipped);

inline bool isFinite(const SbVec3f& p)
{
  return p[0] - p[0] == 0.0f && p[1] - p[1] == 0.0f && p[2] - p[2] == 0.0f;
}

} // namespace chartshapes

#endif
