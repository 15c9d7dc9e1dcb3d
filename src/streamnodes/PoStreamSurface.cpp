/*
 * Draws a stream surface for each rake, a straight row of start points centred on an entry of
 * startPoints. buildParts traces the lines of a rake side by side, cuts them to a common number of
 * points and joins them into a quad mesh with its own normals. Every build traces again; m_paths
 * only provides the storage.
 */
#include <Tessaro/streamnodes/PoStreamSurface.h>

#include "StreamPaths.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbMesh.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <algorithm>

PO_KIT_SOURCE(PoStreamSurface);

constexpr int PoStreamSurface::MAX_LINES_PER_RAKE;

void PoStreamSurface::initClass()
{
  PO_KIT_INIT_CLASS(PoStreamSurface, PoBaseStreamLine, "PoBaseStreamLine");
}

PoStreamSurface::PoStreamSurface()
{
  PO_KIT_CONSTRUCTOR(PoStreamSurface);
  PO_ADD_FIELD(rakeOrientation, (SbVec3f(1.0f, 0.0f, 0.0f)));
  PO_ADD_FIELD(numLinesPerRake, (3));
  PO_ADD_FIELD(rakeLength, (1.0f));
  PO_ADD_PART(groupStreamSurface, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&rakeOrientation, &numLinesPerRake, &rakeLength});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoStreamSurface::~PoStreamSurface() = default;

void PoStreamSurface::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupStreamSurface});
}

namespace {

// Per-vertex normals of a rows x perRow quad mesh (vertex (t, k) at t * perRow + k), on the side
// from which its faces turn clockwise, as the filled grids carry theirs.
SoNormal* quadMeshNormals(const std::vector<SbVec3f>& points, int rows, int perRow)
{
  std::vector<SbVec3f> normals(points.size(), SbVec3f(0.0f, 0.0f, 0.0f));
  for (int t = 0; t + 1 < rows; ++t)
    for (int k = 0; k + 1 < perRow; ++k) {
      // The four corners in order around the face, so that c[0], c[2] and c[1], c[3] are its
      // diagonals.
      const int c[4] = {t * perRow + k, (t + 1) * perRow + k, (t + 1) * perRow + k + 1, t * perRow + k + 1};
      // The cross product of the diagonals is twice the area of a flat face, so larger faces weigh
      // more in a shared vertex. For a unit square with rows along x and lines along y it is (0,
      // 0, 2), and subtracting it turns the normal to -z, the side from which the corners run
      // clockwise.
      const SbVec3f face =
        (points[size_t(c[2])] - points[size_t(c[0])]).cross(points[size_t(c[3])] - points[size_t(c[1])]);
      for (int m : c)
        normals[size_t(m)] -= face;
    }
  // The negated test also catches NaN; a vertex without a usable normal gets a fixed unit vector.
  for (SbVec3f& n : normals)
    if (!(n.normalize() > 0.0f))
      n.setValue(0.0f, 0.0f, -1.0f);
  SoNormal* normal = new SoNormal;
  normal->vector.setValues(0, int(normals.size()), normals.data());
  return normal;
}

} // namespace

