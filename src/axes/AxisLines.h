#ifndef TESSARO_AXISLINES_H
#define TESSARO_AXISLINES_H
// Ticks, grid lines, axis lines and faces: runs of an equal number of points, drawn as one shape.

#include <Inventor/SbVec3f.h>

#include <vector>

class SoGroup;
class SoMFInt32;
class SoNode;

// Adds a coordinate node holding `points` and `shape` to `group`; `numVertices` (the shape's
// field) gets one run of `perRun` points for each whole run the points make.
void addEqualRuns(SoGroup* group, const std::vector<SbVec3f>& points, SoNode* shape, SoMFInt32& numVertices,
                  int perRun);

// Adds a coordinate node and a line set of one segment per pair of points to `group`.
void addSegmentLines(SoGroup* group, const std::vector<SbVec3f>& points);

#endif
