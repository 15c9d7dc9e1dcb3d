#include <Tessaro/meshnodes/PoMeshProbePoint.h>

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbMesh.h>

#include <Inventor/misc/SoState.h>

#include <cmath>
#include <cstring>
#include "internal/NodeLabel.h"

PO_KIT_SOURCE(PoMeshProbePoint);

void PoMeshProbePoint::initClass()
{
  PO_KIT_INIT_CLASS(PoMeshProbePoint, PoMesh, "PoMesh");
}

PoMeshProbePoint::PoMeshProbePoint()
{
  PO_KIT_CONSTRUCTOR(PoMeshProbePoint);
  PO_ADD_FIELD(position, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(tolerance, (0.0f));
  PO_KIT_INIT_INSTANCE();

  watchFields({&position, &tolerance});
}

PoMeshProbePoint::~PoMeshProbePoint() = default;

void PoMeshProbePoint::setMotionCallback(ProbeCB* callback, void* userData)
{
  m_motion = {callback, userData};
}

void PoMeshProbePoint::setChangeCellCallback(ProbeCB* callback, void* userData)
{
  m_changeCell = {callback, userData};
}

void PoMeshProbePoint::setEnterMeshCallback(ProbeCB* callback, void* userData)
{
  m_enterMesh = {callback, userData};
}

void PoMeshProbePoint::setLeaveMeshCallback(ProbeCB* callback, void* userData)
{
  m_leaveMesh = {callback, userData};
}

void PoMeshProbePoint::basicObjectChange(PbBase* obj)
{
  // Forgotten first: a rebuild made at once on the way must not ask a changed or dying mesh.
  if (obj && obj == getOwnMesh() &&
      (obj->getChangeType() == PbBase::OBJECT_DESTROYED || obj->getChangeType() == PbBase::MESH_GEOMETRY_CHANGED)) {
    m_cellIndex = -1;
    m_probedMesh = nullptr;
  }
  inherited::basicObjectChange(obj);
}

void PoMeshProbePoint::forgetCellOfAnotherMesh(const PbMesh* mesh)
{
  const SoElement* element = !getOwnMesh() && isStateValid() && getState()
                               ? getState()->getConstElement(PoMeshElement::getClassStackIndex())
                               : nullptr;
  const SbUniqueId nodeId = element ? static_cast<const SoReplacedElement*>(element)->getNodeId() : 0;
  if (mesh != m_probedMesh || nodeId != m_probedMeshNodeId)
    m_cellIndex = -1;
  m_probedMesh = mesh;
  m_probedMeshNodeId = nodeId;
}

// Asked from a callback of the running probe: that probe looks at the position again.
int PoMeshProbePoint::isRebuildDeferred()
{
  return m_isProbing || inherited::isRebuildDeferred();
}

PoBase::RebuildEnd PoMeshProbePoint::buildParts()
{
  const PbMesh* mesh = m_resolvedMesh;
  if (mesh && !mesh->isEmpty()) {
    forgetCellOfAnotherMesh(mesh);
    m_isProbing = TRUE;
    const SbVec3f probed = position.getValue();
    probe(mesh);
    // A callback moved the probe (set `position`): probe the new position once, and leave a
    // move made during that round to the next change, so that a callback setting the position
    // at every call cannot keep the probe running.
    const SbVec3f now = position.getValue();
    // Compared bit for bit: a NaN position is no move.
    if (std::memcmp(now.getValue(), probed.getValue(), sizeof(float) * 3) != 0)
      probe(mesh);
    m_isProbing = FALSE;
  }
  return REBUILT;
}

void PoMeshProbePoint::probe(const PbMesh* mesh)
{
  const SbVec3f p = position.getValue();
  const float t = tolerance.getValue();
  const char* name = tessaro::nodelabel::of(this);
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
    PoDebugError::post("PoMeshProbePoint::rebuild", "%s: position (%g, %g, %g) must be finite; nothing probed", name,
                       p[0], p[1], p[2]);
    return;
  }
  if (!(t >= 0.0f) || !std::isfinite(t)) {
    PoDebugError::post("PoMeshProbePoint::rebuild", "%s: tolerance %g must be finite and 0 or more; nothing probed",
                       name, t);
    return;
  }
  // The cell objects are the mesh's and reused by every query (a callback's too): each call
  // gets the current cell afresh from its index.
  auto current = [&]() { return m_cellIndex >= 0 ? mesh->getCell(m_cellIndex) : nullptr; };
  SbVec3f local;
  const PbCell* kept = current();
  if (!kept || !kept->locatePoint(p, t, local)) {
    const PbCell* found = mesh->findContainingCell(p, t, local);
    m_cellIndex = found ? found->getIndex() : -1;
    m_changeCell.call(this, current());
  }
  m_motion.call(this, current());
  if (!m_isInsideMesh && m_cellIndex >= 0) {
    m_isInsideMesh = 1;
    m_enterMesh.call(this, current());
  } else if (m_isInsideMesh && m_cellIndex < 0) {
    m_isInsideMesh = 0;
    m_leaveMesh.call(this, nullptr);
  }
}
