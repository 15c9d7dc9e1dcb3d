#include <Tessaro/streamnodes/PoStreamLine.h>

#include "StreamPaths.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/meshalgo/PiStreamPath.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include "internal/Parallel.h"

#include <atomic>
#include <cmath>

namespace {
// Lines are long: a few dozen already keep a thread busy.
constexpr std::size_t c_minLinesPerThread = 32;
} // namespace

// ---------------------------------------------------------------------------------------------
// PoStreamLine

PO_KIT_SOURCE(PoStreamLine);

void PoStreamLine::initClass()
{
  PO_KIT_INIT_CLASS(PoStreamLine, PoBaseStreamLine, "PoBaseStreamLine");
}

PoStreamLine::PoStreamLine()
{
  PO_KIT_CONSTRUCTOR(PoStreamLine);
  PO_ADD_FIELD(lineWidth, (2.0f));
  PO_ADD_PART(groupStreamLine, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&lineWidth});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
}

PoStreamLine::~PoStreamLine() = default;

void PoStreamLine::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupStreamLine});
}

// The line of each start point into its own path. Many lines are traced on several threads,
// each through its own copy of the mesh, with the fields read beforehand.
void PoStreamLine::traceLines(int numStarts)
{
  int threads = tessaro::parallel::threadsFor(size_t(numStarts), c_minLinesPerThread);
  const Integration settings = integration();
  std::vector<std::unique_ptr<PbMesh>> copies;
  if (threads > 1 && settings.mesh)
    copies = streampaths::threadCopies(settings.mesh, threads - 1);
  if (copies.empty()) {
    for (int i = 0; i < numStarts; ++i) {
      PiStreamPath& path = *m_paths[size_t(i)];
      path.clear();
      float length = 0.0f, time = 0.0f;
      integrateStreamLine(startPoints[i], path, length, time);
    }
    return;
  }
  threads = int(copies.size()) + 1;
  const std::vector<SbVec3f> starts(startPoints.getValues(0), startPoints.getValues(0) + numStarts);
  std::atomic<int> next{0};
  // A line's own hooks do nothing: the paths hold points and values only.
#pragma omp parallel for num_threads(threads) schedule(static, 1)
  for (int t = 0; t < threads; ++t) {
    const PbMesh* mesh = t == 0 ? settings.mesh : copies[size_t(t - 1)].get();
    for (int i = next++; i < numStarts; i = next++) {
      PiStreamPath& path = *m_paths[size_t(i)];
      path.clear();
      SbVec3f local;
      const PbCell* cell = mesh->findContainingCell(starts[size_t(i)], 0.0f, local);
      float length = 0.0f, time = 0.0f;
      if (cell)
        traceLine(settings, mesh, cell, starts[size_t(i)], local, path, length, time, false);
    }
  }
}

PoBase::RebuildEnd PoStreamLine::buildParts()
{
  if (!streamVectors()) {
    setAnyPart("groupStreamLine", nullptr);
    emptyListFieldsChanged();
    return REBUILT;
  }

  const int numStarts = startPoints.getNum();
  streampaths::reservePaths(m_paths, size_t(numStarts));
  traceLines(numStarts);
  const int byMapping = isColouredByMapping();
  const int numColors = colors.getNum();
  std::vector<SbVec3f> points;
  std::vector<SbColor> diffuse;
  std::vector<int32_t> counts;
  for (int i = 0; i < numStarts; ++i) {
    const PiStreamPath& path = *m_paths[size_t(i)];
    const int n = path.getNumPoints();
    if (n <= 0)
      continue;
    counts.push_back(n);
    for (int k = 0; k < n; ++k)
      points.push_back(streampaths::pointOf(path, k));
    if (byMapping)
      for (int k = 0; k < n; ++k)
        diffuse.push_back(mappedColor(path.getValues()[k]));
    else if (numColors > 0)
      // By start point, so that a line keeps its colour when an earlier one is missing.
      diffuse.push_back(colors[i % numColors]);
  }
  if (counts.empty()) {
    setAnyPart("groupStreamLine", nullptr);
    emptyListFieldsChanged();
    return REBUILT;
  }

  SoGroup* group = new SoGroup;
  if (!diffuse.empty()) {
    SoMaterialBinding* binding = new SoMaterialBinding;
    binding->value.setValue(byMapping ? SoMaterialBinding::PER_VERTEX : SoMaterialBinding::PER_FACE);
    group->addChild(binding);
  }
  SoDrawStyle* style = new SoDrawStyle;
  const float width = lineWidth.getValue();
  if (std::isfinite(width) && width >= 0.0f) {
    style->lineWidth.setValue(width);
  } else {
    const SbName name = getName();
    PoDebugError::post("PoStreamLine::rebuild",
                       "%s: lineWidth %g must be a number of 0 or more; the width of the "
                       "state is used",
                       name.getLength() > 0 ? name.getString() : "PoStreamLine", width);
  }
  group->addChild(style);
  SoMaterial* material = new SoMaterial;
  if (!diffuse.empty())
    material->diffuseColor.setValues(0, int(diffuse.size()), diffuse.data());
  group->addChild(material);
  SoCoordinate3* coordinate = new SoCoordinate3;
  coordinate->point.setValues(0, int(points.size()), points.data());
  group->addChild(coordinate);
  SoLineSet* lines = new SoLineSet;
  lines->numVertices.setValues(0, int(counts.size()), counts.data());
  group->addChild(lines);
  setAnyPart("groupStreamLine", group);
  emptyListFieldsChanged();
  return REBUILT;
}
