#ifndef TESSARO_POBAR_H
#define TESSARO_POBAR_H

#include <Tessaro/charts/PoChart.h>

#include <Inventor/SbVec3f.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>

class SoMaterial;
class SoSeparator;

/// Base of the bar charts of the current 1D mesh: one bar for each point that the current
/// 1D-mesh filter keeps, from the line `threshold` to the point, vertical or horizontal.
///
/// A vertical bar of point (x, y) has the length d = y - threshold and its centre at
/// (x, threshold + d/2, 0); a horizontal bar lies at height y with d = x - threshold and its
/// centre at (threshold + d/2, y, 0). With colours of the chart's own, each bar gets the
/// single-valued material of its point (a chart material with fewer values than points cycles).
///
/// Part, under `alternateRep`, public and null by default:
/// @verbatim
///   bar  SoGroup { SoSeparator { [SoMaterial], SoMatrixTransform, shape } per bar }  (generated)
/// @endverbatim
/// Null when the state holds no 1D mesh or the mesh no values set `yValuesIndex`.
///
/// The kinds: PoConicBar, PoCylindricalBar, PoLinearBar, PoGeneralizedBar, PoProfileBar. A
/// PoBar made by type name draws nothing.
class PoBar : public PoChart {
  typedef PoChart inherited;
  PO_KIT_HEADER(PoBar);

  PO_KIT_CATALOG_ENTRY_HEADER(bar);

public:
  enum Orientation { HORIZONTAL = 0, VERTICAL = 1 };

  /// Direction of the bars: VERTICAL (default) bars rise along y from `threshold`, HORIZONTAL
  /// bars run along x.
  SoSFEnum orientation;
  /// Where every bar starts: a y value for vertical bars, an x value for horizontal ones
  /// (default 0).
  SoSFFloat threshold;

  static void initClass();

protected:
  PoBar();
  virtual ~PoBar();

  void setDefaultOnNonWritingFields() override;

  /// The rebuild of the kinds made of one separator per bar: reads the filtered points and
  /// their materials, and asks buildBar for each point. Ends without postRebuild (the part null)
  /// on empty data or when prepareBars refuses.
  RebuildEnd rebuildBars();
  /// Called once per rebuild after the mesh was found; false leaves the part null as for empty
  /// data.
  virtual bool prepareBars(SoState* state);
  /// Adds the bar of point `index`, `point` (length `d` from the threshold, centre `center`), to
  /// `sep`, after its material. False makes no bar for the point.
  virtual bool buildBar(SoSeparator* sep, int index, const SbVec3f& point, float d, const SbVec3f& center);
  /// Adds to `sep` a transform turning what follows about z by `angle` and moving it to
  /// `center`, then `shape` (built centred on its origin, its axis along y).
  static void addPlaced(SoSeparator* sep, SoNode* shape, float angle, const SbVec3f& center);
  /// Where a bar of `point` meets the threshold line.
  SbVec3f thresholdPoint(const SbVec3f& point) const;
  /// Bars left out in this rebuild for reasons of the kind; reported with the class's method.
  int m_skippedBars = 0;
  const char* m_skippedReason = nullptr;
};

#endif
