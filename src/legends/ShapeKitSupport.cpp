/*
 * Builds the small scene graph behind the flat shapes: coordinates first, then the face that uses
 * them, since Inventor passes state from left to right.
 */
#include "ShapeKitSupport.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>

namespace shapekit {

// The group is returned with no reference held, so the caller must reference it or give it to a
// parent.
SoGroup* quadGroup(const SbVec3f (&corners)[4])
{
  auto* group = new SoGroup;
  auto* coords = new SoCoordinate3;
  coords->point.setValues(0, 4, corners);
  auto* face = new SoFaceSet;
  face->numVertices.setValue(4);
  group->addChild(coords);
  group->addChild(face);
  return group;
}

} // namespace shapekit
