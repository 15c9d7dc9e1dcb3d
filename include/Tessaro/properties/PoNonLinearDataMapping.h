#ifndef TESSARO_PONONLINEARDATAMAPPING_H
#define TESSARO_PONONLINEARDATAMAPPING_H

#include <Tessaro/properties/PoDataMapping.h>

/// Property node of a function-driven data mapping (PbNonLinearDataMapping).
///
/// No fields of its own: the application gives the colour and transparency functions through the
/// setters (they cannot be written to scene files). A function change counts as a change of the
/// node, so the kits that read the mapping from the traversal state rebuild.
class PoNonLinearDataMapping : public PoDataMapping {
  typedef PoDataMapping inherited;
  PO_NODE_HEADER(PoNonLinearDataMapping);

public:
  static void initClass();
  PoNonLinearDataMapping();

  /// The RGB colour function of the mapping (clears an HLS one); null restores the default grey.
  void setColorFunction(const SbColor* (*function)(float));
  /// The transparency function; null restores the default (0 everywhere).
  void setTransparencyFunction(float (*function)(float));

  virtual void doAction(SoAction* action);
  virtual const SbColor* getColor(float value, float& transparency);
  virtual const SbColor* getColor(float value);

protected:
  virtual ~PoNonLinearDataMapping();
};

#endif
