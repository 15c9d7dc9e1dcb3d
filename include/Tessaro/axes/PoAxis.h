#ifndef TESSARO_POAXIS_H
#define TESSARO_POAXIS_H

#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/axes/PoBaseAxis.h>
#include <Tessaro/meshalgo/PiGeometry.h>

#include <Inventor/SbString.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoMFUShort.h>
#include <Inventor/fields/SoSFUShort.h>

class PiText;
class SoFont;
class SoGroup;

/// Graduated axis: the fields, parts and building steps shared by every axis that carries
/// graduations (linear, logarithmic, generalised, time, polar and angular axes).
///
/// Has no geometry of its own; each concrete axis rebuilds by running, in order: pre-rebuild,
/// saveAxisAttr and setDefaultAttr, its placement (part `transform`), the graduated range
/// (computeGradLimit), its candidate graduations, the main and sub selection (computeGradList),
/// then the axis line, arrow, ticks, grid lines, graduation texts, its multiplication factor and
/// the title, and post-rebuild. An axis whose start equals its end stops after the placement and
/// keeps its other parts.
///
/// Everything is built in the axis frame: x runs along the axis (graduation values are x
/// coordinates), y across it. Sizes are fractions of the along scale (the domain's extent along
/// the axis); grid-line lengths are in data units across the axis. A size of 0 or less is
/// automatic; the value chosen is reported by the getters once the axis has been built. A
/// positive size is drawn as asked, never shrunk to fit: with a domain 1000 units along the
/// axis, a `gradFontSize` of 0.02 makes texts 20 units high.
///
/// Parts, under `alternateRep` (generated; the application styles an element through its
/// appearance kit, e.g. the material of "mainGradGridApp"):
/// @verbatim
///   transform                          SoMatrixTransform, the placement of the frame
///   bodySep { bodyApp, body }          the axis line
///   arrowSep { arrowApp, arrow }       the arrow
///   titleSep { titleApp, title }       the title
///   subGradTickSep { ...App, ... }     sub-graduation ticks
///   subGradGridSep { ...App, ... }     sub-graduation grid lines
///   mainGradTickSep { ...App, ... }    main ticks
///   mainGradGridSep { ...App, ... }    main grid lines
///   mainGradTextSep { ...App, ... }    graduation texts
/// @endverbatim
/// The element groups are replaced at every rebuild and stay empty when the element is hidden.
/// The rebuild sets only "mainGradTextApp.font" and "titleApp.font". Axes are drawn unlit.
///
/// Text attributes come from setMiscTextAttr, else from the traversal state, else from the
/// kit's own default.
class PoAxis : public PoBaseAxis {
  typedef PoBaseAxis inherited;
  PO_KIT_HEADER(PoAxis);

  PO_KIT_CATALOG_ENTRY_HEADER(transform);
  PO_KIT_CATALOG_ENTRY_HEADER(bodySep);
  PO_KIT_CATALOG_ENTRY_HEADER(bodyApp);
  PO_KIT_CATALOG_ENTRY_HEADER(body);
  PO_KIT_CATALOG_ENTRY_HEADER(arrowSep);
  PO_KIT_CATALOG_ENTRY_HEADER(arrowApp);
  PO_KIT_CATALOG_ENTRY_HEADER(arrow);
  PO_KIT_CATALOG_ENTRY_HEADER(titleSep);
  PO_KIT_CATALOG_ENTRY_HEADER(titleApp);
  PO_KIT_CATALOG_ENTRY_HEADER(title);
  PO_KIT_CATALOG_ENTRY_HEADER(subGradTickSep);
  PO_KIT_CATALOG_ENTRY_HEADER(subGradTickApp);
  PO_KIT_CATALOG_ENTRY_HEADER(subGradTick);
  PO_KIT_CATALOG_ENTRY_HEADER(subGradGridSep);
  PO_KIT_CATALOG_ENTRY_HEADER(subGradGridApp);
  PO_KIT_CATALOG_ENTRY_HEADER(subGradGrid);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradTickSep);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradTickApp);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradTick);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradGridSep);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradGridApp);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradGrid);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(mainGradText);

