#ifndef TESSARO_POSTREAMLINEMOTION_H
#define TESSARO_POSTREAMLINEMOTION_H

#include <Tessaro/streamnodes/PoStreamParticleMotion.h>

#include <Inventor/fields/SoSFColor.h>
#include <vector>

class SoMaterial;

/// Particles as lit samples of the sampled lines: the lines are drawn in `lineColor` (or, with
/// colouring COLOR_INHERITED and a non-empty `colors`, line j in `colors[j]`), and the samples
/// that carry a particle in the shown frame in `particleColor` (or their mapped colour).
///
/// Part `groupStreamLineMotion`: SoMaterialBinding PER_VERTEX, SoDrawStyle (lineWidth),
/// SoCoordinate3 (every sample), SoBlinker (per frame: its per-sample SoMaterial), SoLineSet.
class PoStreamLineMotion : public PoStreamParticleMotion {
  typedef PoStreamParticleMotion inherited;
  PO_KIT_HEADER(PoStreamLineMotion);
  PO_KIT_CATALOG_ENTRY_HEADER(groupStreamLineMotion);

public:
  /// Width of the lines in pixels; default 2.
  SoSFFloat lineWidth;
  /// Colour of the samples that carry no particle in the shown frame, that is of the lines
  /// themselves (unless `colors` gives each line its own); default (0, 0, 0.4).
  SoSFColor lineColor;
  /// Colour of the samples that carry a particle when they are not coloured through the data
  /// mapping; default (0, 0.9, 0.9).
  SoSFColor particleColor;

  static void initClass();
  PoStreamLineMotion();

protected:
  RebuildEnd buildParts() override;
  ~PoStreamLineMotion() override;

  void setDefaultOnNonWritingFields() override;

private:
  void newAnimator(SoGroup* group, SoLineSet* lines, SoCoordinate3* positions, SoCoordinate3* speeds,
                   SoMFColor* colors) override;
  void endAnimator(SoGroup* group, SoLineSet* lines, SoCoordinate3* positions, SoCoordinate3* speeds,
                   SoMFColor* colors) override;
  void newFrame(SoGroup* frame, int f) override;
  void newParticle(const SbVec3f& position, const SbVec3f& speed, const SbVec3f& aux, const SbColor* color,
                   int sample) override;
  void endFrame(SoGroup* frame, int f) override;
  int usesLineMaterials() const override { return FALSE; }

  /// The colour of every sample when it carries no particle: lineColor, or its line's colour.
  std::vector<SbColor> m_lineColors;
  SoMaterial* m_frameMaterial = nullptr;
};

#endif
