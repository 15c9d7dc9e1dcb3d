/*
 * Common ground of the charts: it declares the fields that select values and colours, and gives
 * subclasses the helpers they rebuild with. getColorSource ranks the possible origins of the
 * colours, and its answer also governs the dependency on the data mapping. rebuildMesh1D hands out
 * the mesh only when it can be used, computeStepAngle turns the complexity setting into an angular
 * step, and the material helpers split a multi-valued material into nodes of single colours.
 */
#include <Tessaro/charts/PoChart.h>

#include "ChartNodeValues.h"

#include <Tessaro/elements/PoBevelEdgeElement.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/mesh/PbMesh1D.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/elements/SoComplexityTypeElement.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoProjectionMatrixElement.h>
#include <Inventor/elements/SoViewingMatrixElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/lists/SoNodeList.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoShape.h>

#include <algorithm>

PO_KIT_SOURCE(PoChart);

namespace {

// The smallest step of the screen-space rule: 64 steps to the turn.
const float kMinScreenStep = 0.098174f;

// Value i of a field, taken modulo its count; the field must hold a value.
template <class Field>
auto cyclicValue(const Field& field, int i)
{
  // An empty field would mean a modulo by zero, hence the count check in takeSingleValue. With 3
  // values, i = 4 reads value 1.
  return field[i % field.getNum()];
}

// Writes value i (modulo its count) of `from` as the only value of `to`; an empty `from` leaves
// `to` at its default.
template <class Field>
void takeSingleValue(Field& to, const Field& from, int i)
{
  if (from.getNum() > 0)
    to.setValue(cyclicValue(from, i));
}

} // namespace

void PoChart::initClass()
{
  PO_KIT_INIT_CLASS(PoChart, PoPloxan, "PoPloxan");
}

PoChart::PoChart()
{
  PO_KIT_CONSTRUCTOR(PoChart);
  PO_ADD_FIELD(colorBinding, (INHERITED));
  PO_ADD_FIELD(yValuesIndex, (0));
  PO_ADD_FIELD(colorValuesIndex, (1));
  PO_ADD_FIELD(material, (nullptr));
  PO_DEFINE_ENUM_VALUE(ColorBinding, INHERITED);
  PO_DEFINE_ENUM_VALUE(ColorBinding, PER_VERTEX);
  PO_DEFINE_ENUM_VALUE(ColorBinding, PER_PART);
  PO_SET_ENUM_TYPE(colorBinding, ColorBinding);
  PO_KIT_INIT_INSTANCE();

  setLightModel(SoLightModel::PHONG);
  watchFields({&colorBinding, &yValuesIndex, &colorValuesIndex, &material});
  dependsOn({PoMeshElement::getClassStackIndex()});
  // The data mapping matters only while colours are computed from values, so this dependency
  // carries a condition.
  dependsOn({PoDataMappingElement::getClassStackIndex()}, [this] { return getColorSource() == COLOR_SOURCE_VALUES; });
}

PoChart::~PoChart() = default;

PoChart::ColorSource PoChart::getColorSource() const
{
  // The order of the tests is the priority. The default INHERITED binding overrides a material
  // that is set, and with any other binding a material wins over colorValuesIndex.
  if (colorBinding.getValue() == INHERITED)
    return COLOR_SOURCE_INHERITED;
  if (material.getValue() && !material.isIgnored())
    return COLOR_SOURCE_MATERIAL;
  if (colorValuesIndex.getValue() == -1 || colorValuesIndex.isIgnored())
    return COLOR_SOURCE_INHERITED;
  return COLOR_SOURCE_VALUES;
}

// ---------------------------------------------------------------------------------------------
// Dependencies and connections

