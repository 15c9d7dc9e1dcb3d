/*
 * Turns the loop of points supplied by getPoints into a filled polygon, appending shape hints,
 * coordinates and one face to the group in that order.
 */
#include <Tessaro/helpers/PiEllipse.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoShapeHints.h>

PiEllipse::PiEllipse() = default;

void PiEllipse::build(SoGroup* group)
{
  int n = 0;
  const SbVec3f* points = getPoints(n);
  if (!group || !points || n <= 0)
    return;
  SoShapeHints* hints = new SoShapeHints;
  // With an unknown face type Inventor tessellates the polygon instead of assuming convexity.
  hints->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
  group->addChild(hints);
  SoCoordinate3* coords = new SoCoordinate3;
  coords->point.setValues(0, n, points);
  group->addChild(coords);
  SoFaceSet* face = new SoFaceSet;
  face->numVertices.setValue(n);
  group->addChild(face);
}
