/* Coin fetches GL entry points such as glDrawElements, glVertexPointer and glBindBuffer through
 * glXGetProcAddress. Without a GLX context, libGLX hands back dispatch stubs that do nothing, so
 * every shape drawn through vertex arrays silently vanishes under OSMesa. Defined in the
 * executable, these two win the lookup and return OSMesa's own functions. */
#include <GL/osmesa.h>

typedef void (*HeadlessProc)(void);

HeadlessProc glXGetProcAddress(const unsigned char* name)
{
  return (HeadlessProc)OSMesaGetProcAddress((const char*)name);
}

HeadlessProc glXGetProcAddressARB(const unsigned char* name)
{
  return (HeadlessProc)OSMesaGetProcAddress((const char*)name);
}
