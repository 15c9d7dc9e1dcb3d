/*
 * Registers the chart, axis and legend classes with the scene graph's type system and triggers the
 * library's base initialisation. initClasses runs the initClass of each class in an order that
 * respects inheritance, starting with this class. Separately, the first object constructed calls
 * PoBase::init, guarded by a static flag shared by all instances, so later objects skip it. The
 * class adds no fields or parts of its own, so copying and destruction are left to its base.
 */
#include <Tessaro/axes/PoPloxan.h>

#include <Tessaro/axes/PoAngularAxis.h>
#include <Tessaro/axes/PoAutoCubeAxis.h>
#include <Tessaro/axes/PoAxis.h>
#include <Tessaro/axes/PoBaseAxis.h>
#include <Tessaro/axes/PoCartesianAxis.h>
#include <Tessaro/axes/PoCoordinateSystemAxis.h>
#include <Tessaro/axes/PoGenAxis.h>
#include <Tessaro/axes/PoGroup2Axis.h>
#include <Tessaro/axes/PoGroup3Axis3.h>
#include <Tessaro/axes/PoGroup4Axis.h>
#include <Tessaro/axes/PoGroup6Axis3.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>
#include <Tessaro/axes/PoPolarAxis.h>
#include <Tessaro/axes/PoPolarLinAxis.h>
#include <Tessaro/axes/PoPolarLogAxis.h>
#include <Tessaro/axes/PoTimeAxis.h>
#include <Tessaro/charts/PoBar.h>
#include <Tessaro/charts/PoBiErrorPointField.h>
#include <Tessaro/charts/PoChart.h>
#include <Tessaro/charts/PoConicBar.h>
#include <Tessaro/charts/PoCurve.h>
#include <Tessaro/charts/PoCurve3.h>
#include <Tessaro/charts/PoCurveFilling.h>
#include <Tessaro/charts/PoCurveLine.h>
#include <Tessaro/charts/PoCylindricalBar.h>
#include <Tessaro/charts/PoErrorCurve.h>
#include <Tessaro/charts/PoErrorPointField.h>
#include <Tessaro/charts/PoGeneralizedBar.h>
#include <Tessaro/charts/PoGeneralizedScatter.h>
#include <Tessaro/charts/PoHighLowClose.h>
#include <Tessaro/charts/PoHistogram.h>
#include <Tessaro/charts/PoLabel.h>
#include <Tessaro/charts/PoLabelField.h>
#include <Tessaro/charts/PoLinearBar.h>
#include <Tessaro/charts/PoMultipleHistogram.h>
#include <Tessaro/charts/PoPieChart.h>
#include <Tessaro/charts/PoPieChart2D.h>
#include <Tessaro/charts/PoPieChart3D.h>
#include <Tessaro/charts/PoPieChartRep.h>
#include <Tessaro/charts/PoPointsFieldBars.h>
#include <Tessaro/charts/PoProfileBar.h>
#include <Tessaro/charts/PoRibbon.h>
#include <Tessaro/charts/PoScatter.h>
#include <Tessaro/charts/PoSingleHistogram.h>
#include <Tessaro/charts/PoTube.h>
#include <Tessaro/charts/PoValuedMarkerField.h>
#include <Tessaro/legends/PoArrow.h>
#include <Tessaro/legends/PoArrow3.h>
#include <Tessaro/legends/PoAutoValueLegend.h>
#include <Tessaro/legends/PoCircle.h>
#include <Tessaro/legends/PoCircle3.h>
#include <Tessaro/legends/PoCircle3CenterRadius.h>
#include <Tessaro/legends/PoCircle3ThreePoints.h>
#include <Tessaro/legends/PoCircleArc.h>
#include <Tessaro/legends/PoCircleArc3.h>
#include <Tessaro/legends/PoCircleArc3CtrPtAngle.h>
#include <Tessaro/legends/PoCircleArc3CtrTwoPts.h>
#include <Tessaro/legends/PoCircleArc3ThreePts.h>
#include <Tessaro/legends/PoCircleArcCtrPtAngle.h>
#include <Tessaro/legends/PoCircleArcCtrRadTwoAngle.h>
#include <Tessaro/legends/PoCircleArcCtrTwoPts.h>
#include <Tessaro/legends/PoCircleArcThreePts.h>
#include <Tessaro/legends/PoCircleCenterRadius.h>
#include <Tessaro/legends/PoCircleThreePoints.h>
#include <Tessaro/legends/PoItemLegend.h>
#include <Tessaro/legends/PoLegend.h>
#include <Tessaro/legends/PoLinearValueLegend.h>
#include <Tessaro/legends/PoNonLinearValueLegend1.h>
#include <Tessaro/legends/PoNonLinearValueLegend2.h>
#include <Tessaro/legends/PoNonLinearValueLegend3.h>
#include <Tessaro/legends/PoParallelogram.h>
#include <Tessaro/legends/PoParallelogram3.h>
#include <Tessaro/legends/PoRectangle.h>
#include <Tessaro/legends/PoValueLegend.h>

PO_KIT_SOURCE(PoPloxan);

