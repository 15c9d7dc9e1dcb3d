/*
 * Traces a stream line from each start point, samples it at equal time steps and spreads the
 * samples over the frames of an SoBlinker, so that showing the frames in turn moves particles
 * along the lines. Subclasses call rebuildAnimation from buildParts; it either adjusts the
 * existing blinker or runs rebuildFrames. That method calls the drawing hooks in a fixed order:
 * newAnimator, then for each frame newFrame, the line and particle hooks and endFrame, and finally
 * endAnimator. The traced paths stay in m_paths, so changing the sampling alone does not integrate
 * again.
 */
#include <Tessaro/streamnodes/PoStreamParticleMotion.h>

#include "StreamPaths.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh.h>

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/elements/SoReplacedElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoBlinker.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

PO_KIT_SOURCE(PoStreamParticleMotion);

// Before C++17 a static constexpr member needs a definition outside the class wherever it is
// odr-used, for instance when bound to a reference.
constexpr int PoStreamParticleMotion::MAX_SAMPLES;
constexpr int PoStreamParticleMotion::MAX_FRAME_NODES;
constexpr int PoStreamParticleMotion::MAX_FRAME_SAMPLES;

void PoStreamParticleMotion::initClass()
{
  PO_KIT_INIT_CLASS(PoStreamParticleMotion, PoBaseStreamLine, "PoBaseStreamLine");
}

PoStreamParticleMotion::PoStreamParticleMotion()
{
  PO_KIT_CONSTRUCTOR(PoStreamParticleMotion);
  PO_ADD_FIELD(pulseFrequency, (5));
  PO_ADD_FIELD(shiftStart, (0.0f));
  PO_ADD_FIELD(timeStep, (1.0f));
  PO_ADD_FIELD(isStartRandomized, (TRUE));
  PO_ADD_FIELD(isBlinking, (TRUE));
  PO_ADD_FIELD(viewFrame, (0));
  PO_ADD_FIELD(blinkSpeed, (3.0f));
  PO_KIT_INIT_INSTANCE();
  // isBlinking, viewFrame and blinkSpeed are watched as well, but rebuildAnimation can apply them
  // to the existing blinker, while the other four call for new frames.
  watchFields({&pulseFrequency, &shiftStart, &timeStep, &isStartRandomized, &isBlinking, &viewFrame, &blinkSpeed});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
}

PoStreamParticleMotion::~PoStreamParticleMotion() = default;

// The velocity is kept with the path because rebuildFrames interpolates getSpeeds() between path
// points for each sample.
void PoStreamParticleMotion::saveSpeed(PiStreamPath& path, SbVec3f& velocity)
{
  path.saveSpeed(velocity);
}

// The times are what rebuildFrames searches to find the path segment a sample falls in.
void PoStreamParticleMotion::saveTime(PiStreamPath& path, float time)
{
  path.saveTime(time);
}

// The hooks do nothing here, so a subclass overrides just those it needs. When no line yields a
// sample, rebuildFrames returns before newAnimator and none of them runs.
void PoStreamParticleMotion::newAnimator(SoGroup*, SoLineSet*, SoCoordinate3*, SoCoordinate3*, SoMFColor*) {}
void PoStreamParticleMotion::endAnimator(SoGroup*, SoLineSet*, SoCoordinate3*, SoCoordinate3*, SoMFColor*) {}
void PoStreamParticleMotion::newFrame(SoGroup*, int) {}
void PoStreamParticleMotion::endFrame(SoGroup*, int) {}
void PoStreamParticleMotion::newLine(SoGroup*, int) {}
void PoStreamParticleMotion::endLine(SoGroup*, int) {}
// rebuildFrames passes a zero vector as the third argument, a null colour unless the mapping
// colours the lines, and as last argument an index into the samples of all lines together, not
// within one line.
void PoStreamParticleMotion::newParticle(const SbVec3f&, const SbVec3f&, const SbVec3f&, const SbColor*, int) {}

// Number of frames: pulseFrequency, lowered so that neither the groups (one per frame plus one per
// line in it) nor the samples times frames exceed their limits, and at least 1. It reads
// m_sampledLines and m_samples, so the result matches the frames in the part only once
// rebuildFrames has set both.
int PoStreamParticleMotion::getPulse() const
{
  long frames = pulseFrequency.getValue() > 0 ? pulseFrequency.getValue() : 1;
  frames = std::min(frames, MAX_FRAME_NODES / (m_sampledLines + 1));
  if (m_samples > 0)
    frames = std::min(frames, MAX_FRAME_SAMPLES / m_samples);
  return int(std::max(frames, 1L));
}