public:
  enum Visibility { VISIBILITY_OFF = 0, VISIBILITY_ON = 1, VISIBILITY_DEPEND = 2 };
  enum TextPath { PATH_RIGHT = 0, PATH_LEFT = 1, PATH_UP = 2, PATH_DOWN = 3, PATH_DEPEND = 4 };
  enum GradPosition { GRAD_ABOVE = 0, GRAD_BELOW = 1, GRAD_DEPEND = 2 };
  enum MarginType { REL_MARGIN = 0, FIXED_MARGIN = 1 };
  enum TickPosition { TICK_GRAD_SIDE = 0, TICK_GRAD_OTHER_SIDE = 1, TICK_ACROSS_AXIS = 2 };
  enum TitlePosition { TITLE_MIDDLE = 0, TITLE_END = 1, TITLE_DEPEND = 2 };
  enum TickSubDef { NUM_SUB_TICK = 0, PERIOD_MAIN_TICK = 1 };
  enum AxisReverse { AXIS_NO_REVERSE = 0, AXIS_REVERSE = 1, AXIS_REVERSE_DEPEND = 2 };
  /// Plane given to setDefaultAttr; 0 to 5 in the order of the cartesian axis types.
  enum Plane { PLANE_XY = 0, PLANE_XZ, PLANE_YX, PLANE_YZ, PLANE_ZX, PLANE_ZY };

  /// Whether the graduation texts are drawn: VISIBILITY_ON, VISIBILITY_OFF, or
  /// VISIBILITY_DEPEND (default) as the concrete axis decides.
  SoSFEnum gradVisibility;
  /// Side of the axis holding the graduation texts: GRAD_ABOVE (the +y side of the axis frame),
  /// GRAD_BELOW, or GRAD_DEPEND (default) as the concrete axis decides.
  SoSFEnum gradPosition;
  /// Writing direction of the graduation texts: PATH_RIGHT, PATH_LEFT, PATH_UP, PATH_DOWN, or
  /// PATH_DEPEND (default) as the concrete axis decides.
  SoSFEnum gradPath;
  /// Font of the graduation texts; "" (default): the text attributes' font.
  SoSFString gradFontName;
  /// Height of the graduation texts, fraction of the along scale; 0 or less (default): automatic.
  SoSFFloat gradFontSize;
  /// Distance from the axis to the graduation texts, fraction of the along scale; 0 (default): automatic.
  SoSFFloat gradDistAxis;
  /// Append gradAddString to every graduation text; default FALSE.
  SoSFBool gradAddStringVisibility;
  /// Text appended to every graduation (a unit, for example); default "".
  SoSFString gradAddString;
  /// How the margins are read: REL_MARGIN (default), fractions of the axis length; FIXED_MARGIN, lengths.
  SoSFEnum marginType;
  /// Graduation-free margin at the start of the axis, read as `marginType` says: a fraction of
  /// the axis length (REL_MARGIN) or a length in data units along the axis, radians on an
  /// angular axis (FIXED_MARGIN); its sign is ignored; default 0.
  SoSFFloat marginStart;
  /// Graduation-free margin at the end of the axis, read as `marginStart`; default 0.
  SoSFFloat marginEnd;
  /// Whether the title is drawn: VISIBILITY_ON, VISIBILITY_OFF, or
  /// VISIBILITY_DEPEND (default) as the concrete axis decides.
  SoSFEnum titleVisibility;
  /// Title at the middle (TITLE_MIDDLE) or beyond the end (TITLE_END); TITLE_DEPEND (default): the axis decides.
  SoSFEnum titlePosition;
  /// Writing direction of the title: PATH_RIGHT, PATH_LEFT, PATH_UP, PATH_DOWN, or PATH_DEPEND
  /// (default) as the concrete axis decides.
  SoSFEnum titlePath;
  /// Font of the title; "" (default): the text attributes' font.
  SoSFString titleFontName;
  /// Height of the title, fraction of the along scale; 0 or less (default): 0.055.
  SoSFFloat titleFontSize;
  /// Distance from the axis to the title, fraction of the along scale; 0 (default): automatic.
  SoSFFloat titleDistAxis;
  /// Text of the title, drawn as `titleVisibility`, `titlePosition` and `titlePath` say; default
  /// "".
  SoSFString titleString;
  /// Whether grid lines are drawn at the graduations: VISIBILITY_ON, VISIBILITY_OFF, or
  /// VISIBILITY_DEPEND (default) as the concrete axis decides.
  SoSFEnum gridVisibility;
  /// Length of the grid lines on the graduation side, in data units across the axis; default 0.
  SoSFFloat gridLengthGradSide;
  /// Length of the grid lines on the other side, in data units across the axis; default 1.
  SoSFFloat gridLengthGradOtherSide;
  /// Whether an arrow is drawn at the end of the axis: VISIBILITY_ON, VISIBILITY_OFF, or
  /// VISIBILITY_DEPEND (default) as the concrete axis decides.
  SoSFEnum arrowVisibility;
  /// Width of the arrow across the axis, fraction of the along scale; 0 or less (default): 0.03.
  SoSFFloat arrowHeight;
  /// Length of the arrow, fraction of the along scale; 0 or less (default): 0.05.
  SoSFFloat arrowLength;
  /// Whether ticks are drawn at the graduations: VISIBILITY_ON, VISIBILITY_OFF, or
  /// VISIBILITY_DEPEND (default) as the concrete axis decides.
  SoSFEnum tickVisibility;
  /// Side the ticks stand on; TICK_GRAD_SIDE (default), TICK_GRAD_OTHER_SIDE or TICK_ACROSS_AXIS.
  SoSFEnum tickPosition;
  /// Length of the main ticks, fraction of the along scale; 0 or less (default): by the number of graduations.
  SoSFFloat tickMainLength;
  /// Length of the sub-graduation ticks, fraction of the along scale; 0 or less (default): half the main.
  SoSFFloat tickSubLength;
  /// How tickNumOrPeriod is read: NUM_SUB_TICK or PERIOD_MAIN_TICK (default).
  SoSFEnum tickSubDef;
  /// Sub-graduations per interval (NUM_SUB_TICK) or period of the main graduations (PERIOD_MAIN_TICK); default 1.
  SoSFUShort tickNumOrPeriod;
  /// 1-based position of the first candidate that may be a main graduation; default 1 (0 counts as 1).
  SoSFUShort tickFirstGrad;
  /// 1-based position, from the end, of the last candidate that may be a main graduation; default 1 (0 counts as 1).
  SoSFUShort tickLastGrad;
  /// Texts turned for reading from the other side: AXIS_REVERSE (PATH_UP and PATH_DOWN
  /// exchanged), AXIS_NO_REVERSE, or AXIS_REVERSE_DEPEND (default) as the concrete axis decides.
  SoSFEnum reverseFlag;

  /// Resolved attributes: a copy of the fields made at every rebuild, in which the building
  /// steps settle the DEPEND values and write back the automatic sizes they chose.
  struct GradAttr {
    int gradVisibility;
    int gradPosition;
    int gradPath;
    float gradFontSize;
    SbString gradFontName;
    float gradDistAxis;
  };
  struct TitleAttr {
    int titleVisibility;
    int titlePosition;
    int titlePath;
    float titleFontSize;
    SbString titleFontName;
    float titleDistAxis;
  };
  struct AxisAttr {
    GradAttr gradAttr;
    int marginType;
    float marginStart, marginEnd;
    TitleAttr titleAttr;
    int gridVisibility;
    float gridLengthGradSide, gridLengthGradOtherSide;
    int arrowVisibility;
    float arrowHeight, arrowLength;
    int tickVisibility, tickPosition;
    float tickMainLength, tickSubLength;
    int tickSubDef;
    int tickNumOrPeriod, tickFirstGrad, tickLastGrad;
    int reverseFlag;
    float alongScale, acrossScale;
    Plimit limit; // extent of what is built so far, in the axis frame
    char lineSeparator;
    int lineLength;
  };

  /// Resolved attributes of the logarithmic graduations (logarithmic and polar logarithmic
  /// axes): the representations and sizes chosen by the last rebuild, and the decade list in
  /// use (at most 8 multipliers).
  struct LogGradAttr {
    int multFactorPosition;
    float multFactorDistAxis;
    int tenPowerRep;
    int decadeRep;
    int decadeListDef;
    int decadeList[8];
    int decadeListNum;
    SbString decadeFontName;
    float decadeFontSize;
  };

  static void initClass();

  /// Text attributes of the texts; null returns to the traversal state's (or the default).
  void setMiscTextAttr(PbMiscTextAttr* attr);
  const PbMiscTextAttr* getMiscTextAttr() const;

  /// Before the first rebuild these report the fields; afterwards the resolved values of the
  /// last rebuild. The add string, its visibility and the title text always come from the fields.
  void getGrad(Visibility& visibility, GradPosition& position, TextPath& path, SbString& fontName, float& fontSize,
               float& distAxis, int& addStringVisibility, SbString& addString) const;
  void getMargin(MarginType& type, float& start, float& end) const;
  void getTitle(Visibility& visibility, TitlePosition& position, TextPath& path, SbString& fontName, float& fontSize,
                float& distAxis, SbString& text) const;
  void getGrid(Visibility& visibility, float& lengthGradSide, float& lengthOtherSide) const;
  void getArrow(Visibility& visibility, float& height, float& length) const;
  void getTick(Visibility& visibility, TickPosition& position, float& mainLength, float& subLength, TickSubDef& subDef,
               unsigned short& numOrPeriod, unsigned short& firstGrad, unsigned short& lastGrad) const;
  AxisReverse getReverseFlag() const;
  /// Coordinates (along the axis) of the main and sub-graduations of the last rebuild; 0 and
  /// null before the first.
  int getMainGradCoords(const float*& coords) const;
  int getSubGradCoords(const float*& coords) const;

  void basicObjectChange(PbBase* obj) override;