const PbMesh1D* PoChart::rebuildMesh1D() const
{
  const PbMesh1D* mesh = isStateValid() ? PoMeshElement::getMesh1D(getState()) : nullptr;
  // Null covers three cases: no valid state, no mesh in the state, and no node values for
  // yValuesIndex. Callers have to handle it, as PoBar does by clearing its bars.
  return mesh && chartNodeValues(mesh, yValuesIndex.getValue()) ? mesh : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Helpers of the subclasses

float PoChart::computeStepAngle(SoState* state, float size) const
{
  // A third of a turn, the coarsest step, which the formulas below also give at complexity 0.
  if (!state)
    return 2.094395f;
  const float c = SoComplexityElement::get(state);
  // The screen size is computed from these four elements, so they must be enabled before
  // getScreenSize is called.
  const bool screenReady = state->isElementEnabled(SoModelMatrixElement::getClassStackIndex()) &&
                           state->isElementEnabled(SoViewingMatrixElement::getClassStackIndex()) &&
                           state->isElementEnabled(SoProjectionMatrixElement::getClassStackIndex()) &&
                           state->isElementEnabled(SoViewportRegionElement::getClassStackIndex());
  // Without a view (an action that carries no camera) the screen size is unknown: the object
  // space rule stands in for it.
  if (SoComplexityTypeElement::get(state) == SoComplexityTypeElement::OBJECT_SPACE || !screenReady) {
    // The two pieces do not meet at 0.5; no clamp.
    return c <= 0.5f ? 2.094395f - 3.403392f * c : 0.392699f - 0.294525f * c;
  }
  const SbBox3f box(-size, -size, -size, size, size, size);
  SbVec2s rect(0, 0);
  SoShape::getScreenSize(state, box, rect);
  const float s = float(std::max(rect[0], rect[1]));
  // More pixels or more complexity give a finer step: 100 pixels at 0.5 give about 1.794. Past s *
  // c of about 333 the lower limit takes over, without which the step would go on to zero and
  // below.
  return std::max(2.094395f - s * c * 0.006f, kMinScreenStep);
}

// The caller owns the returned list and deletes it; a null material gives an empty list, not null.
SoNodeList* PoChart::decomposeSoMaterial(SoMaterial* m)
{
  auto* list = new SoNodeList;
  if (!m)
    return list;
  // The longest of these fields sets the number of materials and shorter ones wrap round: with 4
  // diffuse colours and 2 transparencies, material 2 takes transparency 0.
  const int count = std::max({m->ambientColor.getNum(), m->diffuseColor.getNum(), m->specularColor.getNum(),
                              m->emissiveColor.getNum(), m->transparency.getNum()});
  for (int i = 0; i < count; ++i) {
    auto* single = new SoMaterial;
    takeSingleValue(single->ambientColor, m->ambientColor, i);
    takeSingleValue(single->diffuseColor, m->diffuseColor, i);
    takeSingleValue(single->specularColor, m->specularColor, i);
    takeSingleValue(single->emissiveColor, m->emissiveColor, i);
    takeSingleValue(single->transparency, m->transparency, i);
    if (m->shininess.getNum() > 0)
      single->shininess = m->shininess;
    // The list references the node, which therefore lives at least as long as the list unless it
    // is removed.
    list->append(single);
  }
  return list;
}

SoMaterial* PoChart::materialValue(const SoMaterial* m, int index)
{
  auto* single = new SoMaterial;
  // A null material or a negative index yields a default material, whereas an index past the end
  // wraps: index 5 of 3 values reads value 2. The node is returned without a reference, so the
  // caller must ref it or add it to a parent.
  if (!m || index < 0)
    return single;
  takeSingleValue(single->ambientColor, m->ambientColor, index);
  takeSingleValue(single->diffuseColor, m->diffuseColor, index);
  takeSingleValue(single->specularColor, m->specularColor, index);
  takeSingleValue(single->emissiveColor, m->emissiveColor, index);
  takeSingleValue(single->shininess, m->shininess, index);
  takeSingleValue(single->transparency, m->transparency, index);
  return single;
}
