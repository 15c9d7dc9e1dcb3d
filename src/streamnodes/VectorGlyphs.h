#ifndef TESSARO_VECTORGLYPHS_H
#define TESSARO_VECTORGLYPHS_H

// The arrow glyphs of a vector field, shared by PoMesh2DVec, PoMesh3DVec and the vector cross
// sections: vectors are offered one by one (addVector), thinned by density and module, and drawn
// either each at once with PiArrow (elaborated drawing) or collected and drawn at the end as one
// line, point or face set per element for the whole field (quick drawing).

#include "internal/EnumFields.h"

#include <Tessaro/helpers/PiArrow.h>

#include <Inventor/SbColor.h>
#include <Inventor/SbVec3f.h>

#include <functional>
#include <vector>

class PbDataMapping;
class PbDomain;
class PbMesh;
class SoGroup;
class SoMaterial;
class SoNode;

namespace vector_glyphs {

enum Coloring { CONSTANT_COLOR = 0, MODULE_MAPPING_COLOR = 1, SCALAR_MAPPING_COLOR = 2 };
enum Element { BODY = 0, START = 1, END = 2 };

/// The glyph fields of a kit, read once per rebuild.
struct Style {
  int density = 1;
  int elimination = 0;
  float minLength = 0.0f;
  float maxLength = 1e30f;
  int bodyShape = 1;
  int constantLength = 0;
  float lengthFactor = 1.0f;
  int relativeRadius = 0;
  float radiusFactor = 0.02f;
  int shape[3] = {1, 0, 2};          ///< body shape, start pattern, end pattern
  int relativeHeight[3] = {0, 1, 1}; ///< start and end: height relative to the glyph's length
  float heightFactor[3] = {0, 0.1f, 0.1f};
  float radiusRatio[3] = {0, 0.5f, 0.5f};
  int coloring[3] = {0, 0, 0}; ///< requested colouring of the body, start and end

  /// Whether a drawn element asks for colours through a data mapping of the state.
  bool readsMapping() const
  {
    for (int e = 0; e < 3; ++e)
      if (shape[e] != 0 && (coloring[e] == MODULE_MAPPING_COLOR || coloring[e] == SCALAR_MAPPING_COLOR))
        return true;
    return false;
  }
};

/// The colour stored where the mapping gives none: the scene-graph library's default diffuse
/// grey, opaque.
const SbColor c_noColor(0.8f, 0.8f, 0.8f);

class Glyphs {
public:
  /// Lowers each element's colouring to what the inputs allow (a module colouring needs a
  /// module mapping, a scalar colouring a mapping and values); returns true when a drawn element
  /// is coloured through `mapping` or `moduleMapping`.
  bool resolve(const Style& style, const PbDataMapping* mapping, const PbDataMapping* moduleMapping,
               const float* values, int numValues);
  /// The effective colouring of an element after resolve.
  int coloring(int element) const { return m_coloring[element]; }
  bool isQuick() const { return m_quick; }
  /// The style of the last resolve.
  const Style& style() const { return m_style; }

  /// Starts a field into the three groups; `domain` sizes the patterns.
  void start(const PbDomain* domain, SoGroup* body, SoGroup* startGroup, SoGroup* endGroup);
  /// Offers one vector at `point`; `scalar`, when given, is the value that colours it, else the
  /// values set at the vector's position in the offering order (when within the set).
  void addVector(const SbVec3f& point, const SbVec3f& vector, const float* scalar = nullptr);
  /// Builds the quick drawing's nodes (nothing to do after an elaborated drawing).
  void finish();

  /// Vectors offered and drawn since start.
  int numOffered() const { return m_seen; }
  int numDrawn() const { return m_numStored; }

private:
  bool quickDrawable(int element) const;
  void mapped(const PbDataMapping* mapping, float value, SbColor& color, float& transparency) const;
  void drawElaborated(int index, const SbVec3f& anchor, const SbVec3f& tip, float module, const float* scalar);
  void storeQuick(int index, const SbVec3f& anchor, const SbVec3f& tip, float module, const float* scalar);
  void buildPattern(int element, SoGroup* group);
  void buildBodies(SoGroup* group);
  SoMaterial* quickMaterial(int element) const;

  Style m_style;
  const PbDataMapping* m_mapping = nullptr;
  const PbDataMapping* m_moduleMapping = nullptr;
  const float* m_values = nullptr;
  int m_numValues = 0;
  const PbDomain* m_domain = nullptr;
  int m_coloring[3] = {0, 0, 0};
  bool m_quick = true;
  bool m_needModule = false;
  bool m_needScalar = false;
  SoGroup* m_groups[3] = {nullptr, nullptr, nullptr};
  PiArrow m_arrow;
  int m_seen = 0;
  int m_nextKept = 0;

