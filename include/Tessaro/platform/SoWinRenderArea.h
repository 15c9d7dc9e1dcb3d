#ifndef TESSARO_SOWINRENDERAREA_H
#define TESSARO_SOWINRENDERAREA_H

#include <Inventor/SbVec2s.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/nodes/SoNode.h>

/// Headless stand-in for the render-area component of the window binding.
///
/// The views use only what a render area offers them: its scene manager, for the window size
/// in pixels, and its scene graph. No window is opened and nothing is drawn; `setSize` plays
/// the part of the window being resized. A real window binding replaces this header.
class SoWinRenderArea {
public:
  SoWinRenderArea() : m_sceneManager(new SoSceneManager) {}
  virtual ~SoWinRenderArea() { delete m_sceneManager; }
  SoWinRenderArea(const SoWinRenderArea&) = delete;
  SoWinRenderArea& operator=(const SoWinRenderArea&) = delete;

  /// The scene manager refs the scene graph while it holds it.
  virtual void setSceneGraph(SoNode* root) { m_sceneManager->setSceneGraph(root); }
  virtual SoNode* getSceneGraph() { return m_sceneManager->getSceneGraph(); }
  SoSceneManager* getSceneManager() const { return m_sceneManager; }

  /// Window size in pixels.
  void setSize(const SbVec2s& size) { m_sceneManager->setWindowSize(size); }
  SbVec2s getSize() const { return m_sceneManager->getWindowSize(); }

private:
  SoSceneManager* m_sceneManager;
};

#endif
