/*
 * Traces stream lines through the vector set of a mesh, cell by cell, for derived kits to draw.
 * The fields are first gathered into an Integration, then traceLine steps from a start point and
 * stores points and values in a PiStreamPath. The integrateStreamLine overloads do both for one
 * line; a caller with many lines can gather once and call traceLine itself. Colouring is settled
 * in preRebuild, which must run before integration() picks the values.
 */
#include <Tessaro/streamnodes/PoBaseStreamLine.h>
#include <Tessaro/base/PoDebugError.h>

#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/meshalgo/PiStreamPath.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include "internal/NodeLabel.h"

PO_KIT_SOURCE(PoBaseStreamLine);

constexpr int PoBaseStreamLine::MAX_POINTS;

void PoBaseStreamLine::initClass()
{
  PO_KIT_INIT_CLASS(PoBaseStreamLine, PoMesh, "PoMesh");
}

PoBaseStreamLine::PoBaseStreamLine()
{
  PO_KIT_CONSTRUCTOR(PoBaseStreamLine);
  PO_ADD_FIELD(startPoints, (SbVec3f(0.0f, 0.0f, 0.0f)));
  PO_ADD_FIELD(maxLifetime, (0.0f));
  PO_ADD_FIELD(maxLength, (0.0f));
  PO_ADD_FIELD(minSpeed, (0.0f));
  PO_ADD_FIELD(integrationStepLengthFactor, (0.3f));
  PO_ADD_FIELD(integrationMaxStepNumber, (0));
  PO_ADD_FIELD(integrationDirection, (FORWARD));
  PO_ADD_FIELD(colors, (SbColor(0.0f, 0.0f, 0.0f)));
  // The colour given above only declares the field: the list starts empty and is marked as
  // default.
  colors.setNum(0);
  colors.setDefault(TRUE);
  PO_DEFINE_ENUM_VALUE(IntegrationDirection, FORWARD);
  PO_DEFINE_ENUM_VALUE(IntegrationDirection, BACKWARD);
  PO_SET_ENUM_TYPE(integrationDirection, IntegrationDirection);
  PO_KIT_INIT_INSTANCE();

  watchFields({&startPoints, &maxLifetime, &maxLength, &minSpeed, &integrationStepLengthFactor,
               &integrationMaxStepNumber, &integrationDirection, &colors});
  // A change of the data mapping matters only while the lines take their colours from it.
  dependsOn({PoDataMappingElement::getClassStackIndex()}, [this] { return isColoredByMapping(); });
  storeFieldsChanged(TRUE);
}

PoBaseStreamLine::~PoBaseStreamLine() = default;

// These hooks do nothing here; traceLine calls them at each stored point when its hooks flag is
// set.
void PoBaseStreamLine::saveNorm(PiStreamPath&, const PbCell*, SbVec3f&, SbVec3f&) {}
void PoBaseStreamLine::saveSpeed(PiStreamPath&, SbVec3f&) {}
void PoBaseStreamLine::saveTime(PiStreamPath&, float) {}

void PoBaseStreamLine::preRebuild()
{
  inherited::preRebuild();
  // Without a usable values set the lines are still coloured through the mapping: by speed.
  const int requested = coloringType.getValue();
  // The range test keeps a number that is no known colouring from being cast to ColoringType.
  if (m_effectiveColoring == COLOR_INHERITED && requested != COLOR_INHERITED && m_resolvedDataMapping &&
      requested >= COLOR_AVERAGE && requested <= COLOR_TEXTURE_CONTOURING)
    m_effectiveColoring = ColoringType(requested);
  // A closed stream line runs to its step limit: a count from a file could ask for billions.
  if (integrationMaxStepNumber.getValue() > MAX_POINTS) {
    // This only warns and leaves the field as it is; maxPointsPerLine applies the limit.
    PoDebugError::postWarning("PoBaseStreamLine::rebuild",
                              "%s: integrationMaxStepNumber is %d; a line holds at most %d points",
                              tessaro::nodelabel::of(this), integrationMaxStepNumber.getValue(), MAX_POINTS);
  }
}

// Zero, a negative count and anything from MAX_POINTS up all give MAX_POINTS.
int PoBaseStreamLine::maxPointsPerLine() const
{
  const int asked = integrationMaxStepNumber.getValue();
  return asked > 0 && asked < MAX_POINTS ? asked : MAX_POINTS;
}

// An index outside 0 to 32767 becomes -1, which the callers treat as having no vectors.
int PoBaseStreamLine::getVecsIndex() const
{
  const int index = vecsIndex.getValue();
  return index >= 0 && index <= 32767 ? index : -1;
}

// Null means there is nothing to trace: no mesh, an empty one or no valid vector index.
const SbVec3f* PoBaseStreamLine::streamVectors() const
{
  const int index = getVecsIndex();
  return m_resolvedMesh && !m_resolvedMesh->isEmpty() && index >= 0 ? m_resolvedMesh->getVecsSet(index) : nullptr;
}

SbColor PoBaseStreamLine::mappedColor(float value) const
{
  SbColor color(0.0f, 0.0f, 0.0f);
  if (m_resolvedDataMapping)
    getMappedColor(value, color, nullptr);
  return color;
}

