/*
 * Keeps the list of kits that use an attribute object and calls basicObjectChange on them when it
 * changes or is destroyed. Setters of derived classes record a change type and then call
 * notifyChange, which stays silent while connections are disabled, except for destruction.
 */
#include <Tessaro/attributes/PbBase.h>
#include <Tessaro/base/PoBase.h>

PbBase::PbBase() : m_connections(nullptr), m_connectionEnabled(1), m_changeType(ATTRIBUTE_CHANGED) {}

PbBase::PbBase(const PbBase& other)
  : m_connections(nullptr), m_connectionEnabled(other.m_connectionEnabled), m_changeType(other.m_changeType)
{
}

PbBase::~PbBase()
{
  // The type must be set before notifying, since it is what gets the call past disabled
  // connections.
  m_changeType = OBJECT_DESTROYED;
  notifyChange();
  removeAllConnection();
}

PbBase& PbBase::operator=(const PbBase& other)
{
  if (this != &other) {
    m_connectionEnabled = other.m_connectionEnabled;
    m_changeType = ATTRIBUTE_CHANGED;
    notifyChange();
  }
  return *this;
}

void PbBase::addConnection(const PoBase* kit)
{
  // Duplicates are not checked: a kit added twice is called twice and needs two removals.
  m_connections = new Connection{const_cast<PoBase*>(kit), m_connections};
}

int PbBase::removeConnection(const PoBase* kit)
{
  // Walking the links rather than the records lets the head be unlinked like any other record.
  for (Connection** link = &m_connections; *link; link = &(*link)->next) {
    if ((*link)->kit == kit) {
      Connection* gone = *link;
      *link = gone->next;
      delete gone;
      return 1;
    }
  }
  return 0;
}

void PbBase::removeAllConnection()
{
  while (m_connections) {
    Connection* gone = m_connections;
    m_connections = gone->next;
    delete gone;
  }
}

void PbBase::touch()
{
  m_changeType = ATTRIBUTE_CHANGED;
  if (m_connectionEnabled)
    for (Connection* c = m_connections; c; c = c->next)
      c->kit->basicObjectChange(this);
}

void PbBase::notifyChange()
{
  if (m_changeType != OBJECT_DESTROYED && !m_connectionEnabled)
    return;
  // The next record is read after the call: a kit must not drop its own connection here.
  for (Connection* c = m_connections; c; c = c->next)
    c->kit->basicObjectChange(this);
}