PoBase::RebuildEnd PoStreamSurface::buildParts()
{
  // Without vectors the part is removed, and the changed fields are still cleared as after a
  // normal build.
  if (!streamVectors()) {
    setAnyPart("groupStreamSurface", nullptr);
    emptyListFieldsChanged();
    return REBUILT;
  }

  const int byMapping = isColouredByMapping();
  const int numColors = colors.getNum();
  SoGroup* group = new SoGroup;
  SoShapeHints* hints = new SoShapeHints;
  hints->vertexOrdering.setValue(SoShapeHints::CLOCKWISE);
  group->addChild(hints);
  if (byMapping || numColors > 0) {
    SoMaterialBinding* binding = new SoMaterialBinding;
    // One binding serves all rakes: a colour for each vertex with the mapping, otherwise a single
    // colour for a whole mesh.
    binding->value.setValue(byMapping ? SoMaterialBinding::PER_VERTEX : SoMaterialBinding::OVERALL);
    group->addChild(binding);
  }
  SoNormalBinding* normalBinding = new SoNormalBinding;
  normalBinding->value.setValue(SoNormalBinding::PER_VERTEX);
  group->addChild(normalBinding);

  // A rake needs both a centre and a direction, so surplus entries in the longer field are
  // ignored.
  const int numRakes = std::min(startPoints.getNum(), rakeOrientation.getNum());
  int n = numLinesPerRake.getValue();
  if (n > MAX_LINES_PER_RAKE) {
    PoDebugError::postWarning("PoStreamSurface::rebuild", "%s: numLinesPerRake is %d; %d lines are traced per rake",
                              tessaro::nodelabel::of(this), n, MAX_LINES_PER_RAKE);
    n = MAX_LINES_PER_RAKE;
  }
  const float rake = rakeLength.getValue();
  if (n > 0 && numRakes > 0)
    streampaths::reservePaths(m_paths, size_t(numRakes) * size_t(n));
  for (int r = 0; r < numRakes && n > 0; ++r) {
    SbVec3f dir = rakeOrientation[r];
    dir.normalize();
    SbVec3f q = startPoints[r] - dir * (rake / 2.0f);
    // For rakeLength 1 and three lines the starts lie at -0.5, 0 and 0.5 along the direction. A
    // single line gets no spacing, which avoids dividing by zero.
    const SbVec3f spacing = n >= 2 ? dir * (rake / float(n - 1)) : SbVec3f(0.0f, 0.0f, 0.0f);
    // -1 stands for no line traced yet. The mesh needs equally many points on each line, so the
    // shortest decides: 40, 25 and 31 points give 25 rows, and the tails of the longer lines are
    // not drawn.
    int rows = -1;
    for (int k = 0; k < n; ++k, q += spacing) {
      PiStreamPath& path = *m_paths[size_t(r) * size_t(n) + size_t(k)];
      path.clear();
      float length = 0.0f, time = 0.0f;
      integrateStreamLine(q, path, length, time);
      rows = rows < 0 ? path.getNumPoints() : std::min(rows, path.getNumPoints());
    }
    // A rake without faces (a single line, or lines of a single point) draws nothing.
    if (rows < 2 || n < 2)
      continue;
    std::vector<SbVec3f> points(size_t(rows) * size_t(n));
    std::vector<SbColor> diffuse;
    for (int t = 0; t < rows; ++t)
      for (int k = 0; k < n; ++k) {
        const PiStreamPath& path = *m_paths[size_t(r) * size_t(n) + size_t(k)];
        // Row t holds point t of every line, in the layout quadMeshNormals expects and SoQuadMesh
        // reads row by row.
        points[size_t(t) * size_t(n) + size_t(k)] = streampaths::pointOf(path, t);
        if (byMapping)
          diffuse.push_back(mappedColor(path.getValues()[t]));
      }
    if (!byMapping && numColors > 0)
      diffuse.push_back(colors[r % numColors]);
    // No separator stands between the rakes: each one's material, normals and coordinates replace
    // those of the rake before it during traversal.
    SoMaterial* material = new SoMaterial;
    if (!diffuse.empty())
      material->diffuseColor.setValues(0, int(diffuse.size()), diffuse.data());
    group->addChild(material);
    group->addChild(quadMeshNormals(points, rows, n));
    SoCoordinate3* coordinate = new SoCoordinate3;
    coordinate->point.setValues(0, int(points.size()), points.data());
    group->addChild(coordinate);
    SoQuadMesh* quadMesh = new SoQuadMesh;
    quadMesh->verticesPerColumn.setValue(rows);
    quadMesh->verticesPerRow.setValue(n);
    group->addChild(quadMesh);
  }
  setAnyPart("groupStreamSurface", group);
  emptyListFieldsChanged();
  return REBUILT;
}
