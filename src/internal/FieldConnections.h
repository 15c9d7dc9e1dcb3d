#ifndef TESSARO_INTERNAL_FIELDCONNECTIONS_H
#define TESSARO_INTERNAL_FIELDCONNECTIONS_H
// A field's connection taken off for a while, quietly, and put back: writes do so for what a file
// cannot hold as it is.

#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/fields/SoField.h>

namespace tessaro::fieldconnections {

/// The one connection of a field, taken off by `takeOff` and put back by `putBack`, neither
/// notifying. A field with several connections keeps them.
class TakenConnection {
public:
  /// Takes the field's connection off, from a field or an engine output; false when the field
  /// has none or several.
  bool takeOff(SoField* field)
  {
    if (field->getNumConnections() != 1)
      return false;
    const SbBool notifying = field->enableNotify(FALSE);
    if (field->getConnectedField(m_master) && m_master)
      field->disconnect(m_master);
    else if (field->getConnectedEngine(m_output) && m_output)
      field->disconnect(m_output);
    field->enableNotify(notifying);
    if (m_master || m_output)
      m_field = field;
    return m_field != nullptr;
  }

  /// Connects the field again as it was; nothing when nothing was taken off.
  void putBack() const
  {
    if (!m_field)
      return;
    const SbBool notifying = m_field->enableNotify(FALSE);
    if (m_master)
      m_field->connectFrom(m_master, TRUE);
    else
      m_field->connectFrom(m_output, TRUE);
    m_field->enableNotify(notifying);
  }

private:
  SoField* m_field = nullptr;
  SoField* m_master = nullptr;
  SoEngineOutput* m_output = nullptr;
};

} // namespace tessaro::fieldconnections

#endif
