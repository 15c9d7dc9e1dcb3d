// The smallest program of a project using Tessaro from outside its tree: it starts the library,
// reads a scene holding a library node, and computes the scene's bounding box (which rebuilds
// the curve). Built by scripts/test against an installed tree, as a subdirectory, and with the
// plain compile line of the README.
#include <Tessaro/base/PoTessaro.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>

static const char scene[] = "#Inventor V2.1 ascii\n"
                            "Separator {\n"
                            "  PoIrregularMesh1D { mesh 3 0 1 2 0 # number of string data-set\n"
                            "                      1 # number of scalar data-set\n"
                            "                      0 # number of vector data-set\n"
                            "                      \"y\" 0 5 2 }\n"
                            "  PoCurveLine {}\n"
                            "}\n";

int main()
{
  PoTessaro::init();
  SoInput in;
  in.setBuffer(scene, sizeof(scene) - 1);
  SoSeparator* root = SoDB::readAll(&in);
  if (!root) {
    std::fprintf(stderr, "the scene does not read\n");
    return 1;
  }
  root->ref();
  SoGetBoundingBoxAction box{SbViewportRegion(100, 100)};
  box.apply(root);
  const SbBox3f bounds = box.getBoundingBox();
  root->unref();
  if (bounds.isEmpty() || bounds.getMax()[1] != 5.0f) {
    std::fprintf(stderr, "the curve was not built\n");
    return 1;
  }
  std::printf("Tessaro consumer: curve from y 0 to %g\n", bounds.getMax()[1]);
  return 0;
}
