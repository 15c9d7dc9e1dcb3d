#ifndef TESSARO_POSTREAMTADPOLEMOTION_H
#define TESSARO_POSTREAMTADPOLEMOTION_H

#include <Tessaro/streamnodes/PoStreamParticleMotion.h>

#include <Inventor/fields/SoSFColor.h>

class SoMaterial;

/// Particles as tadpoles: a three-vertex line along the velocity, `lengthFactor` times the
/// velocity long, three quarters of it behind the particle, in `backColor` at both ends and the
/// particle's colour (mapped, or `particleColor`) in the middle.
///
/// Part `groupStreamTadpoleMotion`: SoDrawStyle (width), SoMaterialBinding PER_VERTEX,
/// SoBlinker (per frame, per line: SoMaterial, SoCoordinate3, SoLineSet).
class PoStreamTadpoleMotion : public PoStreamParticleMotion {
  typedef PoStreamParticleMotion inherited;
  PO_KIT_HEADER(PoStreamTadpoleMotion);
  PO_KIT_CATALOG_ENTRY_HEADER(groupStreamTadpoleMotion);

public:
  /// Line width of the tadpoles in pixels; default 2.
  SoSFFloat width;
  /// Colour of both ends of every tadpole, towards which its line fades; default (0, 0, 0).
  SoSFColor backColor;
  /// Colour of the middle vertex (the particle) when it is not coloured through the data
  /// mapping; default (0, 0.9, 0.9).
  SoSFColor particleColor;
  /// Length of a tadpole as a multiple of the velocity at the particle (mesh units per unit of
  /// the vectors), three quarters of it behind the particle; default 1.
  SoSFFloat lengthFactor;

  static void initClass();
  PoStreamTadpoleMotion();

protected:
  RebuildEnd buildParts() override;
  ~PoStreamTadpoleMotion() override;

  void setDefaultOnNonWritingFields() override;

private:
  void newAnimator(SoGroup* group, SoLineSet* lines, SoCoordinate3* positions, SoCoordinate3* speeds,
                   SoMFColor* colors) override;
  void newLine(SoGroup* line, int j) override;
  void endLine(SoGroup* line, int j) override;
  void newParticle(const SbVec3f& position, const SbVec3f& speed, const SbVec3f& aux, const SbColor* color,
                   int sample) override;

  SoCoordinate3* m_lineCoordinates = nullptr;
  SoMaterial* m_lineMaterial = nullptr;
  int m_numParticles = 0;
};

#endif
