#ifndef TESSARO_PIGEOMETRY_H
#define TESSARO_PIGEOMETRY_H

/// Free functions of plane and space geometry and the plain records they exchange.
///
/// Used to place and cut contour labels (point in polygon, box overlap, quadrilateral against
/// polyline, polyline against sphere, polyline minus polygon), to rotate pie-chart labels, to
/// find the faces of an axis box that face the viewer, and to centre extrusion cross sections.
/// Every function is stateless and re-entrant. Only pdiffPolygons2D allocates, and
/// pintersPolygons2D grows the caller's arrays.

#include <Inventor/SbDPMatrix.h>
#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3d.h>
#include <Inventor/SbVec3f.h>

class SoMFVec2f;

struct Ppoint {
  float x, y;
};

struct Ppoint3 {
  float x, y, z;
};

/// A polyline; a closed polygon repeats its first point at the end.
struct Ppoint_list3 {
  int num_points;
  Ppoint3* points;
};

struct Ppoint_list_list3 {
  int num_point_lists;
  Ppoint_list3* point_lists;
};

struct Plimit {
  float xmin, xmax, ymin, ymax;
};

/// Number of sides of the polygon (between consecutive points; the last point is not joined to
/// the first) that the horizontal ray from p towards +x crosses; odd means inside. A vertex at
/// the ray's height counts as below it.
int pscanLine2D(const Ppoint* p, const SoMFVec2f* polygon);

/// 1 when the boxes overlap or touch, else 0.
int pintersBBox2D(const Plimit* a, const Plimit* b);

/// Rotates the x and y of n points in place about the centre; z is unchanged.
void protatePointsAroundPoint2D(const SbVec2f& centre, float cosAngle, float sinAngle, int n, SbVec3f* points);

/// Every intersection of a segment of polyline a with a segment of polyline b, ordered by the
/// segment of a and, on one segment, by distance from its first point. points->num_points
/// receives the count, (*segA)[k] and (*segB)[k] the segments of a and b. The caller gives
/// points->points, *segA and *segB with *capacity entries each, allocated with malloc; when they
/// are full the three are grown together with realloc and *capacity is updated.
void pintersPolygons2D(const Ppoint_list3* a, const Ppoint_list3* b, int* capacity, Ppoint_list3* points, int** segA,
                       int** segB);

/// The pieces of the polyline that lie outside the polygon. pieces->point_lists and the point
/// array of every piece are allocated with malloc and belong to the caller.
void pdiffPolygons2D(const Ppoint_list3* line, const Ppoint_list3* polygon, Ppoint_list_list3* pieces);

/// 1 when one of the n - 1 segments of the polyline meets a side of the quadrilateral of the four
/// corners (x and y only), else 0.
int pintersParaPolyline2D(const Ppoint* corners, const Ppoint3* polyline, int n);

/// Smallest and largest x and y of the points; the box is left as it is when there is none.
void pcomputePolygonBBox2D(const Ppoint_list3* list, Plimit* box);
void pcomputePolygonBBox2D(const SoMFVec2f* points, Plimit* box);
void pcomputePolygonBBox2D(const Ppoint* points, int n, Plimit* box);

/// Centroid of a triangle, as the intersection of two of its medians.
SbVec2f pcomputeTriangleCentroid2D(const SbVec2f& a, const SbVec2f& b, const SbVec2f& c);

/// Area-weighted centroid of a polygon; (0, 0) for fewer than three points or no area.
void pcomputePolygonCentroid2D(const SbVec2f* points, int n, SbVec2f& centroid);

/// a when a < b, else b.
float pminValue(float a, float b);
/// a when a > b, else b.
float pmaxValue(float a, float b);

/// Where the polyline leaves the sphere of squared radius r2 about the centre, starting from
/// the centre and following the points after a (after) and the points from a backwards
/// (before). 1 when both exits exist, else 0 (also when a is the last segment or beyond).
int ppolylineIntersSphere3D(const Ppoint_list3* line, int a, const Ppoint3* centre, float r2, Ppoint3* before,
                            Ppoint3* after);

/// Normal, in normalised projection coordinates, of the plane through `point` with `normal`
/// after the transforms m1, then m2, then the projection. The direction is exact; the length is
/// not normalised.
void computeFaceNormalNPC(const SbVec3d& point, const SbVec3d& normal, const SbMatrixd& m1, const SbMatrixd& m2,
                          const SbMatrixd& projection, SbVec3d& result);

#endif
