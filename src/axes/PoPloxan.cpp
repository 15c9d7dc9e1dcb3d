#include <Tessaro/axes/PoPloxan.h>
#include <Tessaro/axes/PoAxis.h>
#include <Tessaro/axes/PoBaseAxis.h>
#include <Tessaro/axes/PoCartesianAxis.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/charts/PoBar.h>
#include <Tessaro/charts/PoChart.h>
#include <Tessaro/charts/PoConicBar.h>
#include <Tessaro/charts/PoCurve.h>
#include <Tessaro/charts/PoCurve3.h>
#include <Tessaro/charts/PoCurveFilling.h>
#include <Tessaro/charts/PoCurveLine.h>
#include <Tessaro/charts/PoCylindricalBar.h>
#include <Tessaro/charts/PoErrorCurve.h>
#include <Tessaro/charts/PoBiErrorPointField.h>
#include <Tessaro/charts/PoErrorPointField.h>
#include <Tessaro/charts/PoGeneralizedBar.h>
#include <Tessaro/charts/PoGeneralizedScatter.h>
#include <Tessaro/charts/PoHighLowClose.h>
#include <Tessaro/charts/PoLabel.h>
#include <Tessaro/charts/PoLinearBar.h>
#include <Tessaro/charts/PoProfileBar.h>
#include <Tessaro/charts/PoRibbon.h>
#include <Tessaro/charts/PoScatter.h>
#include <Tessaro/charts/PoTube.h>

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
  PoHighLowClose::initClass();
  PoErrorCurve::initClass();
  PoBiErrorPointField::initClass();
  PoErrorPointField::initClass();
  PoCurve::initClass();
  PoCurve3::initClass();
  PoBaseAxis::initClass();
  PoAxis::initClass();
  PoCartesianAxis::initClass();
  PoLinearAxis::initClass();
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
