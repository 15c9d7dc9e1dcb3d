// Fuzz target of what users draw: reads a scene file (the examples of every kit family are the
// seeds), then takes it through a bounding box, an off-screen render, a pick and a VRML 2
// conversion (SceneActions.h). Scenes with large meshes are left out, as in mesh_scene_fuzz, and so
// are the inputs that crash Coin itself (SceneSkips.h).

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
    fuzz::applySceneActions(scene);
  scene->unref();
  return 0;
}
