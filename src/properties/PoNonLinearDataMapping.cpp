/*
 * Maps values to colours and transparencies through functions supplied by the caller. The setters
 * pass the function pointers straight to the mapping object, so there are no fields to watch, and
 * getColor() queries that object.
 */
#include <Tessaro/properties/PoNonLinearDataMapping.h>

#include <Tessaro/attributes/PbNonLinearDataMapping.h>

PO_NODE_SOURCE(PoNonLinearDataMapping);

void PoNonLinearDataMapping::initClass()
{
  PO_NODE_INIT_CLASS(PoNonLinearDataMapping, PoDataMapping, "PoDataMapping");
}

PoNonLinearDataMapping::PoNonLinearDataMapping()
{
  PO_NODE_CONSTRUCTOR(PoNonLinearDataMapping);
  m_dataMapping = new PbNonLinearDataMapping;
}

PoNonLinearDataMapping::~PoNonLinearDataMapping()
{
  delete m_dataMapping;
}

// Only the pointer is handed on, so the function must stay callable while the mapping uses it.
void PoNonLinearDataMapping::setColorFunction(const SbColor* (*function)(float))
{
  static_cast<PbNonLinearDataMapping*>(m_dataMapping)->setRGBFunction(function);
  // No field changed: a new node identity makes the kits' caches of the element stale.
  touch();
}

void PoNonLinearDataMapping::setTransparencyFunction(float (*function)(float))
{
  static_cast<PbNonLinearDataMapping*>(m_dataMapping)->setTransparencyFunction(function);
  // Needed here for the same reason: without it, caches would go on showing the old
  // transparencies.
  touch();
}

void PoNonLinearDataMapping::doAction(SoAction* action)
{
  setElement(action);
}

const SbColor* PoNonLinearDataMapping::getColor(float value, float& transparency)
{
  updateDataMapping();
  return m_dataMapping->getRGBColor(value, transparency);
}

const SbColor* PoNonLinearDataMapping::getColor(float value)
{
  updateDataMapping();
  return m_dataMapping->getRGBColor(value);
}
