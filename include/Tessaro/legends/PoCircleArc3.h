#ifndef TESSARO_POCIRCLEARC3_H
#define TESSARO_POCIRCLEARC3_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

class PiCircleArc;

/// Base of the arcs in space (PoCircleArc3CtrPtAngle, PoCircleArc3CtrTwoPts,
/// PoCircleArc3ThreePts); as PoCircleArc, in 3D.
///
/// Parts, under `alternateRep`:
/// @verbatim
///   circleArc3  SoGroup { [SoCallback, [SoShapeHints]], SoCoordinate3, SoLineSet | SoFaceSet }
/// @endverbatim
class PoCircleArc3 : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoCircleArc3);
  PO_KIT_CATALOG_ENTRY_HEADER(circleArc3);

public:
  enum ArcType { OPENED = 0, END_CLOSE = 1, CENTER_CLOSE = 2 };

  /// How the arc is drawn: OPENED (default) an open polyline; END_CLOSE a filled face closed by
  /// the chord from the end back to the start; CENTER_CLOSE a filled sector closed through the
  /// centre.
  SoSFEnum arcType;

  static void initClass();

protected:
  PoCircleArc3();
  virtual ~PoCircleArc3();
  void setDefaultOnNonWritingFields() override;
  /// Sets the part to the arc of `arc`, then ends the rebuild.
  void setArc(PiCircleArc& arc);
};

#endif
