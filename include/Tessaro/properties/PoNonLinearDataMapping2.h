#ifndef TESSARO_PONONLINEARDATAMAPPING2_H
#define TESSARO_PONONLINEARDATAMAPPING2_H

#include <Tessaro/properties/PoDataMapping.h>

#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFEnum.h>

/// Property node of a per-level data mapping (PbNonLinearDataMapping2).
///
/// The four fields are copied into the mapping together when one changed (and at the first
/// update).
/// NON_LINEAR_PER_LEVEL with too few colours is reported and the previous lists stay;
/// LINEAR_PER_LEVEL with too few colours silently keeps the previous lists.
class PoNonLinearDataMapping2 : public PoDataMapping {
  typedef PoDataMapping inherited;
  PO_NODE_HEADER(PoNonLinearDataMapping2);

public:
  enum Type { NON_LINEAR_PER_LEVEL = 0, LINEAR_PER_LEVEL = 1 };

  static void initClass();
  PoNonLinearDataMapping2();

  /// LINEAR_PER_LEVEL (default): colours interpolated between levels; NON_LINEAR_PER_LEVEL: one colour per interval.
  SoSFEnum type;
  /// The levels, in any order; default one value 0.
  SoMFFloat value;
  /// n colours for n levels (LINEAR_PER_LEVEL) or n + 1 (NON_LINEAR_PER_LEVEL); default one colour (0, 0, 0).
  SoMFColor color;
  /// One transparency per colour, used only with as many entries as `color` (else all 0); default one value 0.
  SoMFFloat transparency;

  virtual void doAction(SoAction* action);
  virtual const SbColor* getColor(float v, float& resultTransparency);
  virtual const SbColor* getColor(float v);

protected:
  virtual ~PoNonLinearDataMapping2();
  virtual void updateDataMapping();

private:
  int m_levelsChanged = TRUE;
  SoFieldSensor* m_sensors[4] = {};
};

#endif
