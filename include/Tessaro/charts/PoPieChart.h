#ifndef TESSARO_POPIECHART_H
#define TESSARO_POPIECHART_H

#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/axes/PoPloxan.h>
#include <Tessaro/helpers/PiCircleArc2.h>

#include <Inventor/SbString.h>
#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFShort.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>

#include <initializer_list>
#include <vector>

class PiText;
class SoGroup;
class SoPath;

/// Base of the pie charts drawn from their own fields (PoPieChart2D, PoPieChart3D).
///
/// Slices with a positive value are laid out counter-clockwise from angle 0; with
/// `sliceGroupActive`, two or more slices below the threshold (a percentage of the total or an
/// absolute value) are drawn as one grouped slice, last, labelled `sliceGroupString`. Each
/// displayed slice may carry an internal annotation (a box over the slice) and an external one
/// (a box outside the pie with a leader arrow), each showing the slice text, the value and the
/// percentage. At most 360 slices are drawn. Every node generated for a slice is named "Slice"
/// and its number (-1 for the grouped slice), which getPickedSliceNumber reads back.
///
/// Parts, under `alternateRep`, one separator and appearance kit each (xSep { xApp, x }):
/// @verbatim
///   slice, sliceBorder                        SoGroup: the slices and, in 2D, their outlines
///   extAnnotBox, extAnnotBoxBorder, extAnnotText, extAnnotValue, extAnnotPercent   SoAnnotation
///   arrow                                     SoGroup: the leaders
///   intAnnotBox, intAnnotBoxBorder, intAnnotText, intAnnotValue, intAnnotPercent   SoAnnotation
/// @endverbatim
/// The font sub-parts of the annotation text appearances are written by the kit.
/// "intAnnotBoxApp.material" and "extAnnotBoxApp.material" start black (opaque boxes behind the
/// annotation texts); the slice outlines, box outlines, leaders and texts are drawn in the
/// material in force. Annotation text heights are fractions of the domain's x size, not of
/// `radius`: with the default sizes under the default domain (0..1) they are 0.025 model units
/// high, whatever the pie's size.
class PoPieChart : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoPieChart);

  PO_KIT_CATALOG_ENTRY_HEADER(sliceSep);
  PO_KIT_CATALOG_ENTRY_HEADER(sliceApp);
  PO_KIT_CATALOG_ENTRY_HEADER(slice);
  PO_KIT_CATALOG_ENTRY_HEADER(sliceBorderSep);
  PO_KIT_CATALOG_ENTRY_HEADER(sliceBorderApp);
  PO_KIT_CATALOG_ENTRY_HEADER(sliceBorder);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotBoxSep);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotBoxApp);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotBox);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotBoxBorderSep);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotBoxBorderApp);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotBoxBorder);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotText);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotValueSep);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotValueApp);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotValue);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotPercentSep);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotPercentApp);
  PO_KIT_CATALOG_ENTRY_HEADER(extAnnotPercent);
  PO_KIT_CATALOG_ENTRY_HEADER(arrowSep);
  PO_KIT_CATALOG_ENTRY_HEADER(arrowApp);
  PO_KIT_CATALOG_ENTRY_HEADER(arrow);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotBoxSep);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotBoxApp);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotBox);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotBoxBorderSep);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotBoxBorderApp);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotBoxBorder);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotText);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotValueSep);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotValueApp);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotValue);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotPercentSep);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotPercentApp);
  PO_KIT_CATALOG_ENTRY_HEADER(intAnnotPercent);

