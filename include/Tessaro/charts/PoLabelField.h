#ifndef TESSARO_POLABELFIELD_H
#define TESSARO_POLABELFIELD_H

#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>

class SoMatrixTransform;

/// A text at each 2D point of `point`: string i, the formatted value i, or both, joined side by
/// side or one above the other (`concatType`). Strings are used only when there are exactly as
/// many as points, and so are values; an empty string adds nothing.
///
/// Numbers are formatted with the format given by setFormat, else the current numeric display
/// format; when that format chooses a power of ten p, every number is followed by "E<p>" and a
/// line break. With COORDINATE_IN_CURRENT_UNIT the points are plain coordinates and `fontSize`
/// an absolute size. With COORDINATE_IN_DOMAIN the font size is `fontSize` times the domain's
/// larger extent, and the part `transform` squeezes the shorter domain axis while the points are
/// stretched by the same ratio, so that each text lands on its point and keeps its shape. A
/// domain change alone does not rebuild the kit.
///
/// Parts, under `alternateRep`, null by default:
/// @verbatim
///   transform   SoMatrixTransform, set by the kit in COORDINATE_IN_DOMAIN (otherwise left for the
///               application; a scale the kit made is removed when the mode changes)
///   labelField  SoGroup of the texts (generated; null without points)
/// @endverbatim
/// and "appearance.font", whose size the kit sets. Drawn unlit (BASE_COLOR).
class PoLabelField : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoLabelField);

  PO_KIT_CATALOG_ENTRY_HEADER(transform);
  PO_KIT_CATALOG_ENTRY_HEADER(labelField);

public:
  enum Justification { LEFT = 0, RIGHT = 1, CENTER = 2 };
  enum VerticalJustification { TOP = 0, CAP = 1, HALF = 2, BASE = 3, BOTTOM = 4 };
  enum ConcatType { STRING_BEFORE_VALUE = 0, VALUE_BEFORE_STRING = 1, STRING_ABOVE_VALUE = 2, VALUE_ABOVE_STRING = 3 };
  enum CoordinateType { COORDINATE_IN_DOMAIN = 0, COORDINATE_IN_CURRENT_UNIT = 1 };

  /// Text positions, read as `coordinateType` says; their number is the number of texts (default
  /// one point (0, 0)).
  SoMFVec2f point;
  /// One string per point; default one value "".
  SoMFString string;
  /// One number per point, used only when there are as many as points; default one value 0.
  SoMFFloat value;
  /// How a string and a number are joined: STRING_BEFORE_VALUE (default) and VALUE_BEFORE_STRING
  /// on one line with a space between, STRING_ABOVE_VALUE and VALUE_ABOVE_STRING on two lines.
  SoSFEnum concatType;
  /// Font size: in the current units with COORDINATE_IN_CURRENT_UNIT, a fraction of the larger
  /// domain extent with COORDINATE_IN_DOMAIN (default 1).
  SoSFFloat fontSize;
  /// Horizontal alignment of each text on its point: LEFT (default, the text starts at the
  /// point), CENTER or RIGHT.
  SoSFEnum justification;
  /// Vertical alignment of each text on its point: TOP, CAP (the top of the capitals), HALF,
  /// BASE (default, the base line of the last line) or BOTTOM.
  SoSFEnum verticalJustification;
  /// Meaning of the points and of `fontSize`: COORDINATE_IN_CURRENT_UNIT (default) the current
  /// units as they are; COORDINATE_IN_DOMAIN domain coordinates, texts kept in the proportions of
  /// a square domain and `fontSize` a fraction of its larger extent.
  SoSFEnum coordinateType;

  static void initClass();
  PoLabelField();

  void basicObjectChange(PbBase* obj) override;

  /// Formats the numbers with `format` (the application's; null: the state's format again).
  void setFormat(PbNumericDisplayFormat* format);
  /// The format given, or during a rebuild decision the state's.
  const PbNumericDisplayFormat* getFormat() const;

protected:
  RebuildEnd buildParts() override;
  virtual ~PoLabelField();

  void setDefaultOnNonWritingFields() override;

private:
  /// The text of point i from its string and number parts, joined by `concatType` `kind`.
  SbString composeText(int i, int numPoints, const SbString& numberText, int kind) const;

  PbNumericDisplayFormat m_embeddedFormat;
  PbNumericDisplayFormat* m_format;
  /// The domain scale this kit last set as `transform`, to tell it from the application's.
  SoMatrixTransform* m_domainScale = nullptr;
};

#endif
