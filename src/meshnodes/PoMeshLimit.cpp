/*
 * Draws the boundary lines of a 2D mesh as plain line sets in the colour inherited from the scene.
 * Each rebuild fetches the nodes, turns the boundary into runs of points that leave out non-finite
 * ones, and packs the runs into one coordinate node and one line set. An absent or empty mesh just
 * removes the old lines.
 */
#include <Tessaro/meshnodes/PoMeshLimit.h>

#include "MeshBuilders.h"

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PbMesh2D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>

using namespace meshbuild;

PO_KIT_SOURCE(PoMeshLimit);

void PoMeshLimit::initClass()
{
  PO_KIT_INIT_CLASS(PoMeshLimit, PoMesh2D, "PoMesh2D");
}

PoMeshLimit::PoMeshLimit()
{
  PO_KIT_CONSTRUCTOR(PoMeshLimit);
  PO_ADD_PART(groupLimit, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  // The lines lie in mesh coordinates: a new domain only replaces the domain transform.
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
}

PoMeshLimit::~PoMeshLimit() = default;

void PoMeshLimit::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupLimit});
}

PoBase::RebuildEnd PoMeshLimit::buildParts()
{
  // The lines are never coloured here: the material comes from the state.
  setAnyPart("appearance.material", nullptr);
  m_effectiveColoring = COLOR_INHERITED;
  const PbMesh2D* mesh = m_resolvedMesh2D;
  if (!mesh || mesh->isEmpty()) {
    setAnyPart("groupLimit", nullptr);
    return REBUILT;
  }

  SoMFVec3f nodes;
  mesh->getNodesCoord(getNodesZ(mesh), nodes);
  NonFinitePoints points(nodes.getValues(0), nodes.getNum());
  PbArrayOfInt limitSizes;
  const LimitRuns runs = limitRuns(*mesh, nodes, points, limitSizes);
  points.report("PoMeshLimit::rebuild", this, "boundary segments");

  SoGroup* group = new SoGroup;
  SoCoordinate3* coordinate = new SoCoordinate3;
  // The runs lie end to end in one list and the sizes cut it up: sizes 4 and 3 draw points 0 to 3,
  // then 4 to 6.
  coordinate->point.setValues(0, int(runs.points.size()), runs.points.data());
  group->addChild(coordinate);
  SoLineSet* lineSet = new SoLineSet;
  lineSet->numVertices.setValues(0, int(runs.sizes.size()), runs.sizes.data());
  // setValues never shrinks a field, and a new line set starts with the single entry -1, meaning
  // all remaining points. Without setNum that entry would survive when there are no runs.
  lineSet->numVertices.setNum(int(runs.sizes.size()));
  group->addChild(lineSet);
  setAnyPart("groupLimit", group);
  return REBUILT;
}
