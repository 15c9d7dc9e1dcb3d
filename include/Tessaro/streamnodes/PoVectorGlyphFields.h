#ifndef TESSARO_POVECTORGLYPHFIELDS_H
#define TESSARO_POVECTORGLYPHFIELDS_H

// The enumerations, fields and parts shared by the vector glyph representations of 2D and 3D
// meshes (PoMesh2DVec, PoMesh3DVec and its cross sections), declared once for both classes.

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>

// clang-format off
#define PO_VECTOR_GLYPH_ENUMS                                                                      \
  enum EliminationStatus { NONE = 0, TOO_SMALL = 1, TOO_LONG = 2, TOO_SMALL_OR_LONG = 3 };         \
  enum BodyShape { NO_BODY = 0, LINE = 1, CYLINDER = 2 };                                          \
  enum BodyLengthType { CONSTANT_LENGTH = 0, RELATIVE_LENGTH = 1 };                                \
  enum BodyRadiusType { CONSTANT_RADIUS = 0, RELATIVE_RADIUS = 1 };                                \
  enum BodyColoringType { CONSTANT_COLOR = 0, MODULE_MAPPING_COLOR = 1, SCALAR_MAPPING_COLOR = 2 };\
  typedef BodyColoringType StartArrowColoringType;                                                 \
  typedef BodyColoringType EndArrowColoringType;                                                   \
  enum StartArrowShape { NO_SHAPE = 0, POINT = 1, CHEVRON = 2, TRIANGLE = 3, RECTANGLE = 4,        \
                         CONE = 5, BOX = 6, SPHERE = 7, INDIRECT_CHEVRON = 8,                      \
                         INDIRECT_TRIANGLE = 9, INDIRECT_CONE = 10 };                              \
  typedef StartArrowShape EndArrowShape;                                                           \
  enum StartArrowHeightType { CONSTANT_HEIGHT = 0, RELATIVE_HEIGHT = 1 };                          \
  typedef StartArrowHeightType EndArrowHeightType;

