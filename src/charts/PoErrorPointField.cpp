/*
 * Draws an error shape and a skeleton of lines around each point, sized by that point's errors in
 * x and y. One loop over the points collects both: rectangles and quadrangles gather in a shared
 * face list, ellipses go straight into a group, and skeleton arms gather in a segment list. The
 * lists become scene groups only after the loop. Shape and skeleton are separate parts with their
 * own appearance, but the shape kind also decides where the diagonal arms end.
 */
#include <Tessaro/charts/PoErrorPointField.h>

#include "ChartShapes.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/helpers/PiEllipse2.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>

using chartshapes::Shapes;
using chartshapes::Skipped;

PO_KIT_SOURCE(PoErrorPointField);

void PoErrorPointField::initClass()
{
  PO_KIT_INIT_CLASS(PoErrorPointField, PoPloxan, "PoPloxan");
}

PoErrorPointField::PoErrorPointField()
{
  PO_KIT_CONSTRUCTOR(PoErrorPointField);
  PO_ADD_FIELD(point, (SbVec2f(0.0f, 0.0f)));
  PO_ADD_FIELD(errorX, (0.0f));
  PO_ADD_FIELD(errorY, (0.0f));
  PO_ADD_FIELD(shapeType, (RECTANGLE_SHAPE));
  PO_ADD_FIELD(skeletonType, (CROSS1_SKELETON));
  PO_DEFINE_ENUM_VALUE(ShapeType, NO_SHAPE);
  PO_DEFINE_ENUM_VALUE(ShapeType, RECTANGLE_SHAPE);
  PO_DEFINE_ENUM_VALUE(ShapeType, QUADRANGLE_SHAPE);
  PO_DEFINE_ENUM_VALUE(ShapeType, ELLIPSE_SHAPE);
  PO_SET_ENUM_TYPE(shapeType, ShapeType);
  PO_DEFINE_ENUM_VALUE(SkeletonType, NO_SKELETON);
  PO_DEFINE_ENUM_VALUE(SkeletonType, CROSS1_SKELETON);
  PO_DEFINE_ENUM_VALUE(SkeletonType, CROSS2_SKELETON);
  PO_DEFINE_ENUM_VALUE(SkeletonType, CROSS3_SKELETON);
  PO_DEFINE_ENUM_VALUE(SkeletonType, BAR_SKELETON);
  PO_SET_ENUM_TYPE(skeletonType, SkeletonType);
  PO_ADD_PART(shapeSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(shapeApp, SoAppearanceKit, "shapeSep", "");
  PO_ADD_PART(shape, SoGroup, "shapeSep", "");
  PO_ADD_PART(skeletonSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(skeletonApp, SoAppearanceKit, "skeletonSep", "");
  PO_ADD_PART(skeleton, SoGroup, "skeletonSep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&point, &errorX, &errorY, &shapeType, &skeletonType});
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
}

PoErrorPointField::~PoErrorPointField() = default;

void PoErrorPointField::setDefaultOnNonWritingFields()
{
  PoPloxan::setDefaultOnNonWritingFields();
  setPartsDefault({&shapeSep, &shapeApp, &shape, &skeletonSep, &skeletonApp, &skeleton});
}

PoBase::RebuildEnd PoErrorPointField::buildParts()
{
  static const char* const kRebuild = "PoErrorPointField::rebuild";
  // Both parts are emptied first, so a kind that draws nothing leaves no group from an earlier
  // rebuild.
  setAnyPart("shape", nullptr);
  setAnyPart("skeleton", nullptr);
  // The shortest field sets the count; points without both errors are not drawn.
  const int n = std::min({point.getNum(), errorX.getNum(), errorY.getNum()});
  const int shapeKind = shapeType.getValue();
  const int skeletonKind = skeletonType.getValue();
  if (n == 0) {
    return REBUILT;
  }
  const char* label = tessaro::nodelabel::of(this);
  if (shapeKind < NO_SHAPE || shapeKind > ELLIPSE_SHAPE)
    PoDebugError::postWarning(kRebuild, "%s: shapeType %d is not in [0, 3]; no shape is drawn", label, shapeKind);
  // An unknown kind does not end the rebuild: it matches no case in the loop and its part stays
  // empty, while the other part is still drawn.
  if (skeletonKind < NO_SKELETON || skeletonKind > BAR_SKELETON)
    PoDebugError::postWarning(kRebuild, "%s: skeletonType %d is not in [0, 4]; no skeleton is drawn", label,
                              skeletonKind);

  // Behind the skeleton for VRML 2, where no polygon offset is exported.
  float z = 0.0f;
  if (isVRML2Mode() && shapeKind != NO_SHAPE && skeletonKind != NO_SKELETON) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
      sum += errorX[i];
    // The shift scales with the mean x error: errors 1, 2 and 3 have mean 2 and give z = -0.02.
    // The skeleton itself stays at z = 0.
    z = -0.01f * float(sum / n);
  }

  Skipped skipped;
  Shapes faces;
  // The pointer also serves as the flag for ellipses in the loop and after it; an unknown shape
  // kind leaves it null and adds nothing.
  SoGroup* ellipses = shapeKind == ELLIPSE_SHAPE ? new SoGroup : nullptr;
  Shapes segments;
  for (int i = 0; i < n; ++i) {
    const float x = point[i][0], y = point[i][1], ex = errorX[i], ey = errorY[i];
    if (shapeKind == RECTANGLE_SHAPE)
      faces.add(SbVec3f(x - ex, y + ey, z), SbVec3f(x + ex, y + ey, z), SbVec3f(x + ex, y - ey, z),
                SbVec3f(x - ex, y - ey, z));
    else if (shapeKind == QUADRANGLE_SHAPE)
      faces.add(SbVec3f(x, y + ey, z), SbVec3f(x + ex, y, z), SbVec3f(x, y - ey, z), SbVec3f(x - ex, y, z));
    else if (ellipses) {
      // Ellipses do not pass through faceGroup(), which is given the skip count for the other
      // shapes, so they are tested and counted here. Testing x + ex and y + ey covers the errors
      // as well as the point.
      if (chartshapes::isFinite(SbVec3f(x + ex, y + ey, z)) && chartshapes::isFinite(SbVec3f(x, y, z))) {
        PiEllipse2 ellipse;
        ellipse.setValues(SbVec3f(x, y, z), ex, ey);
        ellipse.build(ellipses);
      } else
        ++skipped.nonFinite;
    }

    // Where the diagonal arms end: on the shape's outline.
    float a = ex, b = ey;
    // The arm follows the rectangle's diagonal to the ellipse: ex = 4, ey = 3 gives r = 0.75, a =
    // 12 / sqrt(18), about 2.83, and b about 2.12. If either error is zero, a and b keep the full
    // errors, which avoids dividing by zero.
    if (shapeKind == ELLIPSE_SHAPE && ex != 0.0f && ey != 0.0f) {
      const float r = ey / ex;
      a = ex * ey / std::sqrt(r * r * ex * ex + ey * ey);
      b = r * a;
    } else if (shapeKind == QUADRANGLE_SHAPE) {
      // The middle of the edge from (ex, 0) to (0, ey) lies on the outline: errors 4 and 2 give
      // (2, 1).
      a = ex / 2;
      b = ey / 2;
    }
    auto add = [&](float x0, float y0, float x1, float y1) {
      segments.add(SbVec3f(x0, y0, 0.0f), SbVec3f(x1, y1, 0.0f));
    };
    switch (skeletonKind) {
    case CROSS1_SKELETON:
      add(x + a, y + b, x - a, y - b);
      add(x - a, y + b, x + a, y - b);
      break;
    case CROSS2_SKELETON:
      add(x, y + ey, x, y - ey);
      add(x - ex, y, x + ex, y);
      break;
    case CROSS3_SKELETON:
      add(x, y + ey, x, y - ey);
      add(x - ex, y, x + ex, y);
      add(x - a, y + b, x + a, y - b);
      add(x + a, y + b, x - a, y - b);
      break;
    // A single arm, from the point up to y + ey; errorX plays no part.
    case BAR_SKELETON: add(x, y, x, y + ey); break;
    default: break;
    }
  }

  // The ellipse group is set even if its points were all skipped, whereas the other shapes need at
  // least one face.
  if (ellipses)
    setAnyPart("shape", ellipses);
  else if (!faces.counts.empty())
    setAnyPart("shape", chartshapes::faceGroup(faces, skipped));
  if (!segments.counts.empty())
    setAnyPart("skeleton", chartshapes::lineGroup(segments, skipped));
  skipped.report(kRebuild, this);
  return REBUILT;
}
