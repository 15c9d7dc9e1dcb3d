#include <Tessaro/axes/PoPloxan.h>
#include <Tessaro/axes/PoAxis.h>
#include <Tessaro/axes/PoBaseAxis.h>
#include <Tessaro/axes/PoCartesianAxis.h>
#include <Tessaro/axes/PoCoordinateSystemAxis.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/charts/PoChart.h>
#include <Tessaro/charts/PoCurveLine.h>
#include <Tessaro/charts/PoHistogram.h>
#include <Tessaro/charts/PoMultipleHistogram.h>
#include <Tessaro/charts/PoSingleHistogram.h>
#include <Tessaro/legends/PoArrow.h>
#include <Tessaro/legends/PoArrow3.h>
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
#include <Tessaro/legends/PoParallelogram.h>
#include <Tessaro/legends/PoParallelogram3.h>
#include <Tessaro/legends/PoRectangle.h>

PO_KIT_SOURCE(PoPloxan);

int PoPloxan::m_isChartInitialized = FALSE;

void PoPloxan::initClass()
{
  PO_KIT_INIT_CLASS(PoPloxan, PoBase, "PoBase");
}

void PoPloxan::initClasses()
{
  // Every class after its parent; the chart, legend and annotation classes take their places
  // in this sequence as they are added.
  PoPloxan::initClass();
  PoRectangle::initClass();
  PoParallelogram::initClass();
  PoCircle::initClass();
  PoCircleCenterRadius::initClass();
  PoCircleThreePoints::initClass();
  PoCircleArc::initClass();
  PoCircleArcCtrPtAngle::initClass();
  PoCircleArcCtrTwoPts::initClass();
  PoCircleArcThreePts::initClass();
  PoCircleArcCtrRadTwoAngle::initClass();
  // here: high-low-close, error curve, error point fields
  PoArrow::initClass();
  // here: label field, valued markers, curve
  PoParallelogram3::initClass();
  PoCircle3::initClass();
  PoCircle3CenterRadius::initClass();
  PoCircle3ThreePoints::initClass();
  PoCircleArc3::initClass();
  PoCircleArc3CtrPtAngle::initClass();
  PoCircleArc3CtrTwoPts::initClass();
  PoArrow3::initClass();
  PoCoordinateSystemAxis::initClass();
  // here: 3D curve, point-field bars
  PoCircleArc3ThreePts::initClass();
  PoBaseAxis::initClass();
  PoAxis::initClass();
  PoCartesianAxis::initClass();
  PoLinearAxis::initClass();
  PoHistogram::initClass();
  PoSingleHistogram::initClass();
  PoMultipleHistogram::initClass();
  PoChart::initClass();
  PoCurveLine::initClass();
}

PoPloxan::PoPloxan(void (*catchActionCallback)(void*, SoAction*))
  : PoBase(catchActionCallback)
{
  PO_KIT_CONSTRUCTOR(PoPloxan);
  PO_KIT_INIT_INSTANCE();
  if (!m_isChartInitialized) {
    PoBase::init();
    m_isChartInitialized = TRUE;
  }
}

PoPloxan::~PoPloxan() = default;

void PoPloxan::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
  inherited::copyContents(from, copyConnections);
}