protected:
  PoAxis();
  ~PoAxis() override;

  void setDefaultOnNonWritingFields() override;

  // Building steps, in the order a rebuild runs them.
  virtual void saveAxisAttr();
  virtual void setDefaultAttr(Plane plane);
  virtual void computeGradLimit(float start, float end, float& gradStart, float& gradEnd);
  virtual void computeTickLen(int numGrads, float& mainLength, float& subLength);
  virtual void buildArrow(float start, float end, SoGroup* group);
  virtual void buildTick(int count, const float* coords, float length, SoGroup* group);
  virtual void buildGridLines(int count, const float* coords, SoGroup* group);
  virtual void buildGrads(int count, const float* coords, const char** texts, SoGroup* group);

  /// The shared graduation text pool with at least `count` buffers of 100 bytes.
  static char** allocGradString(int count);
  /// Selects main and sub-graduations among n candidates (values and texts); main texts are
  /// copied into `mainTexts`. `subCoords` has room for n + (n + 1) * tickNumOrPeriod values.
  void computeGradList(float gradStart, float gradEnd, float step, int n, const char** texts, const float* values,
                       int& numMain, int& numSub, char** mainTexts, float* mainCoords, float* subCoords);
  /// Draws "x 10" and the exponent p beyond the extremity `at` (the other one is `other`);
  /// `distance` is read and, when automatic, written back.
  void buildMultFactorAtExtr(int tenPower, float other, float at, float& distance, SoGroup* group);
  void buildTitle(float start, float end, SoGroup* group);

  /// Steps shared by the concrete rebuilds: records the candidates and selects the main and
  /// sub-graduations (sizes the coordinate arrays), then builds line, arrow, ticks, grid lines,
  /// graduation texts and their font.
  void selectGradsP(float gradStart, float gradEnd, float step, int n, const char** texts, const float* values,
                    char** mainTexts);
  void buildAxisElementsP(float start, float end, const char** mainTexts);
  /// The pieces of buildAxisElementsP: limit box reset, line and arrow; then the sub and main
  /// ticks and grid lines at the given lengths.
  void buildBodyAndArrowP(float start, float end);
  /// Gives the arrow its default height and length where the resolved ones are not positive.
  void settleArrowSizeP();
  void buildTicksAndGridsP(float mainLength, float subLength);
  /// A new graduation font, kept as the one getGradFontP reports.
  SoFont* newGradFontP();
  /// Gives `font` the resolved graduation font and size and makes it the graduation texts' font.
  void setGradFontP(SoFont* font);
  /// setGradFontP while the graduations are visible; otherwise takes out the font an earlier
  /// rebuild set.
  void setVisibleGradFontP(SoFont* font);
  /// The title's font from the resolved attributes when the title is visible; otherwise takes
  /// out the font an earlier rebuild set.
  void setTitleFontP();
  /// The font of the graduation texts made by buildAxisElementsP.
  SoNode* getGradFontP() const { return m_gradFont; }
  /// Number of main graduations of the running rebuild.
  int getNumMainGradsP() const { return m_numMainGrads; }
  /// The node's name for messages, or its type when it has none.
  const char* labelP() const;
  /// Records graduations computed by the axis itself instead of selected by computeGradList.
  void setGradCoordsP(int numCandidates, const float* mainCoords, int numMain, const float* subCoords, int numSub);
  /// Path and alignment of graduation texts standing on one side of the axis (the path after
  /// the exchange of up and down for reversed axes).
  static void setGradTextPath(PiText& text, int path, bool above);
  void setupTextP(PiText& text, const char* fontName, float size) const;
  void growLimitP(float x0, float x1, float y0, float y1);
  /// Title and its font, then postRebuild.
  void finishRebuildP(float start, float end);

  /// Sets an element's group part (kept for the parts of the subclasses too).
  void setPartP(const char* name, SoNode* node);

  AxisAttr m_axisAttr;
  /// Graduated range of the running rebuild (room for a single graduation's text).
  float m_gradStart = 0, m_gradEnd = 0;

