#ifndef TESSARO_PONONLINEARDATAMAPPING2_H
#define TESSARO_PONONLINEARDATAMAPPING2_H

#include <Tessaro/properties/PoDataMapping.h>

#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFEnum.h>

/// Property node of a per-level data mapping (PbNonLinearDataMapping2).
///
/// Fields (besides those of PoDataMapping), copied into the mapping together when one changed
/// (and at the first update):
///   type      LINEAR_PER_LEVEL   NON_LINEAR_PER_LEVEL: one colour per interval between levels;
///                                LINEAR_PER_LEVEL: colours interpolated between levels
///   value     [0]                the levels, in any order
///   color     [0 0 0]            n + 1 colours (NON_LINEAR_PER_LEVEL) or n, for n levels; surplus
///                                colours are ignored
///   transparency [0]             used when it has as many entries as `color`, else all 0
/// NON_LINEAR_PER_LEVEL with too few colours is reported and the previous lists stay;
/// LINEAR_PER_LEVEL with too few colours silently keeps the previous lists.
class PoNonLinearDataMapping2 : public PoDataMapping {
  typedef PoDataMapping inherited;
  PO_NODE_HEADER(PoNonLinearDataMapping2);

public:
  enum Type { NON_LINEAR_PER_LEVEL = 0, LINEAR_PER_LEVEL = 1 };

  static void initClass();
  PoNonLinearDataMapping2();

  SoSFEnum type;
  SoMFFloat value;
  SoMFColor color;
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
