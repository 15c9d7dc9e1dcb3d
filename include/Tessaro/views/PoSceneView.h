#ifndef TESSARO_POSCENEVIEW_H
#define TESSARO_POSCENEVIEW_H

#include <Inventor/fields/SoSFBool.h>

#include <Tessaro/views/PoBaseView.h>

class SoFieldSensor;
class SoSensor;

/// A self-contained view: below one separator, the view rectangle, an optional background
/// filling it, a camera and the scene the application puts in it, and an optional border drawn
/// over everything. The VRML 2 conversion (PoToVRML2Action) places each scene view in front of
/// the viewer.
///
/// Parts (all public; the application sets `cameraKit` and `scene`, and colours the background
/// and the border through their appearance parts):
///
/// @verbatim
///   topSep                 SoSeparator
///     catchActionCallback  SoCallback       sets the view rectangle (made by the constructor)
///     backgroundSep        SoSeparator
///       backgroundApp      SoAppearanceKit  unlit ("model BASE_COLOR")
///       background         SoGroup          built while isBackgroundVisible is TRUE
///     sceneSep             SoSeparator
///       cameraKit          SoCameraKit
///       scene              SoGroup
///     borderSep            SoAnnotation
///       borderApp          SoAppearanceKit
///       border             SoGroup          built while isBorderVisible is TRUE
/// @endverbatim
///
/// The background and the border follow their switches at once, through field sensors that are
/// attached while the kit's connections are set up. A file holds the four fields, `cameraKit`
/// and `scene`, and `backgroundApp` and `borderApp` when they hold more than the constructor
/// gives them; a `backgroundApp` the application emptied reads back empty (see PoBaseView).
class PoSceneView : public PoBaseView {
  typedef PoBaseView inherited;
  PO_KIT_HEADER(PoSceneView);

public:
  /// Draw the background quad; default FALSE.
  SoSFBool isBackgroundVisible;
  /// Draw the border frame; default FALSE.
  SoSFBool isBorderVisible;

  static void initClass();
  PoSceneView();

  virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);

protected:
  virtual ~PoSceneView();
  virtual void setDefaultOnNonWritingFields();

  PO_KIT_CATALOG_ENTRY_HEADER(topSep);
  PO_KIT_CATALOG_ENTRY_HEADER(backgroundSep);
  PO_KIT_CATALOG_ENTRY_HEADER(backgroundApp);
  PO_KIT_CATALOG_ENTRY_HEADER(background);
  PO_KIT_CATALOG_ENTRY_HEADER(sceneSep);
  PO_KIT_CATALOG_ENTRY_HEADER(scene);
  PO_KIT_CATALOG_ENTRY_HEADER(borderSep);
  PO_KIT_CATALOG_ENTRY_HEADER(borderApp);
  PO_KIT_CATALOG_ENTRY_HEADER(border);

private:
  void drawBackground();
  void drawBorder();
  void attachSensors();
  static void fieldSensorCB(void* view, SoSensor* sensor);

  SoFieldSensor* m_backgroundSensor = nullptr;
  SoFieldSensor* m_borderSensor = nullptr;
};

#endif