public:
  enum IntAnnotPosition { RADIAL_INT_POS = 0, HOR_INT_POS = 1 };
  enum ExtAnnotPosition {
    RADIAL_EXT_POS = 0,
    HOR_EXT_POS = 1,
    HOR_ALIGNED_EXT_POS = 2,
    VERT_ALIGNED_EXT_POS = 3,
    SQUARE_ALIGNED_EXT_POS = 4
  };
  enum Alignment { LEFT_ALIGN = 0, CENTER_ALIGN = 1, RIGHT_ALIGN = 2, INWARDS_ALIGN = 3, OUTWARDS_ALIGN = 4 };
  enum PercentStatus { ABSOLUTE = 0, PERCENTAGE = 1 };
  /// The side of the pie an annotation box lies on.
  enum AnnotPosPieChart { RIGHT_SIDE = 0, LEFT_SIDE = 1, ABOVE_SIDE = 2, BELOW_SIDE = 3 };

  /// Radius of the pie, in the chart's model units; default 1.
  SoSFFloat radius;
  /// Name text of each slice, shown by the annotations whose text visibility is on; default one
  /// value "".
  SoMFString sliceText;
  /// Value of each slice, its share of the sum giving the slice's angle and percentage; default
  /// one value 0.
  SoMFFloat sliceValue;
  /// Colours of the slices: slice k takes colour k modulo the count, whether or not grouping is on
  /// (the slices that stay keep their colours), and the grouped slice takes the last colour, so
  /// with one colour per slice it shares the last slice's. Default one colour (0, 0, 0): every
  /// slice black. An empty list sets no colour (the slices take the material in force).
  SoMFColor sliceColor;
  /// Orientation of the internal annotations: RADIAL_INT_POS or HOR_INT_POS (default).
  SoSFEnum intAnnotPosition;
  /// Horizontal alignment of the lines of the internal annotations: LEFT_ALIGN, CENTER_ALIGN,
  /// RIGHT_ALIGN, INWARDS_ALIGN (towards the pie) or OUTWARDS_ALIGN (away from it); default
  /// CENTER_ALIGN.
  SoSFEnum intAnnotAlignment;
  /// Internal annotations show the slice text; default FALSE.
  SoSFBool intAnnotTextVisibility;
  /// Internal annotations show the value; default TRUE.
  SoSFBool intAnnotValueVisibility;
  /// Internal annotations show the percentage; default FALSE.
  SoSFBool intAnnotPercentVisibility;
  /// Append intAnnotAddString to the internal value text; default FALSE.
  SoSFBool intAnnotAddStringVisibility;
  /// Font of the internal slice text; "" (default): the text attributes' font.
  SoSFString intAnnotTextFontName;
  /// Height of the internal slice text, fraction of the domain's x size; 0 or less (default): 0.025.
  SoSFFloat intAnnotTextFontSize;
  /// Font of the internal value text; "" (default): the text attributes' font.
  SoSFString intAnnotValueFontName;
  /// Height of the internal value text, fraction of the domain's x size; 0 or less (default): 0.025.
  SoSFFloat intAnnotValueFontSize;
  /// Font of the internal percentage text; "" (default): the text attributes' font.
  SoSFString intAnnotPercentFontName;
  /// Height of the internal percentage text, fraction of the domain's x size; 0 or less (default): 0.025.
  SoSFFloat intAnnotPercentFontSize;
  /// Text appended to the internal value text; default "".
  SoSFString intAnnotAddString;
  /// Distance of the internal annotations from the centre, in the chart's model units like
  /// `radius`; 0 or less (default): 0.6667 x radius.
  SoSFFloat intAnnotDistance;
  /// Placement of the external annotations at the leader's end: RADIAL_EXT_POS along the
  /// radius, HOR_EXT_POS (default) a horizontal last leg, HOR_ALIGNED_EXT_POS on two horizontal
  /// lines above and below the pie, VERT_ALIGNED_EXT_POS on two vertical lines left and right of
  /// it, SQUARE_ALIGNED_EXT_POS on a square around it.
  SoSFEnum extAnnotPosition;
  /// Horizontal alignment of the lines of the external annotations: LEFT_ALIGN, CENTER_ALIGN,
  /// RIGHT_ALIGN, INWARDS_ALIGN (towards the pie) or OUTWARDS_ALIGN (away from it); default
  /// INWARDS_ALIGN.
  SoSFEnum extAnnotAlignment;
  /// External annotations show the slice text; default TRUE.
  SoSFBool extAnnotTextVisibility;
  /// External annotations show the value; default FALSE.
  SoSFBool extAnnotValueVisibility;
  /// External annotations show the percentage; default FALSE.
  SoSFBool extAnnotPercentVisibility;
  /// Append extAnnotAddString to the external value text; default FALSE.
  SoSFBool extAnnotAddStringVisibility;
  /// Font of the external slice text; "" (default): the text attributes' font.
  SoSFString extAnnotTextFontName;
  /// Height of the external slice text, fraction of the domain's x size; 0 or less (default): 0.025.
  SoSFFloat extAnnotTextFontSize;
  /// Font of the external value text; "" (default): the text attributes' font.
  SoSFString extAnnotValueFontName;
  /// Height of the external value text, fraction of the domain's x size; 0 or less (default): 0.025.
  SoSFFloat extAnnotValueFontSize;
  /// Font of the external percentage text; "" (default): the text attributes' font.
  SoSFString extAnnotPercentFontName;
  /// Height of the external percentage text, fraction of the domain's x size; 0 or less (default): 0.025.
  SoSFFloat extAnnotPercentFontSize;
  /// Text appended to the external value text; default "".
  SoSFString extAnnotAddString;
  /// First leg of the external leader: its distance from the centre, in model units like
  /// `radius`; 0 or less (default): 1.05 x radius.
  SoSFFloat extAnnotDistance1;
  /// Second leg of the external leader, along the radius, in model units; 0 or less (default):
  /// 0.1 x radius.
  SoSFFloat extAnnotDistance2;
  /// Third leg of the external leader, its last bend (horizontal with HOR_EXT_POS), in model
  /// units; 0 or less (default): 0.2 x radius.
  SoSFFloat extAnnotDistance3;
  /// External annotations have a leader arrow; default TRUE.
  SoSFBool arrowVisibility;
  /// Width of the leader's head, domain-relative as the arrow builder's; 0 or less (default): 0.015.
  SoSFFloat arrowHeight;
  /// Length of the leader's head, domain-relative; 0 or less (default): 0.015.
  SoSFFloat arrowWidth;
  /// Small slices are grouped into one; default TRUE.
  SoSFBool sliceGroupActive;
  /// Value below which a slice is small and grouped: a percentage of the total (PERCENTAGE) or a
  /// value in the slices' units (ABSOLUTE), as `sliceGroupFlagMin` says; default 5.
  SoSFFloat sliceGroupMinValue;
  /// The threshold is a PERCENTAGE (default) of the total or an ABSOLUTE value.
  SoSFEnum sliceGroupFlagMin;
  /// Name text of the slice that gathers the small slices when `sliceGroupActive` is TRUE;
  /// default "Others".
  SoSFString sliceGroupString;
  /// Slice numbers to pull out of the pie (negative: the grouped slice); default one value 0.
  SoMFShort sliceToTranslateNumber;
  /// Distance, in the chart's model units, by which the slice of the same entry in
  /// `sliceToTranslateNumber` is pulled out; default one value 0.
  SoMFFloat sliceToTranslateValue;
  /// Angle between arc points, radians; default 2 degrees.
  SoSFFloat sliceAngleStep;

  static void initClass();

  /// The slice number of the slice a picked path ends on (-1 for the grouped slice); FALSE when
  /// the path does not hold this chart or its tail is not a slice node.
  int getPickedSliceNumber(const SoPath* path, int& sliceNumber) const;
  /// Pulls slice `sliceNumber` (negative: the grouped slice) out by `distance`; a number
  /// outside the short range is refused.
  void setSliceToTranslate(int sliceNumber, float distance);
  float getSliceToTranslate(int sliceNumber) const;

  void setMiscTextAttr(PbMiscTextAttr* attr);
  const PbMiscTextAttr* getMiscTextAttr() const;
  void setFormat(PbNumericDisplayFormat* format);
  const PbNumericDisplayFormat* getFormat() const;

  void basicObjectChange(PbBase* obj) override;

  /// One annotation font: name and size in model units.
  struct FontAttr {
    SbString name;
    float size = 0.0f;
  };
  /// Per displayed slice (and the grouped slice) what the rebuild computed.
  struct SliceAttr {
    float value = 0.0f;
    float percent = 0.0f;
    SbString name;
    SbString valueText;
    SbString percentText;
    float translation = 0.0f;
  };
  /// What a rebuild reads of the fields and attributes.
  struct PieChartAttr {
    enum FontIndex { INT_TEXT, EXT_TEXT, INT_VALUE, EXT_VALUE, INT_PERCENT, EXT_PERCENT };
    FontAttr fonts[6];
    float intDistance = 0.0f, extDistance1 = 0.0f, extDistance2 = 0.0f, extDistance3 = 0.0f;
    float arrowWidth = 0.0f, arrowHeight = 0.0f;
    char endLineChar = '\n';
    int lineLength = 0;
    int numSlices = 0;
    /// Display codes: slice number + 1, or -(numSlices + 1) for the grouped slice (last).
    std::vector<int> display;
    std::vector<SliceAttr> slices;
    SliceAttr grouped;
  };

