/*
 * Carries the current profile node through the traversal state and turns it into a 2D outline or a
 * bounding box. set and get deal with the node, while getProfile and getBBox read its fields at
 * the time of the call. Circles and ellipses are sampled by helper curves into a buffer kept per
 * thread; a coordinate list is returned directly from its node.
 */
#include <Tessaro/elements/PoProfileElement.h>

#include <Tessaro/properties/PoCircularProfile.h>
#include <Tessaro/properties/PoEllipticProfile.h>
#include <Tessaro/properties/PoProfileCoordinate2.h>
#include <Tessaro/properties/PoSquareProfile.h>

PO_ELEMENT_SOURCE(PoProfileElement);

void PoProfileElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoProfileElement);
}

void PoProfileElement::init(SoState* state)
{
  inherited::init(state);
  m_profile = nullptr;
}

void PoProfileElement::push(SoState* state)
{
  inherited::push(state);
  m_profile = static_cast<const PoProfileElement*>(getNextInStack())->m_profile;
}

void PoProfileElement::set(SoState* state, SoNode* node, const PoProfile* profile)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<PoProfileElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  if (element)
    element->m_profile = profile;
}

const PoProfile* PoProfileElement::get(SoState* state)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return getDefault();
  return static_cast<const PoProfileElement*>(getConstElement(state, classStackIndex))->m_profile;
}

const PoProfile* PoProfileElement::getDefault()
{
  return nullptr;
}

// One buffer per thread avoids locking and allocation, but the next getProfile call on the same
// thread may overwrite an outline returned earlier, so callers must use or copy it first.
thread_local SbVec2f PoProfileElement::m_profilePoints[PoProfileElement::MAX_PROFILE_POINTS];
thread_local PiCircleArc2 PoProfileElement::m_circle;
thread_local PiEllipse2 PoProfileElement::m_ellipse;

namespace {
// Copies the sampled closed polygon without its closing repeat.
const SbVec2f* copyClosed(const SbVec3f* points, int n, SbVec2f* out, int capacity, int& count)
{
  // The last sample repeats the first: 5 samples of a closed curve give 4 corners. An empty input
  // would give -1 and is raised to 0, and samples beyond the capacity are dropped.
  int m = n - 1;
  if (m > capacity)
    m = capacity;
  if (m < 0)
    m = 0;
  for (int i = 0; i < m; i++)
    out[i].setValue(points[i][0], points[i][1]);
  count = m;
  return out;
}
} // namespace

const SbVec2f* PoProfileElement::getProfile(SoState* state, float angleStep, int& count)
{
  const PoProfile* profile = get(state);
  // This return and the one for an unknown type leave count unwritten, so callers must test the
  // pointer before reading count.
  if (!profile)
    return nullptr;
  int n = 0;
  if (profile->isOfType(PoCircularProfile::getClassTypeId())) {
    const auto* circle = static_cast<const PoCircularProfile*>(profile);
    m_circle.setAngleStep(angleStep);
    // The arc runs from 0 to a full turn of 2 pi, which is why its last point coincides with the
    // first and copyClosed drops it.
    m_circle.setValues(SbVec2f(0.0f, 0.0f), circle->radius.getValue(), 0.0f, 6.2831855f);
    const SbVec3f* points = m_circle.getPoints(n);
    return copyClosed(points, n, m_profilePoints, MAX_PROFILE_POINTS, count);
  }
  if (profile->isOfType(PoEllipticProfile::getClassTypeId())) {
    const auto* ellipse = static_cast<const PoEllipticProfile*>(profile);
    m_ellipse.setAngleStep(angleStep);
    m_ellipse.setValues(SbVec2f(0.0f, 0.0f), ellipse->xRadius.getValue(), ellipse->yRadius.getValue());
    const SbVec3f* points = m_ellipse.getPoints(n);
    return copyClosed(points, n, m_profilePoints, MAX_PROFILE_POINTS, count);
  }
  if (profile->isOfType(PoSquareProfile::getClassTypeId())) {
    const auto* square = static_cast<const PoSquareProfile*>(profile);
    // Half extents around the origin, listed counterclockwise from the lower right. Width 4 and
    // height 2 give (2,-1), (2,1), (-2,1), (-2,-1).
    const float w = square->width.getValue() * 0.5f, h = square->height.getValue() * 0.5f;
    m_profilePoints[0].setValue(w, -h);
    m_profilePoints[1].setValue(w, h);
    m_profilePoints[2].setValue(-w, h);
    m_profilePoints[3].setValue(-w, -h);
    count = 4;
    return m_profilePoints;
  }
  if (profile->isOfType(PoProfileCoordinate2::getClassTypeId())) {
    const auto* list = static_cast<const PoProfileCoordinate2*>(profile);
    count = list->point.getNum();
    // This pointer refers to the field's own storage, so it is valid only while the node exists
    // and its points are not changed.
    return list->point.getValues(0);
  }
  return nullptr;
}

SbBox2f PoProfileElement::getBBox(SoState* state)
{
  // A new SbBox2f is empty and is returned that way without a profile, for an unknown type or for
  // an empty point list.
  SbBox2f box;
  const PoProfile* profile = get(state);
  if (!profile)
    return box;
  if (profile->isOfType(PoCircularProfile::getClassTypeId())) {
    // Exact extents come from the fields, so the box does not depend on the angle step used by
    // getProfile.
    const float r = static_cast<const PoCircularProfile*>(profile)->radius.getValue();
    box.setBounds(-r, -r, r, r);
  } else if (profile->isOfType(PoEllipticProfile::getClassTypeId())) {
    const auto* ellipse = static_cast<const PoEllipticProfile*>(profile);
    const float rx = ellipse->xRadius.getValue(), ry = ellipse->yRadius.getValue();
    box.setBounds(-rx, -ry, rx, ry);
  } else if (profile->isOfType(PoSquareProfile::getClassTypeId())) {
    const auto* square = static_cast<const PoSquareProfile*>(profile);
    const float w = square->width.getValue() * 0.5f, h = square->height.getValue() * 0.5f;
    box.setBounds(-w, -h, w, h);
  } else if (profile->isOfType(PoProfileCoordinate2::getClassTypeId())) {
    const SoMFVec2f& points = static_cast<const PoProfileCoordinate2*>(profile)->point;
    for (int i = 0; i < points.getNum(); i++)
      box.extendBy(points[i]);
  }
  return box;
}
