#ifndef TESSARO_POLINEARDATAMAPPING_H
#define TESSARO_POLINEARDATAMAPPING_H

#include <Tessaro/properties/PoDataMapping.h>

/// Property node of a linear data mapping (PbLinearDataMapping): two value/colour/transparency
/// points, interpolated in between and extrapolated beyond.
///
/// Fields (besides those of PoDataMapping), copied into the mapping together when one changed:
///   value1 0, color1 0 0 0, transparency1 0, value2 1, color2 1 1 1, transparency2 0
class PoLinearDataMapping : public PoDataMapping {
  typedef PoDataMapping inherited;
  PO_NODE_HEADER(PoLinearDataMapping);

public:
  static void initClass();
  PoLinearDataMapping();

  SoSFFloat value1;
  SoSFColor color1;
  SoSFFloat transparency1;
  SoSFFloat value2;
  SoSFColor color2;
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
