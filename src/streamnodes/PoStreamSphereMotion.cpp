/*
 * Draws each particle as a sphere, moved into place by its own transform. A single SoSphere, made
 * in newAnimator, is shared by all particles of all frames, and newLine records the group that
 * newParticle adds to.
 */
#include <Tessaro/streamnodes/PoStreamSphereMotion.h>

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTransformSeparator.h>

PO_KIT_SOURCE(PoStreamSphereMotion);

void PoStreamSphereMotion::initClass()
{
  PO_KIT_INIT_CLASS(PoStreamSphereMotion, PoStreamParticleMotion, "PoStreamParticleMotion");
}

PoStreamSphereMotion::PoStreamSphereMotion()
{
  PO_KIT_CONSTRUCTOR(PoStreamSphereMotion);
  PO_ADD_FIELD(sphereRadius, (1.0f));
  PO_ADD_PART(groupStreamSphereMotion, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&sphereRadius});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoStreamSphereMotion::~PoStreamSphereMotion() = default;

void PoStreamSphereMotion::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupStreamSphereMotion});
}

PoBase::RebuildEnd PoStreamSphereMotion::buildParts()
{
  rebuildAnimation("groupStreamSphereMotion");
  return REBUILT;
}

void PoStreamSphereMotion::newAnimator(SoGroup*, SoLineSet*, SoCoordinate3*, SoCoordinate3*, SoMFColor* colors)
{
  m_sphere = new SoSphere;
  // This reference keeps the sphere alive until endAnimator even if no particle takes it;
  // afterwards the separators that hold it own it.
  m_sphere->ref();
  m_sphere->radius.setValue(sphereRadius.getValue());
  m_colors = colors;
}

void PoStreamSphereMotion::endAnimator(SoGroup*, SoLineSet*, SoCoordinate3*, SoCoordinate3*, SoMFColor*)
{
  if (m_sphere)
    m_sphere->unref();
  m_sphere = nullptr;
  // The colours belong to rebuildFrames, which deletes them right after this call.
  m_colors = nullptr;
  m_line = nullptr;
}

void PoStreamSphereMotion::newLine(SoGroup* line, int)
{
  m_line = line;
}

void PoStreamSphereMotion::newParticle(const SbVec3f& position, const SbVec3f&, const SbVec3f&, const SbColor*,
                                       int sample)
{
  if (m_colors) {
    SoMaterial* material = new SoMaterial;
    material->diffuseColor.setValue((*m_colors)[sample]);
    // The material stays in effect after the separator, but each coloured particle adds its own
    // before its sphere.
    m_line->addChild(material);
  }
  // Restores the transformation after the sphere; without it the translations of a line's
  // particles would add up.
  SoTransformSeparator* separator = new SoTransformSeparator;
  SoTransform* transform = new SoTransform;
  transform->translation.setValue(position);
  separator->addChild(transform);
  separator->addChild(m_sphere);
  m_line->addChild(separator);
}
