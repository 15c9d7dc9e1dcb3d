#ifndef TESSARO_POPROFILEELEMENT_H
#define TESSARO_POPROFILEELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>
#include <Tessaro/helpers/PiCircleArc2.h>
#include <Tessaro/helpers/PiEllipse2.h>
#include <Inventor/SbBox2f.h>
#include <Inventor/SbVec2f.h>

class PoProfile;

/// Current profile: the profile node whose cross section bars and tubes sweep along their
/// paths. Null until a profile node sets it (the node passes itself).
///
/// getProfile() turns the node into a polygon: circles and ellipses are sampled with an angle
/// step (limited as PiCircularPolygon limits it, so at most 720 points) into an array shared by
/// all callers and overwritten by the next call; a point list returns the node's own values.
/// One traversal at a time.
class PoProfileElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoProfileElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  static void set(SoState* state, SoNode* node, const PoProfile* profile);
  /// The profile node of the top element, or null; an open cache records the element.
  static const PoProfile* get(SoState* state);
  /// What a new state holds: null.
  static const PoProfile* getDefault();

  /// The polygon of the current profile and its number of points: a circle counter-clockwise
  /// from (radius, 0), an ellipse from (xRadius, 0), a rectangle from (w/2, -h/2), each without
  /// a closing repeat; a point list as it is. Null, with the count untouched, without a profile.
  static const SbVec2f* getProfile(SoState* state, float angleStep, int& count);
  /// The 2D box of the current profile; empty without a profile or points.
  static SbBox2f getBBox(SoState* state);

  /// Room for the finest sampling: 720 points at half a degree.
  static const int MAX_PROFILE_POINTS = 720;

private:
  const PoProfile* m_profile = nullptr;

  // Scratch of getProfile, one set per thread: the points stay valid until its next call there.
  static thread_local SbVec2f m_profilePoints[MAX_PROFILE_POINTS];
  static thread_local PiCircleArc2 m_circle;
  static thread_local PiEllipse2 m_ellipse;
};

#endif
