/*
 * Adds one marker at a stored origin to a group: the string "." becomes a point, and other strings
 * become centred screen-aligned text. The setters only record state, which build reads when it
 * creates the nodes.
 */
#include <Tessaro/helpers/PiMarker.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

PiMarker::PiMarker() : m_origin(0.0f, 0.0f, 0.0f), m_size(10.0f), m_marker(".") {}

PiMarker::~PiMarker() = default;

void PiMarker::setOrigin(const SbVec3f& origin)
{
  m_origin = origin;
}
void PiMarker::setOrigin(float x, float y, float z)
{
  m_origin.setValue(x, y, z);
}
void PiMarker::setOrigin(const SbVec2f& origin)
{
  setOrigin(origin[0], origin[1]);
}
// The 2D forms place the marker in the z = 0 plane; the SbVec2f overload also ends here.
void PiMarker::setOrigin(float x, float y)
{
  m_origin.setValue(x, y, 0.0f);
}
void PiMarker::setMarkerType(const char* marker)
{
  m_marker = marker ? marker : "";
}
void PiMarker::setFontName(const char* name)
{
  m_fontName = name ? name : "";
}
void PiMarker::setSize(float size)
{
  m_size = size;
}

void PiMarker::build(SoGroup* group)
{
  if (!group)
    return;
  if (m_marker == ".") {
    // These coordinates go into the group without a separator, so they stay current for shapes
    // traversed after them.
    SoCoordinate3* coords = new SoCoordinate3;
    coords->point.setValue(m_origin);
    SoPointSet* point = new SoPointSet;
    point->numPoints = 1;
    group->addChild(coords);
    group->addChild(point);
    return;
  }
  // The separator confines the translation, so later siblings are not moved to the marker's
  // origin.
  SoTransformSeparator* sep = new SoTransformSeparator;
  SoTranslation* move = new SoTranslation;
  move->translation = m_origin;
  SoText2* text = new SoText2;
  text->string = m_marker;
  text->justification = SoText2::CENTER;
  sep->addChild(move);
  sep->addChild(text);
  group->addChild(sep);
}
