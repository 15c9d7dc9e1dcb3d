/*
 * Builds a polyline body with an optional head at either end as Inventor nodes. Points are mapped
 * into a normalised space where the domain box is the unit cube; head sizes and tube radii are
 * measured there, then the geometry is mapped back, so proportions follow the domain. Flat heads
 * are converted corner by corner, while solids get a matrix that does it. Domain, coordinates,
 * sizes and name must be set before buildStart, buildEnd or buildBody, since these read the
 * members as they stand.
 */
#include <Tessaro/helpers/PiArrow.h>

#include <Tessaro/attributes/PbDomain.h>

#include <Inventor/SbRotation.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <cmath>

namespace {
// Inventor's cone, cylinder and cube have their height along local y, so they are oriented by
// rotating this axis onto the wanted direction.
const SbVec3f c_yAxis(0.0f, 1.0f, 0.0f);

bool isFlat(PiArrow::PatternType type)
{
  return type == PiArrow::CHEVRON || type == PiArrow::TRIANGLE || type == PiArrow::RECTANGLE ||
         type == PiArrow::INDIRECT_CHEVRON || type == PiArrow::INDIRECT_TRIANGLE;
}

bool shortensBody(PiArrow::PatternType type)
{
  // These heads have their base behind the tip and are filled, so the body has to stop at the
  // base. For the other patterns it runs on to the end point.
  return type == PiArrow::TRIANGLE || type == PiArrow::CONE;
}

// Corners of a flat pattern in normalised space at tip t, pointing away from reference f.
// Returns their number, 0 when the points coincide or the type is not flat.
int flatCorners(const SbVec3f& t, const SbVec3f& f, PiArrow::PatternType type, float r, float h, SbVec3f* out)
{
  if (!isFlat(type))
    return 0;
  // d points from the tip back to the reference. For tip (1,0,0), reference (0,0,0), radius 0.03
  // and height 0.05, a TRIANGLE gets the corners (0.95,-0.03,0), (1,0,0) and (0.95,0.03,0).
  const SbVec3f d = f - t;
  const float ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
  // A perpendicular of d: drop its component of smallest magnitude.
  SbVec3f p;
  if (ax < ay)
    p = ax < az ? SbVec3f(0.0f, -d[2], d[1]) : SbVec3f(-d[1], d[0], 0.0f);
  else
    p = ay < az ? SbVec3f(d[2], 0.0f, -d[0]) : SbVec3f(-d[1], d[0], 0.0f);
  const float len = p.length();
  // Written as a negated comparison so that a NaN length is rejected together with zero.
  if (!(len > 0.0f))
    return 0;
  const float k = 1.0f / len;
  const SbVec3f s = p * k;
  const SbVec3f a = d * k;
  switch (type) {
  case PiArrow::CHEVRON:
  case PiArrow::TRIANGLE: {
    const SbVec3f b = t + a * h;
    out[0] = b + s * r;
    out[1] = t;
    out[2] = b - s * r;
    return 3;
  }
  case PiArrow::RECTANGLE: {
    // The rectangle is centred on the tip, with half its height on either side; the corners go
    // round the outline so that they form a valid face.
    const SbVec3f m = t + a * (h * 0.5f);
    const SbVec3f q = t - a * (h * 0.5f);
    out[0] = m + s * r;
    out[1] = q + s * r;
    out[2] = q - s * r;
    out[3] = m - s * r;
    return 4;
  }
  default: { // the indirect chevron and triangle: the base lies beyond the tip
    const SbVec3f b = t - a * h;
    out[0] = b - s * r;
    out[1] = t;
    out[2] = b + s * r;
    return 3;
  }
  }
}

SbMatrix placingMatrix(const SbVec3f& translation, const SbRotation& rotation)
{
  SbMatrix m;
  m.setTransform(translation, rotation, SbVec3f(1.0f, 1.0f, 1.0f));
  return m;
}
} // namespace

PiArrow::PiArrow()
  : m_patternCount(0), m_startPattern(NO_SHAPE), m_endPattern(CHEVRON), m_bodyType(LINE), m_startHeight(0.05f),
    m_startRadius(0.03f), m_endHeight(0.05f), m_endRadius(0.03f), m_bodyRadius(0.01f), m_nameSet(0)
{
  // The unit box makes normalised and world coordinates equal until setDomain is called.
  setBox(SbVec3f(0.0f, 0.0f, 0.0f), SbVec3f(1.0f, 1.0f, 1.0f));
}

PiArrow::~PiArrow() = default;