  // Quick drawing: anchor and tip of every stored vector, its colours and transparencies.
  std::vector<SbVec3f> m_points;
  std::vector<SbColor> m_moduleColors;
  std::vector<float> m_moduleTransparencies;
  std::vector<SbColor> m_scalarColors;
  std::vector<float> m_scalarTransparencies;
  int m_numStored = 0;
};

/// Offers every node of `mesh` in node order with its vector: a 3D mesh's node where it stands,
/// a 2D one (`flat`) at the height `z` gives it, or 0 without heights.
void offerNodes(Glyphs& glyphs, const PbMesh& mesh, const SbVec3f* vectors, bool flat, const float* z = nullptr);

// The glyph steps of the vector kits (PoMesh2DVec, PoMesh3DVec), whose parts bodyGroup,
// startArrowGroup and endArrowGroup hold the glyphs. A kit hands in what the steps read of it,
// and its own part setter.

/// Sets a part of the kit being built: its SoBaseKit::setAnyPart.
using SetPart = std::function<void(const char* part, SoNode* node)>;

/// Lowers the colourings of `glyphs` for `style`, the kit's data mapping and module data mapping
/// and the per-node values set `valuesIndex` of `mesh` (a set bound per cell colours nothing).
void resolveForMesh(Glyphs& glyphs, const Style& style, const PbMesh* mesh, int valuesIndex,
                    const PbDataMapping* mapping, const PbDataMapping* moduleMapping);
/// Starts `glyphs` into three new groups, held in `groups` until finishGroups; `domain` sizes the
/// patterns.
void startGroups(Glyphs& glyphs, SoGroup* (&groups)[3], const PbDomain* domain);
/// Ends `glyphs` and hands `groups` over to the group parts.
void finishGroups(Glyphs& glyphs, SoGroup* (&groups)[3], const SetPart& setPart);
/// Empties the group parts (and the material of the appearance part).
void clearParts(const SetPart& setPart);
/// The glyph build of a vector kit after its preRebuild: `offer` offers the vectors of `mesh`
/// between the start and the end of the field; a null or empty mesh, no `vectors` or glyphs
/// without length empty the group parts instead.
void build(Glyphs& glyphs, SoGroup* (&groups)[3], const PbMesh* mesh, const void* vectors, const PbDomain* domain,
           const SetPart& setPart, const std::function<void()>& offer);

} // namespace vector_glyphs