protected:
  /// The defaults (an instance made by type name draws nothing).
  PoPieChart();
  PoPieChart(int isDefault, float radius, short numSlices, const char** texts, const float* values, int numColors,
             const SbColor* colors);
  virtual ~PoPieChart();

  void setDefaultOnNonWritingFields() override;

  void savePieChartAttr();
  void computeSlicePartValuesToDisplay();
  void computeSliceNames();
  /// Formats `values` (one per display entry) as value texts (isPercent 0) or percentage texts.
  void computeStringsToDisplay(const float* values, int count, int isPercent);
  void resetAllPart();

  /// The display entry's slice record (the grouped slice for the negative code).
  SliceAttr& sliceOf(int displayCode);
  /// Angles of the display entries, counter-clockwise from 0: start of entry i is ends[i - 1].
  std::vector<float> sliceEnds() const;
  /// The rebuild frame shared by the 2D and 3D charts: false (parts emptied) when nothing can be
  /// drawn; otherwise the snapshot, display list, names are ready.
  bool prepareRebuild(const char* method, std::initializer_list<const SoField*> ownFields, RebuildEnd& ending);
  /// The value and percentage texts, then the annotations.
  void finishRebuild(const SbVec2f& center, const SbVec2f& zRange);
  /// The arc of display entry `index` about the pie centre `center` (moved out by the slice's
  /// translation): `count` arc points followed by the slice centre. Also the slice material, when
  /// there are colours, added to `group`.
  const SbVec3f* slicePoints(size_t index, const std::vector<float>& ends, const SbVec2f& center, int& count,
                             SoGroup* group);

  void drawInternalAnnotations(const SbVec2f& center, const SbVec2f& zRange);
  void drawExternalAnnotations(const SbVec2f& center, const SbVec2f& zRange);
  void drawInternalAnnot(int displayCode, const SbVec2f& position, const SbVec2f& zRange, AnnotPosPieChart side,
                         int numLines, float angle, PiText* text, PiText* value, PiText* percent, SoGroup* boxGroup,
                         SoGroup* borderGroup);
  void drawExternalAnnot(int displayCode, const SbVec3f& anchor, const SbVec2f& zRange, AnnotPosPieChart side,
                         int numLines, float angle, PiText* text, PiText* value, PiText* percent, SoGroup* boxGroup,
                         SoGroup* borderGroup);

  PieChartAttr m_pieChartAttr;

