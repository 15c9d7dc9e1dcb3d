#ifndef TESSARO_PIPARTPRUNING_H
#define TESSARO_PIPARTPRUNING_H
// Pruning of invisible parts without a scene graph: from the index lists of a shape and the
// transparencies of its material, the index lists of a shape that keeps only the visible parts
// (faces, strip pieces, polyline pieces). PoBase::deleteTransparencyParts reads the shapes of a
// group into these lists and puts the new shapes in their place.

#include <cstdint>
#include <vector>

namespace PiPartPruning {

// Which material entries are drawn: those whose transparency is below the threshold. A part
// without a transparency value of its own keeps the look it had: opaque, drawn.
class Visibility {
public:
  Visibility(const float* transparencies, int count, float threshold)
    : m_values(transparencies), m_count(count), m_threshold(threshold)
  {
  }
  bool isVisible(int i) const { return i < 0 || i >= m_count || m_values[i] < m_threshold; }

private:
  const float* m_values;
  int m_count;
  float m_threshold;
};

// The index lists of an indexed shape: `count` coordinate indices, parts ended by -1. The other
// lists are null unless they run parallel to the coordinate indices (one entry per coordinate
// entry, the separators included).
struct IndexLists {
  const int32_t* coords = nullptr;
  int count = 0;
  const int32_t* materials = nullptr;
  const int32_t* normals = nullptr;
  const int32_t* texCoords = nullptr;
};

// The index lists of the new shape, built from entries of the old one. `materials` is written
// only where the new shape gets material indices; the normal and texture lists go along when
// the old shape had them parallel (`hasNormals`, `hasTexCoords`), even if they come out empty.
class PrunedIndices {
public:
  PrunedIndices() = default;
  explicit PrunedIndices(const IndexLists& old) : m_old(old)
  {
    hasNormals = old.normals != nullptr;
    hasTexCoords = old.texCoords != nullptr;
  }

  // Entry i of the old lists.
  void copy(int i);
  void addCoord(int32_t index) { coords.push_back(index); }
  void addMaterial(int32_t index) { materials.push_back(index); }
  void endPart();

  std::vector<int32_t> coords, materials, normals, texCoords;
  bool hasNormals = false, hasTexCoords = false;

private:
  IndexLists m_old;
};

// Per-vertex colours: cuts the coordinate indices into runs of visible vertices (a run ends at
// a separator, a hidden vertex or the end, and that entry is dropped) and keeps the runs of at
// least `minLength` entries. A vertex's visibility is that of its material index when the old
// lists carry one, else of its coordinate index.
PrunedIndices keepVisibleRuns(const IndexLists& old, const Visibility& visibility, int minLength);

// One colour per face: face f takes material f, or the f-th of `numExplicit` explicit material
// indices. Keeps the visible faces, each with its material index.
PrunedIndices keepVisibleFaces(const IndexLists& old, const int32_t* explicitMaterials, int numExplicit,
                               const Visibility& visibility);

// Polylines with one colour per vertex entry, counted over the whole list: keeps the runs of
// at least two visible vertices, each vertex with its counter as material index. A run closed
// by a hidden vertex keeps that vertex as the end of its last segment.
PrunedIndices keepVisibleLineParts(const IndexLists& old, const Visibility& visibility);

// A quad mesh of `rows` x `columns` vertices from vertex `start`, row after row, as triangle
// strip pieces. One colour per face (`perFace`): the visible quads, each with its face index
// as material index. One colour per vertex: each quad with four visible corners, and the
// triangle of the three visible ones when one corner is hidden.
PrunedIndices keepVisibleQuads(int rows, int columns, int start, bool perFace, const Visibility& visibility);

} // namespace PiPartPruning

#endif
