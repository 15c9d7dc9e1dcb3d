/*
 * Moves the decade settings of a logarithmic axis between its public fields, the copy kept by the
 * last rebuild and the caller. setDecadeList fills the list fields, saveDecadeFields copies the
 * others into the attributes of a rebuild, and readLogGrad answers from those attributes once the
 * axis is built, so a field edited since then does not show until the next rebuild. Reading and
 * saving fall back to the same defaults.
 */
#include "LogAxisSupport.h"

#include "internal/EnumFields.h"

#include <Tessaro/axes/PoLogAxis.h>

#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/axes/PiLogGraduation.h>

#include <algorithm>

namespace LogAxisSupport {

namespace {

SbString fontNameOrText(const PoAxis& axis, const SoSFString& field)
{
  SbString name = field.getValue();
  if (name.getLength() == 0)
    name = axis.getMiscTextAttr()->getFontName();
  return name;
}

} // namespace

// The list mode is written only when it differs, which spares a needless change notification. Null
// `values`, or a count of zero or less, empties the list.
void setDecadeList(SoSFEnum& decadeListDef, SoMFUShort& decadeList, int listDef, const unsigned short* values, int num)
{
  if (decadeListDef.getValue() != listDef)
    decadeListDef.setValue(listDef);
  if (values && num > 0)
    decadeList.setValues(0, num, values);
  else
    decadeList.setNum(0);
}

void readLogGrad(const PoAxis& axis, const PoAxis::LogGradAttr& built, const DecadeFields& fields, unsigned short& num,
                 unsigned short* list, int& tenPower, int& decade, SbString& fontName, float& fontSize)
{
  if (axis.isBuilt()) {
    num = (unsigned short)built.decadeListNum;
    // `num` is set even when `list` is null, so a caller can ask for the size first and then pass
    // an array with that much room.
    for (int i = 0; list && i < built.decadeListNum; ++i)
      list[i] = (unsigned short)built.decadeList[i];
    tenPower = built.tenPowerRep;
    decade = built.decadeRep;
    fontName = built.decadeFontName;
    fontSize = built.decadeFontSize;
    return;
  }
  num = (unsigned short)std::min(fields.decadeList.getNum(), PiLogGraduation::MAX_DECADE_LIST);
  for (int i = 0; list && i < num; ++i)
    list[i] = fields.decadeList[i];
  tenPower = tessaro::enumfields::valueOr(fields.tenPowerRep, int(PoLogAxis::TEN_POWER_AUTO));
  decade = tessaro::enumfields::valueOr(fields.decadeRep, int(PoLogAxis::DECADE_NONE));
  fontName = fontNameOrText(axis, fields.decadeFontName);
  fontSize = fields.decadeFontSize.getValue();
}

void saveDecadeFields(const PoAxis& axis, PoAxis::LogGradAttr& l, const DecadeFields& fields)
{
  // Values outside the enumerations: automatic decades and their representation, no decade
  // texts; with a warning.
  const char* const method = axis.getTypeId().getName().getString();
  l.tenPowerRep = tessaro::enumfields::checkedOr(fields.tenPowerRep, int(PoLogAxis::TEN_POWER_AUTO), method);
  l.decadeRep = tessaro::enumfields::checkedOr(fields.decadeRep, int(PoLogAxis::DECADE_NONE), method);
  l.decadeListDef = tessaro::enumfields::checkedOr(fields.decadeListDef, int(PoLogAxis::DECADE_LIST_AUTO), method);
  l.decadeFontName = fontNameOrText(axis, fields.decadeFontName);
  l.decadeFontSize = fields.decadeFontSize.getValue();
}

} // namespace LogAxisSupport
