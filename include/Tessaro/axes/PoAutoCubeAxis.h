#ifndef TESSARO_POAUTOCUBEAXIS_H
#define TESSARO_POAUTOCUBEAXIS_H

#include <Tessaro/axes/PoBaseAxis.h>

#include <Inventor/SbVec3d.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFMatrix.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>

#include <vector>

class PbDomain;
class PoCartesianAxis;
class SoAction;
class SoGLRenderAction;

/// Axes of a 3D chart on the edges of an axis-aligned box, chosen from the view.
///
/// The box spanned by `start` and `end` has twelve edges, each with a cartesian axis under a
/// switch of its own. At every render (and callback traversal) the kit looks at the box through
/// the current model, viewing and projection matrices, shows the axes on the outline of the box
/// as seen (normally two per direction), lays each flat in the more face-on of its two faces,
/// turns its texts to read from the view, and, unless `isIntersectingGradsVisible`, leaves out
/// one graduation where two shown axes meet at a corner. It can also draw grid lines on the far
/// faces at the graduations and fill those faces as a background.
///
/// The matrices of the last render or callback traversal are kept in `modellingMatrix`,
/// `viewingMatrix` and `projectionMatrix` (an application may set them for a rebuild outside a
/// traversal). They are written only when they change, without notification, so a redraw never
/// schedules another one; an unchanged view re-renders without touching the axes, unless one of
/// them changed: the box then lays them out again, writing what it places. Other actions
/// (bounding box, pick, write) rebuild a modified box with all twelve axes shown as last laid
/// out. While PoBase::blockRebuild is on, no traversal rebuilds the box.
///
/// The type fields choose the class of each direction's axes (PoLinearAxis, PoLogAxis or
/// PoGenAxis); an axis of another class (after a change of the field, or in a box read from a
/// scene file) is replaced at the next rebuild, keeping the fields the application set on it.
/// A degenerate box (equal coordinates in x, y or z) has no axes.
///
/// Corners: 0 (xmin ymin zmin), 1 (xmin ymax zmin), 2 (xmax ymax zmin), 3 (xmax ymin zmin),
/// 4 (xmax ymin zmax), 5 (xmax ymax zmax), 6 (xmin ymax zmax), 7 (xmin ymin zmax).
///
/// Parts, under `alternateRep` (the digits of a name are the corners the edge runs between):
/// @verbatim
///   xAxisSwitch03 { xAxis03 }, xAxisSwitch12 { xAxis12 }, xAxisSwitch65 { xAxis65 },
///   xAxisSwitch74 { xAxis74 }, yAxisSwitch01 { yAxis01 }, yAxisSwitch76 { yAxis76 },
///   yAxisSwitch45 { yAxis45 }, yAxisSwitch32 { yAxis32 }, zAxisSwitch07 { zAxis07 },
///   zAxisSwitch34 { zAxis34 }, zAxisSwitch25 { zAxis25 }, zAxisSwitch16 { zAxis16 }
///   backgroundFaceSep { backgroundFaceApp, backgroundFace }   far faces (lit)
///   mainGradGridSep { mainGradGridApp, mainGradGrid }         grid lines at main graduations
///   subGradGridSep { subGradGridApp, subGradGrid }            grid lines at sub-graduations
/// @endverbatim
class PoAutoCubeAxis : public PoBaseAxis {
  typedef PoBaseAxis inherited;
  PO_KIT_HEADER(PoAutoCubeAxis);

  PO_KIT_CATALOG_ENTRY_HEADER(xAxisSwitch03);
  PO_KIT_CATALOG_ENTRY_HEADER(xAxisSwitch12);
  PO_KIT_CATALOG_ENTRY_HEADER(xAxisSwitch65);
  PO_KIT_CATALOG_ENTRY_HEADER(xAxisSwitch74);
  PO_KIT_CATALOG_ENTRY_HEADER(yAxisSwitch01);
  PO_KIT_CATALOG_ENTRY_HEADER(yAxisSwitch76);
  PO_KIT_CATALOG_ENTRY_HEADER(yAxisSwitch45);
  PO_KIT_CATALOG_ENTRY_HEADER(yAxisSwitch32);
  PO_KIT_CATALOG_ENTRY_HEADER(zAxisSwitch07);
  PO_KIT_CATALOG_ENTRY_HEADER(zAxisSwitch34);
  PO_KIT_CATALOG_ENTRY_HEADER(zAxisSwitch25);
  PO_KIT_CATALOG_ENTRY_HEADER(zAxisSwitch16);
  PO_KIT_CATALOG_ENTRY_HEADER(backgroundFaceSep);
  PO_KIT_CATALOG_ENTRY_HEADER(backgroundFaceApp);
  PO_KIT_CATALOG_ENTRY_HEADER(backgroundFace);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradGridSep);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradGridApp);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradGrid);
  PO_KIT_CATALOG_ENTRY_HEADER(subGradGridSep);
  PO_KIT_CATALOG_ENTRY_HEADER(subGradGridApp);
  PO_KIT_CATALOG_ENTRY_HEADER(subGradGrid);
  PO_KIT_CATALOG_ENTRY_HEADER(xAxis03);
  PO_KIT_CATALOG_ENTRY_HEADER(xAxis12);
  PO_KIT_CATALOG_ENTRY_HEADER(xAxis65);
  PO_KIT_CATALOG_ENTRY_HEADER(xAxis74);
  PO_KIT_CATALOG_ENTRY_HEADER(yAxis01);
  PO_KIT_CATALOG_ENTRY_HEADER(yAxis76);
  PO_KIT_CATALOG_ENTRY_HEADER(yAxis45);
  PO_KIT_CATALOG_ENTRY_HEADER(yAxis32);
  PO_KIT_CATALOG_ENTRY_HEADER(zAxis07);
  PO_KIT_CATALOG_ENTRY_HEADER(zAxis34);
  PO_KIT_CATALOG_ENTRY_HEADER(zAxis25);
  PO_KIT_CATALOG_ENTRY_HEADER(zAxis16);

