#ifndef TESSARO_TEST_VIEWTESTSUPPORT_H
#define TESSARO_TEST_VIEWTESTSUPPORT_H

#include <Inventor/SbVec2i32.h>
#include <Inventor/SbVec4f.h>
#include <Inventor/SbVec4i32.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/nodes/SoCallback.h>

class SoAction;

// What a probe node saw of the state when an action passed it last.
struct ProbeRecord {
  int calls = 0;
  SbViewportRegion region;
  // Render actions only.
  SbVec2f updateOrigin, updateSize;
  bool scissorEnabled = false;
  SbVec4i32 scissorBox;
  SbVec4f portion;
  int info = -2;
  SbVec2i32 logicalOrigin, logicalSize;
};

// An SoCallback that fills `record` from the state of every action passing it.
SoCallback* newProbe(ProbeRecord* record);

// An SoCallback that makes the render pass a tile drawing `portion` of a picture of
// logicalSize pixels (what a tiled-rendering driver does at the root of each pass).
SoCallback* newTileDriver(const SbVec4f& portion, const SbVec2i32& logicalSize);

#endif
