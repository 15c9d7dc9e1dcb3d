#ifndef TESSARO_POANGULARAXIS_H
#define TESSARO_POANGULARAXIS_H

#include <Tessaro/axes/PoAxis.h>

#include <Inventor/SbBox2f.h>

#include <vector>

class PiText;

/// Angular axis of a polar chart: a circle arc of radius `radius` around the origin of the XY
/// plane, from `startAngle` to `endAngle` (radians, counter-clockwise from x), graduated in
/// whole degrees.
///
/// The step is `angleStep` rounded to whole degrees, or automatic (10, 15, 30 or 45 degrees by
/// the radius against the domain's size, finer for short arcs); never below 1 degree.
/// GRAD_UNFIT puts the graduations on multiples of the step, GRAD_FIT starts them at the start
/// of the graduated range; the texts give the angles as set, so an arc from -90 degrees reads
/// -90 first. `offset` turns everything drawn without changing the texts.
///
/// On this axis GRAD_ABOVE puts texts and graduation-side ticks towards the centre, GRAD_BELOW
/// outside. Grid lines are radial segments of the grid lengths (data units), cut at the centre.
/// Arcs shorter than 1 degree are not drawn (a full turn reduces to none); margins are angles
/// (FIXED_MARGIN, radians) or fractions of the arc (REL_MARGIN). The axis sets no `transform`;
/// sizes given as fractions are taken of the domain's x extent.
///
/// The graduation coordinates are not kept: getMainGradCoords and getSubGradCoords report none.
///
/// Parts: those of PoAxis.
class PoAngularAxis : public PoAxis {
  typedef PoAxis inherited;
  PO_KIT_HEADER(PoAngularAxis);

public:
  enum GradFit { GRAD_FIT = 0, GRAD_UNFIT = 1 };

  /// Angle, in radians, added to everything drawn (arc, ticks, grid, texts); the texts show the
  /// angles without it; default 0.
  SoSFFloat offset;
  /// Angle at the start of the arc, radians; default 0.
  SoSFFloat startAngle;
  /// Angle at the end of the arc, radians; default pi.
  SoSFFloat endAngle;
  /// Radius of the arc, in data units about the centre; default 1.
  SoSFFloat radius;
  /// Angle between graduations, in radians, used rounded to whole degrees (at least one degree);
  /// 0 (default): automatic.
  SoSFFloat angleStep;
  /// Where the graduations fall: GRAD_FIT, the first at the start of the graduated range;
  /// GRAD_UNFIT (default), on multiples of the step.
  SoSFEnum gradFit;

  static void initClass();

  PoAngularAxis();

  /// The step of the last rebuild (radians); the field before the first.
  float getAngleStep() const;

protected:
  RebuildEnd buildParts() override;
  ~PoAngularAxis() override;

  void saveAxisAttr() override;
  void setDefaultAttr(Plane plane) override;
  void computeGradLimit(float start, float end, float& gradStart, float& gradEnd) override;
  void buildArrow(float radiusValue, float end, SoGroup* group) override;
  void buildTick(int count, const float* angles, float length, SoGroup* group) override;
  void buildGridLines(int count, const float* angles, SoGroup* group) override;
  void buildGrads(int count, const float* angles, const char** texts, SoGroup* group) override;
  virtual void computeAngularTickLen(int count, float range, float& mainLength, float& subLength);

private:
  float computeGradStep(float radiusValue, float range) const;
  int computeGradListStr(float range, float g0, float first, float step, int count, std::vector<float>& angles,
                         char** texts);
  void drawAngularText(PiText& text, int path, int position, float rho, float angle, const char* string, SbBox2f& box);
  void buildAngularTitleP(float start, float range, SoGroup* group);

  float m_angleStep = 0.0f;
  float m_firstTextAngle = 0.0f;
  float m_arcRange = 0.0f;
};

#endif
