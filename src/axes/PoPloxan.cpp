#include <Tessaro/axes/PoPloxan.h>
#include <Tessaro/axes/PoAxis.h>
#include <Tessaro/axes/PoBaseAxis.h>
#include <Tessaro/axes/PoCartesianAxis.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/charts/PoChart.h>
#include <Tessaro/charts/PoCurveLine.h>
#include <Tessaro/charts/PoHistogram.h>
#include <Tessaro/charts/PoMultipleHistogram.h>
#include <Tessaro/charts/PoSingleHistogram.h>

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
