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

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
// Lines are long: a few dozen already keep a thread busy.
constexpr std::size_t c_minLinesPerThread = 32;
// Copying the traced points into the coordinates.
constexpr std::size_t c_minPointsPerThread = std::size_t(1) << 14;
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
  // One part per copy of the mesh; the parts take lines as they come free.
  tessaro::parallel::forEach(size_t(threads), [&](size_t t) {
    const PbMesh* mesh = t == 0 ? settings.mesh : copies[t - 1].get();
    for (int i = next++; i < numStarts; i = next++) {
      PiStreamPath& path = *m_paths[size_t(i)];
      path.clear();
      SbVec3f local;
      const PbCell* cell = mesh->findContainingCell(starts[size_t(i)], 0.0f, local);
      float length = 0.0f, time = 0.0f;
      if (cell)
        traceLine(settings, mesh, cell, starts[size_t(i)], local, path, length, time, false);
    }
  });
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
  // Where each line's points start in the coordinates: each line is copied to its place on any
  // thread, the Coin fields sized here.
  std::vector<int> firstPoint(size_t(numStarts) + 1, 0);
  std::vector<int32_t> counts;
  std::vector<SbColor> lineColors;
  for (int i = 0; i < numStarts; ++i) {
    const int n = std::max(m_paths[size_t(i)]->getNumPoints(), 0);
    firstPoint[size_t(i) + 1] = firstPoint[size_t(i)] + n;
    if (n <= 0)
      continue;
    counts.push_back(n);
    if (!byMapping && numColors > 0)
      // By start point, so that a line keeps its colour when an earlier one is missing.
      lineColors.push_back(colors[i % numColors]);
  }
  if (counts.empty()) {
    setAnyPart("groupStreamLine", nullptr);
    emptyListFieldsChanged();
    return REBUILT;
  }

  SoGroup* group = new SoGroup;
  if (byMapping || !lineColors.empty()) {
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
  const int numPoints = firstPoint[size_t(numStarts)];
  SoMaterial* material = new SoMaterial;
  if (byMapping) {
    material->diffuseColor.setNum(numPoints);
    SbColor* diffuse = material->diffuseColor.startEditing();
    for (int i = 0; i < numStarts; ++i) {
      const PiStreamPath& path = *m_paths[size_t(i)];
      for (int k = 0; k < firstPoint[size_t(i) + 1] - firstPoint[size_t(i)]; ++k)
        diffuse[firstPoint[size_t(i)] + k] = mappedColor(path.getValues()[k]);
    }
    material->diffuseColor.finishEditing();
  } else if (!lineColors.empty()) {
    material->diffuseColor.setValues(0, int(lineColors.size()), lineColors.data());
  }
  group->addChild(material);
  SoCoordinate3* coordinate = new SoCoordinate3;
  coordinate->point.setNum(numPoints);
  SbVec3f* points = coordinate->point.startEditing();
  const int threads = tessaro::parallel::threadsFor(size_t(numPoints), c_minPointsPerThread);
  tessaro::parallel::forRangeOn(threads, size_t(numStarts), 16, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const PiStreamPath& path = *m_paths[i];
      const int first = firstPoint[i], n = firstPoint[i + 1] - first;
      for (int k = 0; k < n; ++k)
        points[first + k] = streampaths::pointOf(path, k);
    }
  });
  coordinate->point.finishEditing();
  group->addChild(coordinate);
  SoLineSet* lines = new SoLineSet;
  lines->numVertices.setValues(0, int(counts.size()), counts.data());
  group->addChild(lines);
  setAnyPart("groupStreamLine", group);
  emptyListFieldsChanged();
  return REBUILT;
}
