#ifndef TESSARO_POGENERALIZEDBAR_H
#define TESSARO_POGENERALIZEDBAR_H

#include <Tessaro/charts/PoBar.h>

#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFVec3f.h>

class SoGetBoundingBoxAction;

/// Bars drawn as nodes of the application, each measured and scaled so that its own y extent
/// spans the bar, turned about z to point from the threshold towards the point. Point i uses
/// entry (i modulo the number of entries) of `bars`; the same node goes under every bar that
/// uses it. A point on the threshold, a null entry, or a node without height (an empty box, or
/// no extent along y) makes no bar; the last is reported. Lit (PHONG).
///
/// Across the bar, the node is scaled by `scaleFactor`: its y and z components for vertical
/// bars, its x and y components for horizontal ones (along the node's own x and z). A negative
/// component s scales by |s| times the bar's length ratio instead.
///
/// With `bars` empty the part `bar` is null; entries that are all null give an empty group.
class PoGeneralizedBar : public PoBar {
  typedef PoBar inherited;
  PO_KIT_HEADER(PoGeneralizedBar);

public:
  /// The nodes that stand for the bars, each measured and scaled so that its height spans its
  /// bar (default one null entry).
  SoMFNode bars;
  /// Scales of the bar node across the bar, its own x and z (the y and z components for VERTICAL
  /// bars, x and y for HORIZONTAL ones); a negative component is a factor on the bar's length
  /// instead (default (1, 1, 1)).
  SoSFVec3f scaleFactor;

  static void initClass();
  PoGeneralizedBar();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoGeneralizedBar();
  bool prepareBars(SoState* state) override;
  bool buildBar(SoSeparator* sep, int index, const SbVec3f& point, float d, const SbVec3f& center) override;

private:
  SoGetBoundingBoxAction* m_boxAction = nullptr;
};

#endif
