#ifndef TESSARO_POGROUP4AXIS_H
#define TESSARO_POGROUP4AXIS_H

#include <Tessaro/axes/PoBaseAxis.h>

#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec2f.h>

class PbDomain;
class PoCartesianAxis;

/// The four sides of a rectangle as axes, kept in step from one set of fields.
///
/// The lower and left axes carry the titles and the grid lines across the rectangle; the upper
/// and right ones carry their graduations outside it; none has an arrow. As for PoGroup2Axis,
/// the group writes the children's placement, titles, grid lengths and update method at every
/// rebuild (a change of a child rebuilds it) and settles only the child fields still at their
/// DEPEND value.
///
/// The group has no axis type fields: its children are linear axes.
///
/// Parts, under `alternateRep`, public, of type PoCartesianAxis:
/// @verbatim
///   xUpAxis      from (x0, y1, 0) to x1, XY, graduations above
///   xDownAxis    from (x0, y0, 0) to x1, XY, titled `xTitle`
///   yLeftAxis    from (x0, y0, 0) to y1, YX, titled `yTitle`
///   yRightAxis   from (x1, y0, 0) to y1, YX, graduations to the right
/// @endverbatim
class PoGroup4Axis : public PoBaseAxis {
  typedef PoBaseAxis inherited;
  PO_KIT_HEADER(PoGroup4Axis);

  PO_KIT_CATALOG_ENTRY_HEADER(xUpAxis);
  PO_KIT_CATALOG_ENTRY_HEADER(xDownAxis);
  PO_KIT_CATALOG_ENTRY_HEADER(yLeftAxis);
  PO_KIT_CATALOG_ENTRY_HEADER(yRightAxis);

public:
  enum AxisType { LINEAR = 0, LOGARITHMIC = 1 };

  /// One corner of the rectangle the axes frame, in data coordinates; default (0, 0).
  SoSFVec2f start;
  /// The opposite corner of the rectangle, in data coordinates; default (1, 1).
  SoSFVec2f end;
  /// Title of the lower axis, drawn when not empty; default "".
  SoSFString xTitle;
  /// Title of the left axis, drawn when not empty; default "".
  SoSFString yTitle;

  static void initClass();

  PoGroup4Axis();

protected:
  RebuildEnd buildParts() override;
  ~PoGroup4Axis() override;
  void setDefaultOnNonWritingFields() override;
  /// A change of a child axis rebuilds the group, which writes its children again.
  void notify(SoNotList* list) override;

private:
  void init(const SbVec2f& start, const SbVec2f& end, AxisType xType, AxisType yType, const char* xTitle,
            const char* yTitle);
  void initAxis(PoCartesianAxis* xUp, PoCartesianAxis* xDown, PoCartesianAxis* yLeft, PoCartesianAxis* yRight);

  AxisType m_xType = LINEAR;
  AxisType m_yType = LINEAR;
  PbDomain* m_givenDomain = nullptr;
};

#endif
