/*
 * Places a copy of a marker node at each point of a 1D mesh, optionally sized and raised by
 * further node values. The mesh delivers filtered coordinates, sizes, heights and a material as
 * parallel arrays; each marker is then measured, scaled, moved into place and added under its own
 * separator. Markers, scale factors and materials are reused in turn when there are fewer of them
 * than points.
 */
#include <Tessaro/charts/PoGeneralizedScatter.h>

#include "ChartNodeValues.h"
#include "ChartShapes.h"

#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh1D.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/SbMatrix.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/lists/SoNodeList.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>

PO_KIT_SOURCE(PoGeneralizedScatter);

void PoGeneralizedScatter::initClass()
{
  PO_KIT_INIT_CLASS(PoGeneralizedScatter, PoChart, "PoChart");
}

PoGeneralizedScatter::PoGeneralizedScatter()
{
  PO_KIT_CONSTRUCTOR(PoGeneralizedScatter);
  PO_ADD_FIELD(markers, (nullptr));
  PO_ADD_FIELD(sizeValuesIndex, (-1));
  PO_ADD_FIELD(zValuesIndex, (-1));
  PO_ADD_FIELD(scaleFactor, (SbVec3f(1.0f, 1.0f, 1.0f)));
  PO_ADD_PART(scatter, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&markers, &sizeValuesIndex, &zValuesIndex, &scaleFactor});
  dependsOn({PoMesh1DHintsElement::getClassStackIndex(), PoMesh1DFilterElement::getClassStackIndex()});
  setLightModel(SoLightModel::PHONG);
}

PoGeneralizedScatter::~PoGeneralizedScatter() = default;

void PoGeneralizedScatter::setDefaultOnNonWritingFields()
{
  PoChart::setDefaultOnNonWritingFields();
  setPartsDefault({&scatter});
}

PoBase::RebuildEnd PoGeneralizedScatter::buildParts()
{
  SoState* state = isStateValid() ? getState() : nullptr;
  const PbMesh1D* mesh = rebuildMesh1D();
  // Without a mesh the old markers are removed and the rebuild ends early.
  if (!mesh) {
    setAnyPart("scatter", nullptr);
    return REBUILD_EXIT;
  }
  const float* sizeNodes =
    sizeValuesIndex.getValue() >= 0 ? chartNodeValues(mesh, sizeValuesIndex.getValue()) : nullptr;
  const float* zNodes = zValuesIndex.getValue() >= 0 ? chartNodeValues(mesh, zValuesIndex.getValue()) : nullptr;
  int n = 0;
  float* x = nullptr;
  float* y = nullptr;
  // The call below takes size and z by reference and may point them at new arrays. The original
  // pointers are kept so that the end of the function can tell which arrays to delete.
  float* size = const_cast<float*>(sizeNodes);
  float* z = const_cast<float*>(zNodes);
  SoMaterial* material = nullptr;
  mesh->getFilteredXYGeometry(this, state, n, x, y, material, size, z);
  SoNodeList* materials = nullptr;
  if (material) {
    // The reference keeps the material alive while it is split up; unref() may then destroy it, so
    // only the list is used afterwards.
    material->ref();
    materials = decomposeSoMaterial(material);
    material->unref();
  }

  chartshapes::Skipped skipped;

  skipped.nonFiniteNodes = chartNonFiniteNodes();
  SoGetBoundingBoxAction action{SbViewportRegion()};
  auto* group = new SoGroup;
  const int numMarkers = markers.getNum();
  const int numFactors = scaleFactor.getNum();
  for (int i = 0; i < n && numMarkers > 0; ++i) {
    // With three markers, point 4 takes marker 1. The loop condition keeps the divisor from being
    // zero; a null entry leaves its points without a marker.
    SoNode* marker = markers[i % numMarkers];
    if (!marker)
      continue;
    marker->ref();
    action.apply(marker);
    // unrefNoDelete() takes back the reference held during the measurement without destroying the
    // marker, which is still to be added to the scene.
    marker->unrefNoDelete();
    const SbBox3f box = action.getBoundingBox();
    const SbVec3f f = numFactors > 0 ? scaleFactor[i % numFactors] : SbVec3f(1.0f, 1.0f, 1.0f);
    SbVec3f scale = f;
    SbVec3f center(0.0f, 0.0f, 0.0f);
    // A marker with an empty box is neither centred nor sized; it gets the plain factor.
    if (!box.isEmpty()) {
      center = box.getCenter();
      if (size) {
        float dx, dy, dz;
        box.getSize(dx, dy, dz);
        // The size is the wanted extent along each axis, multiplied by the factor: extent 4, size
        // 2 and factor 1 give scale 0.5.
        const float extent[3] = {dx, dy, dz};
        // Along an axis without extent the size gives no ratio: the factor alone.
        for (int k = 0; k < 3; ++k)
          scale[k] = extent[k] > 0.0f ? f[k] * size[i] / extent[k] : f[k];
      }
    }
    const SbVec3f place(x[i], y[i], z ? z[i] : 0.0f);
    // A non-finite position or scale would spoil the matrix, so the point is counted and left out.
    if (!chartshapes::isFinite(place) || !chartshapes::isFinite(scale)) {
      ++skipped.nonFinite;
      continue;
    }
    SbMatrix matrix, step;
    // Centring comes before scaling, so that the middle of the marker's box, not its own origin,
    // lands on the point.
    matrix.setTranslate(-center);
    step.setScale(scale);
    matrix.multRight(step);
    step.setTranslate(place);
    matrix.multRight(step);

    // The separator keeps this marker's material and transform from reaching the next one.
    auto* sep = new SoSeparator;
    if (materials && materials->getLength() > 0)
      sep->addChild((*materials)[i % materials->getLength()]);
    auto* transform = new SoMatrixTransform;
    transform->matrix = matrix;
    sep->addChild(transform);
    sep->addChild(marker);
    group->addChild(sep);
  }
  setAnyPart("scatter", group);
  // Deleting the list drops its own references; materials placed under separators live on as their
  // children.
  delete materials;
  delete[] x;
  delete[] y;
  // Only arrays that the mesh call put in place of the node values are deleted; the node values
  // themselves are not owned here.
  if (size != sizeNodes)
    delete[] size;
  if (z != zNodes)
    delete[] z;
  skipped.report("PoGeneralizedScatter::rebuild", this);
  return REBUILT;
}