void PiArrow::setBox(const SbVec3f& min, const SbVec3f& max)
{
  m_min = min;
  // Each axis needs a non-zero extent, because the size is a divisor here and in toNormalised.
  m_size = max - min;
  // Row vectors: translate by -min first, then scale by 1/size.
  SbMatrix scale;
  scale.setScale(SbVec3f(1.0f / m_size[0], 1.0f / m_size[1], 1.0f / m_size[2]));
  m_matrix.setTranslate(-min);
  m_matrix.multRight(scale);
  SbMatrix back;
  back.setTranslate(min);
  // The inverse order: scale by the size, then translate by min. With min 10 and size 20 on x,
  // world 15 becomes 0.25, and 0.25 * 20 + 10 gives 15 again.
  m_inverse.setScale(m_size);
  m_inverse.multRight(back);
}

SbVec3f PiArrow::toNormalised(const SbVec3f& p) const
{
  return SbVec3f((p[0] - m_min[0]) / m_size[0], (p[1] - m_min[1]) / m_size[1], (p[2] - m_min[2]) / m_size[2]);
}

SbVec3f PiArrow::fromNormalised(const SbVec3f& u) const
{
  return SbVec3f(u[0] * m_size[0] + m_min[0], u[1] * m_size[1] + m_min[1], u[2] * m_size[2] + m_min[2]);
}

void PiArrow::setDomain(const PbDomain* domain)
{
  if (!domain) {
    setBox(SbVec3f(0.0f, 0.0f, 0.0f), SbVec3f(1.0f, 1.0f, 1.0f));
    return;
  }
  SbBox3f box;
  domain->getDomain(box);
  setBox(box.getMin(), box.getMax());
}

void PiArrow::computeArrowShapePoint(const float* tip, const float* other, PatternType type, float radius, float height,
                                     const PbDomain* domain, SbVec3f* out)
{
  // Works from the given domain, or the unit box without one, and does not use the arrow's own
  // box. out needs room for up to four points; no count is returned, and nothing is written for a
  // type that is not flat or for coinciding points.
  if (!tip || !other || !out)
    return;
  SbVec3f min(0.0f, 0.0f, 0.0f), max(1.0f, 1.0f, 1.0f);
  if (domain) {
    SbBox3f box;
    domain->getDomain(box);
    min = box.getMin();
    max = box.getMax();
  }
  const SbVec3f size = max - min;
  auto normalise = [&](const float* p) {
    return SbVec3f((p[0] - min[0]) / size[0], (p[1] - min[1]) / size[1], (p[2] - min[2]) / size[2]);
  };
  SbVec3f corners[4];
  const int count = flatCorners(normalise(tip), normalise(other), type, radius, height, corners);
  for (int i = 0; i < count; i++)
    out[i].setValue(corners[i][0] * size[0] + min[0], corners[i][1] * size[1] + min[1],
                    corners[i][2] * size[2] + min[2]);
}

void PiArrow::setCoordinates(int count, const SbVec3f* points)
{
  // A null pointer or negative count clears the points, since the assign below then gets an empty
  // range.
  if (count < 0 || !points)
    count = 0;
  // Reserving double the count lets somewhat longer polylines follow without another allocation.
  if ((int)m_points.capacity() < count)
    m_points.reserve(2 * (size_t)count);
  m_points.assign(points, points + count);
}

void PiArrow::setName(const SbString& name)
{
  m_name = name;
  m_nameSet = 1;
}

void PiArrow::setSizes(float height, float width)
{
  m_startHeight = m_endHeight = height;
  // The width is the full one: 0.06 gives a radius of 0.03.
  m_startRadius = m_endRadius = width * 0.5f;
}

void PiArrow::nameShape(SoNode* shape) const
{
  if (m_nameSet)
    shape->setName(SbName(m_name.getString()));
}

void PiArrow::buildStart(SoGroup* group, SoMaterial* material)
{
  if (!group || m_startPattern == NO_SHAPE || m_points.size() < 2)
    return;
  // The neighbouring point is the reference and the end point the tip, so the head faces outward
  // along the first segment. buildEnd does the same with the last two points.
  buildPattern(m_points[1], m_points[0], m_startPattern, m_startRadius, m_startHeight, group, material);
}

void PiArrow::buildEnd(SoGroup* group, SoMaterial* material)
{
  const size_t n = m_points.size();
  if (!group || m_endPattern == NO_SHAPE || n < 2)
    return;
  buildPattern(m_points[n - 2], m_points[n - 1], m_endPattern, m_endRadius, m_endHeight, group, material);
}

