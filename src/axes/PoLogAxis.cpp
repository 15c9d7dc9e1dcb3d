/*
 * Builds a logarithmic Cartesian axis. The constructors register the fields and kit parts;
 * buildParts then runs a rebuild, in which beginRebuildP yields the two ends of the axis, the body
 * and arrow are drawn, and the graduations are derived from m_logAttr. saveAxisAttr fills that
 * record from the fields, and once the axis is built getMultFactor answers from the record instead
 * of the fields. The decade fields are read and saved through LogAxisSupport, which the polar
 * logarithmic axis uses as well.
 */
#include <Tessaro/axes/PoLogAxis.h>

#include "internal/EnumFields.h"

#include "AxisGroupSupport.h"
#include "LogAxisSupport.h"

#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/axes/PiLogGraduation.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/helpers/PiText.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>
#include <vector>

PO_KIT_SOURCE(PoLogAxis);

namespace enumfields = tessaro::enumfields;

// Registers under PoCartesianAxis, so that class has to be initialised first;
// PoPloxan::initClasses keeps this order.
void PoLogAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoLogAxis, PoCartesianAxis, "PoCartesianAxis");
}

PoLogAxis::PoLogAxis()
{
  constructP();
}

PoLogAxis::PoLogAxis(const SbVec3f& startPoint, float endValue, Type axisType, DecadeListDef listDef,
                     const unsigned short* list, int num)
{
  // constructP has to run before the two helpers, because they write to fields that it registers
  // and gives their defaults.
  constructP();
  AxisGroupSupport::placeAxis(*this, startPoint, endValue, axisType);
  LogAxisSupport::setDecadeList(decadeListDef, decadeList, listDef, list, num);
}

void PoLogAxis::constructP()
{
  // Both constructors come through here once. Fields and parts are declared between the
  // constructor macro and PO_KIT_INIT_INSTANCE, which closes the declaration of the kit.
  PO_KIT_CONSTRUCTOR(PoLogAxis);
  PO_ADD_FIELD(decadeList, (2));
  PO_ADD_FIELD(decadeListDef, (DECADE_LIST_AUTO));
  PO_ADD_FIELD(tenPowerRep, (TEN_POWER_POW10));
  PO_ADD_FIELD(decadeRep, (DECADE_NONE));
  PO_ADD_FIELD(decadeFontName, (""));
  PO_ADD_FIELD(decadeFontSize, (0.0f));
  PO_ADD_FIELD(multFactorPosition, (MULT_FACTOR_END));
  PO_ADD_FIELD(multFactorDistAxis, (0.0f));
  PO_ADD_HIDDEN_PART(multFactorSep, SoSeparator, "alternateRep", "");
  // A part names its parent by string, so the separator is declared before the appearance and
  // group that hang below it.
  PO_ADD_PART(multFactorApp, SoAppearanceKit, "multFactorSep", "");
  PO_ADD_PART(multFactor, SoGroup, "multFactorSep", "");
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
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_START);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_END);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_EXTR);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_GRAD);
  // The enumeration values are defined above before a field is tied to their enumeration by name.
  PO_SET_ENUM_TYPE(decadeListDef, DecadeListDef);
  PO_SET_ENUM_TYPE(tenPowerRep, TenPowGradRep);
  PO_SET_ENUM_TYPE(decadeRep, DecadeRep);
  PO_SET_ENUM_TYPE(multFactorPosition, MultFactorPosition);
  PO_KIT_INIT_INSTANCE();

  m_logAttr = LogAxisAttr();
  watchFields({&decadeList, &decadeListDef, &tenPowerRep, &decadeRep, &decadeFontName, &decadeFontSize,
               &multFactorPosition, &multFactorDistAxis});
}

PoLogAxis::~PoLogAxis() = default;

// ---------------------------------------------------------------------------------------------
// Attributes

void PoLogAxis::getLogGrad(unsigned short& num, unsigned short* list, TenPowGradRep& tenPower, DecadeRep& decade,
                           SbString& fontName, float& fontSize) const
{
  // The helper serves two classes that each have their own enumerations, so it hands back plain
  // integers, which are cast here to the types of this class.
  int power = 0, dec = 0;
  LogAxisSupport::readLogGrad(*this, m_logAttr, LogAxisSupport::decadeFieldsOf(*this), num, list, power, dec, fontName,
                              fontSize);
  tenPower = TenPowGradRep(power);
  decade = DecadeRep(dec);
}

void PoLogAxis::getMultFactor(MultFactorPosition& position, float& distance) const
{
  // After a build the stored values are the ones the drawing used, even if the fields have been
  // edited since. A stored -1 is not in the enumeration and is reported as MULT_FACTOR_END.
  if (isBuilt()) {
    position = enumfields::has(multFactorPosition, m_logAttr.multFactorPosition)
                 ? MultFactorPosition(m_logAttr.multFactorPosition)
                 : MULT_FACTOR_END;
    distance = m_logAttr.multFactorDistAxis;
  } else {
    position = enumfields::valueOr(multFactorPosition, MULT_FACTOR_END);
    distance = multFactorDistAxis.getValue();
  }
}

void PoLogAxis::saveAxisAttr()
{
  // The base class saves its own attributes first, then the logarithmic ones are added.
  PoCartesianAxis::saveAxisAttr();
  LogAxisAttr& l = m_logAttr;
  // -1, a position no case draws, for a value outside the enumeration.
  l.multFactorPosition = enumfields::checked(multFactorPosition, "PoLogAxis::rebuild").value_or(-1);
  l.multFactorDistAxis = multFactorDistAxis.getValue();
  LogAxisSupport::saveDecadeFields(*this, l, LogAxisSupport::decadeFieldsOf(*this));
  // Runs after saveDecadeFields because it works on the record which that call has just filled.
  resolveDecadeListP(l, decadeList, "PoLogAxis::saveAxisAttr");
}

void PoLogAxis::setDefaultOnNonWritingFields()
{
  PoCartesianAxis::setDefaultOnNonWritingFields();
  setPartsDefault({&multFactorSep, &multFactorApp, &multFactor, &decadeTextSep, &decadeTextApp, &decadeText});
}

// ---------------------------------------------------------------------------------------------
// Rebuild

PoBase::RebuildEnd PoLogAxis::buildParts()
{
  float s = 0, e = 0;
  RebuildEnd ending = REBUILT;
  // On false the rebuild stops here and the ending set by beginRebuildP goes back to the caller; s
  // and e are used only when it returns true.
  if (!beginRebuildP("PoLogAxis::rebuild", true, s, e, ending))
    return ending;

  buildBodyAndArrowP(s, e);
  buildLogAxisP(m_logAttr, s, e);
  finishRebuildP(s, e);
  return REBUILT;
}
