#ifndef TESSARO_SOGETVIEW_H
#define TESSARO_SOGETVIEW_H

#include <Inventor/SbBasic.h>
#include <Inventor/SbVec2f.h>

/// View query answered by every nodekit of the library (second base after SoBaseKit).
///
/// A node that confines its subgraph to a rectangle of the window answers TRUE and its
/// rectangle in window fractions; every other kit keeps these defaults: not a view, origin
/// (0, 0), size (1, 1). Reach it from an SoNode* with dynamic_cast<SoGetView*>.
class SoGetView {
public:
  virtual ~SoGetView();

  virtual int getViewportIsEnabled() const;
  virtual SbVec2f getViewportOrigin() const;
  virtual SbVec2f getViewportSize() const;
};

#endif
