#ifndef TESSARO_POBASESTREAMLINE_H
#define TESSARO_POBASESTREAMLINE_H

#include <Tessaro/meshnodes/PoMesh.h>

#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFFloat.h>

class PbCell;
class PiStreamPath;

/// Base of the stream representations: traces one stream line at a time through the cells of
/// the current mesh along the vectors set `vecsIndex`, with a two-stage step (a predictor along
/// the velocity at the point, a corrector with the mean of that velocity and the one at the
/// predicted point), each step `integrationStepLengthFactor` times the longest edge of the cell
/// that holds the point.
///
/// A line stops when it leaves the mesh, or before recording a point whose speed is not above
/// `minSpeed` (and never records a point of zero speed), whose time reaches `maxLifetime` or
/// whose length reaches `maxLength` (those two unlimited at 0 or less), or once it holds
/// `integrationMaxStepNumber` points. A line holds at most MAX_POINTS points (a larger count is
/// refused with a warning, and 0 or less means MAX_POINTS), so that a closed stream line of a
/// steady field ends in bounded time and memory; a step that
/// cannot advance (a zero step length, or a point that the step leaves where it is) ends the
/// line after that point.
///
/// Each point records the value of `valuesIndex` (a set bound per node) when the lines are
/// coloured through the data mapping, else the speed: with a data mapping and any colouring but
/// COLOR_INHERITED the lines are coloured by that value, by speed when no set is usable; without
/// one they take the colours of `colors`, in turn.
///
/// An instance of the base draws nothing. The kit records which watched fields changed since the
/// last rebuild (PoBase::isFieldHasChanged); every subclass's rebuild empties that list.
class PoBaseStreamLine : public PoMesh {
  typedef PoMesh inherited;
  PO_KIT_HEADER(PoBaseStreamLine);

public:
  enum IntegrationDirection { FORWARD = 0, BACKWARD = 1 };
  /// Most points of a line whose step count is unlimited.
  static constexpr int MAX_POINTS = 100000;

  /// Start points, in mesh coordinates: one line is traced from each; default one point (0, 0, 0).
  SoMFVec3f startPoints;
  /// Time at which a line stops, in the time of the line (distance divided by speed); 0 or less
  /// (default): no limit.
  SoSFFloat maxLifetime;
  /// Length at which a line stops, in mesh coordinates along the line; 0 or less (default): no
  /// limit.
  SoSFFloat maxLength;
  /// A line stops before a point whose speed (length of the vector) is not greater than this, in
  /// the units of the vectors set; default 0.
  SoSFFloat minSpeed;
  /// Integration step length as a fraction of the longest edge of the cell holding the current
  /// point; default 0.3.
  SoSFFloat integrationStepLengthFactor;
  /// Most points recorded on one line; 0 or less (default), or more than MAX_POINTS: MAX_POINTS.
  SoSFInt32 integrationMaxStepNumber;
  /// Direction of tracing: FORWARD (default) follows the vectors, BACKWARD goes against them.
  SoSFEnum integrationDirection;
  /// Colours of the lines when they are not coloured through the data mapping, taken in turn;
  /// default empty.
  SoMFColor colors;

  static void initClass();
  PoBaseStreamLine();

  /// Traces the line from `start` into `path` (cleared first); `length` and `time` receive its
  /// length and duration. Without a mesh, or with the start outside every cell, nothing is
  /// written but the cleared path.
  void integrateStreamLine(const SbVec3f& start, PiStreamPath& path, float& length, float& time);
  /// The same from a start already located: in `cell`, at `localCoords`.
  void integrateStreamLine(const PbCell* cell, const SbVec3f& start, const SbVec3f& localCoords, PiStreamPath& path,
                           float& length, float& time);

protected:
  ~PoBaseStreamLine() override;

  void preRebuild() override;
  /// integrationMaxStepNumber bounded to 1..MAX_POINTS.
  int maxPointsPerLine() const;

  // Hooks called at every recorded point, after its position and value.
  virtual void saveNorm(PiStreamPath& path, const PbCell* cell, SbVec3f& point, SbVec3f& localCoords);
  virtual void saveSpeed(PiStreamPath& path, SbVec3f& velocity);
  virtual void saveTime(PiStreamPath& path, float time);

  /// What tracing a line reads from the fields and the resolved mesh, read once on the
  /// scene-graph thread so that lines can be traced on other threads.
  struct Integration {
    const PbMesh* mesh = nullptr; ///< null: no line can be traced
    const SbVec3f* vectors = nullptr;
    const float* values = nullptr; ///< per node, or null: the speed is the value
    float lifetime = 0.0f, maxLength = 0.0f, direction = 1.0f, stepFactor = 0.0f, minSpeed = 0.0f;
    int maxPoints = 0;
  };
  Integration integration() const;
  /// Traces a line as integrateStreamLine does, through `cell` of `mesh` (the resolved mesh, or
  /// a copy of it whose cells the calling thread owns). Only with `hooks` are the save hooks
  /// called; without them nothing but the arguments is touched.
  void traceLine(const Integration& settings, const PbMesh* mesh, const PbCell* cell, const SbVec3f& start,
                 const SbVec3f& localCoords, PiStreamPath& path, float& length, float& time, bool hooks);

  /// `vecsIndex` as a set index: 0 to 32767, or -1 for none.
  int getVecsIndex() const;
  /// The vectors the lines follow in the resolved mesh; null when there are none.
  const SbVec3f* streamVectors() const;
  /// The colour of `value` through the resolved data mapping (a defined colour for a value the
  /// mapping gives none).
  SbColor mappedColor(float value) const;
  /// Colours through the data mapping, rather than from `colors`.
  int isColouredByMapping() const { return m_effectiveColoring != COLOR_INHERITED && m_resolvedDataMapping; }
};

#endif
