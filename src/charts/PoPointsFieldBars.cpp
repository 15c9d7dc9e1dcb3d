/*
 * Draws a box at the x and y of each point, reaching from z = 0 to the point's z, and colours the
 * boxes through a data mapping when there is one value per point. A change of the watched fields,
 * of the mapping element or of the node's own mapping leads to a rebuild. buildParts then asks
 * getDataMapping for the mapping in force and replaces the whole part, keeping nothing of the
 * former bars.
 */
#include <Tessaro/charts/PoPointsFieldBars.h>

#include "internal/FiniteFields.h"
#include "FieldMapping.h"

#include <Tessaro/elements/PoDataMappingElement.h>

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

PO_KIT_SOURCE(PoPointsFieldBars);

void PoPointsFieldBars::initClass()
{
  PO_KIT_INIT_CLASS(PoPointsFieldBars, PoPloxan, "PoPloxan");
}

PoPointsFieldBars::PoPointsFieldBars()
{
  PO_KIT_CONSTRUCTOR(PoPointsFieldBars);
  PO_ADD_FIELD(point, (SbVec3f(0.0f, 0.0f, 0.0f)));
  PO_ADD_FIELD(value, (0.0f));
  PO_ADD_FIELD(width, (1.0f));
  PO_ADD_FIELD(height, (1.0f));
  PO_ADD_PART(pointsFieldBars, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&point, &value, &width, &height});
  dependsOn({PoDataMappingElement::getClassStackIndex()});
  storeFieldsChanged(FALSE);
  setDomainUsedForRebuild(FALSE);
}

PoPointsFieldBars::~PoPointsFieldBars()
{
  releaseAttribute(m_dataMapping, static_cast<PbDataMapping*>(nullptr));
}

void PoPointsFieldBars::setDataMapping(PbDataMapping* mapping)
{
  setAttribute(m_dataMapping, static_cast<PbDataMapping*>(nullptr), mapping);
  touchKit();
}

const PbDataMapping* PoPointsFieldBars::getDataMapping() const
{
  return currentAttribute<PoDataMappingElement>(m_dataMapping, static_cast<PbDataMapping*>(nullptr));
}

void PoPointsFieldBars::basicObjectChange(PbBase* obj)
{
  inherited::basicObjectChange(obj);
  attributeChanged(obj, m_dataMapping, static_cast<PbDataMapping*>(nullptr));
}

void PoPointsFieldBars::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&pointsFieldBars});
}

PoBase::RebuildEnd PoPointsFieldBars::buildParts()
{
  // One non-finite entry in these fields removes the whole part, not just the bar it belongs to.
  if (!tessaro::finitefields::fieldsAreFinite("PoPointsFieldBars::rebuild", this, {&point, &value, &width, &height},
                                              "the bars are not drawn")) {
    setAnyPart("pointsFieldBars", nullptr);
    return REBUILT;
  }
  const PbDataMapping* mapping = getDataMapping();
  const int n = point.getNum();
  // When the numbers of values and points differ, the bars are drawn without colours, and no value
  // can leave one out.
  const bool colored = mapping && value.getNum() == n;
  auto* group = new SoGroup;
  for (int i = 0; i < n; ++i) {
    fieldmapping::ItemColor color;
    if (colored) {
      color = fieldmapping::colorOf(*mapping, value[i]);
      if (!color.rgb || color.deleted)
        continue;
    }
    const SbVec3f& p = point[i];
    // The separator confines the translation, so the next bar starts from the origin again. The
    // material goes outside it, just before the bar.
    auto* bar = new SoTransformSeparator;
    auto* translation = new SoTranslation;
    // Half of z is the centre of the box: z = -4 gives a centre at -2 and a depth of 4, which
    // spans -4 to 0.
    translation->translation.setValue(p[0], p[1], p[2] / 2);
    bar->addChild(translation);
    auto* cube = new SoCube;
    cube->width = width.getValue();
    cube->height = height.getValue();
    cube->depth = std::fabs(p[2]);
    bar->addChild(cube);
    if (colored) {
      auto* material = new SoMaterial;
      material->diffuseColor = *color.rgb;
      if (mapping->isTransparencyEnabled())
        material->transparency = color.transparency;
      group->addChild(material);
    }
    group->addChild(bar);
  }
  setAnyPart("pointsFieldBars", group);
  return REBUILT;
}
