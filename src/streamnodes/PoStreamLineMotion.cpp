#include <Tessaro/streamnodes/PoStreamLineMotion.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <algorithm>
#include <cstdint>

PO_KIT_SOURCE(PoStreamLineMotion);

void PoStreamLineMotion::initClass()
{
  PO_KIT_INIT_CLASS(PoStreamLineMotion, PoStreamParticleMotion, "PoStreamParticleMotion");
}

PoStreamLineMotion::PoStreamLineMotion()
{
  PO_KIT_CONSTRUCTOR(PoStreamLineMotion);
  PO_ADD_FIELD(lineWidth, (2.0f));
  PO_ADD_FIELD(lineColor, (SbColor(0.0f, 0.0f, 0.4f)));
  PO_ADD_FIELD(particleColor, (SbColor(0.0f, 0.9f, 0.9f)));
  PO_ADD_PART(groupStreamLineMotion, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&lineWidth, &lineColor, &particleColor});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
}

PoStreamLineMotion::~PoStreamLineMotion() = default;

void PoStreamLineMotion::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupStreamLineMotion});
}

PoBase::RebuildEnd PoStreamLineMotion::buildParts()
{
  rebuildAnimation("groupStreamLineMotion");
  return REBUILT;
}

void PoStreamLineMotion::newAnimator(SoGroup* group, SoLineSet* lines, SoCoordinate3* positions, SoCoordinate3*,
                                     SoMFColor* colors)
{
  SoMaterialBinding* binding = new SoMaterialBinding;
  binding->value.setValue(SoMaterialBinding::PER_VERTEX);
  group->addChild(binding);
  SoDrawStyle* style = new SoDrawStyle;
  style->lineWidth.setValue(lineWidth.getValue());
  group->addChild(style);
  group->addChild(positions);
  // Each line in its colour from `colors` when it is not coloured through the mapping, rather
  // than the one-colour materials of the base, which the line set would otherwise inherit.
  const int numColors = colors ? 0 : this->colors.getNum();
  m_lineColors.clear();
  const int numLines = lines->numVertices.getNum();
  const int32_t* counts = lines->numVertices.getValues(0);
  std::size_t samples = 0;
  for (int j = 0; j < numLines; ++j)
    samples += std::size_t(std::max(counts[j], 0));
  m_lineColors.reserve(samples);
  for (int j = 0; j < numLines; ++j)
    m_lineColors.insert(m_lineColors.end(), std::size_t(std::max(counts[j], 0)),
                        numColors > 0 ? this->colors[j % numColors] : lineColor.getValue());
}

void PoStreamLineMotion::newFrame(SoGroup* frame, int)
{
  m_frameMaterial = new SoMaterial;
  m_frameMaterial->diffuseColor.setValues(0, int(m_lineColors.size()), m_lineColors.data());
  frame->addChild(m_frameMaterial);
}

void PoStreamLineMotion::newParticle(const SbVec3f&, const SbVec3f&, const SbVec3f&, const SbColor* color, int sample)
{
  // Written in place, the frame's material told once at the frame's end (endFrame): one
  // notification a particle would go up through the frame and the blinker every time.
  if (m_frameMaterial && sample >= 0 && sample < m_frameMaterial->diffuseColor.getNum())
    m_frameMaterial->diffuseColor.startEditing()[sample] = color ? *color : particleColor.getValue();
}

void PoStreamLineMotion::endFrame(SoGroup*, int)
{
  if (m_frameMaterial)
    m_frameMaterial->diffuseColor.finishEditing();
}

void PoStreamLineMotion::endAnimator(SoGroup* group, SoLineSet* lines, SoCoordinate3*, SoCoordinate3*, SoMFColor*)
{
  // Only the sampled lines: the entries after them are 0.
  int used = lines->numVertices.getNum();
  while (used > 0 && lines->numVertices[used - 1] == 0)
    --used;
  lines->numVertices.setNum(used);
  group->addChild(lines);
  m_frameMaterial = nullptr;
  m_lineColors.clear();
}
