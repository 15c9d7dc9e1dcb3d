/*
 * Draws a table of values as groups of bars, set side by side, stacked, or stacked as shares of a
 * fixed height, with texts for values, group sums and group names. numGroups, numSlots and
 * barValue hide whether rows or columns form the groups, and the rest of the code works with a
 * group g and a slot k. buildParts checks the fields, since the layout divides by both counts and
 * indexes the table unchecked, and then calls setDefaultAttr and buildHistog. Bars, their texts
 * and their colours are matched by position alone, slot by slot and group by group within a slot.
 */
#include <Tessaro/charts/PoMultipleHistogram.h>

#include "internal/EnumFields.h"

#include <Tessaro/helpers/PiNumericFormat.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

PO_KIT_SOURCE(PoMultipleHistogram);

void PoMultipleHistogram::initClass()
{
  PO_KIT_INIT_CLASS(PoMultipleHistogram, PoHistogram, "PoHistogram");
}

PoMultipleHistogram::PoMultipleHistogram()
{
  // With isDefault TRUE the other arguments are ignored and the fields keep the defaults set in
  // init.
  init(TRUE, SbVec2f(0.0f, 0.0f), 1.0f, X, 0, 0, nullptr, nullptr, nullptr);
}

// Copies the rows one after another into a single table, the order barValue expects: with three
// columns, values[1][0] lands at index 3. Each row pointer must give at least `columns` floats.
// Negative counts are taken as 0, and null values leave the value field empty.
PoMultipleHistogram::PoMultipleHistogram(const SbVec2f& start, float end, Type type, int rows, int columns,
                                         const float** values, const char** rowNames, const char** columnNames)
{
  const int r = std::max(rows, 0), c = std::max(columns, 0);
  std::vector<float> table;
  if (values) {
    table.reserve(size_t(r) * size_t(c));
    for (int i = 0; i < r; ++i)
      table.insert(table.end(), values[i], values[i] + c);
  }
  init(FALSE, start, end, type, r, c, values ? table.data() : nullptr, rowNames, columnNames);
}

PoMultipleHistogram::~PoMultipleHistogram() = default;

