/*
 * Ties an OSMesa context to a pixel buffer owned by the object and to a Coin cache context id. A
 * failed construction leaves m_context null, which turns the other methods into no-ops. readPixels
 * and the destructor make the context current themselves, so another one may be bound when they
 * run.
 */
#include "headless/HeadlessContext.h"

#include <GL/osmesa.h>
#include <Inventor/SoDB.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/misc/SoContextHandler.h>

#include <cstring>

namespace headless {

HeadlessContext::HeadlessContext(int width, int height)
{
  if (width <= 0 || height <= 0)
    return;
  m_context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
  if (!m_context)
    return;
  m_width = width;
  m_height = height;
  // OSMesa draws straight into this memory, so it needs its full size before makeCurrent and must
  // not be reallocated while the context uses it.
  m_buffer.assign(static_cast<size_t>(width) * height * 4, 0);
  m_cacheContext = SoGLCacheContextElement::getUniqueCacheContext();
  if (!makeCurrent()) {
    OSMesaDestroyContext(m_context);
    m_context = nullptr;
  }
}

HeadlessContext::~HeadlessContext()
{
  if (!m_context)
    return;
  // Coin frees what it built for this context only while the context is current.
  if (SoDB::isInitialized() && makeCurrent())
    SoContextHandler::destructingContext(m_cacheContext);
  OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
  OSMesaDestroyContext(m_context);
}

bool HeadlessContext::makeCurrent()
{
  if (!m_context)
    return false;
  return OSMesaMakeCurrent(m_context, m_buffer.data(), GL_UNSIGNED_BYTE, m_width, m_height) == GL_TRUE;
}

std::vector<unsigned char> HeadlessContext::readPixels()
{
  std::vector<unsigned char> pixels;
  if (!makeCurrent())
    return pixels;
  // Pending drawing must reach m_buffer before the copy. With height 3, output row 0 comes from
  // buffer row 2.
  glFinish();
  pixels.resize(m_buffer.size());
  const size_t row = static_cast<size_t>(m_width) * 4;
  // GL keeps the bottom row first; images are read top down.
  for (int y = 0; y < m_height; ++y)
    std::memcpy(&pixels[y * row], &m_buffer[(m_height - 1 - y) * row], row);
  return pixels;
}

} // namespace headless
