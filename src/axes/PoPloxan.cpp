#include <Tessaro/axes/PoPloxan.h>
#include <Tessaro/axes/PoAngularAxis.h>
#include <Tessaro/axes/PoAutoCubeAxis.h>
#include <Tessaro/axes/PoAxis.h>
#include <Tessaro/axes/PoBaseAxis.h>
#include <Tessaro/axes/PoCartesianAxis.h>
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
#include <Tessaro/charts/PoChart.h>
#include <Tessaro/charts/PoCurveLine.h>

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
  PoBaseAxis::initClass();
  PoAxis::initClass();
  PoCartesianAxis::initClass();
  PoLinearAxis::initClass();
  PoGenAxis::initClass();
  PoLogAxis::initClass();
  PoGroup2Axis::initClass();
  PoGroup4Axis::initClass();
  PoGroup6Axis3::initClass();
  PoGroup3Axis3::initClass();
  PoAutoCubeAxis::initClass();
  PoPolarAxis::initClass();
  PoPolarLinAxis::initClass();
  PoPolarLogAxis::initClass();
  PoAngularAxis::initClass();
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