// Declares, in a kit constructor, the fields, enumerations and parts of PO_VECTOR_GLYPH_FIELDS.
#define PO_VECTOR_GLYPH_CONSTRUCT()                                                                                    \
  do {                                                                                                                 \
    PO_ADD_FIELD(density, (1));                                                                                        \
    PO_ADD_FIELD(eliminationStatus, (NONE));                                                                           \
    PO_ADD_FIELD(minLength, (0.0f));                                                                                   \
    PO_ADD_FIELD(maxLength, (1e30f));                                                                                  \
    PO_ADD_FIELD(bodyShape, (LINE));                                                                                   \
    PO_ADD_FIELD(bodyLengthType, (RELATIVE_LENGTH));                                                                   \
    PO_ADD_FIELD(bodyLengthFactor, (1.0f));                                                                            \
    PO_ADD_FIELD(bodyRadiusType, (CONSTANT_RADIUS));                                                                   \
    PO_ADD_FIELD(bodyRadiusFactor, (0.02f));                                                                           \
    PO_ADD_FIELD(bodyColoringType, (CONSTANT_COLOR));                                                                  \
    PO_ADD_FIELD(startArrowShape, (NO_SHAPE));                                                                         \
    PO_ADD_FIELD(startArrowHeightType, (RELATIVE_HEIGHT));                                                             \
    PO_ADD_FIELD(startArrowHeightFactor, (0.1f));                                                                      \
    PO_ADD_FIELD(startArrowRadiusFactor, (0.5f));                                                                      \
    PO_ADD_FIELD(startArrowColoringType, (CONSTANT_COLOR));                                                            \
    PO_ADD_FIELD(endArrowShape, (CHEVRON));                                                                            \
    PO_ADD_FIELD(endArrowHeightType, (RELATIVE_HEIGHT));                                                               \
    PO_ADD_FIELD(endArrowHeightFactor, (0.1f));                                                                        \
    PO_ADD_FIELD(endArrowRadiusFactor, (0.5f));                                                                        \
    PO_ADD_FIELD(endArrowColoringType, (CONSTANT_COLOR));                                                              \
    PO_DEFINE_ENUM_VALUE(EliminationStatus, NONE);                                                                     \
    PO_DEFINE_ENUM_VALUE(EliminationStatus, TOO_SMALL);                                                                \
    PO_DEFINE_ENUM_VALUE(EliminationStatus, TOO_LONG);                                                                 \
    PO_DEFINE_ENUM_VALUE(EliminationStatus, TOO_SMALL_OR_LONG);                                                        \
    PO_DEFINE_ENUM_VALUE(BodyShape, NO_BODY);                                                                          \
    PO_DEFINE_ENUM_VALUE(BodyShape, LINE);                                                                             \
    PO_DEFINE_ENUM_VALUE(BodyShape, CYLINDER);                                                                         \
    PO_DEFINE_ENUM_VALUE(BodyLengthType, CONSTANT_LENGTH);                                                             \
    PO_DEFINE_ENUM_VALUE(BodyLengthType, RELATIVE_LENGTH);                                                             \
    PO_DEFINE_ENUM_VALUE(BodyRadiusType, CONSTANT_RADIUS);                                                             \
    PO_DEFINE_ENUM_VALUE(BodyRadiusType, RELATIVE_RADIUS);                                                             \
    PO_VECTOR_GLYPH_COLORING_ENUM(BodyColoringType);                                                                   \
    PO_VECTOR_GLYPH_COLORING_ENUM(StartArrowColoringType);                                                             \
    PO_VECTOR_GLYPH_COLORING_ENUM(EndArrowColoringType);                                                               \
    PO_VECTOR_GLYPH_SHAPE_ENUM(StartArrowShape);                                                                       \
    PO_VECTOR_GLYPH_SHAPE_ENUM(EndArrowShape);                                                                         \
    PO_DEFINE_ENUM_VALUE(StartArrowHeightType, CONSTANT_HEIGHT);                                                       \
    PO_DEFINE_ENUM_VALUE(StartArrowHeightType, RELATIVE_HEIGHT);                                                       \
    PO_DEFINE_ENUM_VALUE(EndArrowHeightType, CONSTANT_HEIGHT);                                                         \
    PO_DEFINE_ENUM_VALUE(EndArrowHeightType, RELATIVE_HEIGHT);                                                         \
    PO_SET_ENUM_TYPE(eliminationStatus, EliminationStatus);                                                            \
    PO_SET_ENUM_TYPE(bodyShape, BodyShape);                                                                            \
    PO_SET_ENUM_TYPE(bodyLengthType, BodyLengthType);                                                                  \
    PO_SET_ENUM_TYPE(bodyRadiusType, BodyRadiusType);                                                                  \
    PO_SET_ENUM_TYPE(bodyColoringType, BodyColoringType);                                                              \
    PO_SET_ENUM_TYPE(startArrowShape, StartArrowShape);                                                                \
    PO_SET_ENUM_TYPE(startArrowHeightType, StartArrowHeightType);                                                      \
    PO_SET_ENUM_TYPE(startArrowColoringType, StartArrowColoringType);                                                  \
    PO_SET_ENUM_TYPE(endArrowShape, EndArrowShape);                                                                    \
    PO_SET_ENUM_TYPE(endArrowHeightType, EndArrowHeightType);                                                          \
    PO_SET_ENUM_TYPE(endArrowColoringType, EndArrowColoringType);                                                      \
    PO_ADD_PART(bodySep, SoSeparator, "alternateRep", "startArrowSep");                                                \
    PO_ADD_PART(bodyApp, SoAppearanceKit, "bodySep", "bodyGroup");                                                     \
    PO_ADD_PART(bodyGroup, SoGroup, "bodySep", "");                                                                    \
    PO_ADD_PART(startArrowSep, SoSeparator, "alternateRep", "endArrowSep");                                            \
    PO_ADD_PART(startArrowApp, SoAppearanceKit, "startArrowSep", "startArrowGroup");                                   \
    PO_ADD_PART(startArrowGroup, SoGroup, "startArrowSep", "");                                                        \
    PO_ADD_PART(endArrowSep, SoSeparator, "alternateRep", "");                                                         \
    PO_ADD_PART(endArrowApp, SoAppearanceKit, "endArrowSep", "endArrowGroup");                                         \
    PO_ADD_PART(endArrowGroup, SoGroup, "endArrowSep", "");                                                            \
  } while (0)