// The flag stays set until rebuildFrames has traced again, so a change that arrives between two
// rebuilds is not lost.
void PoStreamParticleMotion::basicObjectChange(PbBase* obj)
{
  // A connected mesh or mapping changed: the stored lines no longer show it.
  m_isObjectChanged = TRUE;
  inherited::basicObjectChange(obj);
}

PoStreamParticleMotion::TracedFrom PoStreamParticleMotion::currentInputs() const
{
  TracedFrom inputs;
  inputs.mesh = m_resolvedMesh;
  inputs.mapping = m_resolvedDataMapping;
  inputs.vecs = getVecsIndex();
  if (isStateValid() && getState()) {
    SoState* state = getState();
    // The node ids reveal an edited or replaced mesh or mapping node even where the resolved
    // pointers compare equal, since Inventor gives a node a new id when it changes.
    inputs.meshNode =
      static_cast<const SoReplacedElement*>(state->getConstElement(PoMeshElement::getClassStackIndex()))->getNodeId();
    inputs.mappingNode =
      static_cast<const SoReplacedElement*>(state->getConstElement(PoDataMappingElement::getClassStackIndex()))
        ->getNodeId();
  }
  return inputs;
}

// True when the stored paths can no longer be used. Fields that only affect sampling, such as
// timeStep and shiftStart, are not in the list: they lead to new frames from the same paths.
int PoStreamParticleMotion::isTracingInputChanged() const
{
  for (const SoField* field :
       {static_cast<const SoField*>(&valuesIndex), static_cast<const SoField*>(&vecsIndex),
        static_cast<const SoField*>(&coloringType), static_cast<const SoField*>(&startPoints),
        static_cast<const SoField*>(&colors), static_cast<const SoField*>(&maxLifetime),
        static_cast<const SoField*>(&maxLength), static_cast<const SoField*>(&minSpeed),
        static_cast<const SoField*>(&integrationStepLengthFactor),
        static_cast<const SoField*>(&integrationMaxStepNumber), static_cast<const SoField*>(&integrationDirection)})
    if (isFieldHasChanged(field))
      return TRUE;
  return m_isObjectChanged || !(currentInputs() == m_tracedFrom);
}

void PoStreamParticleMotion::rebuildAnimation(const char* partName)
{
  // Only the blinker fields changed (or nothing at all): the frames stay.
  int framesChanged = !isBuilt() || isTracingInputChanged();
  const SoFieldList& watched = getWatchedFields();
  for (int k = 0; !framesChanged && k < watched.getLength(); ++k) {
    const SoField* field = watched[k];
    if (field != &isBlinking && field != &viewFrame && field != &blinkSpeed && field != &valuesIndexForCellFilter &&
        isFieldHasChanged(field))
      framesChanged = TRUE;
  }
  if (framesChanged || !modifyBlinkerParams(partName))
    rebuildFrames(partName);
  // Cleared last, because rebuildFrames still asks isFieldHasChanged, through
  // isTracingInputChanged, whether it has to trace.
  emptyListFieldsChanged();
}

// Returns FALSE when the part is missing or holds no blinker, as after a rebuild without samples;
// the caller then rebuilds the frames.
int PoStreamParticleMotion::modifyBlinkerParams(const char* partName)
{
  SoNode* part = getAnyPart(partName, FALSE);
  if (!part)
    return FALSE;
  SoSearchAction search;
  search.setType(SoBlinker::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::FIRST);
  search.apply(part);
  if (!search.getPath())
    return FALSE;
  SoBlinker* blinker = static_cast<SoBlinker*>(search.getPath()->getTail());
  blinker->speed.setValue(blinkSpeed.getValue());
  blinker->on.setValue(isBlinking.getValue());
  const long P = getPulse();
  // The double modulo also brings negative frames into 0..P-1: with P = 5, viewFrame 7 gives 2 and
  // -1 gives 4.
  blinker->whichChild.setValue(int(((viewFrame.getValue() % P) + P) % P));
  return TRUE;
}

namespace {

// The kit's own pseudo-random numbers (minimal standard generator), restarted for every frame
// so that all frames draw the same offsets, without touching the process-wide generator.
class FrameRandom {
public:
  int next()
  {
    // The product needs 64 bits before the modulo. The modulus is prime, so a state that starts at
    // 1 never becomes 0, where the sequence would stick.
    m_state = std::uint32_t((std::uint64_t(m_state) * 48271u) % 2147483647u);
    return int(m_state);
  }

private:
  std::uint32_t m_state = 1;
};

} // namespace

