/*
 * Turns plain vertex and count lists into Coin nodes, filtering out what cannot be drawn on the
 * way. lineGroup and faceGroup walk the counts with a running offset into the points, copy the
 * surviving vertices and build new nodes from them, while cleanIndexed rewrites its index lists in
 * place. All three add to the caller's Skipped, so one instance can gather several calls before
 * report posts its single warning.
 */
#include "ChartShapes.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/SbName.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoShapeHints.h>

namespace chartshapes {

namespace {

SoCoordinate3* coordinates(const std::vector<SbVec3f>& points)
{
  auto* coords = new SoCoordinate3;
  // A new SoCoordinate3 already holds one default point, so the size is set even for an empty
  // list.
  coords->point.setNum(int(points.size()));
  if (!points.empty())
    coords->point.setValues(0, int(points.size()), points.data());
  return coords;
}

template <class Shape>
Shape* counted(const std::vector<int>& counts)
{
  auto* shape = new Shape;
  // The default numVertices is a single -1, meaning all remaining vertices; setting the size to 0
  // removes it.
  shape->numVertices.setNum(int(counts.size()));
  if (!counts.empty())
    shape->numVertices.setValues(0, int(counts.size()), counts.data());
  return shape;
}

} // namespace

void Skipped::report(const char* method, const SoNode* node) const
{
  if (nonFiniteNodes > 0)
    PoDebugError::postWarning(method,
                              "%s: %d nodes with a non-finite abscissa or value are left out; they must be finite",
                              tessaro::nodelabel::of(node), nonFiniteNodes);
  else if (nonFinite > 0 && shortFaces > 0)
    PoDebugError::postWarning(method,
                              "%s: %d vertices with a non-finite coordinate are left out, and %d faces of fewer "
                              "than 3 vertices; coordinates must be finite",
                              tessaro::nodelabel::of(node), nonFinite, shortFaces);
  else if (nonFinite > 0)
    PoDebugError::postWarning(method,
                              "%s: %d vertices with a non-finite coordinate are left out; coordinates must be finite",
                              tessaro::nodelabel::of(node), nonFinite);
  else if (shortFaces > 0)
    PoDebugError::postWarning(method, "%s: %d faces of fewer than 3 vertices are left out; a face needs 3 or more",
                              tessaro::nodelabel::of(node), shortFaces);
}

SoGroup* lineGroup(const Shapes& lines, Skipped& skipped)
{
  std::vector<SbVec3f> points;
  std::vector<int> counts;
  size_t at = 0;
  for (int count : lines.counts) {
    const size_t end = at + size_t(count);
    bool cut = false;
    // Index in the output of the open piece's first vertex; a rejected piece is undone by
    // shrinking points back to it.
    size_t pieceStart = points.size();
    // Keeps the piece begun at pieceStart when it can be drawn: two vertices or more, or the
    // single vertex of a polyline that had only that one.
    auto closePiece = [&] {
      const int piece = int(points.size() - pieceStart);
      if (piece >= 2 || (piece == 1 && !cut))
        counts.push_back(piece);
      else
        points.resize(pieceStart);
      pieceStart = points.size();
    };
    for (; at < end; ++at) {
      if (isFinite(lines.points[at])) {
        points.push_back(lines.points[at]);
        continue;
      }
      ++skipped.nonFinite;
      // Set before closePiece, so a lone vertex ahead of the cut is dropped. With five vertices
      // and the second non-finite, the first goes and the last three form one piece of count 3.
      cut = true;
      closePiece();
    }
    closePiece();
  }
  // The group is returned with a reference count of zero, so the caller must ref it or add it to a
  // parent.
  auto* group = new SoGroup;
  group->addChild(coordinates(points));
  group->addChild(counted<SoLineSet>(counts));
  return group;
}

SoGroup* faceGroup(const Shapes& faces, Skipped& skipped)
{
  std::vector<SbVec3f> points;
  std::vector<int> counts;
  size_t at = 0;
  for (int count : faces.counts) {
    const size_t begin = at;
    at += size_t(count);
    int bad = 0;
    for (size_t i = begin; i < at; ++i)
      if (!isFinite(faces.points[i]))
        ++bad;
    // Tested before the length, so a two-vertex face with a bad vertex counts under nonFinite and
    // not under shortFaces as well.
    if (bad > 0) {
      skipped.nonFinite += bad;
      continue;
    }
    if (count < 3) {
      ++skipped.shortFaces;
      continue;
    }
    // Points and count are appended together, only for a kept face, since the face set consumes
    // the coordinates sequentially.
    points.insert(points.end(), faces.points.begin() + long(begin), faces.points.begin() + long(at));
    counts.push_back(count);
  }
  if (counts.empty())
    return nullptr;
  auto* group = new SoGroup;
  auto* hints = new SoShapeHints;
  hints->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
  // Children are traversed in order, so the hints and coordinates must come before the face set
  // that uses them.
  group->addChild(hints);
  group->addChild(coordinates(points));
  group->addChild(counted<SoFaceSet>(counts));
  return group;
}

void cleanIndexed(std::vector<SbVec3f>& points, std::vector<int>& coordIndex, std::vector<int>& materialIndex,
                  bool materialPerRun, bool cutRuns, Skipped& skipped)
{
  const bool hasMaterial = !materialIndex.empty();
  std::vector<int> coords, materials;
  std::vector<int> piece, pieceMaterial;
  int run = 0;
  // An index past the end of points is treated, and counted, like a non-finite point.
  auto bad = [&](int index) { return index < 0 || index >= int(points.size()) || !isFinite(points[size_t(index)]); };
  // Keeps the piece when it can be drawn.
  auto closePiece = [&] {
    if (piece.size() >= 3) {
      coords.insert(coords.end(), piece.begin(), piece.end());
      coords.push_back(-1);
      if (hasMaterial && !materialPerRun) {
        materials.insert(materials.end(), pieceMaterial.begin(), pieceMaterial.end());
        // Every piece cut from one run repeats that run's material, keeping one entry per output
        // run.
        materials.push_back(-1);
      } else if (hasMaterial && size_t(run) < materialIndex.size())
        materials.push_back(materialIndex[size_t(run)]);
    } else if (!piece.empty())
      ++skipped.shortFaces;
    piece.clear();
    pieceMaterial.clear();
  };
  size_t start = 0;
  // Goes one step past the end so that a last run without its closing -1 is still handled.
  for (size_t k = 0; k <= coordIndex.size(); ++k) {
    if (k < coordIndex.size() && coordIndex[k] >= 0)
      continue;
    // The run [start, k).
    bool dropped = false;
    for (size_t i = start; i < k; ++i) {
      if (bad(coordIndex[i])) {
        ++skipped.nonFinite;
        // A face keeps scanning to count its other bad vertices. A strip is split: 0 1 2 3 4 5 6
        // with point 3 bad becomes 0 1 2 -1 4 5 6 -1.
        if (!cutRuns) {
          dropped = true;
          continue;
        }
        closePiece();
        continue;
      }
      piece.push_back(coordIndex[i]);
      if (hasMaterial && !materialPerRun && i < materialIndex.size())
        pieceMaterial.push_back(materialIndex[i]);
    }
    if (dropped) {
      piece.clear();
      pieceMaterial.clear();
    } else
      closePiece();
    // An empty run closed by -1 still uses up a material index; the empty tail after the final -1
    // does not.
    if (k > start || k < coordIndex.size())
      ++run;
    start = k + 1;
  }
  coordIndex.swap(coords);
  materialIndex.swap(materials);
  // Must come last, because bad() recognises these points by their non-finite coordinates.
  for (SbVec3f& p : points)
    if (!isFinite(p))
      p.setValue(0.0f, 0.0f, 0.0f);
}

} // namespace chartshapes
