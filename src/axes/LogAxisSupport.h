#ifndef TESSARO_LOGAXISSUPPORT_H
#define TESSARO_LOGAXISSUPPORT_H
// Shared steps of the logarithmic and polar logarithmic axes, which carry the same decade fields.

#include <Tessaro/axes/PoAxis.h>

#include <Inventor/fields/SoMFUShort.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>

namespace LogAxisSupport {

// The decade fields of one axis.
struct DecadeFields {
  const SoMFUShort& decadeList;
  const SoSFEnum& decadeListDef;
  const SoSFEnum& tenPowerRep;
  const SoSFEnum& decadeRep;
  const SoSFString& decadeFontName;
  const SoSFFloat& decadeFontSize;
};

template <class Axis>
DecadeFields decadeFieldsOf(const Axis& axis)
{
  return {axis.decadeList, axis.decadeListDef,  axis.tenPowerRep,
          axis.decadeRep,  axis.decadeFontName, axis.decadeFontSize};
}

// The decade list a constructor was given: none (an empty list) unless `values` holds some.
void setDecadeList(SoSFEnum& decadeListDef, SoMFUShort& decadeList, int listDef, const unsigned short* values, int num);

// The decade settings in use: those of the last rebuild (`built`) once the axis is built, the
// fields otherwise. An empty font name stands for the font of the axis's texts.
void readLogGrad(const PoAxis& axis, const PoAxis::LogGradAttr& built, const DecadeFields& fields, unsigned short& num,
                 unsigned short* list, int& tenPower, int& decade, SbString& fontName, float& fontSize);

// Copies the decade fields other than the list into `l`.
void saveDecadeFields(const PoAxis& axis, PoAxis::LogGradAttr& l, const DecadeFields& fields);

} // namespace LogAxisSupport

#endif
