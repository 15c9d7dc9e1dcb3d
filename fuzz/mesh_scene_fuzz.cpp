// Fuzz target of the filled representation: reads a scene from the input, then rebuilds a
// PoMeshFilled over the mesh property nodes, data mappings and isovalues lists it holds.
//
// The first input byte picks the kit's colouring (byte % 5) and whether it takes z from values
// set 0 ((byte / 5) % 2); the rest is a scene file (the examples of examples/meshnodes and
// examples/streamnodes are the seeds). The kit is appended to the scene, which is then rebuilt
// by a bounding-box action and walked by a callback action that generates every primitive Coin
// would draw. Scenes with large meshes are left out (fuzz::meshesAreSmall), and so are the inputs
// that crash Coin itself (SceneSkips.h). After every input, no class of the library has gained or
// lost a field (FuzzSupport.h).

#include "FuzzSupport.h"
#include "SceneSkips.h"

#include <Tessaro/meshnodes/PoMeshFilled.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

namespace {

// Reading the generated shapes back checks what the kit handed to Coin, not only that it built.
void countTriangle(void* count, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
                   const SoPrimitiveVertex*)
{
  ++*static_cast<long*>(count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::startQuietly();
  const fuzz::FieldCountCheck fieldCounts;
  if (size < 1 || fuzz::crashesCoin(data + 1, size - 1))
    return 0;
  SoInput in;
  in.setBuffer(data + 1, size - 1);
  SoSeparator* scene = SoDB::readAll(&in);
  if (!scene)
    return 0;
  scene->ref();
  if (fuzz::meshesAreSmall(scene)) {
    PoMeshFilled* kit = new PoMeshFilled;
    kit->valuesIndex = 0;
    kit->coloringType = data[0] % 5;
    kit->zValuesIndex = (data[0] / 5) % 2 == 1 ? 0 : -1;
    scene->addChild(kit);
    SoGetBoundingBoxAction bbox(SbViewportRegion(640, 480));
    bbox.apply(scene);
    long triangles = 0;
    SoCallbackAction walk;
    walk.addTriangleCallback(SoShape::getClassTypeId(), &countTriangle, &triangles);
    walk.apply(scene);
  }
  scene->unref();
  return 0;
}