// Shared by both constructors. The fields must be added before anything is assigned to them, and
// the parts declared before PO_KIT_INIT_INSTANCE.
void PoMultipleHistogram::init(int isDefault, const SbVec2f& startValue, float endValue, Type typeValue, int rows,
                               int columns, const float* values, const char** rowNames, const char** columnNames)
{
  PO_KIT_CONSTRUCTOR(PoMultipleHistogram);
  PO_ADD_FIELD(representation, (JUXTAPOSED));
  PO_ADD_FIELD(barHeight, (1.0f));
  PO_ADD_FIELD(numRows, (1));
  PO_ADD_FIELD(numColumns, (1));
  PO_ADD_FIELD(value, (0.0f));
  PO_ADD_FIELD(rowName, (""));
  PO_ADD_FIELD(columnName, (""));
  PO_ADD_FIELD(histogPath, (ROW_COLUMN));
  PO_ADD_FIELD(sumVisibility, (VISIBILITY_ON));
  PO_ADD_FIELD(sumPosition, (POS_DEPEND));
  PO_ADD_FIELD(sumPath, (PATH_DEPEND));
  PO_ADD_FIELD(sumFontSize, (0.0f));
  PO_ADD_FIELD(sumFontName, (""));
  PO_ADD_HIDDEN_PART(sumTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(sumTextApp, SoAppearanceKit, "sumTextSep", "");
  PO_ADD_PART(sumText, SoGroup, "sumTextSep", "");
  PO_DEFINE_ENUM_VALUE(Representation, JUXTAPOSED);
  PO_DEFINE_ENUM_VALUE(Representation, ACCUMULATED);
  PO_DEFINE_ENUM_VALUE(Representation, PERCENTAGE);
  PO_DEFINE_ENUM_VALUE(HistogPath, ROW_COLUMN);
  PO_DEFINE_ENUM_VALUE(HistogPath, COLUMN_ROW);
  PO_SET_ENUM_TYPE(representation, Representation);
  PO_SET_ENUM_TYPE(histogPath, HistogPath);
  // The base's enumerations are inherited with its field data.
  PO_SET_ENUM_TYPE(sumVisibility, Visibility);
  PO_SET_ENUM_TYPE(sumPosition, Position);
  PO_SET_ENUM_TYPE(sumPath, TextPath);
  if (!isDefault) {
    // Assigning a field ends its default state even when the value is equal, so only values that
    // differ are assigned here and below.
    if (start.getValue() != startValue)
      start = startValue;
    if (end.getValue() != endValue)
      end = endValue;
    if (type.getValue() != typeValue)
      type = typeValue;
    if (numRows.getValue() != rows)
      numRows = uint16_t(rows);
    if (numColumns.getValue() != columns)
      numColumns = uint16_t(columns);
    const int count = rows * columns;
    if (values && count > 0)
      value.setValues(0, count, values);
    // setValues never shortens a field, so this sets the exact count; it also drops the initial
    // single entry when there are no values. The names below are handled the same way.
    value.setNum(values ? count : 0);
    if (rowNames && rows > 0)
      rowName.setValues(0, rows, rowNames);
    rowName.setNum(rowNames ? rows : 0);
    if (columnNames && columns > 0)
      columnName.setValues(0, columns, columnNames);
    columnName.setNum(columnNames ? columns : 0);
  }
  PO_KIT_INIT_INSTANCE();
  watchFields({&representation, &barHeight, &numRows, &numColumns, &value, &rowName, &columnName, &histogPath,
               &sumVisibility, &sumPosition, &sumPath, &sumFontSize, &sumFontName});
}

void PoMultipleHistogram::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&sumTextSep, &sumTextApp, &sumText});
}

// Prepares the sum attributes that buildHistog hands to setTextPart, so it has to run first.
void PoMultipleHistogram::setDefaultAttr()
{
  inherited::setDefaultAttr();
  textAttrFrom(m_multHistogAttr.sumAttr, sumPosition, sumPath, sumFontSize, sumFontName);
}

// A table of 2 rows and 3 columns gives 2 groups of 3 bars for ROW_COLUMN and 3 groups of 2 bars
// for COLUMN_ROW.
int PoMultipleHistogram::numGroups() const
{
  return histogPath.getValue() == COLUMN_ROW ? numColumns.getValue() : numRows.getValue();
}

int PoMultipleHistogram::numSlots() const
{
  return histogPath.getValue() == COLUMN_ROW ? numRows.getValue() : numColumns.getValue();
}

// The table is stored by rows in either mode. With three columns, g = 1, k = 2 for ROW_COLUMN and
// g = 2, k = 1 for COLUMN_ROW both read index 5.
float PoMultipleHistogram::barValue(int g, int k) const
{
  const int columns = numColumns.getValue();
  return histogPath.getValue() == COLUMN_ROW ? value[k * columns + g] : value[g * columns + k];
}

PoBase::RebuildEnd PoMultipleHistogram::buildParts()
{
  // Two 16-bit counts can have a product beyond the range of int.
  const int64_t count = int64_t(numRows.getValue()) * int64_t(numColumns.getValue());
  const float height = barHeight.getValue();
  const char* const method = "PoMultipleHistogram::rebuild";
  // An orientation, representation, grouping or spacing the enumerations do not have lays out
  // nothing.
  bool known = true;
  for (const SoSFEnum* field : {&type, &representation, &histogPath, &barSpaceType})
    known = tessaro::enumfields::checked(*field, method).has_value() && known;
  // An empty table would give zero groups and divide by zero below.
  if (known && count > 0 && value.getNum() == count &&
      isDrawable(method, value.getValues(0), value.getNum(), &height)) {
    setDefaultAttr();
    buildHistog();
  } else {
    clearBuiltParts({"valueText", "nameText", "sumText"});
  }
  return REBUILT;
}

