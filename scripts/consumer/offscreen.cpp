// The README's first program: an application that renders a scene with the library off screen,
// in an OSMesa context of its own, with nothing from the source tree, counts pixels and writes
// the picture as a PPM. Built by scripts/test against the installed tree with the compile line
// the README gives under it; scripts/test also checks that the README shows this file.
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/legends/PoItemLegend.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <GL/osmesa.h>

#include <cstdio>
#include <vector>

// Coin looks its GL functions up through glXGetProcAddress. With no GLX context those lookups
// return stubs that draw nothing, and every shape drawn through vertex arrays vanishes; these
// two hand Coin OSMesa's functions instead. They must be exported from the executable (link
// with -rdynamic).
extern "C" {
typedef void (*GLProc)(void);
GLProc glXGetProcAddress(const unsigned char* name)
{
  return (GLProc)OSMesaGetProcAddress((const char*)name);
}
GLProc glXGetProcAddressARB(const unsigned char* name)
{
  return (GLProc)OSMesaGetProcAddress((const char*)name);
}
}

int main()
{
  PoTessaro::init(); // also starts Coin (SoDB::init, SoNodeKit::init)

  // The application's own GL context: here OSMesa drawing into `pixels`; in a window, the
  // toolkit's context made current.
  const int width = 640, height = 480;
  std::vector<unsigned char> pixels(size_t(width) * height * 4);
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
  if (!context || !OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_BYTE, width, height)) {
    std::fprintf(stderr, "no OSMesa context\n");
    return 1;
  }

  SoSeparator* root = new SoSeparator;
  root->ref();
  SoOrthographicCamera* camera = new SoOrthographicCamera;
  root->addChild(camera);
  root->addChild(new SoDirectionalLight);
  PoItemLegend* legend = new PoItemLegend; // a library kit: a legend of two coloured items
  const char* items[] = {"Rainfall", "Snow"};
  legend->item.setValues(0, 2, items);
  legend->boxColor.setValues(0, 2, std::vector<SbColor>{SbColor(1, 0, 0), SbColor(0, 0, 1)}.data());
  legend->end.setValue(3.0f, 2.0f);
  root->addChild(legend);

  const SbViewportRegion viewport(width, height);
  camera->viewAll(root, viewport);
  SoGLRenderAction render(viewport);
  render.setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  render.apply(root);
  glFinish();
  root->unref();

  // Count the red and the blue pixels of the legend boxes.
  int red = 0, blue = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    red += pixels[i] > 200 && pixels[i + 2] < 50;
    blue += pixels[i + 2] > 200 && pixels[i] < 50;
  }
  std::printf("legend boxes: %d red and %d blue pixels\n", red, blue);

  // Write the picture as a binary PPM, which needs no library: a short header, then RGB rows
  // from the top (GL's rows start at the bottom).
  FILE* file = std::fopen("legend.ppm", "wb");
  if (!file) {
    std::fprintf(stderr, "cannot write legend.ppm\n");
    return 1;
  }
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  for (int row = height - 1; row >= 0; --row)
    for (int column = 0; column < width; ++column)
      std::fwrite(&pixels[(size_t(row) * width + column) * 4], 1, 3, file);
  const bool written = std::fclose(file) == 0;
  std::printf("picture: legend.ppm (%d x %d)\n", width, height);
  OSMesaDestroyContext(context);
  return red > 0 && blue > 0 && written ? 0 : 1;
}
