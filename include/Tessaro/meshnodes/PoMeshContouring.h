#ifndef TESSARO_POMESHCONTOURING_H
#define TESSARO_POMESHCONTOURING_H

#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/meshnodes/PoMesh2D.h>

#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFUShort.h>

#include <vector>

struct Ppoint3;
class SoCoordinate3;

/// Contour lines of one values set (bound per node) of a 2D mesh: one polyline per crossing of
/// the mesh by an isovalue of the current isovalues list, at the heights of the nodes (the
/// mesh's z, or the set at `zValuesIndex`).
///
/// The isovalue of list position n (counted from 1) gives a major line when n - `firstMajor` is
/// a multiple of `majorPeriod`, else a minor one; each kind has its own part and appearance kit.
/// A line keeps the list position of its isovalue, so a value that had to be moved off equal
/// node values is still classified, coloured and labelled as the list's value. `majorPeriod` 0
/// counts as 1 (every line major).
///
/// With `annotIsVisible`, the major lines carry their values: texts placed where they fit along
/// each line (inside `annotClippingPolygon` when it has three points or more, across no mesh
/// limit, over no other text and, as `annotCrossStatus` asks, across no neighbouring line),
/// `annotGap` apart and staggered from line to line, with optional boxes (`annotIsBackground`)
/// and, without boxes, the lines cut around them (`annotIsContourClip`). Lengths are fractions
/// of a reference size: the clipping polygon's larger side, else the domain's size. A font size
/// of 0 or less means 0.04. When the domain's sizes differ the lines are laid out in the
/// domain's display proportions and the part `transform` maps them back.
///
/// Colours: with a data mapping and a colouring other than COLOR_INHERITED, one colour per
/// polyline from its list value. The kit uses the domain for its rebuild.
///
/// Numbers: the labels are written in the numeric display format of setFormat, else of the
/// state, else the automatic one (AUTO_FORMAT). The automatic format divides every value by a
/// power of ten, a multiple of 3, when the larger of |first isovalue| and |last isovalue| is
/// 1000 or more or below 0.1, and nothing on the map says so: with isovalues 300, 400 ... 1100
/// the 500 line reads "0.5", and with isovalues 0.01 ... 0.05 the 0.02 line reads "20" (only
/// a value legend writes its factor, "x 10" and the exponent). For the plain values, give the
/// kit (setFormat) or place before it a numeric display format of INTEGER_FORMAT, or of
/// FLOAT_FORMAT with its decimals, with a power of ten of 0:
/// @code
/// PoNumericDisplayFormat { formatType INTEGER_FORMAT }   # "500", "700"
/// PoNumericDisplayFormat { formatType FLOAT_FORMAT numDecimal 1 }   # "500.0"
/// @endcode
///
/// Parts (all null by default; the groups and `transform` are generated):
///
/// @verbatim
///   alternateRep
///   +-- transform                 SoMatrixTransform, when the geometry was laid out anew
///   +-- majorContourLineSep       +-- majorContourLineApp, majorContourLine
///   +-- minorContourLineSep       +-- minorContourLineApp, minorContourLine
///   +-- annotBackgroundSep        +-- annotBackgroundApp (BASE_COLOR), annotBackground
///   +-- annotBackgroundBorderSep  +-- annotBackgroundBorderApp, annotBackgroundBorder
///   +-- annotTextSep              +-- annotTextApp (BASE_COLOR, font), annotText
/// @endverbatim
/// Each line group holds [SoMaterial, SoMaterialBinding PER_FACE] SoCoordinate3 SoLineSet.
class PoMeshContouring : public PoMesh2D {
  typedef PoMesh2D inherited;
  PO_KIT_HEADER(PoMeshContouring);
  PO_KIT_CATALOG_ENTRY_HEADER(transform);
  PO_KIT_CATALOG_ENTRY_HEADER(majorContourLineSep);
  PO_KIT_CATALOG_ENTRY_HEADER(majorContourLineApp);
  PO_KIT_CATALOG_ENTRY_HEADER(majorContourLine);
  PO_KIT_CATALOG_ENTRY_HEADER(minorContourLineSep);
  PO_KIT_CATALOG_ENTRY_HEADER(minorContourLineApp);
  PO_KIT_CATALOG_ENTRY_HEADER(minorContourLine);
  PO_KIT_CATALOG_ENTRY_HEADER(annotBackgroundSep);
  PO_KIT_CATALOG_ENTRY_HEADER(annotBackgroundApp);
  PO_KIT_CATALOG_ENTRY_HEADER(annotBackground);
  PO_KIT_CATALOG_ENTRY_HEADER(annotBackgroundBorderSep);
  PO_KIT_CATALOG_ENTRY_HEADER(annotBackgroundBorderApp);
  PO_KIT_CATALOG_ENTRY_HEADER(annotBackgroundBorder);
  PO_KIT_CATALOG_ENTRY_HEADER(annotTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(annotTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(annotText);

public:
  enum AnnotPath { TANGENTIAL_PATH = 0, HORIZONTAL_PATH = 1, VERTICAL_PATH = 2 };
  enum AnnotCrossStatus { CROSS_CONTOUR = 0, CROSS_MINOR_CONTOUR = 1, DONT_CROSS_CONTOUR = 2 };

  /// One isovalue in `majorPeriod` gives a major line, counted in the isovalues list from
  /// `firstMajor`; default 3 (0 counts as 1).
  SoSFUShort majorPeriod;
  /// List position, counted from 1, of the first major line's isovalue; default 1.
  SoSFUShort firstMajor;
  /// TRUE: the major lines carry texts of their values; FALSE (default): no texts.
  SoSFBool annotIsVisible;
  /// Direction of the texts: TANGENTIAL_PATH (default) along the line, HORIZONTAL_PATH along x,
  /// VERTICAL_PATH along y.
  SoSFEnum annotPath;
  /// Which lines a text box may lie across: CROSS_CONTOUR (default) any, CROSS_MINOR_CONTOUR
  /// minor lines only, DONT_CROSS_CONTOUR none.
  SoSFEnum annotCrossStatus;
  /// TRUE: a filled box with a border behind each text; FALSE (default): none.
  SoSFBool annotIsBackground;
  /// TRUE: the lines are cut where texts lie (when there are no boxes); FALSE (default): the
  /// lines run through the texts.
  SoSFBool annotIsContourClip;
  /// Distance along a line between two texts, as a fraction of the reference size; default 1.
  SoSFFloat annotGap;
  /// Polygon every text must lie in, its points joined in order (a closed polygon repeats its
  /// first point), used when it has three points or more; default one point (0, 0): no clipping.
  SoMFVec2f annotClippingPolygon;
  /// Font size of the texts as a fraction of the reference size; 0 or less (default) means 0.04.
  SoSFFloat annotFontSize;

  static void initClass();
  PoMeshContouring();

  /// The numeric format of the texts; null returns to the current one of the state (or an
  /// automatic format).
  void setFormat(PbNumericDisplayFormat* format);
  const PbNumericDisplayFormat* getFormat() const;
  /// The text attributes of the texts; null returns to the state's (or the defaults).
  void setMiscTextAttr(PbMiscTextAttr* attr);
  const PbMiscTextAttr* getMiscTextAttr() const;

  void basicObjectChange(PbBase* obj) override;

  /// One traced line, in the coordinates it is drawn in.
  struct Line {
    std::vector<Ppoint3> points;
    float value;  ///< the list's isovalue
    int isoIndex; ///< its position in the list
  };

protected:
  RebuildEnd buildParts() override;
  ~PoMeshContouring() override;

  void setDefaultOnNonWritingFields() override;
  void preRebuild() override;

private:
  struct Annotation;
  class AnnotationPass;
  friend class AnnotationPass;

  void clearGeneratedParts();
  /// The limits of the mesh as closed polylines at the node heights.
  std::vector<std::vector<Ppoint3>> getMeshLimit(const PbMesh2D* mesh, const float* z) const;
  void drawContourLines(std::vector<Line>& lines, std::vector<std::vector<Ppoint3>>& limits, int is3D);
  /// `majorPeriod` with 0 taken as 1.
  int period() const;
  int isMajor(const Line& line) const;
  /// A new group: [material, PER_FACE binding when coloured], coordinates, line set of `lines`.
  SoGroup* lineGroup(const std::vector<const Line*>& lines) const;

  PbNumericDisplayFormat m_defaultFormat;
  PbMiscTextAttr m_defaultTextAttr;
  /// The application's objects, or the embedded defaults.
  PbNumericDisplayFormat* m_format = &m_defaultFormat;
  PbMiscTextAttr* m_textAttr = &m_defaultTextAttr;
  const PbNumericDisplayFormat* m_resolvedFormat = nullptr;
  const PbMiscTextAttr* m_resolvedTextAttr = nullptr;
  /// The isovalues of the list resolved by the last rebuild.
  std::vector<float> m_isovalues;
};

#endif
