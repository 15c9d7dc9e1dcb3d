#ifndef TESSARO_POSTREAMPOINTMOTION_H
#define TESSARO_POSTREAMPOINTMOTION_H

#include <Tessaro/streamnodes/PoStreamParticleMotion.h>

class SoMaterial;

/// Particles as points of `pointSize`, coloured per particle through the mapping, by their
/// line's colour from `colors`, or by the material of the state.
///
/// Part `groupStreamPointMotion`: SoDrawStyle (pointSize), [SoMaterialBinding PER_VERTEX],
/// SoBlinker (per frame, per line: [SoMaterial], SoCoordinate3, SoPointSet).
class PoStreamPointMotion : public PoStreamParticleMotion {
  typedef PoStreamParticleMotion inherited;
  PO_KIT_HEADER(PoStreamPointMotion);
  PO_KIT_CATALOG_ENTRY_HEADER(groupStreamPointMotion);

public:
  /// Size of the particle points in pixels; default 3.
  SoSFFloat pointSize;

  static void initClass();
  PoStreamPointMotion();

protected:
  RebuildEnd buildParts() override;
  ~PoStreamPointMotion() override;

  void setDefaultOnNonWritingFields() override;

private:
  void newAnimator(SoGroup* group, SoLineSet* lines, SoCoordinate3* positions, SoCoordinate3* speeds,
                   SoMFColor* colors) override;
  void newLine(SoGroup* line, int j) override;
  void endLine(SoGroup* line, int j) override;
  void newParticle(const SbVec3f& position, const SbVec3f& speed, const SbVec3f& aux, const SbColor* color,
                   int sample) override;

  SoMFColor* m_colors = nullptr;
  SoCoordinate3* m_lineCoordinates = nullptr;
  SoMaterial* m_lineMaterial = nullptr;
  int m_numParticles = 0;
};

#endif