// Finds the start cell, then traces. A start outside the mesh gives an empty path, and length and
// time keep the caller's values, so set them beforehand. Without a usable mesh the path is not
// even cleared.
void PoBaseStreamLine::integrateStreamLine(const SbVec3f& start, PiStreamPath& path, float& length, float& time)
{
  const PbMesh* mesh = getMesh();
  if (!mesh || mesh->isEmpty())
    return;
  path.clear();
  SbVec3f local;
  const PbCell* cell = mesh->findContainingCell(start, 0.0f, local);
  if (!cell)
    return;
  integrateStreamLine(cell, start, local, path, length, time);
}

void PoBaseStreamLine::integrateStreamLine(const PbCell* cell, const SbVec3f& start, const SbVec3f& localCoords,
                                           PiStreamPath& path, float& length, float& time)
{
  const Integration settings = integration();
  if (settings.mesh && cell)
    traceLine(settings, settings.mesh, cell, start, localCoords, path, length, time, true);
}

// Reads the fields once into plain values, so that tracing need not touch them. The mesh is filled
// in only after the vectors are found, so a null mesh in the result tells callers not to trace.
PoBaseStreamLine::Integration PoBaseStreamLine::integration() const
{
  Integration settings;
  const PbMesh* mesh = getMesh();
  if (!mesh || mesh->isEmpty())
    return settings;
  const int vecs = getVecsIndex();
  settings.vectors = vecs >= 0 ? mesh->getVecsSet(vecs) : nullptr;
  if (!settings.vectors)
    return settings;
  settings.mesh = mesh;
  // Values are interpolated at the cell's nodes: only a set bound per node can be.
  const int index = getValuesIndex();
  settings.values =
    index >= 0 && m_effectiveColoring != COLOR_INHERITED && mesh->getValuesBinding(index) == PbMesh::PER_NODE
      ? mesh->getValuesSet(index)
      : nullptr;
  // A lifetime or length of 0 or less means no limit.
  settings.lifetime = maxLifetime.getValue() > 0.0f ? maxLifetime.getValue() : FLT_MAX;
  settings.maxLength = maxLength.getValue() > 0.0f ? maxLength.getValue() : FLT_MAX;
  settings.maxPoints = maxPointsPerLine();
  settings.direction = integrationDirection.getValue() == BACKWARD ? -1.0f : 1.0f;
  settings.stepFactor = integrationStepLengthFactor.getValue();
  settings.minSpeed = minSpeed.getValue();
  return settings;
}

// Steps with the mean of two vectors (Heun's method). h is a distance, not a time: dividing by the
// speed s makes the first guess p1 lie h away from p. With h = 0.1, v = (2,0,0), u = (2,2,0) and d
// = 1, p1 is p + (0.1,0,0) and p2 is p + (0.1,0.05,0), so delta is about 0.112 and t grows by
// about 0.056.
void PoBaseStreamLine::traceLine(const Integration& settings, const PbMesh* mesh, const PbCell* cell,
                                 const SbVec3f& start, const SbVec3f& localCoords, PiStreamPath& path, float& length,
                                 float& time, bool hooks)
{
  const SbVec3f* vectors = settings.vectors;
  const float* values = settings.values;
  SbVec3f p = start;
  SbVec3f local = localCoords;
  SbVec3f v = cell->getValue(local, vectors);
  float s = v.length();
  // Without a values set the speed is stored as the value, which is what colours the line then.
  float value = values ? cell->getValue(local, values) : s;

  const float lifetime = settings.lifetime;
  const float maxLen = settings.maxLength;
  const int maxPoints = settings.maxPoints;
  const float d = settings.direction;
  const float factor = settings.stepFactor;
  const float speedLimit = settings.minSpeed;
  float h = factor * cell->getLongestEdgeLength();
  float t = 0.0f;
  float L = 0.0f;
  int isOutside = FALSE;

  // A point of zero (or no number) speed gives no direction, whatever minSpeed says.
  for (int n = 0; n < maxPoints && s > speedLimit && s > 0.0f && t < lifetime && L < maxLen; ++n) {
    // Storing comes before stepping, so each stored point has passed the limits in the loop's
    // condition.
    path.newPoint();
    path.savePoint(p);
    path.saveValue(value);
    if (hooks) {
      saveNorm(path, cell, p, local);
      saveSpeed(path, v);
      saveTime(path, t);
    }
    // Written as a negation so that a step that is not a number also ends the line, after its
    // current point is stored.
    if (!(h > 0.0f))
      break;

    const SbVec3f p1 = p + v * (d * h / s);
    SbVec3f local1;
    cell->locatePoint(p1, 0.0f, local1);
    const SbVec3f u = cell->getValue(local1, vectors);
    const SbVec3f p2 = p + (v + u) * (h * d * 0.5f / s);
    const float delta = (p - p2).length();
    // Opposite vectors can cancel out to no movement; without this stop the loop would store the
    // same point until its limit.
    if (!(delta > 0.0f) || !std::isfinite(delta))
      break;
    t += delta / s;
    L += delta;

    // This call also refreshes local for p2. If p2 has left the cell, the search starts from that
    // cell, and the step length is taken anew from the cell found.
    if (!cell->locatePoint(p2, 0.0f, local)) {
      const PbCell* next = mesh->findContainingCell(p2, 0.0f, local, cell);
      if (!next) {
        isOutside = TRUE;
        break;
      }
      cell = next;
      h = factor * cell->getLongestEdgeLength();
    }
    p = p2;
    v = cell->getValue(local, vectors);
    s = v.length();
    value = values ? cell->getValue(local, values) : s;
  }
  // The flag is set only if the line left the mesh, not if it ended at a limit or at a still
  // point.
  path.endsAtSkin(isOutside);
  length = L;
  time = t;
}
