#ifndef TESSARO_POGROUP6AXIS3_H
#define TESSARO_POGROUP6AXIS3_H

#include <Tessaro/axes/PoBaseAxis.h>

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>

class PbDomain;
class PoCartesianAxis;

/// Six edges of a 3D box as axes: two along each of x, y and z, kept in step from one set of
/// fields.
///
/// The x and y pairs frame the bottom face of the box (z = z0), the lower and left ones titled
/// and gridded across it; the two z axes stand at the corners (x0, y1) and (x1, y0), titled at
/// their end, with their first graduation left out so that it does not cover the bottom
/// axes. The group writes the children's placement, titles, grid lengths and update method at
/// every rebuild (a change of a child rebuilds it) and settles only the child fields still at
/// their DEPEND value. The axis type
/// fields choose each direction's class (PoLinearAxis or PoLogAxis); children of the wrong
/// class are replaced at the next rebuild, keeping the fields the application set.
///
/// Parts, under `alternateRep`, public, of type PoCartesianAxis:
/// @verbatim
///   xUpAxis, xDownAxis, yLeftAxis, yRightAxis, zUpAxis, zDownAxis
/// @endverbatim
class PoGroup6Axis3 : public PoBaseAxis {
  typedef PoBaseAxis inherited;
  PO_KIT_HEADER(PoGroup6Axis3);

  PO_KIT_CATALOG_ENTRY_HEADER(xUpAxis);
  PO_KIT_CATALOG_ENTRY_HEADER(xDownAxis);
  PO_KIT_CATALOG_ENTRY_HEADER(yLeftAxis);
  PO_KIT_CATALOG_ENTRY_HEADER(yRightAxis);
  PO_KIT_CATALOG_ENTRY_HEADER(zUpAxis);
  PO_KIT_CATALOG_ENTRY_HEADER(zDownAxis);

public:
  enum AxisType { LINEAR = 0, LOGARITHMIC = 1 };

  /// One corner of the box the axes frame, in data coordinates; default (0, 0, 0).
  SoSFVec3f start;
  /// The opposite corner of the box, in data coordinates; default (1, 1, 1).
  SoSFVec3f end;
  /// Title of the x axes, drawn when not empty; default "".
  SoSFString xTitle;
  /// Title of the y axes, drawn when not empty; default "".
  SoSFString yTitle;
  /// Title of the z axes, drawn when not empty; default "".
  SoSFString zTitle;
  /// Graduation of the x axes: LINEAR (default) or LOGARITHMIC (decades).
  SoSFEnum xAxisType;
  /// Graduation of the y axes: LINEAR (default) or LOGARITHMIC (decades).
  SoSFEnum yAxisType;
  /// Graduation of the z axes: LINEAR (default) or LOGARITHMIC (decades).
  SoSFEnum zAxisType;

  static void initClass();

  PoGroup6Axis3();

protected:
  RebuildEnd buildParts() override;
  ~PoGroup6Axis3() override;
  void setDefaultOnNonWritingFields() override;
  /// A change of a child axis rebuilds the group, which writes its children again.
  void notify(SoNotList* list) override;

private:
  void init(const SbVec3f& start, const SbVec3f& end, AxisType xType, AxisType yType, AxisType zType,
            const char* xTitle, const char* yTitle, const char* zTitle);
  void initAxis(PoCartesianAxis* xUp, PoCartesianAxis* xDown, PoCartesianAxis* yLeft, PoCartesianAxis* yRight,
                PoCartesianAxis* zUp, PoCartesianAxis* zDown);

  PbDomain* m_givenDomain = nullptr;
};

#endif
