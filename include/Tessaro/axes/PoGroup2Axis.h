#ifndef TESSARO_POGROUP2AXIS_H
#define TESSARO_POGROUP2AXIS_H

#include <Tessaro/axes/PoBaseAxis.h>

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec2f.h>

class PbDomain;
class PoCartesianAxis;

/// An x and a y axis from one corner of a rectangle, kept in step from one set of fields.
///
/// At every rebuild the group writes into each child its start, end, type, title, the grid
/// length across the rectangle and the update method, passes on a domain the application gave
/// the group, and shows the titles when the child's `titleVisibility` is still
/// VISIBILITY_DEPEND: a child field the application set stays as set. A change of a child
/// rebuilds the group, so that what the group writes holds at once. The children draw
/// themselves; the group's domain transform applies to both.
///
/// The axis type fields choose the class of each child (PoLinearAxis or PoLogAxis); a child of
/// the wrong class (after a change of the field, or in a group read from a scene file) is
/// replaced at the next rebuild by one of the right class, which keeps the fields the
/// application set on the old one.
///
/// Parts, under `alternateRep`, public, of type PoCartesianAxis:
/// @verbatim
///   xAxis   from (x0, y0, 0) to x1, type XY, titled `xTitle`
///   yAxis   from (x0, y0, 0) to y1, type YX, titled `yTitle`
/// @endverbatim
class PoGroup2Axis : public PoBaseAxis {
  typedef PoBaseAxis inherited;
  PO_KIT_HEADER(PoGroup2Axis);

  PO_KIT_CATALOG_ENTRY_HEADER(xAxis);
  PO_KIT_CATALOG_ENTRY_HEADER(yAxis);

public:
  enum AxisType { LINEAR = 0, LOGARITHMIC = 1 };

  /// One corner of the rectangle the axes frame, in data coordinates; default (0, 0).
  SoSFVec2f start;
  /// The opposite corner of the rectangle, in data coordinates; default (1, 1).
  SoSFVec2f end;
  /// Title of the x axis, drawn when not empty; default "".
  SoSFString xTitle;
  /// Title of the y axis, drawn when not empty; default "".
  SoSFString yTitle;
  /// Graduation of the x axis: LINEAR (default) or LOGARITHMIC (decades).
  SoSFEnum xAxisType;
  /// Graduation of the y axis: LINEAR (default) or LOGARITHMIC (decades).
  SoSFEnum yAxisType;

  static void initClass();

  PoGroup2Axis();

protected:
  RebuildEnd buildParts() override;
  ~PoGroup2Axis() override;
  void setDefaultOnNonWritingFields() override;
  /// A change of a child axis rebuilds the group, which writes its children again.
  void notify(SoNotList* list) override;

private:
  void init(const SbVec2f& start, const SbVec2f& end, AxisType xType, AxisType yType, const char* xTitle,
            const char* yTitle);
  void initAxis(PoCartesianAxis* x, PoCartesianAxis* y);

  PbDomain* m_givenDomain = nullptr;
};

#endif
