/*
 * Draws a coordinate system marker: three arrows leaving a common start point along x, y and z,
 * each with a title near its tip. The constructor declares the fields and a part for each arrow
 * and title, and buildParts fills these parts from the fields. Unusable values end the rebuild
 * before any part is touched.
 */
#include <Tessaro/axes/PoCoordinateSystemAxis.h>

#include "AxisFiniteFields.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/legends/PoArrow3.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

PO_KIT_SOURCE(PoCoordinateSystemAxis);

void PoCoordinateSystemAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoCoordinateSystemAxis, PoPloxan, "PoPloxan");
}

PoCoordinateSystemAxis::PoCoordinateSystemAxis()
{
  PO_KIT_CONSTRUCTOR(PoCoordinateSystemAxis);
  PO_ADD_FIELD(start, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(end, (1.0f, 1.0f, 1.0f));
  PO_ADD_FIELD(xTitle, ("X"));
  PO_ADD_FIELD(yTitle, ("Y"));
  PO_ADD_FIELD(zTitle, ("Z"));
  PO_ADD_FIELD(arrowLengthFactor, (0.05f));
  PO_ADD_FIELD(titleTranslationFactor, (0.0f));
  PO_ADD_PART(xArrow, PoArrow3, "alternateRep", "");
  PO_ADD_PART(yArrow, PoArrow3, "alternateRep", "");
  PO_ADD_PART(zArrow, PoArrow3, "alternateRep", "");
  PO_ADD_PART(xTitleTextSep, SoSeparator, "alternateRep", "");
  // Each title has a separator holding its appearance ahead of its text, so the appearance applies
  // to that title and does not leak to the others.
  PO_ADD_PART(xTitleTextApp, SoAppearanceKit, "xTitleTextSep", "");
  PO_ADD_PART(xTitleText, SoGroup, "xTitleTextSep", "");
  PO_ADD_PART(yTitleTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(yTitleTextApp, SoAppearanceKit, "yTitleTextSep", "");
  PO_ADD_PART(yTitleText, SoGroup, "yTitleTextSep", "");
  PO_ADD_PART(zTitleTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(zTitleTextApp, SoAppearanceKit, "zTitleTextSep", "");
  PO_ADD_PART(zTitleText, SoGroup, "zTitleTextSep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&start, &end, &xTitle, &yTitle, &zTitle, &arrowLengthFactor, &titleTranslationFactor});
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
}

PoCoordinateSystemAxis::~PoCoordinateSystemAxis() = default;

void PoCoordinateSystemAxis::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&xArrow, &yArrow, &zArrow, &xTitleTextSep, &xTitleTextApp, &xTitleText, &yTitleTextSep,
                   &yTitleTextApp, &yTitleText, &zTitleTextSep, &zTitleTextApp, &zTitleText});
}

// Computes every size first and changes parts only afterwards, so a rejected value leaves the
// previous marker whole. REBUILT is returned in each case.
PoBase::RebuildEnd PoCoordinateSystemAxis::buildParts()
{
  if (!axisFieldsAreFinite("PoCoordinateSystemAxis::rebuild", this)) {
    return REBUILT;
  }
  const SbVec3f s = start.getValue(), e = end.getValue();
  const float t = titleTranslationFactor.getValue();
  // Heads are sized from the diagonal between start and end, so all three are equal even when the
  // arrows differ in length. The default fields give 0.05 * 1.732, about 0.087, and a head height
  // of about 0.052.
  const float length = arrowLengthFactor.getValue() * (e - s).length();
  // Finite fields can still overflow in the difference or the length, so the result is tested as
  // well.
  if (!std::isfinite(length) || !std::isfinite(t)) {
    PoDebugError::post("PoCoordinateSystemAxis::rebuild",
                       "start, end, arrowLengthFactor and titleTranslationFactor must be finite; the marker "
                       "is left as it was");
    return REBUILT;
  }
  // The marker's domain transform places the arrows: they take its domain for their head sizes
  // and apply no transform of their own.
  PbDomain* domain = const_cast<PbDomain*>(getDomain());
  // Each tip takes one coordinate from end and the other two from start, which keeps the arrow
  // parallel to its axis. The title lies beyond the tip by t times the arrow's signed length: from
  // 0 to 1 with t = 0.1 it is at 1.1, and with t = 0 at the tip. A negative direction moves it
  // outwards too.
  const struct {
    const char* arrow;
    const char* title;
    const SoSFString& string;
    SbVec3f tip;
    SbVec3f titlePosition;
  } axes[] = {
    {"xArrow", "xTitleText", xTitle, SbVec3f(e[0], s[1], s[2]), SbVec3f(e[0] + t * (e[0] - s[0]), s[1], s[2])},
    {"yArrow", "yTitleText", yTitle, SbVec3f(s[0], e[1], s[2]), SbVec3f(s[0], e[1] + t * (e[1] - s[1]), s[2])},
    {"zArrow", "zTitleText", zTitle, SbVec3f(s[0], s[1], e[2]), SbVec3f(s[0], s[1], e[2] + t * (e[2] - s[2]))},
  };
  for (const auto& axis : axes) {
    // Passing TRUE creates the part if it is missing, so the arrow can be configured directly.
    auto* arrow = static_cast<PoArrow3*>(getPart(axis.arrow, TRUE));
    arrow->enableDomainTransform(FALSE);
    arrow->setDomain(domain);
    arrow->endPatternType = PoArrow3::DIRECT_TRIANGLE;
    arrow->patternWidth = length;
    arrow->patternHeight = 0.6f * length;
    arrow->point.set1Value(0, s);
    arrow->point.set1Value(1, axis.tip);
    setAnyPart(axis.arrow, arrow);

    // A new group replaces the old one on each rebuild, so titles do not pile up.
    auto* group = new SoGroup;
    auto* translation = new SoTranslation;
    translation->translation = axis.titlePosition;
    // SoText2 faces the viewer and keeps its size on screen, so titles stay legible from any
    // direction.
    auto* text = new SoText2;
    text->justification = SoText2::CENTER;
    text->string = axis.string.getValue();
    // The translation must come before the text, since a group applies its children in order.
    group->addChild(translation);
    group->addChild(text);
    setAnyPart(axis.title, group);
  }
  return REBUILT;
}
