/*
 * Draws each particle as a short line along its velocity, coloured in the middle and in backColor
 * at both ends. Within the base class's frame loop, newLine creates the coordinates and the
 * material, newParticle appends three vertices to both, and endLine adds them with the line set
 * that joins them.
 */
#include <Tessaro/streamnodes/PoStreamTadpoleMotion.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

PO_KIT_SOURCE(PoStreamTadpoleMotion);

void PoStreamTadpoleMotion::initClass()
{
  PO_KIT_INIT_CLASS(PoStreamTadpoleMotion, PoStreamParticleMotion, "PoStreamParticleMotion");
}

PoStreamTadpoleMotion::PoStreamTadpoleMotion()
{
  PO_KIT_CONSTRUCTOR(PoStreamTadpoleMotion);
  PO_ADD_FIELD(width, (2.0f));
  PO_ADD_FIELD(backColor, (SbColor(0.0f, 0.0f, 0.0f)));
  PO_ADD_FIELD(particleColor, (SbColor(0.0f, 0.9f, 0.9f)));
  PO_ADD_FIELD(lengthFactor, (1.0f));
  PO_ADD_PART(groupStreamTadpoleMotion, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&width, &backColor, &particleColor, &lengthFactor});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
}

PoStreamTadpoleMotion::~PoStreamTadpoleMotion() = default;

void PoStreamTadpoleMotion::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupStreamTadpoleMotion});
}

PoBase::RebuildEnd PoStreamTadpoleMotion::buildParts()
{
  rebuildAnimation("groupStreamTadpoleMotion");
  return REBUILT;
}

// The base class adds the blinker after this call, so the width and the binding come before the
// frames and apply to all of them.
void PoStreamTadpoleMotion::newAnimator(SoGroup* group, SoLineSet*, SoCoordinate3*, SoCoordinate3*, SoMFColor*)
{
  SoDrawStyle* style = new SoDrawStyle;
  style->lineWidth.setValue(width.getValue());
  group->addChild(style);
  SoMaterialBinding* binding = new SoMaterialBinding;
  binding->value.setValue(SoMaterialBinding::PER_VERTEX);
  group->addChild(binding);
}

void PoStreamTadpoleMotion::newLine(SoGroup*, int)
{
  // Neither node is in the scene graph yet; endLine adds both, so each newLine needs its endLine.
  m_lineCoordinates = new SoCoordinate3;
  m_lineMaterial = new SoMaterial;
  m_numParticles = 0;
}

void PoStreamTadpoleMotion::newParticle(const SbVec3f& position, const SbVec3f& speed, const SbVec3f&,
                                        const SbColor* color, int)
{
  const float factor = lengthFactor.getValue();
  const int c = m_numParticles;
  // The line reaches three quarters of its length behind the particle and one quarter ahead. At x
  // = 10 with speed 4 along x and a factor of 1, the vertices lie at 7, 10 and 11, so the whole
  // length equals speed times factor.
  m_lineCoordinates->point.set1Value(3 * c, position - speed * (0.75f * factor));
  m_lineCoordinates->point.set1Value(3 * c + 1, position);
  m_lineCoordinates->point.set1Value(3 * c + 2, position + speed * (0.25f * factor));
  m_lineMaterial->diffuseColor.set1Value(3 * c, backColor.getValue());
  // The colour at the particle blends towards backColor at both ends, as the binding is per
  // vertex.
  m_lineMaterial->diffuseColor.set1Value(3 * c + 1, color ? *color : particleColor.getValue());
  m_lineMaterial->diffuseColor.set1Value(3 * c + 2, backColor.getValue());
  ++m_numParticles;
}

void PoStreamTadpoleMotion::endLine(SoGroup* line, int)
{
  line->addChild(m_lineMaterial);
  line->addChild(m_lineCoordinates);
  SoLineSet* tadpoles = new SoLineSet;
  // One entry of 3 per particle keeps neighbouring tadpoles from being joined; without particles
  // the list is empty.
  tadpoles->numVertices.setNum(m_numParticles);
  for (int c = 0; c < m_numParticles; ++c)
    tadpoles->numVertices.set1Value(c, 3);
  line->addChild(tadpoles);
  m_lineCoordinates = nullptr;
  m_lineMaterial = nullptr;
}