#define PO_VECTOR_GLYPH_COLORING_ENUM(_type_)                                                                          \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "CONSTANT_COLOR", CONSTANT_COLOR);                                                \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "MODULE_MAPPING_COLOR", MODULE_MAPPING_COLOR);                                    \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "SCALAR_MAPPING_COLOR", SCALAR_MAPPING_COLOR)

#define PO_VECTOR_GLYPH_SHAPE_ENUM(_type_)                                                                             \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "NO_SHAPE", NO_SHAPE);                                                            \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "POINT", POINT);                                                                  \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "CHEVRON", CHEVRON);                                                              \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "TRIANGLE", TRIANGLE);                                                            \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "RECTANGLE", RECTANGLE);                                                          \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "CONE", CONE);                                                                    \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "BOX", BOX);                                                                      \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "SPHERE", SPHERE);                                                                \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "INDIRECT_CHEVRON", INDIRECT_CHEVRON);                                            \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "INDIRECT_TRIANGLE", INDIRECT_TRIANGLE);                                          \
  PO_DEFINE_ENUM_NAMED_VALUE(_type_, "INDIRECT_CONE", INDIRECT_CONE)

// The style of a kit's glyph fields.
#define PO_VECTOR_GLYPH_STYLE(_style_)                                                                                 \
  do {                                                                                                                 \
    _style_.density = density.getValue();                                                                              \
    _style_.elimination = eliminationStatus.getValue();                                                                \
    _style_.minLength = minLength.getValue();                                                                          \
    _style_.maxLength = maxLength.getValue();                                                                          \
    /* A shape outside its enumeration draws nothing of that element (PO_VECTOR_GLYPH_REPORT warns). */                \
    _style_.bodyShape = tessaro::enumfields::valueOr(bodyShape, NO_BODY);                                              \
    _style_.constantLength = bodyLengthType.getValue() == CONSTANT_LENGTH;                                             \
    _style_.lengthFactor = bodyLengthFactor.getValue();                                                                \
    _style_.relativeRadius = bodyRadiusType.getValue() == RELATIVE_RADIUS;                                             \
    _style_.radiusFactor = bodyRadiusFactor.getValue();                                                                \
    _style_.shape[0] = _style_.bodyShape;                                                                              \
    _style_.shape[1] = tessaro::enumfields::valueOr(startArrowShape, NO_SHAPE);                                        \
    _style_.shape[2] = tessaro::enumfields::valueOr(endArrowShape, NO_SHAPE);                                          \
    _style_.relativeHeight[1] = startArrowHeightType.getValue() == RELATIVE_HEIGHT;                                    \
    _style_.relativeHeight[2] = endArrowHeightType.getValue() == RELATIVE_HEIGHT;                                      \
    _style_.heightFactor[1] = startArrowHeightFactor.getValue();                                                       \
    _style_.heightFactor[2] = endArrowHeightFactor.getValue();                                                         \
    _style_.radiusRatio[1] = startArrowRadiusFactor.getValue();                                                        \
    _style_.radiusRatio[2] = endArrowRadiusFactor.getValue();                                                          \
    _style_.coloring[0] = bodyColoringType.getValue();                                                                 \
    _style_.coloring[1] = startArrowColoringType.getValue();                                                           \
    _style_.coloring[2] = endArrowColoringType.getValue();                                                             \
  } while (0)

// Warns, once per rebuild, of each glyph shape outside its enumeration (the style draws none).
#define PO_VECTOR_GLYPH_REPORT(_method_)                                                                               \
  do {                                                                                                                 \
    for (const SoSFEnum* shapeField : {&bodyShape, &startArrowShape, &endArrowShape})                                  \
      tessaro::enumfields::checked(*shapeField, _method_);                                                             \
  } while (0)

#define PO_VECTOR_GLYPH_WATCHED                                                                                        \
  &density, &eliminationStatus, &minLength, &maxLength, &bodyShape, &bodyLengthType, &bodyLengthFactor,                \
    &bodyRadiusType, &bodyRadiusFactor, &bodyColoringType, &startArrowShape, &startArrowHeightType,                    \
    &startArrowHeightFactor, &startArrowRadiusFactor, &startArrowColoringType, &endArrowShape, &endArrowHeightType,    \
    &endArrowHeightFactor, &endArrowRadiusFactor, &endArrowColoringType

#endif
