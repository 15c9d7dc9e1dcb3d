#include <Tessaro/properties/PoDateFormatMapping.h>

#include "internal/DateTexts.h"
#include "internal/NodeLabel.h"

#include <Tessaro/attributes/PbDateFormatMapping.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoDateFormatMappingElement.h>

#include <Inventor/actions/SoAction.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {
void markChanged(void* flag, SoSensor*)
{
  *static_cast<int*>(flag) = TRUE;
}

std::string quotedFormat(const char* letters)
{
  return "\"" + std::string(letters) + "\"";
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
    m_textLeftSaid = m_notReadSaid = false;
    const char* const wanted = format.getValue().getString();
    // A refused format leaves the previous one, which every later warning names: say so here.
    const int refusedAt = m_mapping->setFormat(wanted);
    if (refusedAt)
      PoDebugError::postWarning("PoDateFormatMapping::update", "%s: %s; the mapping keeps the format %s",
                                tessaro::nodelabel::of(this),
                                tessaro::datetexts::refusedFormat(wanted, refusedAt).c_str(),
                                quotedFormat(m_mapping->getFormat().getString()).c_str());
  }
  if (m_datesChanged) {
    m_datesChanged = FALSE;
    m_textLeftSaid = m_notReadSaid = false;
    const char* const first = date1.getValue().getString();
    const char* const second = date2.getValue().getString();
    const float c1 = coord1.getValue();
    const float c2 = coord2.getValue();
    warnOfDates(first, second, c1, c2, m_mapping->setDateMapping(first, second, c1, c2));
  }
}

// Said once per reading of the fields: dates or coordinates the mapping refuses keep the previous
// mapping, and a date read only in part ("1-01-2024" under "dmy" is 1920) maps elsewhere than meant.
void PoDateFormatMapping::warnOfDates(const char* first, const char* second, float c1, float c2, int refused) const
{
  const char* const letters = m_mapping->getFormat().getString();
  std::string text;
  const auto add = [&text](const std::string& problem) {
    if (!problem.empty())
      text += (text.empty() ? "" : "; ") + problem;
  };
  for (const auto& [name, date] : {std::pair{"date1", first}, std::pair{"date2", second}})
    add(tessaro::datetexts::problem(name, date, letters));
  if (refused == 3)
    add(tessaro::datetexts::sameDate(first, second, letters));
  if (refused == 4) {
    char values[128];
    std::snprintf(values, sizeof values, "coord1 %g and coord2 %g must be two different finite numbers", double(c1),
                  double(c2));
    add(values);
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
  // Callers ask for many dates in a row, as the rows of a table: a text read only in part (which
  // still gives a coordinate) and one that does not read (which gives none, so its row would be
  // lost in silence) are each said once until the fields change.
  bool& said = found ? m_textLeftSaid : m_notReadSaid;
  if (said)
    return found;
  const std::string problem = tessaro::datetexts::problem("the date", date, m_mapping->getFormat().getString());
  if (problem.empty())
    return found;
  said = true;
  PoDebugError::postWarning("PoDateFormatMapping::getCoordinate", "%s: %s%s", tessaro::nodelabel::of(this),
                            problem.c_str(),
                            found ? ""
                                  : "; it gets no coordinate, and later dates that do not read get none either "
                                    "and are not named until the fields change");
  return found;
}
