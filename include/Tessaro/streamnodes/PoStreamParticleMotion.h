#ifndef TESSARO_POSTREAMPARTICLEMOTION_H
#define TESSARO_POSTREAMPARTICLEMOTION_H

#include <Tessaro/streamnodes/PoBaseStreamLine.h>

#include <Inventor/SbBasic.h>
#include <Inventor/fields/SoSFBool.h>

#include <memory>
#include <vector>

class SoCoordinate3;
class SoLineSet;

/// Base of the animated stream representations: one stream line per start point
/// (PoBaseStreamLine), sampled every `timeStep` of its time from `shiftStart` on, and a cycle of
/// `pulseFrequency` frames under an SoBlinker; in frame f each line carries a particle at every
/// P-th sample from its phase (f, or f plus a random offset of the line with
/// `isStartRandomized`), so that the frames shown in turn move the particles with the flow.
/// What a particle looks like is the subclasses' (the hooks below).
///
/// Only what a change requires is redone: the lines are traced again when an input of the
/// tracing changed (its fields, `valuesIndex`, `vecsIndex`, `coloringType`, or another mesh or
/// data mapping, from the state or the setters); the frames are rebuilt from the stored lines
/// when a sampling or look field changed; a change of `isBlinking`, `viewFrame` or `blinkSpeed`
/// alone only updates the blinker.
///
/// Samples lie at `shiftStart` + k `timeStep` (never accumulated), at most MAX_SAMPLES per line.
/// A `pulseFrequency` of 0 or less acts as 1. Every frame holds nodes for each line and, for some
/// looks, a colour for each sample: frames times (sampled lines + 1) are kept within
/// MAX_FRAME_NODES and frames times samples within MAX_FRAME_SAMPLES, fewer frames being drawn,
/// with a warning, when the pulse asks for more. The random offsets come from the kit's own
/// generator, restarted for every frame; the process-wide one is never touched.
class PoStreamParticleMotion : public PoBaseStreamLine {
  typedef PoBaseStreamLine inherited;
  PO_KIT_HEADER(PoStreamParticleMotion);

public:
  /// Most samples of one line.
  static constexpr int MAX_SAMPLES = 100000;
  /// Most frames times (sampled lines + 1) of one animation.
  static constexpr int MAX_FRAME_NODES = 10000;
  /// Most frames times samples of one animation.
  static constexpr int MAX_FRAME_SAMPLES = 1 << 20;

  /// P: number of frames of the cycle, and distance in samples between two particles of one line
  /// in one frame; 0 or less acts as 1; default 5.
  SoSFInt32 pulseFrequency;
  /// Time of the first sample of every line, in the time of the traced lines (distance divided
  /// by speed, counted from the start point); default 0.
  SoSFFloat shiftStart;
  /// Time between two samples, in the time of the traced lines (distance divided by speed);
  /// 0 or less samples nothing; default 1.
  SoSFFloat timeStep;
  /// TRUE (default): each line gets its own random phase, so that the particles of different
  /// lines are not in step; FALSE: all lines start in the same phase.
  SoSFBool isStartRandomized;
  /// Animation on or off (the blinker's `on`): TRUE (default) shows the frames in turn, so the
  /// particles move along the lines; FALSE holds the single frame `viewFrame`.
  SoSFBool isBlinking;
  /// The frame shown while `isBlinking` is FALSE (the blinker's whichChild), taken modulo P;
  /// default 0.
  SoSFInt32 viewFrame;
  /// Speed of the animation, in cycles per second of the blinker (its `speed`); default 3.
  SoSFFloat blinkSpeed;

  static void initClass();

  void basicObjectChange(PbBase* obj) override;

protected:
  PoStreamParticleMotion();
  ~PoStreamParticleMotion() override;

  void saveSpeed(PiStreamPath& path, SbVec3f& velocity) override;
  void saveTime(PiStreamPath& path, float time) override;

  /// The rebuild of every look: the frames into the part `partName` when anything but the
  /// blinker fields changed, else only the blinker; then the changed-field list is emptied.
  void rebuildAnimation(const char* partName);
  /// Traces when needed, samples and builds the frames into the part `partName`.
  void rebuildFrames(const char* partName);
  /// Updates the blinker inside the part `partName`; TRUE when there was one.
  int modifyBlinkerParams(const char* partName);
  /// The frames drawn: `pulseFrequency`, at least 1, within the bounds for the lines and samples
  /// of the last frames built.
  int getPulse() const;

  // Hooks of the looks, all empty here.
  virtual void newAnimator(SoGroup* group, SoLineSet* lines, SoCoordinate3* positions, SoCoordinate3* speeds,
                           SoMFColor* colors);
  virtual void endAnimator(SoGroup* group, SoLineSet* lines, SoCoordinate3* positions, SoCoordinate3* speeds,
                           SoMFColor* colors);
  virtual void newFrame(SoGroup* frame, int f);
  virtual void endFrame(SoGroup* frame, int f);
  virtual void newLine(SoGroup* line, int j);
  virtual void endLine(SoGroup* line, int j);
  virtual void newParticle(const SbVec3f& position, const SbVec3f& speed, const SbVec3f& aux, const SbColor* color,
                           int sample);
  /// Whether the base gives each sampled line a one-colour material from `colors` (colouring
  /// COLOR_INHERITED); a look that colours its lines itself says no.
  virtual int usesLineMaterials() const { return TRUE; }

private:
  /// Sampled lines and samples of the last frames built, which bound the frames.
  long m_sampledLines = 0;
  long m_samples = 0;

  /// What the stored lines were traced from: the mesh and data mapping with the identities of
  /// the nodes that put them into the state, and the vectors set.
  struct TracedFrom {
    const void* mesh = nullptr;
    SbUniqueId meshNode = 0;
    const void* mapping = nullptr;
    SbUniqueId mappingNode = 0;
    int vecs = -1;
    bool operator==(const TracedFrom& o) const
    {
      return mesh == o.mesh && meshNode == o.meshNode && mapping == o.mapping && mappingNode == o.mappingNode &&
             vecs == o.vecs;
    }
  };
  TracedFrom currentInputs() const;
  int isTracingInputChanged() const;

  std::vector<std::unique_ptr<PiStreamPath>> m_paths;
  int m_isTraced = FALSE;
  int m_isObjectChanged = FALSE;
  TracedFrom m_tracedFrom;
};

#endif
