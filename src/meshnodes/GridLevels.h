#ifndef TESSARO_GRIDLEVELS_H
#define TESSARO_GRIDLEVELS_H

// The plane distances of the nodes of a regular or parallelepiped grid as a sum over its axes.
// Node (i, j, k) lies at (x[i], y[j], z[k]), so its distance a x + b y + c z is
// columns[i numY + j] + steps[k], with columns = a x[i] + b y[j] and steps = c z[k] kept as
// floats: a node's value is then one float addition, the same wherever it is computed, and the
// level-surface builder finds the nodes above a level without the node array.

#include <cstddef>
#include <cstdint>
#include <vector>

class PbMesh3D;
class SbVec3f;

namespace gridlevels {

struct Separable {
  std::vector<float> columns; // numX * numY, row by row
  std::vector<float> steps;   // numZ
  /// 1 when the steps never decrease along k, -1 when they never increase, 0 when neither or
  /// one is not finite. With 1 or -1 the values of a node row are monotone along k (a float
  /// sum is monotone in each term), so the nodes of a row above a level are one run.
  int order = 0;
  /// Where store() puts the value of every node (numX numY numZ floats), and whether it has.
  float* storage = nullptr;
  bool isStored = false;

  float at(std::size_t row, int k) const { return columns[row] + steps[std::size_t(k)]; }
  /// The value of node `node` = row numZ + k.
  float atNode(int node) const
  {
    const int numZ = int(steps.size());
    const int row = node / numZ;
    return at(std::size_t(row), node - row * numZ);
  }
  /// Whether it is the form of a grid of these counts whose rows are monotone.
  bool fits(int numX, int numY, int numZ) const
  {
    return order != 0 && numZ > 0 && steps.size() == std::size_t(numZ) &&
           columns.size() == std::size_t(numX) * std::size_t(numY);
  }
  /// Every node's value, node (i, j, k) at (i numY + j) numZ + k, on the library's threads.
  void fill(float* out) const;
  /// fill() into `storage` when not done yet; returns `storage`.
  const float* store();
  /// The bits of the nodes of row `row` above `level` (bit k of its W words, as the grid
  /// builder reads them; NaN never lies above); true when a node's value equals the level.
  /// `boundary`: in, a guess (any value); out, where the row crosses the level: the nodes from
  /// it on lie above when the values grow along k, those before it when they fall. Needs a
  /// monotone form.
  bool rowAbove(std::size_t row, float level, std::uint64_t* bits, int W, int& boundary) const;
};

/// The form of `mesh` for the plane normal `normal` when `mesh` is a regular or parallelepiped
/// grid (exactly those classes) with its node count; false for every other mesh. Resets the
/// storage.
bool make(const PbMesh3D* mesh, const SbVec3f& normal, Separable& form);

/// Whether the builders may take the form rather than stored values (true unless set
/// otherwise), and how many grid builds took it: tests compare both ways and see which ran.
bool isAllowed();
void setAllowed(bool allowed);
std::size_t numUses();
void countUse();

} // namespace gridlevels

#endif