/// The fields of the vector glyphs, shared by PoMesh2DVec, PoMesh3DVec and its cross sections.
/// A glyph's length is the distance from its anchor (the node) to its tip; pattern sizes go to
/// PiArrow, which shapes them in the domain's normalised space.
/// - `density`: keeps one vector out of this many, counted over every offered vector in node
///   order (the first is always kept; 0 or less keeps only the first); default 1.
/// - `eliminationStatus`: which vectors are dropped by their module (length): NONE (default)
///   none, TOO_SMALL those below `minLength`, TOO_LONG those above `maxLength`,
///   TOO_SMALL_OR_LONG both; a module equal to a bound is kept.
/// - `minLength`: module below which TOO_SMALL and TOO_SMALL_OR_LONG drop a vector, in the
///   units of the vectors set; default 0.
/// - `maxLength`: module above which TOO_LONG and TOO_SMALL_OR_LONG drop a vector, in the units
///   of the vectors set; default 1e30.
/// - `bodyShape`: shape of the body from anchor to tip: NO_BODY, LINE (default) or CYLINDER.
/// - `bodyLengthType`: RELATIVE_LENGTH (default): the glyph is the vector times
///   `bodyLengthFactor`; CONSTANT_LENGTH: the unit vector of the same direction times it, so
///   every glyph is `bodyLengthFactor` long in mesh coordinates.
/// - `bodyLengthFactor`: length factor of the glyphs as `bodyLengthType` reads it (mesh units
///   per unit of the vectors, or mesh units); 0 or less draws nothing; default 1.
/// - `bodyRadiusType`: CONSTANT_RADIUS (default): the body radius is `bodyRadiusFactor`;
///   RELATIVE_RADIUS: `bodyRadiusFactor` times the glyph's length.
/// - `bodyRadiusFactor`: body radius as `bodyRadiusType` reads it, handed to PiArrow: the radius
///   of a CYLINDER body, or, for a LINE body drawn glyph by glyph, a line width in pixels when
///   above 1; default 0.02.
/// - `bodyColoringType`: colouring of the bodies: CONSTANT_COLOR (default) the material of
///   `bodyApp` or of the state; MODULE_MAPPING_COLOR the vector's module through the module data
///   mapping; SCALAR_MAPPING_COLOR the value of the set `valuesIndex` at the node through the
///   data mapping (either falls back to CONSTANT_COLOR without its mapping or set).
/// - `startArrowShape`: pattern at the anchor: NO_SHAPE (default), POINT, CHEVRON, TRIANGLE,
///   RECTANGLE (centred on the point), CONE, BOX, SPHERE, or INDIRECT_CHEVRON,
///   INDIRECT_TRIANGLE, INDIRECT_CONE (pointing back along the glyph, their base beyond it).
/// - `startArrowHeightType`: CONSTANT_HEIGHT: the start pattern's height is
///   `startArrowHeightFactor`; RELATIVE_HEIGHT (default): that factor times the glyph's length.
/// - `startArrowHeightFactor`: height (length along the glyph) of the start pattern as
///   `startArrowHeightType` reads it; default 0.1.
/// - `startArrowRadiusFactor`: radius (half width) of the start pattern as a fraction of its
///   height; default 0.5.
/// - `startArrowColoringType`: colouring of the start patterns, with the choices of
///   `bodyColoringType` (CONSTANT_COLOR takes `startArrowApp`); default CONSTANT_COLOR.
/// - `endArrowShape`: pattern at the tip, with the choices of `startArrowShape`; default CHEVRON.
/// - `endArrowHeightType`: CONSTANT_HEIGHT or RELATIVE_HEIGHT (default), as
///   `startArrowHeightType`, for the end pattern.
/// - `endArrowHeightFactor`: height (length along the glyph) of the end pattern as
///   `endArrowHeightType` reads it; default 0.1.
/// - `endArrowRadiusFactor`: radius (half width) of the end pattern as a fraction of its height;
///   default 0.5.
/// - `endArrowColoringType`: colouring of the end patterns, with the choices of
///   `bodyColoringType` (CONSTANT_COLOR takes `endArrowApp`); default CONSTANT_COLOR.
#define PO_VECTOR_GLYPH_FIELDS                                                                     \
  SoSFInt32 density;                                                                               \
  SoSFEnum eliminationStatus;                                                                      \
  SoSFFloat minLength;                                                                             \
  SoSFFloat maxLength;                                                                             \
  SoSFEnum bodyShape;                                                                              \
  SoSFEnum bodyLengthType;                                                                         \
  SoSFFloat bodyLengthFactor;                                                                      \
  SoSFEnum bodyRadiusType;                                                                         \
  SoSFFloat bodyRadiusFactor;                                                                      \
  SoSFEnum bodyColoringType;                                                                       \
  SoSFEnum startArrowShape;                                                                        \
  SoSFEnum startArrowHeightType;                                                                   \
  SoSFFloat startArrowHeightFactor;                                                                \
  SoSFFloat startArrowRadiusFactor;                                                                \
  SoSFEnum startArrowColoringType;                                                                 \
  SoSFEnum endArrowShape;                                                                          \
  SoSFEnum endArrowHeightType;                                                                     \
  SoSFFloat endArrowHeightFactor;                                                                  \
  SoSFFloat endArrowRadiusFactor;                                                                  \
  SoSFEnum endArrowColoringType;

#define PO_VECTOR_GLYPH_PARTS                                                                      \
  PO_KIT_CATALOG_ENTRY_HEADER(bodySep);                                                            \
  PO_KIT_CATALOG_ENTRY_HEADER(bodyApp);                                                            \
  PO_KIT_CATALOG_ENTRY_HEADER(bodyGroup);                                                          \
  PO_KIT_CATALOG_ENTRY_HEADER(startArrowSep);                                                      \
  PO_KIT_CATALOG_ENTRY_HEADER(startArrowApp);                                                      \
  PO_KIT_CATALOG_ENTRY_HEADER(startArrowGroup);                                                    \
  PO_KIT_CATALOG_ENTRY_HEADER(endArrowSep);                                                        \
  PO_KIT_CATALOG_ENTRY_HEADER(endArrowApp);                                                        \
  PO_KIT_CATALOG_ENTRY_HEADER(endArrowGroup);
// clang-format on

#endif
