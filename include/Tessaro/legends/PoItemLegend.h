#ifndef TESSARO_POITEMLEGEND_H
#define TESSARO_POITEMLEGEND_H

#include <Tessaro/legends/PoLegend.h>

#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoMFUShort.h>
#include <Inventor/fields/SoSFVec2f.h>

/// The legend of named items: per string of `item` an entry of up to three graphics (a filled
/// box with an outline, a horizontal line sample, a marker) and the item text, in the grid of
/// PoLegend, with the font size fitted so that the grid fills the rectangle from `start` to
/// `end`. With the default corners the first item is at the top.
///
/// A per-item field (colours, sizes, patterns, marker strings) is used only when it holds at
/// least one value per item; otherwise no entry gets that attribute.
///
/// Parts: those of PoLegend, then
/// @verbatim
///   lineSep { lineApp, line }       line samples
///   markerSep { markerApp, marker } markers
/// @endverbatim
class PoItemLegend : public PoLegend {
  typedef PoLegend inherited;
  PO_KIT_HEADER(PoItemLegend);

  PO_KIT_CATALOG_ENTRY_HEADER(lineSep);
  PO_KIT_CATALOG_ENTRY_HEADER(lineApp);
  PO_KIT_CATALOG_ENTRY_HEADER(line);
  PO_KIT_CATALOG_ENTRY_HEADER(markerSep);
  PO_KIT_CATALOG_ENTRY_HEADER(markerApp);
  PO_KIT_CATALOG_ENTRY_HEADER(marker);

public:
  /// One corner of the legend rectangle, in the coordinates the legend is drawn in (its own
  /// units, which every length of the legend uses); default (0, 0).
  SoSFVec2f start;
  /// The opposite corner of the legend rectangle; with `end` below `start` the rows run from the
  /// top down; default (1, 1).
  SoSFVec2f end;
  /// The entries' texts, one entry per string, in grid order; default one "".
  SoMFString item;
  /// Each entry shows a filled box; default TRUE.
  SoSFBool boxVisibility;
  /// Box colour per item (list used only when complete); default one colour (0, 0, 0).
  SoMFColor boxColor;
  /// Each entry shows a line sample; default FALSE.
  SoSFBool lineVisibility;
  /// Line colour per item (list used only when complete); default one colour (0, 0, 0).
  SoMFColor lineColor;
  /// Line width per item in pixels (list used only when complete); default one value 0 (Coin's width).
  SoMFFloat lineSize;
  /// Line pattern per item (list used only when complete); default one value 0xffff (solid).
  SoMFUShort linePattern;
  /// Each entry shows a marker; default FALSE.
  SoSFBool markerVisibility;
  /// Marker colour per item (list used only when complete); default one colour (0, 0, 0).
  SoMFColor markerColor;
  /// Point size in pixels, or font size of a character marker, per item (list used only when complete); default one
  /// value 0.
  SoMFFloat markerSize;
  /// "." a point, otherwise the first character drawn as text; default ".".
  SoMFString markerString;

  static void initClass();
  PoItemLegend();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoItemLegend();
  void drawBoxLegendBoxesA(SoGroup* borderGroup, SoGroup* boxGroup, const SbVec2f& topLeft, float width, float height,
                           int entry) override;
  void computeGraphicSizeForValues(float& width, float& height, float& gap) override;
  void setRevertOrder(float startY, float endY) override;

private:
  void init(int isDefault, const SbVec2f& start, const SbVec2f& end, int numItems, const char** items,
            const SbColor* colors);
  /// Sets the value font size, scales the column widths and gives the gaps.
  void fitFont(float innerWidth, float innerHeight, int numRows, int numCols, std::vector<float>& widths,
               SbVec2f& gaps);
  void drawLines(int numRows, int numCols, int n, const std::vector<float>& widths, const SbVec2f& gaps,
                 const Plimit& limit);
  void drawMarkers(int numRows, int numCols, int n, const std::vector<float>& widths, const SbVec2f& gaps,
                   const Plimit& limit);

  /// Box width and line-sample length in units of the value font size, set at every rebuild.
  float m_boxWidth = 0.975f;
  float m_lineLength = 0.975f;
};

#endif
