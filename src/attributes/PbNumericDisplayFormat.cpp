/*
 * Stores a number format as a type, a power of ten and a count of decimals; setFormat replaces all
 * three and notifies, and getFormat reads them back.
 */
#include <Tessaro/attributes/PbNumericDisplayFormat.h>

PbNumericDisplayFormat::PbNumericDisplayFormat(FormatType type, int tenPower, int numDecimals)
  : m_formatType(type), m_tenPower(tenPower), m_numDecimals(numDecimals)
{
}

PbNumericDisplayFormat::PbNumericDisplayFormat(const PbNumericDisplayFormat&) = default;

PbNumericDisplayFormat::~PbNumericDisplayFormat() = default;

PbNumericDisplayFormat& PbNumericDisplayFormat::operator=(const PbNumericDisplayFormat& other)
{
  if (this == &other)
    return *this;
  m_formatType = other.m_formatType;
  m_tenPower = other.m_tenPower;
  m_numDecimals = other.m_numDecimals;
  PbBase::operator=(other); // notifies, after the copy
  return *this;
}

// The values are stored without range checks. Notification comes last, after all three are
// written, so a listener does not see a mix of old and new settings.
void PbNumericDisplayFormat::setFormat(FormatType type, int tenPower, int numDecimals)
{
  m_formatType = type;
  m_tenPower = tenPower;
  m_numDecimals = numDecimals;
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

void PbNumericDisplayFormat::getFormat(FormatType& type, int& tenPower, int& numDecimals) const
{
  type = m_formatType;
  tenPower = m_tenPower;
  numDecimals = m_numDecimals;
}
