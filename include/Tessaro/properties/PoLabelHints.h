#ifndef TESSARO_POLABELHINTS_H
#define TESSARO_POLABELHINTS_H

#include <Tessaro/properties/PoNode.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFString.h>

/// Says how the charts place value labels: text path, justification, a text added to the
/// labels and whether a line joins a label to its point. The values ending in DEPEND are left
/// to the chart that draws the labels.
///
/// Its doAction copies the fields into PoLabelHintsElement. An ignored field leaves the value
/// above the node in effect (for `addString` the element keeps its text).
class PoLabelHints : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoLabelHints);

public:
  enum LabelPath : int { PATH_RIGHT = 0, PATH_LEFT = 1, PATH_UP = 2, PATH_DOWN = 3, PATH_DEPEND = 4 };
  enum Justification : int { LEFT = 0, CENTER = 1, RIGHT = 2, DEPEND = 3 };

  static void initClass();
  PoLabelHints();

  /// Writing direction of the labels: PATH_RIGHT, PATH_LEFT, PATH_UP, PATH_DOWN, or PATH_DEPEND
  /// (default) as the chart drawing them decides.
  SoSFEnum labelPath;
  /// Horizontal alignment of the labels on their anchor: LEFT, CENTER, RIGHT, or DEPEND (default)
  /// as the chart drawing them decides.
  SoSFEnum justification;
  /// Text appended to the value of every label (a unit, for example); default "".
  SoSFString addString;
  /// Whether a line joins a label to its point (default FALSE).
  SoSFBool isLabelLineVisible;

  virtual void doAction(SoAction* action);

protected:
  virtual ~PoLabelHints();
};

#endif
