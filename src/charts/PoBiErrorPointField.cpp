/*
 * Draws, for each point, a rectangle spanned by its low and high errors and a cross at the point.
 * The constructor sets up two separate branches, each with its own appearance kit, so faces and
 * lines can be styled and switched independently. buildParts converts the error fields to absolute
 * bounds, collects faces and segments in two lists, and turns the lists into parts at the end.
 */
#include <Tessaro/charts/PoBiErrorPointField.h>

#include "ChartShapes.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>

using chartshapes::Shapes;
using chartshapes::Skipped;

PO_KIT_SOURCE(PoBiErrorPointField);

void PoBiErrorPointField::initClass()
{
  PO_KIT_INIT_CLASS(PoBiErrorPointField, PoPloxan, "PoPloxan");
}

PoBiErrorPointField::PoBiErrorPointField()
{
  PO_KIT_CONSTRUCTOR(PoBiErrorPointField);
  PO_ADD_FIELD(point, (SbVec2f(0.0f, 0.0f)));
  PO_ADD_FIELD(lowX, (0.0f));
  PO_ADD_FIELD(lowY, (0.0f));
  PO_ADD_FIELD(highX, (0.0f));
  PO_ADD_FIELD(highY, (0.0f));
  PO_ADD_FIELD(variationType, (REL_VARIATION));
  PO_ADD_FIELD(isShapeVisible, (TRUE));
  PO_ADD_FIELD(isSkeletonVisible, (TRUE));
  PO_DEFINE_ENUM_VALUE(VariationType, FIXED_VARIATION);
  PO_DEFINE_ENUM_VALUE(VariationType, REL_VARIATION);
  PO_DEFINE_ENUM_VALUE(VariationType, PERCENT_FIXED_VARIATION);
  PO_DEFINE_ENUM_VALUE(VariationType, PERCENT_REL_VARIATION);
  PO_SET_ENUM_TYPE(variationType, VariationType);
  PO_ADD_PART(shapeSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(shapeApp, SoAppearanceKit, "shapeSep", "");
  PO_ADD_PART(shape, SoGroup, "shapeSep", "");
  PO_ADD_PART(skeletonSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(skeletonApp, SoAppearanceKit, "skeletonSep", "");
  PO_ADD_PART(skeleton, SoGroup, "skeletonSep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&point, &lowX, &lowY, &highX, &highY, &variationType, &isShapeVisible, &isSkeletonVisible});
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
}

PoBiErrorPointField::~PoBiErrorPointField() = default;

void PoBiErrorPointField::setDefaultOnNonWritingFields()
{
  PoPloxan::setDefaultOnNonWritingFields();
  setPartsDefault({&shapeSep, &shapeApp, &shape, &skeletonSep, &skeletonApp, &skeleton});
}

PoBase::RebuildEnd PoBiErrorPointField::buildParts()
{
  static const char* const kRebuild = "PoBiErrorPointField::rebuild";
  // Clearing both parts first means that every early return leaves nothing drawn, and that a part
  // just switched off does not keep its old geometry.
  setAnyPart("shape", nullptr);
  setAnyPart("skeleton", nullptr);
  // The shortest field decides: 5 points with 4 values in lowX draw 4 items. As the error fields
  // start with one value each, all four must be filled to draw more than one point.
  const int n = std::min({point.getNum(), lowX.getNum(), lowY.getNum(), highX.getNum(), highY.getNum()});
  const bool shapes = isShapeVisible.getValue();
  const bool crosses = isSkeletonVisible.getValue();
  const int variation = variationType.getValue();
  if (n == 0 || (!shapes && !crosses)) {
    return REBUILT;
  }
  // The range test relies on FIXED_VARIATION being the lowest enumerator and PERCENT_REL_VARIATION
  // the highest.
  if (variation < FIXED_VARIATION || variation > PERCENT_REL_VARIATION) {
    PoDebugError::postWarning(kRebuild, "%s: variationType %d is not in [0, 3]; nothing is drawn",
                              tessaro::nodelabel::of(this), variation);
    return REBUILT;
  }

  Shapes faces, segments;
  for (int i = 0; i < n; ++i) {
    const float x = point[i][0], y = point[i][1];
    const float lx = lowX[i], ly = lowY[i], hx = highX[i], hy = highY[i];
    // FIXED_VARIATION takes the values as the bounds themselves. For x = 10, REL with 2 and 3
    // gives 8 to 13, PERCENT_FIXED with 0.8 and 1.2 gives 8 to 12, and PERCENT_REL with 0.1 and
    // 0.2 gives 9 to 12. The percent kinds thus expect fractions, not values up to 100.
    float x0 = lx, x1 = hx, y0 = ly, y1 = hy;
    if (variation == REL_VARIATION) {
      x0 = x - lx, x1 = x + hx, y0 = y - ly, y1 = y + hy;
    } else if (variation == PERCENT_FIXED_VARIATION) {
      x0 = lx * x, x1 = hx * x, y0 = ly * y, y1 = hy * y;
    } else if (variation == PERCENT_REL_VARIATION) {
      x0 = x - lx * x, x1 = x + hx * x, y0 = y - ly * y, y1 = y + hy * y;
    }
    // Behind the cross for VRML 2, where no polygon offset is exported.
    const float z = isVRML2Mode() && crosses ? -0.01f * std::fabs(x1 - x0) : 0.0f;
    // The corners run round the perimeter; another order would make the face cross itself.
    faces.add(SbVec3f(x0, y0, z), SbVec3f(x0, y1, z), SbVec3f(x1, y1, z), SbVec3f(x1, y0, z));
    segments.add(SbVec3f(x, y1, 0.0f), SbVec3f(x, y0, 0.0f));
    segments.add(SbVec3f(x0, y, 0.0f), SbVec3f(x1, y, 0.0f));
  }
  // One tally serves both groups, so it is reported only after both are built.
  Skipped skipped;
  if (shapes)
    setAnyPart("shape", chartshapes::faceGroup(faces, skipped));
  if (crosses)
    setAnyPart("skeleton", chartshapes::lineGroup(segments, skipped));
  skipped.report(kRebuild, this);
  return REBUILT;
}
