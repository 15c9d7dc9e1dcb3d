/*
 * Draws a marker at each finite point of a 1D mesh's filtered curve, with z taken from node values
 * if an index is given. buildParts fetches points and colours from the mesh, drops the points that
 * cannot be placed together with their colours, and builds coordinates and a marker set from the
 * rest. markersForCoin translates the marker field into indices Coin accepts, and what was left
 * out is reported once the parts are in place.
 */
#include <Tessaro/charts/PoScatter.h>

#include "ChartNodeValues.h"
#include "ChartShapes.h"
#include "internal/GeneratedParts.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>

#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh1D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMarkerSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <vector>

PO_KIT_SOURCE(PoScatter);

void PoScatter::initClass()
{
  PO_KIT_INIT_CLASS(PoScatter, PoChart, "PoChart");
}

PoScatter::PoScatter()
{
  PO_KIT_CONSTRUCTOR(PoScatter);
  PO_ADD_FIELD(markerIndex, (0));
  PO_ADD_FIELD(zValuesIndex, (-1));
  PO_ADD_PART(scatter, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&markerIndex, &zValuesIndex});
  dependsOn({PoMesh1DHintsElement::getClassStackIndex(), PoMesh1DFilterElement::getClassStackIndex()});
  setLightModel(SoLightModel::BASE_COLOR);
}

PoScatter::~PoScatter() = default;

void PoScatter::setDefaultOnNonWritingFields()
{
  PoChart::setDefaultOnNonWritingFields();
  setPartsDefault({&scatter});
}

// Coin draws only the markers it knows (NONE, or one of its defined markers) and needs at
// least one index: an empty list takes the default marker, an unknown index draws nothing
// where it applies. Returns the first unknown index, NONE when there was none.
namespace {

int markersForCoin(const SoMFInt32& markerIndex, SoMFInt32& indices)
{
  const int count = markerIndex.getNum();
  if (count == 0) {
    indices.setValue(0);
    // An empty list is no error, so the caller has nothing to warn about.
    return SoMarkerSet::NONE;
  }
  indices.setValues(0, count, markerIndex.getValues(0));
  int unknown = SoMarkerSet::NONE;
  for (int i = 0; i < count; ++i) {
    const int index = markerIndex[i];
    SbVec2s size;
    const unsigned char* bytes = nullptr;
    SbBool lsbFirst = TRUE;
    // The range alone does not decide: an index within it still has to yield a marker. Size, bytes
    // and bit order are fetched because getMarker demands them, and are not used.
    if (index == SoMarkerSet::NONE || (index >= 0 && index < SoMarkerSet::getNumDefinedMarkers() &&
                                       SoMarkerSet::getMarker(index, size, bytes, lsbFirst)))
      continue;
    if (unknown == SoMarkerSet::NONE)
      unknown = index;
    // The entry is replaced rather than removed, so the later indices stay with their points. If
    // 999 is unknown, the list 0, 999, 0 becomes 0, -1, 0 and the function returns 999.
    indices.set1Value(i, SoMarkerSet::NONE);
  }
  return unknown;
}

} // namespace

PoBase::RebuildEnd PoScatter::buildParts()
{
  SoState* state = isStateValid() ? getState() : nullptr;
  const PbMesh1D* mesh = rebuildMesh1D();
  if (!mesh) {
    setAnyPart("scatter", nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, "appearance", "material");
    return REBUILD_EXIT;
  }
  const float* zNodes = zValuesIndex.getValue() >= 0 ? chartNodeValues(mesh, zValuesIndex.getValue()) : nullptr;
  int n = 0;
  float* x = nullptr;
  float* y = nullptr;
  // The mesh's own values go in, and the call may put another array in their place. The cast only
  // fits the parameter type; the comparison with zNodes at the end tells which array is to be
  // freed.
  float* z = const_cast<float*>(zNodes);
  SoMaterial* material = nullptr;
  mesh->getFilteredXYGeometry(this, state, n, x, y, material, z);
  if (material)
    material->ref();

  // A marker cannot stand at a non-finite place; its colour goes with it.
  std::vector<SbVec3f> points;
  std::vector<int> kept;
  chartshapes::Skipped skipped;
  skipped.nonFiniteNodes = chartNonFiniteNodes();
  for (int i = 0; i < n; ++i) {
    // Without z values the markers lie in the plane z = 0.
    const SbVec3f p(x[i], y[i], z ? z[i] : 0.0f);
    if (!chartshapes::isFinite(p)) {
      ++skipped.nonFinite;
      continue;
    }
    points.push_back(p);
    kept.push_back(i);
  }
  // Colours are thinned out only if there is exactly one per point; a single colour stays as it
  // is. With four points and point 2 dropped, kept is 0, 1, 3 and the colours of those three move
  // together. Without this, marker 2 would show the colour of the dropped point.
  if (material && int(kept.size()) < n && material->diffuseColor.getNum() == n) {
    std::vector<SbColor> colors;
    for (int i : kept)
      colors.push_back(material->diffuseColor[i]);
    material->diffuseColor.setValues(0, int(colors.size()), colors.data());
    // setValues leaves the old tail in place, and setNum cuts it off.
    material->diffuseColor.setNum(int(colors.size()));
    // Transparency is tested by itself, since it may hold a single value while the colours are per
    // point.
    if (material->transparency.getNum() == n) {
      std::vector<float> alpha;
      for (int i : kept)
        alpha.push_back(material->transparency[i]);
      material->transparency.setValues(0, int(alpha.size()), alpha.data());
      material->transparency.setNum(int(alpha.size()));
    }
  }

  auto* group = new SoGroup;
  // One colour per marker, for either binding, when there is one per point.
  if (material && material->diffuseColor.getNum() >= int(points.size()) && colorBinding.getValue() != INHERITED &&
      getColorSource() != COLOR_SOURCE_INHERITED) {
    auto* binding = new SoMaterialBinding;
    binding->value = SoMaterialBinding::PER_VERTEX;
    group->addChild(binding);
  }
  auto* coords = new SoCoordinate3;
  coords->point.setValues(0, int(points.size()), points.data());
  coords->point.setNum(int(points.size()));
  group->addChild(coords);
  auto* markers = new SoMarkerSet;
  const int unknownMarker = markersForCoin(markerIndex, markers->markerIndex);
  group->addChild(markers);

  // The part takes over the material here, after which the reference held since the mesh call can
  // go.
  setAnyPart("appearance.material", material);
  setAnyPart("scatter", group);
  if (material)
    material->unref();
  delete[] x;
  delete[] y;
  // An unchanged pointer still belongs to the mesh and must not be deleted.
  if (z != zNodes)
    delete[] z;
  skipped.report("PoScatter::rebuild", this);
  // One warning names the first unknown index, even if the list holds several.
  if (unknownMarker != SoMarkerSet::NONE)
    PoDebugError::postWarning("PoScatter::rebuild",
                              "%s: markerIndex %d is not a marker index (-1 to %d); the markers of that index are "
                              "left out",
                              tessaro::nodelabel::of(this), unknownMarker, SoMarkerSet::getNumDefinedMarkers() - 1);
  return REBUILT;
}