void PoStreamParticleMotion::rebuildFrames(const char* partName)
{
  const SbVec3f* vectors = streamVectors();
  if (!vectors) {
    setAnyPart(partName, nullptr);
    return;
  }
  const int numStarts = startPoints.getNum();
  streampaths::reservePaths(m_paths, size_t(numStarts));
  if (!m_isTraced || isTracingInputChanged()) {
    for (int i = 0; i < numStarts; ++i) {
      PiStreamPath& path = *m_paths[size_t(i)];
      path.clear();
      float length = 0.0f, time = 0.0f;
      integrateStreamLine(startPoints[i], path, length, time);
    }
    m_isTraced = TRUE;
    m_isObjectChanged = FALSE;
    m_tracedFrom = currentInputs();
  }

  SoGroup* group = new SoGroup;
  // The reference keeps the group alive while it is filled; unrefNoDelete drops it after
  // setAnyPart.
  group->ref();
  SoCoordinate3* positions = new SoCoordinate3;
  SoCoordinate3* speeds = new SoCoordinate3;
  SoLineSet* lines = new SoLineSet;
  // Some subclasses add these nodes to the group and others do not. With a reference held here
  // they survive either way, and the unref at the end frees those nobody took.
  positions->ref();
  speeds->ref();
  lines->ref();
  const int byMapping = isColouredByMapping();
  SoMFColor* sampleColors = byMapping ? new SoMFColor : nullptr;
  lines->numVertices.setNum(numStarts);
  for (int i = 0; i < numStarts; ++i)
    lines->numVertices.set1Value(i, 0);

  // Samples at shiftStart + k timeStep, never accumulated, at most MAX_SAMPLES per line. They are
  // counted first, so that they go straight into the fields: a copy of each large array would
  // cost as much again.
  const float step = timeStep.getValue();
  const float shift = shiftStart.getValue();
  std::vector<int> lineSamples(size_t(numStarts), 0);
  std::size_t total = 0;
  // A step of zero or less would never advance towards the end of a line, and the comparisons also
  // reject NaN.
  if (step > 0.0f && std::isfinite(step) && std::isfinite(shift)) {
    for (int i = 0; i < numStarts; ++i) {
      const PiStreamPath& path = *m_paths[size_t(i)];
      const int n = path.getNumPoints();
      // Interpolation needs a segment, hence two points. The negated comparison also skips a line
      // whose end time is NaN.
      if (n < 2 || !(shift < path.getTimes()[n - 1]))
        continue;
      const float end = path.getTimes()[n - 1];
      int count = 0;
      // The end time itself is excluded: shift 0.5, step 1 and end 3 give the samples 0.5, 1.5 and
      // 2.5, so count is 3.
      while (count < MAX_SAMPLES && shift + float(count) * step < end)
        ++count;
      lineSamples[size_t(i)] = count;
      total += std::size_t(count);
    }
  }
  if (total == 0) {
    setAnyPart(partName, group);
    group->unrefNoDelete();
    positions->unref();
    speeds->unref();
    lines->unref();
    delete sampleColors;
    return;
  }
  positions->point.setNum(int(total));
  speeds->point.setNum(int(total));
  if (sampleColors)
    sampleColors->setNum(int(total));
  SbVec3f* points = positions->point.startEditing();
  SbVec3f* pointSpeeds = speeds->point.startEditing();
  SbColor* pointColors = sampleColors ? sampleColors->startEditing() : nullptr;
  int sampledLines = 0;
  std::size_t at = 0;
  for (int i = 0; i < numStarts; ++i) {
    const int count = lineSamples[size_t(i)];
    if (count == 0)
      continue;
    const PiStreamPath& path = *m_paths[size_t(i)];
    const int n = path.getNumPoints();
    const float* T = path.getTimes();
    // Sample times increase along a line, so the segment index s only moves forward and is not
    // searched anew for each sample.
    int s = 0;
    for (int k = 0; k < count; ++k, ++at) {
      const float t = shift + float(k) * step;
      while (s + 2 < n && t > T[s + 1])
        ++s;
      const float span = T[s + 1] - T[s];
      // With times 0, 2, 5 and t = 3, s is 1 and u is 1/3. Two points at the same time give u = 0
      // instead of a division by zero.
      const float u = span > 0.0f ? (t - T[s]) / span : 0.0f;
      const float* p0 = path.getPoints()[s];
      const float* p1 = path.getPoints()[s + 1];
      const float* v0 = path.getSpeeds()[s];
      const float* v1 = path.getSpeeds()[s + 1];
      points[at].setValue(p0[0] + u * (p1[0] - p0[0]), p0[1] + u * (p1[1] - p0[1]), p0[2] + u * (p1[2] - p0[2]));
      pointSpeeds[at].setValue(v0[0] + u * (v1[0] - v0[0]), v0[1] + u * (v1[1] - v0[1]), v0[2] + u * (v1[2] - v0[2]));
      if (pointColors) {
        const float* values = path.getValues();
        // The value is interpolated before it is mapped, so the colour follows the mapping between
        // two points instead of blending their colours.
        pointColors[at] = mappedColor(values[s] + u * (values[s + 1] - values[s]));
      }
    }
    // Sampled lines are packed at the front, so from here on a line number counts sampled lines,
    // not start points; the entries left over stay 0.
    lines->numVertices.set1Value(sampledLines++, count);
  }
  positions->point.finishEditing();
  speeds->point.finishEditing();
  if (sampleColors)
    sampleColors->finishEditing();

  newAnimator(group, lines, positions, speeds, sampleColors);
  SoBlinker* blinker = new SoBlinker;
  group->addChild(blinker);
  // Both must be set before getPulse, which derives its limits from them.
  m_sampledLines = sampledLines;
  m_samples = long(total);
  const int P = getPulse();
  if (P < pulseFrequency.getValue()) {
    PoDebugError::postWarning("PoStreamParticleMotion::rebuild",
                              "%s: pulseFrequency %d over %d lines of %ld samples in all makes too many frames; "
                              "%d frames are drawn",
                              tessaro::nodelabel::of(this), pulseFrequency.getValue(), sampledLines, m_samples, P);
  }
  const int numColors = colors.getNum();
  const SbVec3f aux(0.0f, 0.0f, 0.0f);
  // These pointers hold only while the arrays keep their size, so the hooks called below must not
  // resize them.
  const SbVec3f* sampledPoints = positions->point.getValues(0);
  const SbVec3f* sampledPointSpeeds = speeds->point.getValues(0);
  const SbColor* sampledColors = sampleColors ? sampleColors->getValues(0) : nullptr;
  // Running sums of the sample counts: lines of 3 and 2 samples give 0, 3, 5, and line j owns the
  // samples from entry j up to entry j + 1.
  std::vector<int> firstSample(size_t(sampledLines) + 1, 0);
  for (int j = 0; j < sampledLines; ++j)
    firstSample[size_t(j) + 1] = firstSample[size_t(j)] + lines->numVertices[j];
  // Each frame is filled before it joins the blinker: a child added to a frame in the blinker
  // would notify the blinker, which looks the frame up among all the frames before it.
  for (int f = 0; f < P; ++f) {
    SoGroup* frame = new SoGroup;
    frame->ref();
    newFrame(frame, f);
    FrameRandom random;
    for (int j = 0; j < sampledLines; ++j) {
      SoGroup* lineGroup = new SoGroup;
      frame->addChild(lineGroup);
      if (!sampleColors && numColors > 0 && usesLineMaterials()) {
        SoMaterial* material = new SoMaterial;
        material->diffuseColor.setValue(colors[j % numColors]);
        lineGroup->addChild(material);
      }
      newLine(lineGroup, j);
      const int a = firstSample[size_t(j)];
      const int b = firstSample[size_t(j) + 1];
      // The random part is the same for a line in every frame, so each frame moves its particles
      // one sample on, and over P frames each sample appears once. With P = 5 the first line draws
      // 48271, an offset of 1: frame 0 starts at sample 1, frame 1 at 2 and frame 4 at 0.
      const int phase = isStartRandomized.getValue() ? (random.next() % P + f) % P : f;
      for (int q = a + phase; q < b; q += P)
        newParticle(sampledPoints[q], sampledPointSpeeds[q], aux, sampledColors ? &sampledColors[q] : nullptr, q);
      endLine(lineGroup, j);
    }
    endFrame(frame, f);
    blinker->addChild(frame);
    frame->unref();
  }
  blinker->speed.setValue(blinkSpeed.getValue());
  blinker->on.setValue(isBlinking.getValue());
  blinker->whichChild.setValue(int(((long(viewFrame.getValue()) % P) + P) % P));
  // Runs before the colours are deleted and the nodes released, so a subclass can still use them
  // here.
  endAnimator(group, lines, positions, speeds, sampleColors);
  delete sampleColors;
  setAnyPart(partName, group);
  group->unrefNoDelete();
  positions->unref();
  speeds->unref();
  lines->unref();
}
