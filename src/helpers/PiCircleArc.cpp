/*
 * Turns the points delivered by getPoints into scene nodes: a coordinate node followed by a line
 * set for an open arc or a face set for a closed one.
 */
#include <Tessaro/helpers/PiCircleArc.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>

PiCircleArc::PiCircleArc() : m_angle(6.2831855f), m_arcType(OPENED) {}

void PiCircleArc::setArcType(ArcType type)
{
  m_arcType = type;
  m_changed = 1;
}

void PiCircleArc::build(SoGroup* group)
{
  int n = 0;
  const SbVec3f* points = getPoints(n);
  if (!group || !points || n <= 0)
    return;
  // CENTER_CLOSE relies on getPoints storing the centre just past the counted points, at index n.
  const int numCoords = m_arcType == CENTER_CLOSE ? n + 1 : n;
  SoCoordinate3* coords = new SoCoordinate3;
  coords->point.setValues(0, numCoords, points);
  group->addChild(coords);
  if (m_arcType == OPENED) {
    SoLineSet* line = new SoLineSet;
    line->numVertices.setValue(n);
    group->addChild(line);
  } else {
    SoFaceSet* face = new SoFaceSet;
    face->numVertices.setValue(numCoords);
    group->addChild(face);
  }
}
