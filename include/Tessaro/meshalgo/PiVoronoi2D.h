#ifndef TESSARO_PIVORONOI2D_H
#define TESSARO_PIVORONOI2D_H

/// Delaunay triangulation of scattered 2D points.
///
/// The points are inserted one by one into a triangulation that starts as a large super
/// triangle; each point removes the triangles whose circumcircle strictly contains it and is
/// joined to the boundary of that cavity. Points are inserted in the breadth-first order of a
/// quadtree, so that every insertion starts its search next to a point inserted shortly before.
///
/// - Exactly equal points count once: the first index is kept, the others never appear.
/// - Fewer than three distinct points, points all on one line, or any coordinate that is not
///   finite give no triangle.
/// - A point on the circumcircle of a triangle does not remove it, so of several equally valid
///   triangulations (four points on a circle) the one built first stays.
/// - The corners of the super triangle are treated as lying infinitely far away, so the
///   triangles cover the whole convex hull of the points, thin hull triangles included.
/// - The index triples are not re-oriented: some are clockwise, others counter-clockwise.
///
/// All working storage lives for one call to getGeometry, so separate objects may triangulate
/// at the same time.
class PiVoronoi2D {
public:
  /// Stores the point count and the two coordinate arrays. Nothing is copied: the arrays must
  /// stay valid until getGeometry has returned.
  void setPointsFields(int n, const float* x, const float* y);

  /// Triangulates the stored points. numTriangles receives the number of triangles and
  /// triangleIndices a new array of three point indices per triangle, allocated with malloc and
  /// freed by the caller with free; 0 and null when there is no triangle.
  void getGeometry(int& numTriangles, int*& triangleIndices) const;

private:
  int m_numPoints = 0;
  const float* m_x = nullptr;
  const float* m_y = nullptr;
};

#endif
