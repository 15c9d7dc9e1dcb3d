/*
 * Builds a polar axis with logarithmic graduations. The radial geometry, the checks and the factor
 * settings come from PoPolarAxis, while the decade fields are handled by LogAxisSupport, as in the
 * Cartesian logarithmic axis. In a rebuild, startRebuildP leads to saveAxisAttr, which fills
 * m_logAttr; buildLogAxisP then draws from that record, and the factor distance is copied back to
 * the base class.
 */
#include <Tessaro/axes/PoPolarLogAxis.h>

#include "LogAxisSupport.h"

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

PO_KIT_SOURCE(PoPolarLogAxis);

void PoPolarLogAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoPolarLogAxis, PoPolarAxis, "PoPolarAxis");
}

PoPolarLogAxis::PoPolarLogAxis()
{
  constructP();
}

PoPolarLogAxis::PoPolarLogAxis(float offsetValue, float startRadiusValue, float endRadiusValue, float thetaValue,
                               DecadeListDef listDef, const unsigned short* list, int num)
  : PoPolarAxis(offsetValue, startRadiusValue, endRadiusValue, thetaValue)
{
  // The base constructor has set the radii by now; the decade list can be written only after
  // constructP has registered its fields.
  constructP();
  LogAxisSupport::setDecadeList(decadeListDef, decadeList, listDef, list, num);
}

void PoPolarLogAxis::constructP()
{
  PO_KIT_CONSTRUCTOR(PoPolarLogAxis);
  PO_ADD_FIELD(decadeList, (2));
  PO_ADD_FIELD(decadeListDef, (DECADE_LIST_AUTO));
  PO_ADD_FIELD(tenPowerRep, (TEN_POWER_POW10));
  PO_ADD_FIELD(decadeRep, (DECADE_NONE));
  PO_ADD_FIELD(decadeFontName, (""));
  PO_ADD_FIELD(decadeFontSize, (0.0f));
  // The factor parts are not declared here because PoPolarAxis has already added them to the
  // catalogue; only the decade texts are new.
  PO_ADD_HIDDEN_PART(decadeTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(decadeTextApp, SoAppearanceKit, "decadeTextSep", "");
  PO_ADD_PART(decadeText, SoGroup, "decadeTextSep", "");
  PO_DEFINE_ENUM_VALUE(DecadeListDef, DECADE_LIST_AUTO);
  PO_DEFINE_ENUM_VALUE(DecadeListDef, DECADE_LIST_NON_AUTO);
  PO_DEFINE_ENUM_VALUE(TenPowGradRep, TEN_POWER_POW10);
  PO_DEFINE_ENUM_VALUE(TenPowGradRep, TEN_POWER_DECIMAL);
  PO_DEFINE_ENUM_VALUE(TenPowGradRep, TEN_POWER_AUTO);
  PO_DEFINE_ENUM_VALUE(DecadeRep, DECADE_NONE);
  PO_DEFINE_ENUM_VALUE(DecadeRep, DECADE_AS_TEN_POWER);
  PO_DEFINE_ENUM_VALUE(DecadeRep, DECADE_DECIMAL);
  PO_DEFINE_ENUM_VALUE(DecadeRep, DECADE_DIGIT);
  PO_DEFINE_ENUM_VALUE(DecadeRep, DECADE_AUTO);
  PO_SET_ENUM_TYPE(decadeListDef, DecadeListDef);
  PO_SET_ENUM_TYPE(tenPowerRep, TenPowGradRep);
  PO_SET_ENUM_TYPE(decadeRep, DecadeRep);
  PO_KIT_INIT_INSTANCE();

  m_logAttr = PolLogAxisAttr();
  watchFields({&decadeList, &decadeListDef, &tenPowerRep, &decadeRep, &decadeFontName, &decadeFontSize});
}

PoPolarLogAxis::~PoPolarLogAxis() = default;

void PoPolarLogAxis::getLogGrad(unsigned short& num, unsigned short* list, TenPowGradRep& tenPower, DecadeRep& decade,
                                SbString& fontName, float& fontSize) const
{
  // The shared helper reports the representations as integers, since each logarithmic class has
  // enumerations of its own.
  int power = 0, dec = 0;
  LogAxisSupport::readLogGrad(*this, m_logAttr, LogAxisSupport::decadeFieldsOf(*this), num, list, power, dec, fontName,
                              fontSize);
  tenPower = TenPowGradRep(power);
  decade = DecadeRep(dec);
}

void PoPolarLogAxis::saveAxisAttr()
{
  PoPolarAxis::saveAxisAttr();
  PolLogAxisAttr& l = m_logAttr;
  // The base call above has already checked these two against the fields, so they are copied and
  // not read again. The position may be -1, for which no factor is drawn.
  l.multFactorPosition = m_multFactorPosition;
  l.multFactorDistAxis = m_multFactorDistAxis;
  LogAxisSupport::saveDecadeFields(*this, l, LogAxisSupport::decadeFieldsOf(*this));
  // Works on the record just filled by saveDecadeFields and therefore comes last.
  resolveDecadeListP(l, decadeList, "PoPolarLogAxis::saveAxisAttr");
}

void PoPolarLogAxis::setDefaultOnNonWritingFields()
{
  PoPolarAxis::setDefaultOnNonWritingFields();
  setPartsDefault({&decadeTextSep, &decadeTextApp, &decadeText});
}

PoBase::RebuildEnd PoPolarLogAxis::buildParts()
{
  RebuildEnd ending = REBUILT;
  // A false return means the fields describe no axis that can be drawn; ending then says how the
  // rebuild finishes.
  if (!startRebuildP("PoPolarLogAxis::rebuild", ending))
    return ending;
  const float r0 = startRadius.getValue();
  const float r1 = endRadius.getValue();
  buildBodyAndArrowP(r0, r1);
  buildLogAxisP(m_logAttr, r0, r1);
  // The drawing works with the distance in m_logAttr, whereas getMultFactor of the base class
  // reads its own member. Copying it back keeps the two in agreement.
  m_multFactorDistAxis = m_logAttr.multFactorDistAxis;
  dropGradCoordsP();
  finishRebuildP(r0, r1);
  return REBUILT;
}
