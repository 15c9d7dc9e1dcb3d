#ifndef TESSARO_POLINEARDATAMAPPING_H
#define TESSARO_POLINEARDATAMAPPING_H

#include <Tessaro/properties/PoDataMapping.h>

/// Property node of a linear data mapping (PbLinearDataMapping): two value/colour/transparency
/// points, interpolated in between and extrapolated beyond.

class PoLinearDataMapping : public PoDataMapping {
  typedef PoDataMapping inherited;
  PO_NODE_HEADER(PoLinearDataMapping);

public:
  static void initClass();
  PoLinearDataMapping();

  /// Value, in the units of the values mapped, that takes `color1`; the colours run linearly
  /// between the two points; default 0.
  SoSFFloat value1;
  /// Colour at value1; default (0, 0, 0).
  SoSFColor color1;
  /// Transparency at value1, 0 (opaque) to 1; default 0.
  SoSFFloat transparency1;
  /// Value, in the units of the values mapped, that takes `color2`; default 1.
  SoSFFloat value2;
  /// Colour at value2; default (1, 1, 1).
  SoSFColor color2;
  /// Transparency at value2, 0 (opaque) to 1; default 0.
  SoSFFloat transparency2;

  virtual void doAction(SoAction* action);
  virtual const SbColor* getColor(float value, float& transparency);
  virtual const SbColor* getColor(float value);

protected:
  virtual ~PoLinearDataMapping();
  virtual void updateDataMapping();

private:
  int m_valuesChanged = FALSE;
  SoFieldSensor* m_sensors[6] = {};
};

#endif
