#ifndef TESSARO_POGROUP3AXIS3_H
#define TESSARO_POGROUP3AXIS3_H

#include <Tessaro/axes/PoBaseAxis.h>

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>

#include <map>
#include <string>

class PbDomain;
class PoCartesianAxis;

/// Three axes of a 3D box from one corner, kept in step from one set of fields.
///
/// Every axis starts at `start` and ends at its coordinate of `end`, with its title at its end.
/// `verticalAxisName` names the axis that stands upright and chooses the graduation plane and
/// text directions of all three, so that the texts read from a viewer looking at the box with
/// that axis up. Those directions are settled in the child fields still at their DEPEND value, and
/// settled again for a later `verticalAxisName` while they hold what the group settled; child
/// fields the application set stay as set. A change of a child rebuilds the group. The axis type
/// fields choose each axis's class (PoLinearAxis or PoLogAxis); children of the wrong class are
/// replaced at the next rebuild, keeping the fields the application set.
///
/// Parts, under `alternateRep`, public, of type PoCartesianAxis: xAxis, yAxis, zAxis.
class PoGroup3Axis3 : public PoBaseAxis {
  typedef PoBaseAxis inherited;
  PO_KIT_HEADER(PoGroup3Axis3);

  PO_KIT_CATALOG_ENTRY_HEADER(xAxis);
  PO_KIT_CATALOG_ENTRY_HEADER(yAxis);
  PO_KIT_CATALOG_ENTRY_HEADER(zAxis);

public:
  enum AxisType { LINEAR = 0, LOGARITHMIC = 1 };
  enum AxisName { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };

  /// The corner the three axes start from, in data coordinates; default (0, 0, 0).
  SoSFVec3f start;
  /// The opposite corner, in data coordinates; default (1, 1, 1).
  SoSFVec3f end;
  /// Which axis stands upright: X_AXIS, Y_AXIS or Z_AXIS (default).
  SoSFEnum verticalAxisName;
  /// Title of the x axis, drawn when not empty; default "".
  SoSFString xTitle;
  /// Title of the y axis, drawn when not empty; default "".
  SoSFString yTitle;
  /// Title of the z axis, drawn when not empty; default "".
  SoSFString zTitle;
  /// Graduation of the x axis: LINEAR (default) or LOGARITHMIC (decades).
  SoSFEnum xAxisType;
  /// Graduation of the y axis: LINEAR (default) or LOGARITHMIC (decades).
  SoSFEnum yAxisType;
  /// Graduation of the z axis: LINEAR (default) or LOGARITHMIC (decades).
  SoSFEnum zAxisType;

  static void initClass();

  PoGroup3Axis3();

protected:
  RebuildEnd buildParts() override;
  ~PoGroup3Axis3() override;
  void setDefaultOnNonWritingFields() override;
  /// A change of a child axis rebuilds the group, which writes its children again.
  void notify(SoNotList* list) override;
  void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;

private:
  void init(const SbVec3f& start, const SbVec3f& end, AxisType xType, AxisType yType, AxisType zType,
            AxisName verticalAxis, const char* xTitle, const char* yTitle, const char* zTitle);
  void initAxis(PoCartesianAxis* x, PoCartesianAxis* y, PoCartesianAxis* z, AxisName vertical);
  void settleLayout(const char* part, SoSFEnum& field, int depend, int value);

  PbDomain* m_givenDomain = nullptr;
  /// The values the rebuilds settled in the children's fields, by "part.field".
  std::map<std::string, int> m_settled;
};

#endif
