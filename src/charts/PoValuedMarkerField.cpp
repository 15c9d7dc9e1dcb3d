/*
 * Draws one marker per entry of point, as children of a single group, with colours taken from
 * value through a data mapping and sizes interpolated from size. The constructor registers the
 * fields and the mapping element the kit depends on, and buildParts turns them into a fresh group
 * that replaces the valuedMarkerField part. One PiMarker is reconfigured and reused for the whole
 * loop, so its origin and size are set just before each build.
 */
#include <Tessaro/charts/PoValuedMarkerField.h>

#include "internal/FiniteFields.h"
#include "internal/GeneratedParts.h"
#include "internal/RebuildContext.h"
#include "FieldMapping.h"

#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/helpers/PiMarker.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>

#include <algorithm>

PO_KIT_SOURCE(PoValuedMarkerField);

void PoValuedMarkerField::initClass()
{
  PO_KIT_INIT_CLASS(PoValuedMarkerField, PoPloxan, "PoPloxan");
}

PoValuedMarkerField::PoValuedMarkerField()
{
  PO_KIT_CONSTRUCTOR(PoValuedMarkerField);
  PO_ADD_FIELD(point, (SbVec2f(0.0f, 0.0f)));
  PO_ADD_FIELD(value, (0.0f));
  PO_ADD_FIELD(size, (0.0f));
  PO_ADD_FIELD(markerString, ("."));
  PO_ADD_PART(valuedMarkerField, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&point, &value, &size, &markerString});
  dependsOn({PoDataMappingElement::getClassStackIndex()});
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
}

PoValuedMarkerField::~PoValuedMarkerField()
{
  releaseAttribute(m_dataMapping, static_cast<PbDataMapping*>(nullptr));
}

void PoValuedMarkerField::setDataMapping(PbDataMapping* mapping)
{
  setAttribute(m_dataMapping, static_cast<PbDataMapping*>(nullptr), mapping);
  touchKit();
}

const PbDataMapping* PoValuedMarkerField::getDataMapping() const
{
  return currentAttribute<PoDataMappingElement>(m_dataMapping, static_cast<PbDataMapping*>(nullptr));
}

void PoValuedMarkerField::basicObjectChange(PbBase* obj)
{
  inherited::basicObjectChange(obj);
  attributeChanged(obj, m_dataMapping, static_cast<PbDataMapping*>(nullptr));
}

void PoValuedMarkerField::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&valuedMarkerField});
}

PoBase::RebuildEnd PoValuedMarkerField::buildParts()
{
  const int n = point.getNum();
  // With no points, or when the finiteness check on the three fields fails, the part is emptied
  // and the generated font cleared, so no markers of an earlier build stay behind.
  if (n == 0 || !tessaro::finitefields::fieldsAreFinite("PoValuedMarkerField::rebuild", this, {&point, &value, &size},
                                                        "the markers are not drawn")) {
    setAnyPart("valuedMarkerField", nullptr);
    tessaro::generatedparts::clearMadeAppearancePart(*this, "appearance", "font");
    return REBUILT;
  }
  const PbDataMapping* mapping = getDataMapping();
  PiMarker marker;
  auto* group = new SoGroup;

  // Point sizes of a dot, font sizes of a text.
  const bool dot = markerString.getValue() == ".";
  const float smallest = dot ? 5.0f : 10.0f;
  const float largest = dot ? 30.0f : 60.0f;
  // Sizes count only when there is exactly one per point, while colours below accept a longer
  // value list.
  const bool sized = size.getNum() == n;
  float lo = 0.0f, hi = 0.0f, slope = 0.0f;
  if (sized) {
    const auto range = std::minmax_element(size.getValues(0), size.getValues(0) + n);
    lo = *range.first;
    hi = *range.second;
    // Equal sizes keep slope at 0 and avoid a division by zero; those markers get the smallest
    // size. For dots of sizes 2, 4 and 6 the slope is 25 / 4 = 6.25, so size 4 gives 5 + 6.25 * 2
    // = 17.5.
    if (hi != lo)
      slope = (largest - smallest) / (hi - lo);
  }
  SbString fontName;
  if (dot)
    tessaro::generatedparts::clearMadeAppearancePart(*this, "appearance", "font");
  if (!dot) {
    // TRUE creates the font part if it is absent. Its name is copied because each sized text
    // marker below gets its own SoFont.
    auto* font = static_cast<SoFont*>(getAnyPart("appearance.font", TRUE));
    fontName = font->name.getValue().getString();
    marker.setFontName(fontName.getString());
  }
  marker.setSize(smallest);
  marker.setMarkerType(markerString.getValue().getString());

  const bool colored = mapping && value.getNum() >= n;
  for (int i = 0; i < n; ++i) {
    if (colored) {
      const fieldmapping::ItemColor color = fieldmapping::colorOf(*mapping, value[i]);
      // Skipping before a node is added leaves no stray material or style in the group.
      if (color.deleted)
        continue;
      // A value without colour keeps the current material: the marker is still drawn.
      if (color.rgb) {
        // SoGroup does not restore state, so this material also colours later markers until
        // another one replaces it.
        auto* material = new SoMaterial;
        material->diffuseColor = *color.rgb;
        group->addChild(material);
      }
    }
    if (sized) {
      const float s = hi != lo ? smallest + slope * (size[i] - lo) : smallest;
      if (dot) {
        auto* style = new SoDrawStyle;
        style->pointSize = s;
        group->addChild(style);
      } else {
        auto* font = new SoFont;
        font->name = tessaro::rebuildcontext::fontNameForCoin(fontName);
        font->size = s;
        group->addChild(font);
      }
      marker.setSize(s);
    }
    marker.setOrigin(point[i][0], point[i][1]);
    marker.build(group);
  }
  setAnyPart("valuedMarkerField", group);
  return REBUILT;
}
