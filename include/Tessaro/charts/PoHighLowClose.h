#ifndef TESSARO_POHIGHLOWCLOSE_H
#define TESSARO_POHIGHLOWCLOSE_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFEnum.h>

/// A high-low-close chart from four lists of its own: for each abscissa a vertical bar from the
/// high to the low value and a horizontal tick at the close value, on the left of the bar, on
/// its right, or across it.
///
/// Only the first n bars are drawn, n the length of the shortest list. A tick is
/// (x range) / (n * 1.75) long on one side (MIDDLE: on both sides); with one bar, or all
/// abscissas equal, it has no length. Nothing is reordered: a high below its low gives a bar
/// drawn upward.
///
/// Part, public and null by default:
/// @verbatim
///   highLowClose  SoGroup { SoCoordinate3, SoLineSet of 2-vertex lines: bar, tick, bar, ... }
///                 under `alternateRep` (generated); set its colour through `appearance`.
/// @endverbatim
/// Drawn unlit (BASE_COLOR); nothing of the traversal state is read.
class PoHighLowClose : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoHighLowClose);

  PO_KIT_CATALOG_ENTRY_HEADER(highLowClose);

public:
  enum HorCloseBarPosition { LEFT = 0, MIDDLE = 1, RIGHT = 2 };

  /// Abscissa of each bar; default one value 0.
  SoMFFloat valuesX;
  /// High value of each bar; default one value 0.
  SoMFFloat valuesHigh;
  /// Low value of each bar; default one value 0.
  SoMFFloat valuesLow;
  /// Close value of each bar; default one value 0.
  SoMFFloat valuesClose;
  /// Where the close tick lies: LEFT (default) left of the bar, RIGHT right of it, MIDDLE across
  /// it (twice as long).
  SoSFEnum horCloseBarPosition;

  static void initClass();
  PoHighLowClose();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoHighLowClose();
  void setDefaultOnNonWritingFields() override;
};

#endif
