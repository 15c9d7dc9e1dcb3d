#ifndef TESSARO_POPOINTSFIELDBARS_H
#define TESSARO_POPOINTSFIELDBARS_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFFloat.h>

class PbDataMapping;

/// A 3D bar chart over the plane z = 0: one box per point (x, y, z), `width` along x and
/// `height` along y, standing on the plane and reaching up to z (down to it for a negative z).
///
/// With exactly one value per point and a data mapping (the kit's own, else the state's), each
/// bar takes the colour of its value, and the transparency too when the mapping's transparency
/// is enabled; a bar whose value the mapping gives no colour, or makes transparent enough to be
/// deleted, is not drawn. Otherwise every bar is drawn in the inherited material.
///
/// Part, under `alternateRep`, generated (an empty group without points):
/// @verbatim
///   pointsFieldBars  SoGroup { ([SoMaterial], SoTransformSeparator { SoTranslation, SoCube })
///                    per bar }
/// @endverbatim
class PoPointsFieldBars : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoPointsFieldBars);

  PO_KIT_CATALOG_ENTRY_HEADER(pointsFieldBars);

public:
  /// Top centre of each bar (default one point (0, 0, 0)).
  SoMFVec3f point;
  /// Value coloured through the data mapping, one per point (default one value 0).
  SoMFFloat value;
  /// Extent of every bar along x; default 1.
  SoSFFloat width;
  /// Extent of every bar along y; default 1.
  SoSFFloat height;

  static void initClass();
  PoPointsFieldBars();

  void basicObjectChange(PbBase* obj) override;

  /// Colours the bars with `mapping` (the application's; null: the state's mapping again).
  void setDataMapping(PbDataMapping* mapping);
  /// The kit's mapping, or during a rebuild decision the state's.
  const PbDataMapping* getDataMapping() const;

protected:
  RebuildEnd buildParts() override;
  virtual ~PoPointsFieldBars();

  void setDefaultOnNonWritingFields() override;

private:
  PbDataMapping* m_dataMapping = nullptr;
};

#endif
