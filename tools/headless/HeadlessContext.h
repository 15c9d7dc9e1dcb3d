#ifndef TESSARO_HEADLESS_HEADLESSCONTEXT_H
#define TESSARO_HEADLESS_HEADLESSCONTEXT_H

#include <cstdint>
#include <vector>

struct osmesa_context;

namespace headless {

// An off-screen OpenGL context (OSMesa: RGBA, 24-bit depth, no stencil or accumulation) that
// draws into a colour buffer of its own. Create it after SoDB::init.
//
// Each context gets its own Coin cache context, so display lists and buffer objects built for
// one context are never reused in another. The executable must carry the glXGetProcAddress
// shim of this library (linking TessaroHeadless arranges that); without it Coin draws nothing
// that goes through vertex arrays.
class HeadlessContext {
public:
  HeadlessContext(int width, int height);
  ~HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  // False when OSMesa refused the context or the size is not positive.
  bool isValid() const { return m_context != nullptr; }
  bool makeCurrent();

  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  uint32_t getCacheContext() const { return m_cacheContext; }

  // The colour buffer as RGBA bytes, top row first; empty when the context is not valid.
  std::vector<unsigned char> readPixels();

private:
  osmesa_context* m_context = nullptr;
  int m_width = 0;
  int m_height = 0;
  uint32_t m_cacheContext = 0;
  std::vector<unsigned char> m_buffer;
};

} // namespace headless

#endif
