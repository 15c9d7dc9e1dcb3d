#ifndef TESSARO_PIMARKER_H
#define TESSARO_PIMARKER_H

#include <Inventor/SbString.h>
#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>

class SoGroup;

/// Puts a marker at a point: a single point for the marker string ".", otherwise the string as
/// centred screen-aligned text. The text is drawn in the font of the traversal state; the size
/// and font name are kept for the callers but play no part in build().
class PiMarker {
public:
  PiMarker();
  ~PiMarker();

  void setOrigin(const SbVec3f& origin);
  void setOrigin(float x, float y, float z);
  /// The 2D forms put the origin at z = 0.
  void setOrigin(const SbVec2f& origin);
  void setOrigin(float x, float y);
  void setMarkerType(const char* marker);
  void setFontName(const char* name);
  void setSize(float size);

  /// "." adds an SoCoordinate3 holding the origin and an SoPointSet of one point; any other
  /// string adds an SoTransformSeparator with an SoTranslation to the origin and a centred
  /// SoText2.
  void build(SoGroup* group);

private:
  SbVec3f m_origin;
  float m_size;
  SbString m_fontName;
  SbString m_marker;
};

#endif
