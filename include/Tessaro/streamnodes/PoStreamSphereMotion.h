#ifndef TESSARO_POSTREAMSPHEREMOTION_H
#define TESSARO_POSTREAMSPHEREMOTION_H

#include <Tessaro/streamnodes/PoStreamParticleMotion.h>

class SoMaterial;
class SoSphere;

/// Particles as spheres of `sphereRadius` (one sphere node shared by all), coloured per particle
/// through the mapping, by their line's colour from `colors`, or by the material of the state.
///
/// Part `groupStreamSphereMotion`: SoBlinker (per frame, per line: per particle [SoMaterial] and
/// an SoTransformSeparator with SoTransform and the sphere).
class PoStreamSphereMotion : public PoStreamParticleMotion {
  typedef PoStreamParticleMotion inherited;
  PO_KIT_HEADER(PoStreamSphereMotion);
  PO_KIT_CATALOG_ENTRY_HEADER(groupStreamSphereMotion);

public:
  /// Radius of every particle sphere, in mesh coordinates; default 1.
  SoSFFloat sphereRadius;

  static void initClass();
  PoStreamSphereMotion();

protected:
  RebuildEnd buildParts() override;
  ~PoStreamSphereMotion() override;

  void setDefaultOnNonWritingFields() override;

private:
  void newAnimator(SoGroup* group, SoLineSet* lines, SoCoordinate3* positions, SoCoordinate3* speeds,
                   SoMFColor* colors) override;
  void endAnimator(SoGroup* group, SoLineSet* lines, SoCoordinate3* positions, SoCoordinate3* speeds,
                   SoMFColor* colors) override;
  void newLine(SoGroup* line, int j) override;
  void newParticle(const SbVec3f& position, const SbVec3f& speed, const SbVec3f& aux, const SbColor* color,
                   int sample) override;

  SoMFColor* m_colors = nullptr;
  SoSphere* m_sphere = nullptr;
  SoGroup* m_line = nullptr;
};

#endif