// One flag for the whole process, not one per object. The constructor reads and sets it without a
// lock, so the first construction should not run on several threads at once.
int PoPloxan::m_isChartInitialized = FALSE;

// Registers this class alone, under PoBase. The classes of the library are registered by
// initClasses below.
void PoPloxan::initClass()
{
  PO_KIT_INIT_CLASS(PoPloxan, PoBase, "PoBase");
}

// A class names its parent when it registers, so moving a line above its parent's line breaks the
// registration. PoBase is not in the list and has to be registered before this sequence starts.
void PoPloxan::initClasses()
{
  // Every class after its parent; the chart, legend and annotation classes take their places
  // in this sequence as they are added.
  PoPloxan::initClass();
  PoRectangle::initClass();
  PoParallelogram::initClass();
  // The general circle precedes its variants by centre and radius and by three points; the arcs
  // that follow are arranged in the same way.
  PoCircle::initClass();
  PoCircleCenterRadius::initClass();
  PoCircleThreePoints::initClass();
  PoCircleArc::initClass();
  PoCircleArcCtrPtAngle::initClass();
  PoCircleArcCtrTwoPts::initClass();
  PoCircleArcThreePts::initClass();
  PoCircleArcCtrRadTwoAngle::initClass();
  PoHighLowClose::initClass();
  PoErrorCurve::initClass();
  PoBiErrorPointField::initClass();
  PoErrorPointField::initClass();
  PoArrow::initClass();
  PoLabelField::initClass();
  PoValuedMarkerField::initClass();
  PoCurve::initClass();
  PoParallelogram3::initClass();
  // The 3D circles and arcs repeat the arrangement of the flat ones: the general class, then the
  // ways to define it.
  PoCircle3::initClass();
  PoCircle3CenterRadius::initClass();
  PoCircle3ThreePoints::initClass();
  PoCircleArc3::initClass();
  PoCircleArc3CtrPtAngle::initClass();
  PoCircleArc3CtrTwoPts::initClass();
  PoArrow3::initClass();
  PoCoordinateSystemAxis::initClass();
  PoCurve3::initClass();
  PoPointsFieldBars::initClass();
  PoCircleArc3ThreePts::initClass();
  PoBaseAxis::initClass();
  // PoAxis has to stand before PoPolarAxis and PoTimeAxis, which both name it as their parent.
  PoAxis::initClass();
  // PoLogAxis registers under PoCartesianAxis, so this line has to stay above it.
  PoCartesianAxis::initClass();
  PoLinearAxis::initClass();
  PoGenAxis::initClass();
  PoLogAxis::initClass();
  PoGroup2Axis::initClass();
  PoGroup4Axis::initClass();
  PoGroup6Axis3::initClass();
  PoGroup3Axis3::initClass();
  PoAutoCubeAxis::initClass();
  // Parent of the linear and logarithmic polar axes on the next two lines, and itself a child of
  // PoAxis, registered further up.
  PoPolarAxis::initClass();
  PoPolarLinAxis::initClass();
  PoPolarLogAxis::initClass();
  PoAngularAxis::initClass();
  // Derives directly from PoAxis, so it depends on that line and not on the Cartesian or polar
  // ones just above.
  PoTimeAxis::initClass();
  PoLegend::initClass();
  PoItemLegend::initClass();
  PoValueLegend::initClass();
  PoAutoValueLegend::initClass();
  PoLinearValueLegend::initClass();
  PoNonLinearValueLegend1::initClass();
  PoNonLinearValueLegend2::initClass();
  PoNonLinearValueLegend3::initClass();
  PoHistogram::initClass();
  PoSingleHistogram::initClass();
  PoMultipleHistogram::initClass();
  PoPieChart::initClass();
  PoPieChart2D::initClass();
  PoPieChart3D::initClass();
  PoChart::initClass();
  PoCurveLine::initClass();
  PoRibbon::initClass();
  PoTube::initClass();
  PoCurveFilling::initClass();
  PoBar::initClass();
  PoLinearBar::initClass();
  PoConicBar::initClass();
  PoCylindricalBar::initClass();
  PoProfileBar::initClass();
  PoGeneralizedBar::initClass();
  PoScatter::initClass();
  PoGeneralizedScatter::initClass();
  PoLabel::initClass();
  PoPieChartRep::initClass();
}

// The callback goes unchanged to PoBase. The kit macros run before the flag is tested, so this
// object is set up as a kit before PoBase::init is called.
PoPloxan::PoPloxan(void (*catchActionCallback)(void*, SoAction*)) : PoBase(catchActionCallback)
{
  PO_KIT_CONSTRUCTOR(PoPloxan);
  PO_KIT_INIT_INSTANCE();
  // Only the first object gets in here. The flag is set after PoBase::init has returned, and
  // nothing in this class resets it, so the initialisation is not repeated when the last object is
  // destroyed.
  if (!m_isChartInitialized) {
    PoBase::init();
    m_isChartInitialized = TRUE;
  }
}

PoPloxan::~PoPloxan() = default;

// Nothing is added to the inherited copy because the only member this class defines here is static
// and so is shared with the copy already.
void PoPloxan::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
  inherited::copyContents(from, copyConnections);
}
