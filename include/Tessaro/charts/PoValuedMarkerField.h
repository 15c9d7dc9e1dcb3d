#ifndef TESSARO_POVALUEDMARKERFIELD_H
#define TESSARO_POVALUEDMARKERFIELD_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoSFString.h>

class PbDataMapping;

/// A marker at each 2D point (z = 0): a dot for `markerString` ".", otherwise the string as a
/// centred screen-aligned text. Its colour comes from its value through the data mapping (the
/// kit's own, else the state's) and its size grows linearly with its size value.
///
/// Colour: with at least one value per point and a mapping, a marker whose value the mapping
/// makes transparent enough to be deleted is not drawn; a value the mapping gives no colour
/// leaves the marker in the current material. Size: with exactly one size per point, the sizes
/// are mapped linearly from their smallest to their largest onto 5 to 30 (the point size of a
/// dot) or 10 to 60 (the font size of a text); equal sizes give 5 or 10. Otherwise the markers
/// keep the point size and font of the state. The font name of text markers is that of
/// "appearance.font".
///
/// Part, under `alternateRep`, generated (null without points):
/// @verbatim
///   valuedMarkerField  SoGroup { ([SoMaterial], [SoDrawStyle | SoFont], marker) per point }
/// @endverbatim
/// Drawn unlit (BASE_COLOR).
class PoValuedMarkerField : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoValuedMarkerField);

  PO_KIT_CATALOG_ENTRY_HEADER(valuedMarkerField);

public:
  /// Marker positions (default one point (0, 0)).
  SoMFVec2f point;
  /// Value coloured through the data mapping, one per point (default one value 0).
  SoMFFloat value;
  /// Value mapped onto the marker size, one per point: the sizes run linearly from the smallest
  /// to the largest onto 5 to 30 pixels (dots) or 10 to 60 (text markers' font size); default
  /// one value 0.
  SoMFFloat size;
  /// "." (default) draws a dot; any other string is drawn as a text.
  SoSFString markerString;

  static void initClass();
  PoValuedMarkerField();

  void basicObjectChange(PbBase* obj) override;

  /// Colours the markers with `mapping` (the application's; null: the state's mapping again).
  void setDataMapping(PbDataMapping* mapping);
  /// The kit's mapping, or during a rebuild decision the state's.
  const PbDataMapping* getDataMapping() const;

protected:
  RebuildEnd buildParts() override;
  virtual ~PoValuedMarkerField();

  void setDefaultOnNonWritingFields() override;

private:
  PbDataMapping* m_dataMapping = nullptr;
};

#endif