// The six builders of the Parts (juxtaposed, accumulated, percentage, each along x or y) share
// every step but where a bar lies along the value direction; box() turns (along, across) into
// the frame for either type.
void PoMultipleHistogram::buildHistog()
{
  const Frame f = barFrame();
  const int G = numGroups(), K = numSlots();
  const bool alongY = type.getValue() == Y;
  const int rep = representation.getValue();
  // p is the room of one group, t the part its bars fill, d the gap and b the width of one
  // juxtaposed bar. With length 10, 2 groups, 4 slots and a drawn width of 4, p is 5, d is 1 and b
  // is 1; the bar g = 1, k = 2 starts 0.5 + 5 + 2 = 7.5 along the axis.
  const float p = f.length / float(G);
  const float t = drawnWidth(p, f);
  const float d = p - t;
  const float b = t / float(K);
  const float origin = alongY ? 0.0f : f.sx;
  // Across the axis: a domain value in the bar frame, and the frame length of a value length.
  const float scale = alongY ? 1.0f : f.r;
  const float base = alongY ? f.sx : 0.0f;
  auto across = [&](float v) { return alongY ? v : (v - f.sy) * f.r; };

  // Each group has K + 1 entries starting with 0: values 2, 3 and 5 give 0, 2, 5 and 10. S(g, k)
  // is thus the sum below bar k, and S(g, K) the total.
  std::vector<float> partial(size_t(G) * size_t(K + 1), 0.0f); // S(g, k)
  for (int g = 0; g < G; ++g)
    for (int k = 0; k < K; ++k)
      partial[size_t(g) * (K + 1) + k + 1] = partial[size_t(g) * (K + 1) + k] + barValue(g, k);
  auto S = [&](int g, int k) { return partial[size_t(g) * (K + 1) + k]; };

  setBarFrame();
  std::vector<Quad> bars, groupBoxes;
  std::vector<float> barValues, sums;
  std::vector<SbString> valueTexts;
  bars.reserve(size_t(G) * K);
  const float height = barHeight.getValue() * scale;
  // colorBars repeats this loop order, slots outside and groups inside; changing one without the
  // other would give bars the wrong colours.
  for (int k = 0; k < K; ++k) {
    for (int g = 0; g < G; ++g) {
      const float v = barValue(g, k);
      const float groupStart = origin + f.s * (d / 2.0f + float(g) * p);
      // The starting case is a bar as wide as its group, from the base line to the value. The
      // first bar of a stack keeps it, so a stack begins at the base line even where that is not
      // zero.
      float a0 = groupStart, a1 = groupStart + f.s * t, c0 = base, c1 = across(v);
      if (rep == JUXTAPOSED) {
        a0 = origin + f.s * (d / 2.0f + float(g) * p + float(k) * b);
        a1 = a0 + f.s * b;
      } else if (rep == ACCUMULATED && k > 0) {
        c0 = across(S(g, k));
        c1 = c0 + v * scale;
      } else if (rep == PERCENTAGE) {
        // With values 2, 3 and 5 and a bar height of 1, the second bar reaches from 0.2 to 0.5 and
        // reads "30%". A total of zero gives a flat bar and an empty text, which keeps the texts
        // in step with the bars.
        const float total = S(g, K);
        c0 = c1 = base;
        if (total != 0.0f) {
          c0 = base + height * S(g, k) / total;
          c1 = c0 + height * v / total;
        }
        char text[32];
        // Each share is rounded by itself, so the texts of a group need not add up to 100: three
        // equal values read 33% each.
        if (total != 0.0f)
          std::snprintf(text, sizeof text, "%d%%", pnearestInteger(100.0f * v / total));
        valueTexts.push_back(total != 0.0f ? SbString(text) : SbString(""));
      }
      bars.push_back(box(a0, a1, c0, c1));
      barValues.push_back(v);
    }
  }
  // One box per group, against which the sum and the name are placed.
  for (int g = 0; g < G; ++g) {
    const float a0 = origin + f.s * (d / 2.0f + float(g) * p), a1 = a0 + f.s * t;
    const float total = S(g, K);
    sums.push_back(total);
    if (rep == PERCENTAGE) {
      groupBoxes.push_back(box(a0, a1, base, base + height));
      continue;
    }
    // The group's extent along the value direction, from the base line on.
    float low = alongY ? f.sx : f.sy, high = low;
    for (int k = 0; k < K; ++k) {
      // Stacks are measured by their running sums, because a negative value can leave the peak
      // inside the stack: 5 and -3 give sums 5 and 2, and the box must reach 5.
      const float v = rep == JUXTAPOSED ? barValue(g, k) : S(g, k + 1);
      low = std::min(low, v);
      high = std::max(high, v);
    }
    groupBoxes.push_back(box(a0, a1, across(low), across(high)));
  }
  setBarPart(bars, isVRML2Mode() ? -0.01f * t : 0.0f);

  if (rep != PERCENTAGE)
    valueTexts = numberTexts(barValues);
  // Value / sum / name positions used for POS_DEPEND.
  const Position defaults[3][2][3] = {
    {{POS_TOP_OUT, POS_BOTTOM_IN, POS_BOTTOM_OUT}, {POS_RIGHT_OUT, POS_LEFT_IN, POS_LEFT_OUT}},
    {{POS_CENTER, POS_TOP_OUT, POS_BOTTOM_OUT}, {POS_CENTER, POS_RIGHT_OUT, POS_LEFT_OUT}},
    {{POS_CENTER, POS_TOP_OUT, POS_BOTTOM_OUT}, {POS_CENTER, POS_RIGHT_OUT, POS_LEFT_OUT}},
  };
  // Indexing by rep is within bounds only because buildParts has turned away unknown
  // representations.
  const Position* positions = defaults[rep][alongY ? 1 : 0];
  setTextPart("valueText", m_histogAttr.valueAttr, positions[0], valueVisibility.getValue() == VISIBILITY_ON, bars,
              valueTexts);
  const bool sumsVisible = sumVisibility.getValue() == VISIBILITY_ON;
  setTextPart("sumText", m_multHistogAttr.sumAttr, positions[1], sumsVisible, groupBoxes,
              sumsVisible ? numberTexts(sums) : std::vector<SbString>());
  // The names belong to the groups, so they come from the columns when columns form the groups.
  const SoMFString& names = histogPath.getValue() == COLUMN_ROW ? columnName : rowName;
  std::vector<SbString> nameTexts;
  if (nameVisibility.getValue() == VISIBILITY_ON)
    nameTexts.assign(names.getValues(0), names.getValues(0) + names.getNum());
  setTextPart("nameText", m_histogAttr.nameAttr, positions[2], !nameTexts.empty(), groupBoxes, nameTexts);
}

void PoMultipleHistogram::colorBars(SoGroup* group)
{
  const int G = numGroups(), K = numSlots();
  // A colouring the enumeration does not have colours nothing.
  const std::optional<Coloring> kind =
    tessaro::enumfields::checkedAs<Coloring>(coloring, "PoMultipleHistogram::colorBars");
  // A colour list needs one colour per slot, the other colourings a data mapping; without them the
  // bars are left unpainted.
  if (!kind || (*kind == COLOR_LIST ? color.getNum() < K : !getDataMapping()))
    return;
  std::vector<float> values;
  std::vector<int> listIndex;
  for (int k = 0; k < K; ++k)
    for (int g = 0; g < G; ++g) {
      values.push_back(barValue(g, k));
      // The colour follows the slot, so equal slots match across groups: 2 slots and 3 groups give
      // the indices 0, 0, 0, 1, 1, 1.
      listIndex.push_back(k);
    }
  paintBars(group, values, listIndex);
}
