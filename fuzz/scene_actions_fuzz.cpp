// Fuzz target of what users draw and save: reads a scene file (the examples of every kit family
// and files the library writes are the seeds), writes it as text, reads that, writes it in the
// binary form and reads that (what the library writes in place of what Coin cannot write or read
// back is met by every read), then takes the last scene read through a bounding box, an
// off-screen render, a pick and a VRML 2 conversion (SceneActions.h). A bounding box of the scene
// first read, after the writes, checks that writing left it whole. Scenes with large meshes are
// left out, as in mesh_scene_fuzz, and so are the inputs that crash Coin itself (SceneSkips.h).

#include "FuzzSupport.h"
#include "SceneActions.h"
#include "SceneSkips.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::startQuietly();
  if (fuzz::crashesCoin(data, size))
    return 0;
  SoInput in;
  in.setBuffer(data, size);
  SoSeparator* scene = SoDB::readAll(&in);
  if (!scene)
    return 0;
  scene->ref();
  if (fuzz::meshesAreSmall(scene))
    fuzz::applyFileAndSceneActions(scene);
  scene->unref();
  return 0;
}
