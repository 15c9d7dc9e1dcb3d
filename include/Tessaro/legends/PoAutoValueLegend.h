#ifndef TESSARO_POAUTOVALUELEGEND_H
#define TESSARO_POAUTOVALUELEGEND_H

#include <Tessaro/helpers/PiNumericFormat.h>
#include <Tessaro/legends/PoValueLegend.h>

#include <Inventor/fields/SoSFVec2f.h>

/// A value legend placed in the rectangle between `start` and `end` with automatically sized
/// fonts. It offers the concrete value legends two layouts: a grid of separate boxes with a text
/// each (drawBoxesLegend), and one continuous box of sub-boxes with labels along it
/// (drawOneBoxLegend), which runs along the rectangle's longer side, upward or to the right
/// (the other way when `start` lies above `end`), with the undefined boxes at its ends.
class PoAutoValueLegend : public PoValueLegend {
  typedef PoValueLegend inherited;
  PO_KIT_HEADER(PoAutoValueLegend);

public:
  enum ValDistrib { ALL_VALUES = 0, LINEAR_VALUES = 1, MIN_MAX_VALUES = 2 };

  /// One corner of the legend rectangle, in the coordinates the legend is drawn in (its own
  /// units, which every length of the legend uses); default (0, 0).
  SoSFVec2f start;
  /// The opposite corner of the legend rectangle; with `end` below `start` the rows run from the
  /// top down; default (1, 1).
  SoSFVec2f end;

  static void initClass();

protected:
  PoAutoValueLegend();
  PoAutoValueLegend(const SbVec2f& start, const SbVec2f& end);
  virtual ~PoAutoValueLegend();

  void computeGraphicSizeForValues(float& width, float& height, float& gap) override;
  void drawBoxLegendBoxesA(SoGroup* borderGroup, SoGroup* boxGroup, const SbVec2f& topLeft, float width, float height,
                           int entry) override;

  /// The grid layout of a rebuild, for n boxes with their texts (from preRebuild to postRebuild).
  void drawBoxesLegend(int n, const SbString* texts);
  /// Computes the value list and the selection of it (first, last, period); false, with an
  /// empty grid drawn, when there is no value to show.
  bool selectValues(int& first, int& last, int& period);
  void drawMultFactor(MultFactorPosition position, Plimit& limit);
  void computeStrFtSizeLegendBoxes(float availWidth, float availHeight, int numRows, int numCols, float fontSize,
                                   float* columnWidths, SbVec2f& gaps);
  /// The one-box layout (between the caller's preRebuild and postRebuild): which values are
  /// labelled, sub-box lengths proportional to the value differences or equal, end boxes.
  void drawOneBoxLegend(ValDistrib distribution, int proportional, int endBoxes);
  /// The multiplication factor of a number format: flag, exponent text, widths at font size 1.
  void setMultFactor(const PiNumericFormat& format);

  /// The grid legends' boxes: the values' number format (and factor), then the box list with
  /// the undefined boxes around `count` value boxes; returns the index of the first value box.
  int startGridBoxes(int count, PiNumericFormat& format);
  /// The grid layout of every box's text in index order, then the box list goes.
  void finishGridBoxes();
  /// A value as the legend's number format writes it.
  static SbString formatted(const PiNumericFormat& format, float value);

  /// Largest share of the legend's thickness the one-box labels may take (0 to 1).
  float m_labelShare = 0.6f;

private:
  void init(const SbVec2f& start, const SbVec2f& end);

  struct OneBoxLayout;
  void computeUndefBoxOneBoxLegend(OneBoxLayout& layout) const;
  void computeValFtSizeOneBoxLegend(OneBoxLayout& layout, ValDistrib distribution);
  void drawUndefBoxesOneBoxLegend(const OneBoxLayout& layout, Plimit& limit, SoGroup* boxes, SoGroup* borders,
                                  SoGroup* texts);
  void drawValuesOneBoxLegend(const OneBoxLayout& layout, const Plimit& limit, SoGroup* texts);
  void drawValuesRectOneBoxLegend(const OneBoxLayout& layout, const Plimit& limit);

  /// The inner size of the one-box layout (margins and title removed).
  float m_innerWidth = 0.0f, m_innerHeight = 0.0f;
  /// Box width in units of the value font size, and the width of "x 10" at the value font size.
  float m_boxWidth = 0.975f;
  float m_timesTenWidth = 0.0f;
  /// Formats the one-box labels; its power of ten decides the multiplication factor.
  PiNumericFormat m_labelFormat;
};

#endif
