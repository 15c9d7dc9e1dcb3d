/*
 * Stores text settings: an end-of-line character with a line length, a font name, and switches for
 * profile, predefined profile and outlining. Setters write their members and then call changed(),
 * which sets the change type and notifies.
 */
#include <Tessaro/attributes/PbMiscTextAttr.h>

PbMiscTextAttr::PbMiscTextAttr()
  : m_endLineChar(' '), m_lineLength(0), m_fontName("defaultFont"), m_profileEnabled(0), m_predefinedProfileEnabled(1),
    m_outliningEnabled(1)
{
}

PbMiscTextAttr::PbMiscTextAttr(const PbMiscTextAttr&) = default;

PbMiscTextAttr::~PbMiscTextAttr() = default;

PbMiscTextAttr& PbMiscTextAttr::operator=(const PbMiscTextAttr& other)
{
  if (this == &other)
    return *this;
  m_endLineChar = other.m_endLineChar;
  m_lineLength = other.m_lineLength;
  m_fontName = other.m_fontName;
  m_profileEnabled = other.m_profileEnabled;
  m_predefinedProfileEnabled = other.m_predefinedProfileEnabled;
  m_outliningEnabled = other.m_outliningEnabled;
  PbBase::operator=(other); // notifies, after the copy
  return *this;
}

// Must run after the members are written, since a listener may read them during the notification.
void PbMiscTextAttr::changed()
{
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

void PbMiscTextAttr::setLineLength(char endLineChar, int lineLength)
{
  m_endLineChar = endLineChar;
  m_lineLength = lineLength;
  changed();
}

void PbMiscTextAttr::getLineLength(char& endLineChar, int& lineLength) const
{
  endLineChar = m_endLineChar;
  lineLength = m_lineLength;
}

// A null name is ignored: the current font stays and no notification is sent.
void PbMiscTextAttr::setFontName(const char* name)
{
  if (!name)
    return;
  m_fontName = name;
  changed();
}

// The flag is stored as passed, without reduction to 0 or 1.
void PbMiscTextAttr::enableProfile(int onOff)
{
  m_profileEnabled = onOff;
  changed();
}

void PbMiscTextAttr::enablePredefinedProfile(int onOff)
{
  m_predefinedProfileEnabled = onOff;
  changed();
}

void PbMiscTextAttr::enableOutlining(int onOff)
{
  m_outliningEnabled = onOff;
  changed();
}
