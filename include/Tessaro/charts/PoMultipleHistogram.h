#ifndef TESSARO_POMULTIPLEHISTOGRAM_H
#define TESSARO_POMULTIPLEHISTOGRAM_H

#include <Tessaro/charts/PoHistogram.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFUShort.h>

/// A table of `numRows` x `numColumns` values drawn as groups of bars along the bar axis.
///
/// Each group is a row (ROW_COLUMN) or a column (COLUMN_ROW) of the table; its bars stand side
/// by side (JUXTAPOSED), stacked (ACCUMULATED) or stacked and scaled to `barHeight`
/// (PERCENTAGE, with "NN%" value texts). Faces are emitted slot by slot and, within a slot,
/// group by group, so that the list colour k marks the same column (row) in every group. Each
/// group also gets its sum text and its name (the row or column name of that group; groups past
/// the end of the name list get none).
///
/// A table that is empty or does not hold exactly numRows x numColumns values draws nothing
/// (`transform` keeps its last value).
///
/// Parts: those of PoHistogram, and under `alternateRep`:
/// @verbatim
///   sumTextSep { sumTextApp, sumText }   one text per group
/// @endverbatim
class PoMultipleHistogram : public PoHistogram {
  typedef PoHistogram inherited;
  PO_KIT_HEADER(PoMultipleHistogram);

  PO_KIT_CATALOG_ENTRY_HEADER(sumTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(sumTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(sumText);

public:
  enum Representation { JUXTAPOSED = 0, ACCUMULATED = 1, PERCENTAGE = 2 };
  enum HistogPath { ROW_COLUMN = 0, COLUMN_ROW = 1 };

  /// How the bars of a group are drawn: JUXTAPOSED (default) side by side; ACCUMULATED stacked;
  /// PERCENTAGE stacked and scaled so that every stack is `barHeight` long.
  SoSFEnum representation;
  /// Length of every full stack in PERCENTAGE. Default 1.
  SoSFFloat barHeight;
  /// Number of rows of the table; default 1.
  SoSFUShort numRows;
  /// Number of columns of the table; default 1.
  SoSFUShort numColumns;
  /// The table, row by row: row i, column j is element i x numColumns + j. Default one value 0.
  SoMFFloat value;
  /// Names of the table's rows, written by their groups when the groups are the rows
  /// (ROW_COLUMN); default one value "".
  SoMFString rowName;
  /// Names of the table's columns, written by their groups when the groups are the columns
  /// (COLUMN_ROW); default one value "".
  SoMFString columnName;
  /// ROW_COLUMN (default): the groups are the rows; COLUMN_ROW: the columns.
  SoSFEnum histogPath;
  /// Whether the sum texts are drawn: VISIBILITY_ON (default) or VISIBILITY_OFF.
  SoSFEnum sumVisibility;
  /// Place of a sum text relative to its group: POS_TOP_OUT, POS_TOP_IN, POS_BOTTOM_OUT,
  /// POS_BOTTOM_IN, POS_RIGHT_OUT, POS_RIGHT_IN, POS_LEFT_OUT, POS_LEFT_IN (just outside or inside
  /// that end, the top being the larger y), POS_CENTER its centre, or POS_DEPEND (default) as the
  /// histogram decides.
  SoSFEnum sumPosition;
  /// Writing direction of the sum texts: PATH_RIGHT, PATH_LEFT, PATH_UP, PATH_DOWN, or
  /// PATH_DEPEND (default) as the histogram decides.
  SoSFEnum sumPath;
  /// Height of the sum texts, fraction of the domain's x extent; 0 or less (default): 0.04.
  SoSFFloat sumFontSize;
  /// Font of the sum texts; "" (default): the text attributes' font.
  SoSFString sumFontName;

  /// The base's snapshot and the sum texts' attributes.
  struct MultHistogAttr {
    TextAttr sumAttr;
  };
  typedef TextAttr SumAttr;

  static void initClass();
  PoMultipleHistogram();
  /// `numRows` row arrays of `numColumns` values each (null for none), the row names and the
  /// column names (each null for none).
  PoMultipleHistogram(const SbVec2f& start, float end, Type type, int numRows, int numColumns, const float** values,
                      const char** rowNames, const char** columnNames);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoMultipleHistogram();
  void setDefaultAttr() override;
  void colorBars(SoGroup* group) override;
  void setDefaultOnNonWritingFields() override;

private:
  void init(int isDefault, const SbVec2f& start, float end, Type type, int numRows, int numColumns, const float* values,
            const char** rowNames, const char** columnNames);

  /// Groups and slots of the table by `histogPath`.
  int numGroups() const;
  int numSlots() const;
  /// Value of bar (group g, slot k).
  float barValue(int g, int k) const;
  void buildHistog();

  MultHistogAttr m_multHistogAttr;
};

#endif
