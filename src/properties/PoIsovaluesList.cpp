/*
 * Keeps a list of isovalues in two forms, a field and a PbIsovaluesList, and publishes the latter
 * on traversal. A field change only raises a flag, and update() copies the field to the list at
 * the next use. The setters go the other way: they fill the list first, then writeValues() copies
 * it to the field.
 */
#include <Tessaro/properties/PoIsovaluesList.h>

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>

#include <Inventor/actions/SoAction.h>
#include <Inventor/sensors/SoFieldSensor.h>

namespace {
void markChanged(void* flag, SoSensor*)
{
  *static_cast<int*>(flag) = TRUE;
}
} // namespace

PO_NODE_SOURCE(PoIsovaluesList);

void PoIsovaluesList::initClass()
{
  PO_NODE_INIT_CLASS(PoIsovaluesList, PoNode, "PoNode");
}

PoIsovaluesList::PoIsovaluesList()
{
  PO_NODE_CONSTRUCTOR(PoIsovaluesList);
  PO_ADD_FIELD(isovaluesList, (0.f));
  m_list = new PbIsovaluesList;
  const float zero = 0.f;
  m_list->setIrregularIsoList(1, &zero); // as the field
  m_sensor = new SoFieldSensor(markChanged, &m_valuesChanged);
  // Priority 0 runs the callback at once on a field change, so the flag is up before the next
  // update().
  m_sensor->setPriority(0);
  m_sensor->attach(&isovaluesList);
}

PoIsovaluesList::~PoIsovaluesList()
{
  delete m_sensor;
  delete m_list;
}

void PoIsovaluesList::update()
{
  if (!m_valuesChanged)
    return;
  m_valuesChanged = FALSE;
  m_list->setIrregularIsoList(isovaluesList.getNum(), isovaluesList.getValues(0));
}

void PoIsovaluesList::doAction(SoAction* action)
{
  update();
  PoIsovaluesListElement::set(action->getState(), this, m_list);
}

const float* PoIsovaluesList::getIsoList(int& count, float& min, float& max, float& step, int& isRegular)
{
  update();
  return m_list->getIsoList(count, min, max, step, isRegular);
}

void PoIsovaluesList::writeValues()
{
  int count = 0, isRegular = 0;
  float min = 0.f, max = 0.f, step = 0.f;
  // Asks m_list directly: this class's getIsoList() would call update(), which could overwrite the
  // new list with older field values.
  const float* values = m_list->getIsoList(count, min, max, step, isRegular);
  // Emptied first because setValues() never shortens a field: writing 3 values over 5 would leave
  // 2 old ones.
  isovaluesList.setNum(0);
  if (count > 0)
    isovaluesList.setValues(0, count, values);
  // The field now matches the list: keep the list regular rather than re-reading it.
  m_valuesChanged = FALSE;
}

void PoIsovaluesList::setRegularIsoList(int n, const float* data, int count)
{
  m_list->setRegularIsoList(n, data, count);
  writeValues();
}

void PoIsovaluesList::setRegularIsoList(int count, float start, float step)
{
  m_list->setRegularIsoList(count, start, step);
  writeValues();
}

void PoIsovaluesList::setRegularIsoList(float bound1, float bound2, int count)
{
  m_list->setRegularIsoList(bound1, bound2, count);
  writeValues();
}
