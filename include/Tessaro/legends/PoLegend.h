#ifndef TESSARO_POLEGEND_H
#define TESSARO_POLEGEND_H

#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/axes/PoPloxan.h>
#include <Tessaro/meshalgo/PiGeometry.h>

#include <Inventor/SbString.h>
#include <Inventor/SbVec2f.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFUShort.h>

#include <vector>

class PiText;
class SoGroup;

/// Base of every legend: a background rectangle with a border, margins, a title on one side,
/// and a grid of entries, each a graphic (a box, for item legends also a line sample and a
/// marker) with its text beside, above or below it. PoLegend draws nothing itself; the concrete
/// legends lay themselves out with its operations, in the plane z = 0 of their rectangle, and
/// fit their font sizes to it.
///
/// Sizes: every length is in the legend's own units, those of its corners `start` and `end`
/// (the coordinates it is drawn in; not pixels, nor fractions of the legend). The entry texts
/// have no size field: their size is fitted to the rectangle. The title's size,
/// `titleFontSize`, is asked for in those units and shrinks, silently, to fit within 0.95 of
/// the inner width and half the inner height (title at the top or bottom; 0.5 of the width and
/// 0.95 of the height on the sides); it never grows. So a title size copied from a legend of
/// another size does not carry over: 0.3 is a tenth of a legend 3 units high, but a hundredth
/// of one 31 units high. Margins (REL_MARGIN) are fractions of the legend's width (left, right)
/// and height (bottom, top): a pair that leaves no room (a sum of 1 or more, or with
/// FIXED_MARGIN the width or height or more) is dropped, and one negative REL_MARGIN margin
/// makes all four 0.05 of the smaller side.
///
/// Parts, under `alternateRep`, each a separator with an appearance kit and a group
/// (xSep { xApp, x }), drawn in this order:
/// @verbatim
///   background, backgroundBorder, box, boxBorder, title, valueText
/// @endverbatim
/// "backgroundApp.material" starts black. Drawn unlit; a domain change alone does not rebuild.
class PoLegend : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoLegend);

  PO_KIT_CATALOG_ENTRY_HEADER(backgroundSep);
  PO_KIT_CATALOG_ENTRY_HEADER(backgroundApp);
  PO_KIT_CATALOG_ENTRY_HEADER(background);
  PO_KIT_CATALOG_ENTRY_HEADER(backgroundBorderSep);
  PO_KIT_CATALOG_ENTRY_HEADER(backgroundBorderApp);
  PO_KIT_CATALOG_ENTRY_HEADER(backgroundBorder);
  PO_KIT_CATALOG_ENTRY_HEADER(boxSep);
  PO_KIT_CATALOG_ENTRY_HEADER(boxApp);
  PO_KIT_CATALOG_ENTRY_HEADER(box);
  PO_KIT_CATALOG_ENTRY_HEADER(boxBorderSep);
  PO_KIT_CATALOG_ENTRY_HEADER(boxBorderApp);
  PO_KIT_CATALOG_ENTRY_HEADER(boxBorder);
  PO_KIT_CATALOG_ENTRY_HEADER(titleSep);
  PO_KIT_CATALOG_ENTRY_HEADER(titleApp);
  PO_KIT_CATALOG_ENTRY_HEADER(title);
  PO_KIT_CATALOG_ENTRY_HEADER(valueTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(valueTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(valueText);

public:
  enum Visibility { VISIBILITY_OFF = 0, VISIBILITY_ON = 1 };
  enum Position { POS_BOTTOM = 0, POS_TOP = 1, POS_RIGHT = 2, POS_LEFT = 3 };
  enum TextPath { PATH_RIGHT = 0, PATH_LEFT = 1, PATH_UP = 2, PATH_DOWN = 3 };
  enum MarginType { REL_MARGIN = 0, FIXED_MARGIN = 1 };
  enum IncrementType { VERTICAL_INCREMENT = 0, HORIZONTAL_INCREMENT = 1 };

  /// Whether the title is drawn: VISIBILITY_ON draws it, VISIBILITY_OFF (default) does not.
  SoSFEnum titleVisibility;
  /// Side of the legend that holds the title: POS_BOTTOM (default), POS_TOP, POS_RIGHT or
  /// POS_LEFT.
  SoSFEnum titlePosition;
  /// Writing direction of the title: PATH_RIGHT (default, left to right), PATH_LEFT, PATH_UP or
  /// PATH_DOWN.
  SoSFEnum titlePath;
  /// Title height in the legend's units, shrunk to fit (never grown); 0 or less (default): no title drawn.
  SoSFFloat titleFontSize;
  /// Font of the title; empty (default): the text attributes' font.
  SoSFString titleFontName;
  /// Text of the title, drawn when `titleVisibility` is VISIBILITY_ON; default "".
  SoSFString titleString;
  /// Whether the entry texts are drawn: VISIBILITY_ON (default) or VISIBILITY_OFF.
  SoSFEnum valueVisibility;
  /// Place of each entry's text relative to its graphic: POS_RIGHT (default), POS_LEFT, POS_TOP
  /// or POS_BOTTOM.
  SoSFEnum valuePosition;
  /// Font of the entry texts; empty (default): the text attributes' font.
  SoSFString valueFontName;
  /// Append valueAddString to every entry text; default FALSE.
  SoSFBool valueAddStringVisibility;
  /// Text appended to every entry text (a unit, for instance); default "".
  SoSFString valueAddString;
  /// How the four margins are read: REL_MARGIN (default) as fractions of the legend's width (left,
  /// right) or height (bottom, top); FIXED_MARGIN as lengths in the legend's units.
  SoSFEnum marginType;
  /// Left margin, read as `marginType` says (see Sizes above); default 0.05.
  SoSFFloat marginLeft;
  /// Right margin: a fraction of the legend's width (REL_MARGIN) or a length in its units
  /// (FIXED_MARGIN); default 0.05.
  SoSFFloat marginRight;
  /// Bottom margin: a fraction of the legend's height (REL_MARGIN) or a length in its units
  /// (FIXED_MARGIN); default 0.05.
  SoSFFloat marginBottom;
  /// Top margin: a fraction of the legend's height (REL_MARGIN) or a length in its units
  /// (FIXED_MARGIN); default 0.05.
  SoSFFloat marginTop;
  /// Order in which entries fill the grid: VERTICAL_INCREMENT (default) down the first column,
  /// then the next; HORIZONTAL_INCREMENT along the first row, then the next.
  SoSFEnum incrementType;
  /// Number of columns of the entry grid; default 1 (0 counts as 1).
  SoSFUShort numColumns;
  /// Width of an entry box over its height (a shape ratio, no unit); default 1.
  SoSFFloat boxRatio;

  static void initClass();

  /// Text attributes for the fonts and line splitting; null returns to the state's.
  void setMiscTextAttr(PbMiscTextAttr* attr);
  const PbMiscTextAttr* getMiscTextAttr() const;

  void basicObjectChange(PbBase* obj) override;

  /// The fonts resolved by the last rebuild.
  struct LegendAttr {
    float titleFontSize = 0.0f;
    SbString titleFontName;
    float valueFontSize = 0.0f;
    SbString valueFontName;
  };

protected:
  PoLegend();
  virtual ~PoLegend();

  void setDefaultOnNonWritingFields() override;

  /// Adds the graphic of one entry (its face to boxGroup, its outline to borderGroup); nothing here.
  virtual void drawBoxLegendBoxesA(SoGroup* borderGroup, SoGroup* boxGroup, const SbVec2f& topLeft, float width,
                                   float height, int entry);
  /// The width and height of an entry's graphic and the gap before its text, in units of the
  /// value font size; the arguments keep the caller's values here.
  virtual void computeGraphicSizeForValues(float& width, float& height, float& gap);
  /// Rows run downward from the top when startY > endY.
  virtual void setRevertOrder(float startY, float endY);

  int isRevertOrder() const { return m_revertOrder; }
  void setRevertFlag(int flag) { m_revertOrder = flag; }
  void setDefaultAttr();
  void computeMarginA(const SbVec2f& origin, float width, float height, SbVec2f& innerOrigin, float& innerWidth,
                      float& innerHeight);
  void computeTitleSizeA(float availWidth, float availHeight, float& titleWidth, float& titleHeight);
  void drawTitleA(float titleHeight, float titleWidth, Plimit& limit);
  void drawBackgroundA(const SbVec2f& origin, float width, float height);
  void drawBoxesLegendBoxesA(int boxVisible, float boxWidth, float boxHeight, int numRows, int numCols, int numEntries,
                             const float* columnWidths, const SbVec2f& gaps, const Plimit& limit);
  void drawValuesLegendBoxesA(int numRows, int numCols, int numEntries, const SbString* texts,
                              const float* columnWidths, const SbVec2f& gaps, const Plimit& limit, PiText& text);

  // Shared by the concrete legends.
  /// The legend rectangle of two corners: lower-left origin, width and height.
  static void rectangleOf(const SbVec2f& start, const SbVec2f& end, SbVec2f& origin, float& width, float& height);
  /// The margins, then the title's band taken off the inner size; the inner rectangle as a limit.
  void layoutFrame(const SbVec2f& start, const SbVec2f& end, SbVec2f& origin, float& width, float& height,
                   float& innerWidth, float& innerHeight, float& titleWidth, float& titleHeight, Plimit& limit);
  /// Rows and columns of a grid of n entries by `numColumns` (0 counts as 1).
  void gridSize(int n, int& numRows, int& numCols) const;
  /// Index of the entry in row r and column c by `incrementType`.
  int entryIndex(int row, int col, int numRows, int numCols) const;
  /// The top-left corner of each entry's graphic (`graphicWidth` by `graphicHeight`, in units
  /// of the value font size) in the grid, indexed by entry.
  std::vector<SbVec2f> graphicCorners(float graphicWidth, float graphicHeight, int numRows, int numCols, int numEntries,
                                      const float* columnWidths, const SbVec2f& gaps, const Plimit& limit) const;
  /// The widest entry text of each column, at font size 1 in the value font.
  std::vector<float> measureColumns(const SbString* texts, int n, int numRows, int numCols) const;
  /// The entry text with `valueAddString` when it is shown.
  SbString entryText(const SbString& text) const;
  /// A text builder with the current text attributes' line splitting.
  void setMultiLines(PiText& text) const;
  /// One entry box with its top-left corner at `topLeft`: the face into boxGroup (unless
  /// `withFace` is false) and the outline (top, right, bottom, left edges) into borderGroup,
  /// lifted in front of the face in VRML2 mode.
  static void addEntryBox(SoGroup* borderGroup, SoGroup* boxGroup, const SbVec2f& topLeft, float width, float height,
                          bool withFace);
  /// "Name", or the type when unnamed, for messages.
  SbString label() const;

  LegendAttr m_legendAttr;

private:
  int m_revertOrder = 0;
  PbMiscTextAttr m_embeddedTextAttr;
  PbMiscTextAttr* m_textAttr;
};

#endif
