/*
 * Draws the particles as points, with a coordinate node and a point set of their own for each line
 * in each frame. rebuildFrames of the base class drives it: newLine starts empty nodes,
 * newParticle appends to them and endLine hands them to the line's group.
 */
#include <Tessaro/streamnodes/PoStreamPointMotion.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoPointSet.h>

PO_KIT_SOURCE(PoStreamPointMotion);

void PoStreamPointMotion::initClass()
{
  PO_KIT_INIT_CLASS(PoStreamPointMotion, PoStreamParticleMotion, "PoStreamParticleMotion");
}

PoStreamPointMotion::PoStreamPointMotion()
{
  PO_KIT_CONSTRUCTOR(PoStreamPointMotion);
  PO_ADD_FIELD(pointSize, (3.0f));
  PO_ADD_PART(groupStreamPointMotion, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&pointSize});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
}

PoStreamPointMotion::~PoStreamPointMotion() = default;

void PoStreamPointMotion::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupStreamPointMotion});
}

PoBase::RebuildEnd PoStreamPointMotion::buildParts()
{
  rebuildAnimation("groupStreamPointMotion");
  return REBUILT;
}

void PoStreamPointMotion::newAnimator(SoGroup* group, SoLineSet*, SoCoordinate3*, SoCoordinate3*, SoMFColor* colors)
{
  SoDrawStyle* style = new SoDrawStyle;
  style->pointSize.setValue(pointSize.getValue());
  group->addChild(style);
  // Borrowed from rebuildFrames, which deletes the field after endAnimator; a null pointer means
  // the particles take the material in effect.
  m_colors = colors;
  if (colors) {
    SoMaterialBinding* binding = new SoMaterialBinding;
    binding->value.setValue(SoMaterialBinding::PER_VERTEX);
    group->addChild(binding);
  }
}

void PoStreamPointMotion::newLine(SoGroup* line, int)
{
  m_lineCoordinates = new SoCoordinate3;
  m_numParticles = 0;
  m_lineMaterial = nullptr;
  if (m_colors) {
    m_lineMaterial = new SoMaterial;
    // Added ahead of the coordinates and the point set, so the colours are in effect when the
    // points are drawn.
    line->addChild(m_lineMaterial);
  }
}

void PoStreamPointMotion::newParticle(const SbVec3f& position, const SbVec3f&, const SbVec3f&, const SbColor*,
                                      int sample)
{
  m_lineCoordinates->point.set1Value(m_numParticles, position);
  // The sample number indexes the colours of all lines, whereas m_numParticles counts within this
  // line and frame.
  if (m_lineMaterial)
    m_lineMaterial->diffuseColor.set1Value(m_numParticles, (*m_colors)[sample]);
  ++m_numParticles;
}

void PoStreamPointMotion::endLine(SoGroup* line, int)
{
  line->addChild(m_lineCoordinates);
  SoPointSet* points = new SoPointSet;
  // Set even when it is 0: the default of -1 would draw the initial point that a new SoCoordinate3
  // holds.
  points->numPoints.setValue(m_numParticles);
  line->addChild(points);
  m_lineCoordinates = nullptr;
  m_lineMaterial = nullptr;
}
