/*
 * Draws a polyline through the points in the plane z = 0, with an optional triangle or rectangle
 * at either end. buildParts empties the three shape parts, then fills the body and asks arrowShape
 * for the faces of the ends. arrowShape works in the domain scaled to a unit square, so the
 * pattern sizes are relative to the domain's extents, and maps the corners back afterwards.
 */
#include <Tessaro/legends/PoArrow.h>

#include "internal/EnumFields.h"

#include <Tessaro/attributes/PbDomain.h>

#include "ShapeKitSupport.h"

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <optional>
#include <vector>

PO_KIT_SOURCE(PoArrow);

void PoArrow::initClass()
{
  PO_KIT_INIT_CLASS(PoArrow, PoPloxan, "PoPloxan");
}

PoArrow::PoArrow()
{
  PO_KIT_CONSTRUCTOR(PoArrow);
  TESSARO_ARROW_KIT_DECLARATIONS((0.0f, 0.0f));
  PO_KIT_INIT_INSTANCE();
  watchFields({&point, &startPatternType, &endPatternType, &patternWidth, &patternHeight});
  setLightModel(SoLightModel::BASE_COLOR);
}

PoArrow::~PoArrow() = default;

void PoArrow::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&bodySep, &bodyApp, &body, &startSep, &startApp, &start, &endSep, &endApp, &end});
}

PoBase::RebuildEnd PoArrow::buildParts()
{
  // Cleared first, so an empty point list or a value that allFinite turns down leaves no shape of
  // an earlier rebuild.
  setAnyPart("start", nullptr);
  setAnyPart("end", nullptr);
  setAnyPart("body", nullptr);
  const int n = point.getNum();
  if (n > 0 && shapekit::allFinite("PoArrow::rebuild", this, {&point, &patternWidth, &patternHeight})) {
    auto* bodyGroup = new SoGroup;
    auto* coords = new SoCoordinate3;
    coords->point.setNum(n);
    SbVec3f* points = coords->point.startEditing();
    for (int i = 0; i < n; ++i)
      points[i].setValue(point[i][0], point[i][1], 0.0f);
    coords->point.finishEditing();
    auto* line = new SoLineSet;
    line->numVertices.setValue(n);
    bodyGroup->addChild(coords);
    bodyGroup->addChild(line);
    setAnyPart("body", bodyGroup);
    // The neighbour of a tip gives the direction: with 5 points the start uses points 0 and 1, the
    // end 4 and 3. With one point next would be 1 or -1, so n < 2 is skipped before it is read.
    const struct {
      const char* part;
      const SoSFEnum& type;
      int tip, next;
    } ends[] = {{"start", startPatternType, 0, 1}, {"end", endPatternType, n - 1, n - 2}};
    for (const auto& e : ends) {
      // A pattern outside the enumeration draws none.
      const std::optional<PatternType> pattern =
        tessaro::enumfields::checkedAs<PatternType>(e.type, "PoArrow::rebuild");
      if (n < 2 || !pattern || *pattern == NO_PATTERN)
        continue;
      auto* group = new SoGroup;
      // Held here because arrowShape may refuse and leave the group without a parent; unref then
      // frees it, while a group taken by the kit lives on.
      group->ref();
      if (arrowShape(DOMAIN_COORDINATES, *pattern, point[e.tip], point[e.next], group))
        setAnyPart(e.part, group);
      group->unref();
    }
  }
  return REBUILT;
}

bool PoArrow::arrowShape(RefererenType reference, PatternType type, const SbVec2f& tipPoint, const SbVec2f& nextPoint,
                         SoGroup* group)
{
  float xmin = 0, ymin = 0, zmin = 0, xmax = 1, ymax = 1, zmax = 1, dx = 1, dy = 1;
  const PbDomain* domain = getDomain();
  if (reference == DOMAIN_COORDINATES) {
    domain->getDomain(xmin, ymin, zmin, xmax, ymax, zmax);
    dx = domain->getDeltaX();
    dy = domain->getDeltaY();
    // A flat domain has no scale to size the pattern by.
    if (!(dx > 0.0f) || !(dy > 0.0f))
      return false;
  }
  const SbVec2f tip((tipPoint[0] - xmin) / dx, (tipPoint[1] - ymin) / dy);
  const SbVec2f next((nextPoint[0] - xmin) / dx, (nextPoint[1] - ymin) / dy);
  const float len = (next - tip).length();
  // Coincident points give no direction and a zero divisor; the negated test also turns down NaN.
  if (!(len > 0.0f))
    return false;
  const SbVec2f u = (next - tip) / len;
  // This is u turned a quarter turn counter-clockwise: u = (1, 0) gives v = (0, 1).
  const SbVec2f v((tip[1] - next[1]) / len, (next[0] - tip[0]) / len);
  const float w = patternWidth.getValue(), h = patternHeight.getValue() / 2.0f;
  std::vector<SbVec2f> shape;
  switch (type) {
  case DIRECT_TRIANGLE:
  case INDIRECT_TRIANGLE: {
    // With tip (0, 0), u = (1, 0) and w = 0.1, the direct triangle has its base at x = 0.1, on the
    // line's side, and the indirect one at x = -0.1, beyond the tip; both have their apex on the
    // tip.
    const SbVec2f base = type == DIRECT_TRIANGLE ? tip + w * u : tip - w * u;
    shape = {base + h * v, tip, base - h * v};
    break;
  }
  case RECTANGLE: {
    const SbVec2f c1 = tip + (w / 2.0f) * u, c2 = tip - (w / 2.0f) * u;
    shape = {c1 + h * v, c1 - h * v, c2 - h * v, c2 + h * v};
    break;
  }
  default: return false;
  }
  auto* coords = new SoCoordinate3;
  coords->point.setNum(int(shape.size()));
  for (size_t i = 0; i < shape.size(); ++i)
    coords->point.set1Value(int(i), xmin + dx * shape[i][0], ymin + dy * shape[i][1], 0.0f);
  auto* face = new SoFaceSet;
  face->numVertices.setValue(int(shape.size()));
  group->addChild(coords);
  group->addChild(face);
  return true;
}
