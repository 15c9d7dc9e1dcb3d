#ifndef TESSARO_STREAMPATHS_H
#define TESSARO_STREAMPATHS_H

// The stored stream lines of the stream representations.

#include <Tessaro/mesh/PbParalCartesianGrid3D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/meshalgo/PiStreamPath.h>

#include <Inventor/SbVec3f.h>

#include <memory>
#include <vector>

namespace streampaths {

// The paths array holds at least `count` paths; it only grows.
inline void reservePaths(std::vector<std::unique_ptr<PiStreamPath>>& paths, size_t count)
{
  while (paths.size() < count)
    paths.emplace_back(new PiStreamPath);
}

// Copies of `mesh`'s geometry for other threads, when its cell lookup hangs on nothing but the
// point (the regular and parallelepiped 3D grids): each thread asks its own copy, whose cell
// objects only it sets. The copies hold no data sets (the lines read the vectors of `mesh`) and
// share `mesh`'s axes, so that making them costs next to nothing. Empty for other meshes, whose
// lines are traced on the calling thread.
inline std::vector<std::unique_ptr<PbMesh>> threadCopies(const PbMesh* mesh, int count)
{
  std::vector<std::unique_ptr<PbMesh>> copies;
  int nx = 0, ny = 0, nz = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const auto* grid = dynamic_cast<const PbGrid3D*>(mesh);
  if (grid)
    grid->getGeometry(nx, ny, nz, x, y, z);
  for (int c = 0; c < count; ++c) {
    if (dynamic_cast<const PbRegularCartesianGrid3D*>(mesh))
      // Each axis as its (min, max) pair.
      copies.emplace_back(new PbRegularCartesianGrid3D(nx, ny, nz, x[0], y[0], z[0], x[1], y[1], z[1], FALSE));
    else if (dynamic_cast<const PbParalCartesianGrid3D*>(mesh))
      copies.emplace_back(new PbParalCartesianGrid3D(nx, ny, nz, x, y, z, FALSE));
    else
      return {};
  }
  return copies;
}

inline SbVec3f pointOf(const PiStreamPath& path, int k)
{
  const float* p = path.getPoints()[k];
  return SbVec3f(p[0], p[1], p[2]);
}

} // namespace streampaths

#endif