public:
  enum AxisType { LINEAR = 0, LOGARITHMIC = 1, GENERALIZED = 2 };

  /// One corner of the box the axes frame, in data coordinates; default (0, 0, 0).
  SoSFVec3f start;
  /// The opposite corner of the box, in data coordinates; default (1, 1, 1).
  SoSFVec3f end;
  /// Title of the x axes, shown when not empty; default "".
  SoSFString xTitle;
  /// Title of the y axes, shown when not empty; default "".
  SoSFString yTitle;
  /// Title of the z axes, shown when not empty; default "".
  SoSFString zTitle;
  /// Grid lines on the far faces at the x graduations; default FALSE.
  SoSFBool isGridLinesXVisible;
  /// Grid lines on the far faces at the y graduations; default FALSE.
  SoSFBool isGridLinesYVisible;
  /// Grid lines on the far faces at the z graduations; default FALSE.
  SoSFBool isGridLinesZVisible;
  /// FALSE (default): of two shown axes meeting at a corner, one leaves out its graduation there.
  SoSFBool isIntersectingGradsVisible;
  /// Fill the far faces. Default FALSE.
  SoSFBool isBackgroundFacesVisible;
  /// Modelling matrix of the last render or callback traversal (set by the kit); default identity.
  SoSFMatrix modellingMatrix;
  /// Viewing matrix of the last render or callback traversal (set by the kit); default identity.
  SoSFMatrix viewingMatrix;
  /// Projection matrix of the last render or callback traversal (set by the kit); default identity.
  SoSFMatrix projectionMatrix;
  /// Class of the x axes: LINEAR (default), LOGARITHMIC or GENERALIZED.
  SoSFEnum xAxisType;
  /// Class of the y axes: LINEAR (default), LOGARITHMIC or GENERALIZED.
  SoSFEnum yAxisType;
  /// Class of the z axes: LINEAR (default), LOGARITHMIC or GENERALIZED.
  SoSFEnum zAxisType;

  static void initClass();

  PoAutoCubeAxis();
  PoAutoCubeAxis(const SbVec3f& start, const SbVec3f& end, AxisType xType, AxisType yType, AxisType zType,
                 const char* xTitle = nullptr, const char* yTitle = nullptr, const char* zTitle = nullptr);

  void GLRender(SoGLRenderAction* action) override;

protected:
  RebuildEnd buildParts() override;
  ~PoAutoCubeAxis() override;
  void setDefaultOnNonWritingFields() override;
  /// A change of one of the axes rebuilds the box, which writes its axes again.
  void notify(SoNotList* list) override;

private:
  // Per edge, what the last classification chose.
  struct EdgeLayout {
    int chosenPlane = 0; // 0 XY, 1 XZ, 2 YZ
    int chosenFace = 0;
    int reverse = 0;
    int titlePath = 0;
    int gradPath = 0;
    int visible = 0;
  };

  static void catchActionCB(void* kit, SoAction* action);
  void init(const SbVec3f& start, const SbVec3f& end, AxisType xType, AxisType yType, AxisType zType,
            const char* xTitle, const char* yTitle, const char* zTitle);
  void rebuildWithoutMatrix();
  void resetAllParts();
  void computeParalVertices();
  void classifyEdges(std::vector<int>& visible);
  PoCartesianAxis* takeAxis(int edge);
  /// Sets up the axis of `edge` from its layout, with the main graduations from the
  /// `firstGrad`-th candidate to the `lastGrad`-th from the end.
  void buildAxis(int edge, PoCartesianAxis* axis, int firstGrad = 1, int lastGrad = 1);
  /// The tick limits of every edge: 1, or 2 at a corner where a shown axis gives way to another
  /// (unless `isIntersectingGradsVisible`). Decided before the axes are set up, so that each
  /// limit is written once and an unchanged layout touches no axis.
  void eliminateIntersectingGrads(const std::vector<int>& visible, int* first, int* last);
  void drawGridLines(PoCartesianAxis** axes);
  void drawBackgroundFaces();
  /// Copies the matrices of the traversal into the fields where they differ, without
  /// notification; whether any changed.
  bool copyViewP(SoAction* action);

  SbVec3d m_corners[8];
  SbVec3d m_projectedNormals[6];
  EdgeLayout m_edges[12];
  int m_isViewMissing = 0;
  bool m_viewChanged = false;
  // The axes stand as laid out without a view (all twelve shown): the next view re-lays them.
  bool m_isLaidOutWithoutView = false;
  PbDomain* m_givenDomain = nullptr;
  SbMatrix m_lastDomainMatrix;
};

#endif
