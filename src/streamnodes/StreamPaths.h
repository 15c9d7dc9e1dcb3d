#ifndef TESSARO_STREAMPATHS_H
#define TESSARO_STREAMPATHS_H

// The stored stream lines of the stream representations.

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

inline SbVec3f pointOf(const PiStreamPath& path, int k)
{
  const float* p = path.getPoints()[k];
  return SbVec3f(p[0], p[1], p[2]);
}

} // namespace streampaths

#endif