private:
  struct AnnotLayout;
  /// The lines of one annotation, measured with their builders, and the box around them.
  AnnotLayout measureAnnot(int displayCode, bool external, PiText* text, PiText* value, PiText* percent) const;
  /// Builds the box, its outline and the visible lines: the box spans x0..x1 around the
  /// vertical centre yc, the lines stand at lineX with the given horizontal alignment, and all
  /// of it turns by `angle` about `pivot`.
  void emitAnnot(const AnnotLayout& layout, int displayCode, float x0, float x1, float yc, float lineX,
                 int horAlignment, float angle, const SbVec2f& pivot, float zBox, float zText, PiText* text,
                 PiText* value, PiText* percent, SoGroup* boxGroup, SoGroup* borderGroup);

  /// Sets the five parts of the internal or external annotations and the fonts of their visible
  /// lines.
  void setAnnotParts(bool external, SoNode* const (&groups)[5], const bool (&visible)[3]);

  /// The arc builder of the slices, whose points stay valid until the next slice.
  PiCircleArc2 m_arc;
  PbMiscTextAttr m_embeddedTextAttr;
  PbMiscTextAttr* m_textAttr;
  PbNumericDisplayFormat m_embeddedFormat;
  PbNumericDisplayFormat* m_format;
};

#endif
