#ifndef TESSARO_LEVELSURFSTATE_H
#define TESSARO_LEVELSURFSTATE_H

// The level-surface state of a PoMesh3D, shared by its builder files.

#include <Tessaro/meshnodes/PoMesh3D.h>

#include "LevelSurfWalk.h"
#include "internal/EdgeTable.h"

#include <vector>

class SoCoordinate3;

struct PoMesh3D::LevelSurfState {
  /// The surface points of the current build (keys: the surface-point list) and what the walk
  /// left beside them.
  levelwalk::Surface surface;
  /// The number of every surface point by its edge, for the builders that make points one at a
  /// time (addSurfPoint).
  tessaro::edgetable::EdgeTable numbers;
  std::vector<unsigned char> nodeFlags;
  /// Set by an assembly that needs the points' places alone: a walk that can place the points
  /// while it runs then does.
  bool pointsWanted = false;
  /// The coordinates handed to the filled-band engine, which copies them: kept and refilled from
  /// one build to the next.
  SoCoordinate3* bandPoints = nullptr;
};

#endif
