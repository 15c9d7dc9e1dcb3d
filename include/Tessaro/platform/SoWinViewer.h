#ifndef TESSARO_SOWINVIEWER_H
#define TESSARO_SOWINVIEWER_H

#include <Tessaro/platform/SoWinRenderArea.h>

#include <Inventor/nodes/SoCamera.h>

/// Headless stand-in for the viewer component of the window binding: a render area with the
/// camera that the viewer moves. Nothing moves it here; it only keeps the camera it was given.
class SoWinViewer : public SoWinRenderArea {
public:
  SoWinViewer() = default;
  virtual ~SoWinViewer() { setCamera(nullptr); }

  /// The viewer refs the camera while it holds it.
  virtual void setCamera(SoCamera* camera)
  {
    if (camera)
      camera->ref();
    if (m_camera)
      m_camera->unref();
    m_camera = camera;
  }
  SoCamera* getCamera() const { return m_camera; }

private:
  SoCamera* m_camera = nullptr;
};

#endif
