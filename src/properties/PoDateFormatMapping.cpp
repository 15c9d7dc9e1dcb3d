#include <Tessaro/properties/PoDateFormatMapping.h>

#include "internal/DateTexts.h"
#include "internal/NodeLabel.h"

#include <Tessaro/attributes/PbDateFormatMapping.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoDateFormatMappingElement.h>

#include <Inventor/actions/SoAction.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <string>
#include <utility>

namespace {
void markChanged(void* flag, SoSensor*)
{
  *static_cast<int*>(flag) = TRUE;
}
} // namespace

PO_NODE_SOURCE(PoDateFormatMapping);

void PoDateFormatMapping::initClass()
{
  PO_NODE_INIT_CLASS(PoDateFormatMapping, PoNode, "PoNode");
}

PoDateFormatMapping::PoDateFormatMapping()
{
  PO_NODE_CONSTRUCTOR(PoDateFormatMapping);
  PO_ADD_FIELD(date1, ("1-01-70"));
  PO_ADD_FIELD(date2, ("2-01-70"));
  PO_ADD_FIELD(coord1, (0.f));
  PO_ADD_FIELD(coord2, (1.f));
  PO_ADD_FIELD(format, ("dmy"));
  m_mapping = new PbDateFormatMapping;

  SoField* const fields[5] = {&date1, &date2, &coord1, &coord2, &format};
  for (int i = 0; i < 5; ++i) {
    m_sensors[i] = new SoFieldSensor(markChanged, i == 4 ? &m_formatChanged : &m_datesChanged);
    m_sensors[i]->setPriority(0);
    m_sensors[i]->attach(fields[i]);
  }
}

PoDateFormatMapping::~PoDateFormatMapping()
{
  for (SoFieldSensor* sensor : m_sensors)
    delete sensor;
  delete m_mapping;
}

void PoDateFormatMapping::update()
{
  if (m_formatChanged) {
    m_formatChanged = FALSE;
    m_textLeftSaid = false;
    m_mapping->setFormat(format.getValue().getString());
  }
  if (m_datesChanged) {
    m_datesChanged = FALSE;
    m_textLeftSaid = false;
    const char* const first = date1.getValue().getString();
    const char* const second = date2.getValue().getString();
    warnOfDates(first, second);
    m_mapping->setDateMapping(first, second, coord1.getValue(), coord2.getValue());
  }
}

// Said once per reading of the fields: a date the format refuses keeps the previous mapping, and
// one it reads only in part ("1-01-2024" under "dmy" is 1920) maps elsewhere than meant.
void PoDateFormatMapping::warnOfDates(const char* first, const char* second) const
{
  const char* const letters = m_mapping->getFormat().getString();
  std::string text;
  bool refused = false;
  for (const auto& [name, date] : {std::pair{"date1", first}, std::pair{"date2", second}}) {
    refused = refused || tessaro::datetexts::read(date, letters).failedAt;
    const std::string problem = tessaro::datetexts::problem(name, date, letters);
    if (!problem.empty())
      text += (text.empty() ? "" : "; ") + problem;
  }
  if (!text.empty())
    PoDebugError::postWarning("PoDateFormatMapping::update", "%s: %s%s", tessaro::nodelabel::of(this), text.c_str(),
                              refused ? "; the mapping keeps its previous dates" : "");
}

void PoDateFormatMapping::doAction(SoAction* action)
{
  update();
  PoDateFormatMappingElement::set(action->getState(), this, m_mapping);
}

int PoDateFormatMapping::getCoordinate(const char* date, float& coord)
{
  update();
  const int found = m_mapping->getCoordinate(date, coord);
  // A text read only in part gives a coordinate all the same; said once until the fields change,
  // as callers ask for many dates in a row.
  if (found && !m_textLeftSaid) {
    const std::string problem = tessaro::datetexts::problem("the date", date, m_mapping->getFormat().getString());
    if (!problem.empty()) {
      m_textLeftSaid = true;
      PoDebugError::postWarning("PoDateFormatMapping::getCoordinate", "%s: %s", tessaro::nodelabel::of(this),
                                problem.c_str());
    }
  }
  return found;
}