void PiArrow::buildPattern(const SbVec3f& reference, const SbVec3f& tip, PatternType type, float radius, float height,
                           SoGroup* group, SoMaterial* material)
{
  // Inventor applies a property to the siblings after it, so the material has to precede the
  // shape.
  if (material)
    group->addChild(material);
  switch (type) {
  case POINT: buildPointPattern(tip, radius, group); break;
  case CHEVRON:
  case TRIANGLE:
  case RECTANGLE:
  case INDIRECT_CHEVRON:
  case INDIRECT_TRIANGLE: buildPolygonPattern(reference, tip, type, radius, height, group); break;
  case CONE:
  case INDIRECT_CONE: buildConePattern(reference, tip, type, radius, height, group); break;
  case BOX: buildBoxPattern(reference, tip, radius, height, group); break;
  case SPHERE: buildSpherePattern(tip, radius, group); break;
  default: break;
  }
}

void PiArrow::buildPointPattern(const SbVec3f& tip, float radius, SoGroup* group)
{
  SoDrawStyle* style = new SoDrawStyle;
  // Here the radius is used as a drawing point size, not as a length in normalised space, and the
  // tip is kept in world coordinates.
  style->pointSize = radius;
  SoCoordinate3* coords = new SoCoordinate3;
  coords->point.setValue(tip);
  SoPointSet* point = new SoPointSet;
  point->numPoints = 1;
  group->addChild(style);
  group->addChild(coords);
  group->addChild(point);
}

void PiArrow::buildPolygonPattern(const SbVec3f& reference, const SbVec3f& tip, PatternType type, float radius,
                                  float height, SoGroup* group)
{
  // The corners stay in m_pattern in normalised form; only the copies written to the node are
  // mapped back.
  m_patternCount = flatCorners(toNormalised(tip), toNormalised(reference), type, radius, height, m_pattern);
  if (m_patternCount == 0)
    return;
  SoCoordinate3* coords = new SoCoordinate3;
  coords->point.setNum(m_patternCount);
  // Editing the array in place triggers one notification at finishEditing instead of one per
  // point.
  SbVec3f* p = coords->point.startEditing();
  for (int i = 0; i < m_patternCount; i++)
    p[i] = fromNormalised(m_pattern[i]);
  coords->point.finishEditing();
  group->addChild(coords);
  // Chevrons are open lines of three points and two segments; the other flat types become filled
  // faces.
  if (type == CHEVRON || type == INDIRECT_CHEVRON) {
    SoLineSet* line = new SoLineSet;
    line->numVertices.setValue(m_patternCount);
    nameShape(line);
    group->addChild(line);
  } else {
    SoFaceSet* face = new SoFaceSet;
    face->numVertices.setValue(m_patternCount);
    nameShape(face);
    group->addChild(face);
  }
}

void PiArrow::addSolid(SoGroup* group, const SbMatrix& placing, SoNode* shape) const
{
  SoTransformSeparator* sep = new SoTransformSeparator;
  SoMatrixTransform* back = new SoMatrixTransform;
  back->matrix = m_inverse;
  SoMatrixTransform* place = new SoMatrixTransform;
  place->matrix = placing;
  // Inventor applies the transform nearest the shape first, so the shape is placed in normalised
  // space and then mapped to the world. Swapping the two would apply the placing in world units.
  // The separator restores just the transform, so a material set before it still applies.
  sep->addChild(back);
  sep->addChild(place);
  sep->addChild(shape);
  group->addChild(sep);
}

void PiArrow::buildConePattern(const SbVec3f& reference, const SbVec3f& tip, PatternType type, float radius,
                               float height, SoGroup* group)
{
  const SbVec3f t = toNormalised(tip), f = toNormalised(reference);
  // v is the direction of the apex. With tip x = 1, reference x = 0 and height 0.05, a CONE is
  // centred at 0.975 with its base at 0.95; an INDIRECT_CONE is centred at 1.025 with its base at
  // 1.05. Both apexes are at 1.
  SbVec3f v = type == CONE ? t - f : f - t;
  // Coinciding points give no direction to normalise, so no cone is built.
  if (!(v.length() > 0.0f))
    return;
  v.normalize();
  SoCone* cone = new SoCone;
  cone->bottomRadius = radius;
  cone->height = height;
  nameShape(cone);
  // The apex (local +y at half the height) lands on the tip.
  addSolid(group, placingMatrix(t - v * (height * 0.5f), SbRotation(c_yAxis, v)), cone);
}

void PiArrow::buildBoxPattern(const SbVec3f& reference, const SbVec3f& tip, float radius, float height, SoGroup* group)
{
  const SbVec3f t = toNormalised(tip);
  SbVec3f v = t - toNormalised(reference);
  if (!(v.length() > 0.0f))
    return;
  v.normalize();
  SoCube* cube = new SoCube;
  // A side of radius times the square root of 2 puts the edges of the box at distance radius from
  // its axis. Its centre lies on the tip.
  cube->width = radius * 1.414213562f;
  cube->depth = radius * 1.414213562f;
  cube->height = height;
  addSolid(group, placingMatrix(t, SbRotation(c_yAxis, v)), cube);
}

