#ifndef TESSARO_PODATAMAPPING_H
#define TESSARO_PODATAMAPPING_H

#include <Tessaro/properties/PoNode.h>

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFFloat.h>

class PbDataMapping;
class SoFieldSensor;

/// Abstract property node of a data mapping: the threshold and transparency fields shared by
/// PoLinearDataMapping, PoNonLinearDataMapping and PoNonLinearDataMapping2.
///
/// Each concrete node owns a mapping object of the matching class. Field sensors only mark the
/// changed groups of fields (minimum threshold, maximum threshold, transparency); the node copies
/// them into its mapping when it is traversed or asked for the mapping or a colour, then
/// (traversal) sets PoDataMappingElement to it. Until a field changes, the mapping keeps its
/// class defaults, which equal the field defaults.

class PoDataMapping : public PoNode {
  typedef PoNode inherited;
  PO_NODE_ABSTRACT_HEADER(PoDataMapping);

public:
  static void initClass();

  /// Values at or below minThreshold take the minimum threshold's colour; default FALSE.
  SoSFBool minThresholdEnabled;
  /// Value, in the units of the values mapped, at or below which a value takes
  /// `minThresholdColor` when `minThresholdEnabled` is TRUE; default 0.
  SoSFFloat minThreshold;
  /// Colour of the values at or below the minimum threshold; default (0, 0, 0).
  SoSFColor minThresholdColor;
  /// Transparency of the values at or below the minimum threshold, 0 (opaque) to 1; default 0.
  SoSFFloat minThresholdTransparency;
  /// Values at or above maxThreshold take the maximum threshold's colour; default FALSE.
  SoSFBool maxThresholdEnabled;
  /// Value, in the units of the values mapped, at or above which a value takes
  /// `maxThresholdColor` when `maxThresholdEnabled` is TRUE; default 1.
  SoSFFloat maxThreshold;
  /// Colour of the values at or above the maximum threshold; default (0, 0, 0).
  SoSFColor maxThresholdColor;
  /// Transparency of the values at or above the maximum threshold, 0 (opaque) to 1; default 0.
  SoSFFloat maxThresholdTransparency;
  /// The kits apply the mapping's transparencies; default FALSE.
  SoSFBool transparencyEnabled;
  /// Transparency (0 opaque to 1) at or above which generated parts are left out; default 0.95.
  SoSFFloat transparencyValueDeletedParts;

  /// The colour of a value by the node's current fields (thresholds, then the mapping's rule),
  /// or null.
  virtual const SbColor* getColor(float value, float& transparency) = 0;
  virtual const SbColor* getColor(float value) = 0;

  /// The owned mapping, brought up to date with the fields first; no traversal needed.
  const PbDataMapping* getDataMapping();

protected:
  PoDataMapping();
  virtual ~PoDataMapping();

  /// Copies the changed groups of fields into the mapping (through its setters, which notify
  /// the kits connected to it).
  virtual void updateDataMapping();
  /// Sets the element to the mapping, after the update; the concrete classes' doAction.
  void setElement(SoAction* action);

  PbDataMapping* m_dataMapping = nullptr;

private:
  int m_minChanged = FALSE;
  int m_maxChanged = FALSE;
  int m_transparencyChanged = FALSE;
  SoFieldSensor* m_sensors[10] = {};
};

#endif
