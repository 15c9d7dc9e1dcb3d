/*
 * Packs a flat point list into one coordinate node and one shape, however many lines or faces it
 * holds.
 */
#include "AxisLines.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>

#include <algorithm>

void addEqualRuns(SoGroup* group, const std::vector<SbVec3f>& points, SoNode* shape, SoMFInt32& numVertices, int perRun)
{
  auto* coords = new SoCoordinate3;
  coords->point.setValues(0, int(points.size()), points.data());
  // Integer division: 7 points at perRun 2 give 3 runs, the last point unused; perRun must not be
  // 0.
  const int n = int(points.size()) / perRun;
  numVertices.setNum(n);
  int32_t* nv = numVertices.startEditing();
  std::fill(nv, nv + n, perRun);
  numVertices.finishEditing();
  // Coordinates go first, since the shape takes them from the traversal state.
  group->addChild(coords);
  group->addChild(shape);
}

void addSegmentLines(SoGroup* group, const std::vector<SbVec3f>& points)
{
  auto* lines = new SoLineSet;
  addEqualRuns(group, points, lines, lines->numVertices, 2);
}
