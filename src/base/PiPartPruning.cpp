// Pruning of invisible parts, index lists only (see PiPartPruning.h).
#include "PiPartPruning.h"

#include <cstddef>

namespace PiPartPruning {

// Takes entry i from each list the old shape has, so the new lists stay in step. m_old only points
// at the old arrays, which must still exist here.
void PrunedIndices::copy(int i)
{
  coords.push_back(m_old.coords[i]);
  if (m_old.materials)
    materials.push_back(m_old.materials[i]);
  if (m_old.normals)
    normals.push_back(m_old.normals[i]);
  if (m_old.texCoords)
    texCoords.push_back(m_old.texCoords[i]);
}

void PrunedIndices::endPart()
{
  coords.push_back(-1);
  if (m_old.materials)
    materials.push_back(-1);
  if (m_old.normals)
    normals.push_back(-1);
  if (m_old.texCoords)
    texCoords.push_back(-1);
}

PrunedIndices keepVisibleRuns(const IndexLists& old, const Visibility& visibility, int minLength)
{
  PrunedIndices out(old);
  const int32_t* decides = old.materials ? old.materials : old.coords;
  int start = 0;
  // The extra pass at i == count closes a last run that has no -1 after it; the bound is tested
  // first, so nothing is read there.
  for (int i = 0; i <= old.count; ++i) {
    if (i < old.count && old.coords[i] >= 0 && visibility.isVisible(decides[i]))
      continue;
    // With coordinates 0 1 2 3 4 -1, vertex 2 hidden and minLength 2, the result is 0 1 -1 3 4 -1.
    // A minLength below 1 would also write empty parts.
    if (i - start >= minLength) {
      for (int k = start; k < i; ++k)
        out.copy(k);
      out.endPart();
    }
    start = i + 1;
  }
  return out;
}

PrunedIndices keepVisibleFaces(const IndexLists& old, const int32_t* explicitMaterials, int numExplicit,
                               const Visibility& visibility)
{
  PrunedIndices out(old);
  int face = 0, start = 0;
  for (int i = 0; i <= old.count; ++i) {
    if (i < old.count && old.coords[i] >= 0)
      continue;
    // Two separators in a row enclose no face and use up no face number.
    if (i > start) {
      const int materialOfFace = face < numExplicit ? explicitMaterials[face] : face;
      if (visibility.isVisible(materialOfFace)) {
        for (int k = start; k < i; ++k)
          out.copy(k);
        out.endPart();
        out.addMaterial(materialOfFace);
      }
      // Hidden faces are counted too, so that the later ones keep their own material.
      ++face;
    }
    start = i + 1;
  }
  return out;
}

PrunedIndices keepVisibleLineParts(const IndexLists& old, const Visibility& visibility)
{
  PrunedIndices out(old);
  std::vector<int> run, runCounters;
  auto flush = [&](int closingEntry) {
    if (run.size() >= 2) {
      for (std::size_t r = 0; r < run.size(); ++r) {
        out.copy(run[r]);
        out.addMaterial(runCounters[r]);
      }
      // With coordinates 4 5 6 7 -1 and counter 2 hidden, the run 4 5 is closed by 6, giving 4 5 6
      // -1; the lone 7 is then dropped.
      if (closingEntry >= 0)
        out.copy(closingEntry);
      out.endPart();
    }
    run.clear();
    runCounters.clear();
  };
  int counter = 0;
  for (int i = 0; i < old.count; ++i) {
    if (old.coords[i] < 0) {
      flush(-1);
      continue;
    }
    if (visibility.isVisible(counter)) {
      run.push_back(i);
      runCounters.push_back(counter);
    } else {
      flush(i);
    }
    // Hidden vertices advance the counter, separators do not.
    ++counter;
  }
  flush(-1);
  return out;
}

PrunedIndices keepVisibleQuads(int rows, int columns, int start, bool perFace, const Visibility& visibility)
{
  PrunedIndices out;
  auto vertex = [&](int r, int q) { return start + r * columns + q; };
  for (int i = 0; i + 1 < rows; ++i) {
    for (int j = 0; j + 1 < columns; ++j) {
      const int a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i, j + 1), d = vertex(i + 1, j + 1);
      if (perFace) {
        // Faces take their materials in order from 0, the visibility from the same material.
        const int face = i * (columns - 1) + j;
        // The face number leaves out start: with 4 columns, the quad at row 1, column 2 is face 1
        // * 3 + 2 = 5.
        if (!visibility.isVisible(face))
          continue;
        for (int corner : {a, b, c, d})
          out.addCoord(corner);
        out.addCoord(-1);
        out.addMaterial(face);
        continue;
      }
      // Here visibility goes by the vertex index, start included.
      const bool va = visibility.isVisible(a), vb = visibility.isVisible(b), vc = visibility.isVisible(c),
                 vd = visibility.isVisible(d);
      const int visible = va + vb + vc + vd;
      int corners[4];
      int count = 0;
      if (visible == 4) {
        corners[0] = a, corners[1] = b, corners[2] = c, corners[3] = d, count = 4;
      } else if (visible == 3) {
        count = 3;
        // Each order turns the same way round as a, b, c, the first triangle of the full strip, so
        // the facing does not depend on which corner is hidden.
        if (!va)
          corners[0] = c, corners[1] = b, corners[2] = d;
        else if (!vc)
          corners[0] = a, corners[1] = b, corners[2] = d;
        else if (!vb)
          corners[0] = a, corners[1] = d, corners[2] = c;
        else
          corners[0] = a, corners[1] = b, corners[2] = c;
      }
      // With fewer than three visible corners no triangle is left, and the quad is dropped.
      if (count == 0)
        continue;
      for (int k = 0; k < count; ++k)
        out.addCoord(corners[k]);
      out.addCoord(-1);
    }
  }
  return out;
}

} // namespace PiPartPruning
