#ifndef TESSARO_POHISTOGRAM_H
#define TESSARO_POHISTOGRAM_H

#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/SbColor.h>
#include <Inventor/SbString.h>
#include <Inventor/SbVec2f.h>
#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec2f.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class PbDataMapping;
class PiText;
class SoGroup;
class SoMaterial;
class SoWriteAction;

/// Base of the histograms drawn from their own values (PoSingleHistogram, PoMultipleHistogram).
///
/// Bars stand in slots cut along an axis from `start` to `end` (x for type X, y for type Y) and
/// grow from the base line (the other coordinate of `start`) to their value. Everything is drawn
/// in the bar frame of the part `transform`: x is the domain's x, and lengths along y are scaled
/// by the domain's aspect ratio deltaX / deltaY, so that texts sized in domain x units keep
/// their shape. Font sizes are fractions of the domain's x extent (0 or less: 0.04).
///
/// Colours come from `color` (COLOR_LIST) or from the data mapping (DATA_MAPPING: the kit's
/// own, else the traversal state's). Value and sum texts are written by the numeric display
/// format (the kit's, else the state's, else an automatic one); fonts default to the text
/// attributes' font, then "defaultFont". A change of the current data mapping, numeric format
/// or text attributes in the state rebuilds the histogram whatever it uses.
///
/// Parts, under `alternateRep` (generated ones are null until built):
/// @verbatim
///   transform                            SoMatrixTransform, the bar frame
///   barSep { barApp, bar }               bars: SoGroup { [SoMaterialBinding], SoCoordinate3, SoFaceSet }
///   valueTextSep { valueTextApp, valueText }   one text per bar
///   nameTextSep { nameTextApp, nameText }      one text per bar or group
/// @endverbatim
/// The appearance kits are the application's; the kit writes "barApp.material" when it colours
/// the bars and the font sub-parts of the text appearances. A build that leaves the bars
/// uncoloured (a colour list that does not fit them, DATA_MAPPING without a mapping) gives the
/// bar material back as it was before the kit first coloured it, except for the values the
/// application set in it since, which stay. A copy keeps that memory, and a scene file holds
/// the material without the kit's colours (the application's values only), so that a kit read
/// back colours its bars again and can give them back too. A bar material that another
/// histogram draws with too (the same "barApp.material", or one "barApp" for both) is not
/// coloured where it is: one material cannot show two kits' colours, nor one kit's colours
/// beside another kit's uncoloured bars. The kit colouring it takes its own copy holding the
/// application's values (and, for a shared "barApp", an appearance kit of its own holding the
/// same other nodes), colours that, and keeps it: its part is no longer the shared material, which
/// stays as the application set it for the others. A material the application uses beyond the
/// histograms (under a shape of its own) is coloured where it is. Drawn unlit (BASE_COLOR).
/// PoHistogram itself draws nothing.
class PoHistogram : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoHistogram);

  PO_KIT_CATALOG_ENTRY_HEADER(transform);
  PO_KIT_CATALOG_ENTRY_HEADER(barSep);
  PO_KIT_CATALOG_ENTRY_HEADER(barApp);
  PO_KIT_CATALOG_ENTRY_HEADER(bar);
  PO_KIT_CATALOG_ENTRY_HEADER(valueTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(valueTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(valueText);
  PO_KIT_CATALOG_ENTRY_HEADER(nameTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(nameTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(nameText);

public:
  enum Type { X = 0, Y = 1 };
  enum Coloring { COLOR_LIST = 0, DATA_MAPPING = 1 };
  enum Visibility { VISIBILITY_OFF = 0, VISIBILITY_ON = 1 };
  enum Position {
    POS_TOP_OUT = 0,
    POS_TOP_IN = 1,
    POS_BOTTOM_OUT = 2,
    POS_BOTTOM_IN = 3,
    POS_RIGHT_OUT = 4,
    POS_RIGHT_IN = 5,
    POS_LEFT_OUT = 6,
    POS_LEFT_IN = 7,
    POS_CENTER = 8,
    POS_DEPEND = 9
  };
  enum TextPath { PATH_RIGHT = 0, PATH_LEFT = 1, PATH_UP = 2, PATH_DOWN = 3, PATH_DEPEND = 4 };
  enum BarSpaceType { REL_SPACE = 0, FIXED_SPACE = 1 };

  /// Start of the bar axis (along-axis coordinate) and base line (the other one). Default (0, 0).
  SoSFVec2f start;
  /// Along-axis coordinate where the last slot ends. Default 1.
  SoSFFloat end;
  /// X (default): slots along x, bars grow in y; Y: slots along y, bars grow in x.
  SoSFEnum type;
  /// Bar colours used with `coloring` COLOR_LIST: one per bar, in slot order, for a single
  /// histogram (used only when there are as many as values); one per bar position within a group
  /// for a multiple histogram. Default one colour (0, 0, 0).
  SoMFColor color;
  /// Where the bar colours come from: COLOR_LIST (default) the list `color`; DATA_MAPPING each
  /// bar's value through the data mapping.
  SoSFEnum coloring;
  /// Whether the value texts are drawn: VISIBILITY_ON (default) or VISIBILITY_OFF.
  SoSFEnum valueVisibility;
  /// Place of a value text relative to its bar: POS_TOP_OUT, POS_TOP_IN, POS_BOTTOM_OUT,
  /// POS_BOTTOM_IN, POS_RIGHT_OUT, POS_RIGHT_IN, POS_LEFT_OUT, POS_LEFT_IN (just outside or inside
  /// that end, the top being the larger y), POS_CENTER its centre, or POS_DEPEND (default) as the
  /// histogram decides.
  SoSFEnum valuePosition;
  /// Writing direction of the value texts: PATH_RIGHT, PATH_LEFT, PATH_UP, PATH_DOWN, or
  /// PATH_DEPEND (default) as the histogram decides.
  SoSFEnum valuePath;
  /// Height of the value texts, fraction of the domain's x extent; 0 or less (default): 0.04.
  SoSFFloat valueFontSize;
  /// Font of the value texts; empty (default): the text attributes' font.
  SoSFString valueFontName;
  /// Whether `valueAddString` is appended to every value (and sum) text. Default FALSE.
  SoSFBool valueAddStringVisibility;
  /// Text appended to the value (and sum) texts when valueAddStringVisibility is TRUE; default "".
  SoSFString valueAddString;
  /// Whether the name texts are drawn: VISIBILITY_ON (default) or VISIBILITY_OFF.
  SoSFEnum nameVisibility;
  /// Place of a name text relative to its bar or group: POS_TOP_OUT, POS_TOP_IN, POS_BOTTOM_OUT,
  /// POS_BOTTOM_IN, POS_RIGHT_OUT, POS_RIGHT_IN, POS_LEFT_OUT, POS_LEFT_IN (just outside or inside
  /// that end, the top being the larger y), POS_CENTER its centre, or POS_DEPEND (default) as the
  /// histogram decides.
  SoSFEnum namePosition;
  /// Writing direction of the name texts: PATH_RIGHT, PATH_LEFT, PATH_UP, PATH_DOWN, or
  /// PATH_DEPEND (default) as the histogram decides.
  SoSFEnum namePath;
  /// Height of the name texts, fraction of the domain's x extent; 0 or less (default): 0.04.
  SoSFFloat nameFontSize;
  /// Font of the name texts; "" (default): the text attributes' font.
  SoSFString nameFontName;
  /// How `barSpaceValue` is read: REL_SPACE (default), a fraction of the slot; FIXED_SPACE, a
  /// length along the axis.
  SoSFEnum barSpaceType;
  /// Free space in a slot between bars, as `barSpaceType` says: a fraction of the slot (REL_SPACE)
  /// or a length along the axis in its coordinate's units (FIXED_SPACE). Default 0.25.
  SoSFFloat barSpaceValue;

  static void initClass();

  /// Data mapping of DATA_MAPPING colouring; null returns to the traversal state's.
  void setDataMapping(PbDataMapping* mapping);
  const PbDataMapping* getDataMapping() const;
  /// Text attributes (only the font name is used); null returns to the state's or the default.
  void setMiscTextAttr(PbMiscTextAttr* attr);
  const PbMiscTextAttr* getMiscTextAttr() const;
  /// Numeric display format of value and sum texts; null returns to the state's or the default.
  void setFormat(PbNumericDisplayFormat* format);
  const PbNumericDisplayFormat* getFormat() const;

  void basicObjectChange(PbBase* obj) override;
  /// The bar material holds the application's values while the write writes the kit, and the
  /// kit's colours again once it is done.
  void write(SoWriteAction* action) override;
  /// The bar material holds the application's values while the write counts the kit: a write
  /// need not write what it counts (a path that passes the kit by).
  void addWriteReference(SoOutput* out, SbBool isFromField = FALSE) override;

  /// Position, path, absolute font size and font name of one kind of text.
  struct TextAttr {
    Position position = POS_DEPEND;
    TextPath path = PATH_RIGHT;
    float fontSize = 0.0f;
    SbString fontName;
    /// False when the position or path field holds a value outside its enumeration: no text of
    /// this kind is drawn.
    bool known = true;
  };
  typedef TextAttr ValueAttr;
  typedef TextAttr NameAttr;
  /// What a rebuild reads of the fields and attributes (setDefaultAttr).
  struct HistogAttr {
    ValueAttr valueAttr;
    NameAttr nameAttr;
    /// Domain aspect ratio deltaX / deltaY.
    float aspectRatio = 1.0f;
  };

protected:
  PoHistogram();
  virtual ~PoHistogram();

  /// Carries the memory of what the colouring wrote into the copied bar material.
  void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;
  /// With the fields write format, the bar material holds the application's values, not the
  /// kit's colours, for the time of the count (see addWriteReference and write).
  void setDefaultOnNonWritingFields() override;

  /// Fills the attribute snapshot from the fields, the domain and the text attributes.
  virtual void setDefaultAttr();
  /// Colours the bars of a new bar group (adds a material binding); nothing here.
  virtual void colorBars(SoGroup* group);

  /// Anchor of a text at `position` around the box spanned by the first three `corners`;
  /// `anchor` is left as it is for POS_DEPEND or an unknown position.
  static void computeTextPos(const SbVec2f* corners, Position position, float fontSize, SbVec2f& anchor);
  /// Alignment of a text builder for a position and a path, then the path.
  static void computeTextAlignPath(Position position, TextPath path, PiText* text);

  // Shared build steps.
  typedef std::array<SbVec2f, 4> Quad;
  /// The bar frame: axis start `a` (sx or sy), base line `c`, axis end `e`, aspect ratio `r`,
  /// direction sign `s` and axis length in the frame `length`.
  struct Frame {
    float sx, sy, a, c, e, r, s, length;
  };
  Frame barFrame() const;
  /// Sets the part `transform` to the bar frame.
  void setBarFrame();
  /// Width of the drawn part of a slot of `pitch` along the axis.
  float drawnWidth(float pitch, const Frame& frame) const;
  /// Corners of a box spanning a0..a1 along the axis and c0..c1 across it, in the bar frame.
  Quad box(float a0, float a1, float c0, float c1) const;
  /// Sets the part `bar`: colorBars, then the coordinates and one 4-vertex face per bar.
  void setBarPart(const std::vector<Quad>& bars, float z);
  /// Sets `part` (and "<part>App.font" when drawn) to the texts anchored on their boxes; a
  /// POS_DEPEND position in `attr` becomes `defaultPosition`. Not visible, or `attr` not known:
  /// an empty group.
  /// Boxes without a text (texts shorter than boxes) get none.
  void setTextPart(const char* part, TextAttr& attr, Position defaultPosition, bool visible,
                   const std::vector<Quad>& boxes, const std::vector<SbString>& texts);
  /// Takes out what a build made, for a build that draws nothing: the bars, their frame, the
  /// text parts `textParts` and their fonts, and the bar colours (given back as an uncoloured
  /// build gives them).
  void clearBuiltParts(std::initializer_list<const char*> textParts);
  /// The numbers as the numeric format writes them, set up from all of them, each followed by
  /// `valueAddString` when `valueAddStringVisibility` is on.
  std::vector<SbString> numberTexts(const std::vector<float>& numbers) const;
  /// The snapshot of one kind of text from its fields.
  void textAttrFrom(TextAttr& attr, const SoSFEnum& position, const SoSFEnum& path, const SoSFFloat& fontSize,
                    const SoSFString& fontName) const;
  /// True when the axis fields, the spacing and `values` are all finite; otherwise posts one
  /// error from `method` naming the kit and the first value that is not, and draws nothing.
  bool isDrawable(const char* method, const float* values, int count, const float* extra = nullptr) const;
  /// Colours the bars in face order into "barApp.material": with COLOR_LIST bar i takes colour
  /// listIndex[i] of `color`, with DATA_MAPPING the mapping's colour of values[i] (a value the
  /// mapping gives no colour keeps the material's colour there); then sets the material part
  /// again and adds a per-face binding to `group`. The callers decide whether to colour at all;
  /// a build of the bars that does not call it gives the material back as it was before.
  void paintBars(SoGroup* group, const std::vector<float>& values, const std::vector<int>& listIndex);

  HistogAttr m_histogAttr;

private:
  PbDataMapping* m_dataMapping = nullptr;
  PbMiscTextAttr m_embeddedTextAttr;
  PbMiscTextAttr* m_textAttr;
  PbNumericDisplayFormat m_embeddedFormat;
  PbNumericDisplayFormat* m_format;

  void restoreUncolouredMaterial();
  bool isBarMaterialOfAnother(const SoMaterial* material) const;
  bool isBarAppearanceOfAnother(const SoBaseKit* appearance) const;
  void takeOwnAppearance(SoBaseKit* shared);
  SoMaterial* takeOwnCopy(SoMaterial* shared);
  /// Whether the bar material holds the application's values now and did not before.
  bool holdPaintedForWrite();
  void putBackPaintedAfterWrite();

  // The bar material the colouring writes into, what it held before the first colouring and
  // what the colouring left in it (PoHistogram.cpp); null when the kit has not coloured one.
  struct PaintedMaterial;
  std::unique_ptr<PaintedMaterial> m_painted;
  bool m_paintedThisBuild = false;
};

#endif
