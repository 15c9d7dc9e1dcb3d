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

// Keep one vector out of `density` (1); drop vectors by their module (`eliminationStatus` NONE,
// `minLength` 0, `maxLength` 1e30); body `bodyShape` LINE, its length the vector times
// `bodyLengthFactor` (RELATIVE_LENGTH, 1) or the factor itself, its radius `bodyRadiusFactor`
// (0.02) or that times the glyph's length; patterns at the anchor (`startArrowShape` NO_SHAPE)
// and at the tip (`endArrowShape` CHEVRON) of height factor 0.1, relative to the glyph's length,
// radius 0.5 of the height; each element coloured CONSTANT_COLOR (its appearance part), by the
// module through the module data mapping, or by the values set `valuesIndex`.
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
