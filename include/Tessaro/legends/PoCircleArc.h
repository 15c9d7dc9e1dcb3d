#ifndef TESSARO_POCIRCLEARC_H
#define TESSARO_POCIRCLEARC_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec2f.h>

class PiCircleArc;

/// Base of the arcs in the plane z = 0 (PoCircleArcCtrPtAngle, PoCircleArcCtrRadTwoAngle,
/// PoCircleArcCtrTwoPts, PoCircleArcThreePts).
///
/// An arc has a point every 2 degrees (at least 2) and is drawn, by `arcType`, as an open
/// polyline, a face closed by its chord, or a sector closed through the centre. While a sector
/// is drawn filled its group also holds shape hints declaring the face possibly concave. An arc
/// that cannot be defined (degenerate points) keeps the last one drawn. Drawn unlit; only the
/// kit's fields rebuild it.
///
/// Parts, under `alternateRep`:
/// @verbatim
///   circleArc   SoGroup { [SoCallback, [SoShapeHints]], SoCoordinate3, SoLineSet | SoFaceSet }
/// @endverbatim
class PoCircleArc : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoCircleArc);
  PO_KIT_CATALOG_ENTRY_HEADER(circleArc);

public:
  enum ArcType { OPENED = 0, END_CLOSE = 1, CENTER_CLOSE = 2 };

  /// How the arc is drawn: OPENED (default) an open polyline; END_CLOSE a filled face closed by
  /// the chord from the end back to the start; CENTER_CLOSE a filled sector closed through the
  /// centre.
  SoSFEnum arcType;

  static void initClass();

protected:
  PoCircleArc();
  virtual ~PoCircleArc();
  void setDefaultOnNonWritingFields() override;
  /// Sets the part to the arc of `arc`, then ends the rebuild.
  void setArc(PiCircleArc& arc);
};

#endif