void PiArrow::buildSpherePattern(const SbVec3f& tip, float radius, SoGroup* group)
{
  SoSphere* sphere = new SoSphere;
  sphere->radius = radius;
  // A sphere needs no direction; in a domain with unequal extents the mapping back stretches it
  // into an ellipsoid.
  addSolid(group, placingMatrix(toNormalised(tip), SbRotation::identity()), sphere);
}

std::vector<SbVec3f> PiArrow::bodyPoints() const
{
  std::vector<SbVec3f> q;
  q.reserve(m_points.size());
  for (const SbVec3f& p : m_points)
    q.push_back(toNormalised(p));
  // Make room for a TRIANGLE or CONE head: move the end point back by the head's height, or
  // leave the end segment out when it is not longer than that.
  if (q.size() >= 2 && shortensBody(m_startPattern)) {
    // Lengths are compared in normalised space, the same units as the head heights.
    const SbVec3f d = q[1] - q[0];
    const float len = d.length();
    if (len > m_startHeight)
      q[0] += d * (m_startHeight / len);
    else
      q.erase(q.begin());
  }
  // Works on the list already trimmed at the start. Two points 0.08 apart with a CONE of height
  // 0.05 at both ends leave 0.03 after the first step, so the end point is dropped and one point
  // remains, which gives no body.
  if (q.size() >= 2 && shortensBody(m_endPattern)) {
    const size_t n = q.size();
    const SbVec3f d = q[n - 2] - q[n - 1];
    const float len = d.length();
    if (len > m_endHeight)
      q[n - 1] += d * (m_endHeight / len);
    else
      q.pop_back();
  }
  return q;
}

void PiArrow::buildBody(SoGroup* group, SoMaterial* material)
{
  if (!group || m_bodyType == NO_BODY || m_points.size() < 2)
    return;
  const std::vector<SbVec3f> q = bodyPoints();

  if (m_bodyType == LINE) {
    if (q.size() < 2)
      return;
    if (material)
      group->addChild(material);
    // For a line body the radius serves as line width. Values up to 1, such as the initial 0.01,
    // add no style and keep the width already in effect.
    if (m_bodyRadius > 1.0f) {
      SoDrawStyle* style = new SoDrawStyle;
      style->lineWidth = m_bodyRadius;
      group->addChild(style);
    }
    SoCoordinate3* coords = new SoCoordinate3;
    coords->point.setNum((int)q.size());
    SbVec3f* p = coords->point.startEditing();
    for (size_t i = 0; i < q.size(); i++)
      p[i] = fromNormalised(q[i]);
    coords->point.finishEditing();
    SoLineSet* line = new SoLineSet;
    line->numVertices.setValue((int)q.size());
    nameShape(line);
    group->addChild(coords);
    group->addChild(line);
    return;
  }

  SoTransformSeparator* sep = new SoTransformSeparator;
  // This temporary reference lets the final unref free the separator when it was not added to the
  // group; otherwise the group's own reference keeps it alive.
  sep->ref();
  SoMatrixTransform* back = new SoMatrixTransform;
  back->matrix = m_inverse;
  sep->addChild(back);
  for (size_t i = 0; i + 1 < q.size(); i++)
    if (SoNode* cylinder = buildBodyCylinder(q[i], q[i + 1]))
      sep->addChild(cylinder);
  // The first child is the mapping back to the world, so more than one child means that at least
  // one cylinder was made. Otherwise neither material nor separator is added.
  if (sep->getNumChildren() > 1) {
    if (material)
      group->addChild(material);
    group->addChild(sep);
  }
  sep->unref();
}

SoNode* PiArrow::buildBodyCylinder(const SbVec3f& from, const SbVec3f& to) const
{
  SbVec3f d = to - from;
  const float len = d.length();
  // Repeated points have no direction, so the segment is skipped and the caller goes on with the
  // next one.
  if (!(len > 0.0f))
    return nullptr;
  // A separator of its own keeps this placing from adding up with that of the next segment.
  SoTransformSeparator* sep = new SoTransformSeparator;
  SoMatrixTransform* place = new SoMatrixTransform;
  // The cylinder is centred on its origin, so it goes to the midpoint: from x = 0 to x = 0.4 it
  // sits at 0.2 with height 0.4.
  place->matrix = placingMatrix((from + to) * 0.5f, SbRotation(c_yAxis, d / len));
  SoCylinder* cylinder = new SoCylinder;
  cylinder->radius = m_bodyRadius;
  cylinder->height = len;
  nameShape(cylinder);
  sep->addChild(place);
  sep->addChild(cylinder);
  return sep;
}