private:
  void buildTitleP(int build, float start, float end, SoGroup* group, Plimit& box);
  void freeGradCoordsP();

  PbMiscTextAttr m_embeddedTextAttr;
  PbMiscTextAttr* m_textAttr;
  int m_numGrads = 0;
  int m_numMainGrads = 0;
  int m_numSubGrads = 0;
  float* m_mainGradCoords = nullptr;
  float* m_subGradCoords = nullptr;
  SoNode* m_gradFont = nullptr;

protected:
  /// Shared by the logarithmic axes during one rebuild: the text builder of their graduation
  /// texts and the text appended to them (null for none); scratch of each thread (see PoTessaro.h).
  static thread_local PiText* PLogGradText;
  static thread_local const char* PStringToConcat;

  // Logarithmic graduations (the logarithmic and polar logarithmic axes).
  /// Text of a graduation: the value in decimal, the multiplier alone, or "10" with an exponent.
  enum LogGradType { LOG_GRAD_DECIMAL = 0, LOG_GRAD_DIGIT = 1, LOG_GRAD_TEN_POWER = 2 };
  /// Automatic decade list for a number of decades; `*list` points to scratch of the thread,
  /// valid until its next call there.
  static void computeDecadeGradList(int numDecades, int** list, int& count);
  /// Text (and exponent, for LOG_GRAD_TEN_POWER) of a decade (10^power) or of a sub-graduation
  /// (mantissa x 10^power) into pool buffers; PStringToConcat follows decimal and digit texts.
  static void convertLogGradToStr(int isDecade, LogGradType type, int mantissa, int power, char* text, char* exponent);
  /// Smallest gap between neighbouring positions of the two lists (1 when `b` is empty).
  static void computeLogGradMinDist(int n, const float* a, int m, const float* b, float& dist);
  /// Extent along the axis of one graduation text at `size` (PLogGradText measures), and the
  /// largest over a list with its index.
  void computeLogGradWidth(const char* text, const char* exponent, float size, float& width);
  void computeLogGradsMaxWidth(const char** texts, const char** exponents, int count, float size, float& width,
                               int& index);
  /// Draws texts (with their exponents for LOG_GRAD_TEN_POWER) at the positions, at `above` or
  /// `below` across the axis by the graduation side, and grows the limit box.
  void drawLogGrad(float above, float below, float size, LogGradType type, const float* positions, int count,
                   const char** texts, const char** exponents, SoGroup* group);
  /// The decade list of `decadeList` in use with DECADE_LIST_NON_AUTO (multipliers 2 to 9, at
  /// most 8; others reported from `method` and ignored).
  void resolveDecadeListP(LogGradAttr& l, const SoMFUShort& decadeList, const char* method);
  /// A logarithmic axis from `start` to `end` (decimal exponents) after its line and arrow:
  /// graduations, ticks, grid lines, texts and their fonts, and the multiplication factor.
  void buildLogAxisP(LogGradAttr& l, float start, float end);
  void buildLogGrad(LogGradAttr& l, int numMain, const float* mainCoords, int numSub, const float* subCoords,
                    const int* subMantissas, const int* subPowers, int firstPower, SoGroup* mainGroup,
                    SoGroup* decadeGroup);
  void computeLogGradFontSize(LogGradAttr& l, int numMain, const char** mainTexts, const char** mainExps, int numSub,
                              const char** subTexts, const char** subExps, float minDist, bool tenPowerAuto,
                              float& mainSize, float& decadeSize);
  void buildLogMultFactorP(LogGradAttr& l, int numMain, int numSub, float lo, float startAlong, float endAlong);
  /// The graduation path after the exchange of up and down for reversed axes.
  int effectiveGradPath() const;
};

#endif
