/*
 * Builds the surface on which a set of node values of a 3D mesh takes a chosen level. buildParts
 * resets what the previous rebuild left, has the inherited builder fill a fresh group, then hands
 * that group over as the groupLevelSurf part. The accessors turn the fields into what an
 * isosurface needs: the values to cut, the level and the side to face.
 */
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>

#include <Tessaro/mesh/PbMesh3D.h>
#include <Tessaro/platform/SoPreferences.h>

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoShapeHints.h>

PO_KIT_SOURCE(PoMeshLevelSurf);

namespace {

const int MAX_SET_INDEX = 32767;

} // namespace

void PoMeshLevelSurf::initClass()
{
  PO_KIT_INIT_CLASS(PoMeshLevelSurf, PoMesh3D, "PoMesh3D");
}

PoMeshLevelSurf::PoMeshLevelSurf()
{
  PO_KIT_CONSTRUCTOR(PoMeshLevelSurf);
  PO_ADD_FIELD(levelValue, (0.0f));
  PO_ADD_FIELD(surfOrientation, (ORIENTED_TO_MAX));
  PO_ADD_FIELD(valuesIndexForLevel, (-1));
  PO_DEFINE_ENUM_VALUE(SurfOrientation, ORIENTED_TO_MIN);
  PO_DEFINE_ENUM_VALUE(SurfOrientation, ORIENTED_TO_MAX);
  PO_SET_ENUM_TYPE(surfOrientation, SurfOrientation);
  PO_ADD_PART(groupLevelSurf, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&levelValue, &surfOrientation, &valuesIndexForLevel});
  // The surface lies in mesh coordinates: a new domain only replaces the domain transform.
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoMeshLevelSurf::~PoMeshLevelSurf() = default;

void PoMeshLevelSurf::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupLevelSurf});
}

const float* PoMeshLevelSurf::getIsosurfDataSet()
{
  const PbMesh3D* mesh = m_resolvedMesh3D;
  if (!mesh)
    return nullptr;
  int index = valuesIndexForLevel.getValue();
  // Only -1 falls back to the inherited valuesIndex: with valuesIndex 2 it reads set 2. Another
  // negative such as -5 stays as it is and yields null below.
  if (index == -1)
    index = valuesIndex.getValue();
  // Set indices beyond 0..32767 name no set, as everywhere else; a set bound per cell cannot
  // be read per node.
  if (index < 0 || index > MAX_SET_INDEX || mesh->getValuesBinding(index) != PbMesh::PER_NODE)
    return nullptr;
  return mesh->getValuesSet(index);
}

float PoMeshLevelSurf::getIsosurfValue()
{
  return levelValue.getValue();
}

int PoMeshLevelSurf::getSurfOrientation()
{
  // Any field value other than ORIENTED_TO_MIN counts as 1.
  return surfOrientation.getValue() == ORIENTED_TO_MIN ? 0 : 1;
}

PoBase::RebuildEnd PoMeshLevelSurf::buildParts()
{
  m_isStripSet = SoPreferences::getBool("OIV_QORVAL_USE_TRIANGLE_STRIP_SET", TRUE);
  const PbMesh3D* mesh = m_resolvedMesh3D;
  if (!mesh || mesh->isEmpty()) {
    clearShapeParts("groupLevelSurf");
    return REBUILT;
  }

  m_group = new SoGroup;
  // Our own reference keeps the group alive until the hand-over; unrefNoDelete then drops it
  // without ever deleting the group.
  m_group->ref();
  addFaceShapeHints();
  forgetPropertyNodes();
  m_levelSurfShape = nullptr;
  m_numValues = 0;

  buildMeshLevelSurf(mesh, nullptr);

  handOverShapeParts("groupLevelSurf");
  m_group->unrefNoDelete();
  forgetRebuildNodes();
  return REBUILT;
}
