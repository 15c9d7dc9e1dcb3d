/*
 * Turns a stream of vectors into arrow glyphs in three scene groups: body, start pattern and end
 * pattern. resolve fixes the style, the colourings that can be honoured and the drawing mode;
 * start then resets the counters and takes the groups, addVector filters and places each vector,
 * and finish completes the field. In quick mode addVector only stores points and colours, and
 * finish makes one shape per element from them; otherwise each glyph becomes PiArrow geometry at
 * once. The free functions at the end run this sequence for a mesh and hand the groups to a kit's
 * parts.
 */
#include "VectorGlyphs.h"

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/mesh/PbMesh.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <cmath>
#include <cstdint>

namespace vector_glyphs {

namespace {

// One NaN or infinite coordinate fails the whole point. In quick drawing all glyphs share one
// coordinate node per element, so a single bad point would spoil the bounds of the entire set.
bool isFinite(const SbVec3f& p)
{
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

} // namespace

// Must run before start, which reads the style, colourings and mode set here. The mappings and
// values are kept as pointers, so they have to stay alive until finish has returned.
bool Glyphs::resolve(const Style& style, const PbDataMapping* mapping, const PbDataMapping* moduleMapping,
                     const float* values, int numValues)
{
  m_style = style;
  m_mapping = mapping;
  m_moduleMapping = moduleMapping;
  m_values = values;
  m_numValues = values ? numValues : 0;
  bool needsMapping = false;
  for (int e = 0; e < 3; ++e) {
    int c = style.coloring[e];
    if (c == MODULE_MAPPING_COLOR && !moduleMapping)
      c = CONSTANT_COLOR;
    else if (c == SCALAR_MAPPING_COLOR && (!mapping || !values))
      c = CONSTANT_COLOR;
    else if (c != MODULE_MAPPING_COLOR && c != SCALAR_MAPPING_COLOR)
      c = CONSTANT_COLOR;
    // Any unknown colouring number has become constant too. A mapped colouring stored here
    // therefore guarantees a non-null mapping, which drawElaborated, storeQuick and quickMaterial
    // dereference without testing.
    m_coloring[e] = c;
    needsMapping = needsMapping || (c != CONSTANT_COLOR && style.shape[e] != 0);
  }
  // Quick drawing needs all elements to qualify: a single cone at one end, or a cylinder body,
  // sends the whole field through PiArrow.
  m_quick = (style.bodyShape == PiArrow::NO_BODY || style.bodyShape == PiArrow::LINE) && !style.relativeRadius &&
            quickDrawable(START) && quickDrawable(END);
  return needsMapping;
}

// Tells whether one shape node can hold this pattern for the whole field. Flat patterns can, as
// their size lies in their corner coordinates.
bool Glyphs::quickDrawable(int element) const
{
  switch (m_style.shape[element]) {
  case PiArrow::NO_SHAPE:
  case PiArrow::CHEVRON:
  case PiArrow::INDIRECT_CHEVRON:
  case PiArrow::TRIANGLE:
  case PiArrow::INDIRECT_TRIANGLE:
  case PiArrow::RECTANGLE: return true;
  // A point's size comes from one draw style shared by the whole set, so a size that varies with
  // each glyph's length cannot be drawn this way.
  case PiArrow::POINT: return !m_style.relativeHeight[element];
  default: return false;
  }
}

// Keeps what resolve decided and drops everything gathered from an earlier field. The groups are
// not referenced here; the caller must keep them alive through finish.
void Glyphs::start(const PbDomain* domain, SoGroup* body, SoGroup* startGroup, SoGroup* endGroup)
{
  m_domain = domain;
  m_groups[BODY] = body;
  m_groups[START] = startGroup;
  m_groups[END] = endGroup;
  m_seen = 0;
  m_nextKept = 0;
  m_numStored = 0;
  m_points.clear();
  m_moduleColors.clear();
  m_moduleTransparencies.clear();
  m_scalarColors.clear();
  m_scalarTransparencies.clear();
  m_needModule = m_needScalar = false;
  for (int e = 0; e < 3; ++e) {
    // An element that is not drawn must not cause colours to be computed, whatever its colouring
    // asks for.
    if (m_style.shape[e] == 0)
      continue;
    m_needModule = m_needModule || m_coloring[e] == MODULE_MAPPING_COLOR;
    m_needScalar = m_needScalar || m_coloring[e] == SCALAR_MAPPING_COLOR;
  }
  if (m_quick)
    return;
  // Only constant sizes are set on the arrow here, once for the field. Relative ones depend on
  // each glyph's length and are set in drawElaborated.
  m_arrow.setDomain(domain);
  m_arrow.setBodyType(PiArrow::BodyType(m_style.bodyShape));
  if (!m_style.relativeRadius)
    m_arrow.setBodyRadius(m_style.radiusFactor);
  if (!m_style.relativeHeight[START]) {
    m_arrow.setStartHeight(m_style.heightFactor[START]);
    m_arrow.setStartRadius(m_style.heightFactor[START] * m_style.radiusRatio[START]);
  }
  m_arrow.setStartPattern(PiArrow::PatternType(m_style.shape[START]));
  if (!m_style.relativeHeight[END]) {
    m_arrow.setEndHeight(m_style.heightFactor[END]);
    m_arrow.setEndRadius(m_style.heightFactor[END] * m_style.radiusRatio[END]);
  }
  m_arrow.setEndPattern(PiArrow::PatternType(m_style.shape[END]));
}

// Applies density first, then the length limits, then the scaling. With a density of 3, vectors 0,
// 3 and 6 are candidates; if 3 is eliminated by its length, 4 does not take its place.
void Glyphs::addVector(const SbVec3f& point, const SbVec3f& vector, const float* scalar)
{
  // Measured before any scaling: the length limits and the module colouring use the field's own
  // magnitude, not the drawn length.
  const float module = vector.length();
  // Counts every offered vector, including those dropped below, because the index also selects the
  // vector's entry in the values set.
  const int index = m_seen++;
  if (index != m_nextKept)
    return;
  // 64 bits: a huge density must not wrap round to an index already passed.
  const std::int64_t next = std::int64_t(m_nextKept) + m_style.density;
  // A density of 0 or less never moves past an index already seen, so only the first vector is
  // kept.
  m_nextKept = next > INT32_MAX ? INT32_MAX : int(next);
  const bool tooSmall = module < m_style.minLength;
  const bool tooLong = module > m_style.maxLength;
  switch (m_style.elimination) {
  case 1:
    if (tooSmall)
      return;
    break;
  case 2:
    if (tooLong)
      return;
    break;
  case 3:
    if (tooSmall || tooLong)
      return;
    break;
  default: break;
  }
  SbVec3f v = vector;
  // A zero vector stays zero instead of being divided by 0. For vector (3, 4, 0) and a length
  // factor of 2, constant length gives an offset of (1.2, 1.6, 0), relative length (6, 8, 0).
  if (m_style.constantLength && module > 0.0f)
    v /= module;
  const SbVec3f tip = point + v * m_style.lengthFactor;
  // A NaN module passes the length limits, since its comparisons are false; such a vector is
  // stopped here.
  if (!isFinite(point) || !isFinite(tip))
    return;
  if (m_quick)
    storeQuick(index, point, tip, module, scalar);
  else
    drawElaborated(index, point, tip, module, scalar);
}

// Always yields a colour, unlike the lambda in drawElaborated: quick glyphs share one material
// node, so each needs its own entry there.
void Glyphs::mapped(const PbDataMapping* mapping, float value, SbColor& color, float& transparency) const
{
  transparency = 0.0f;
  const SbColor* c =
    mapping->isTransparencyEnabled() ? mapping->getRGBColor(value, transparency) : mapping->getRGBColor(value);
  if (c) {
    color = *c;
    return;
  }
  color = c_noColor;
  // Cleared again in case the lookup wrote a transparency but gave no colour.
  transparency = 0.0f;
}

// Sets the sizes that depend on this glyph, then lets PiArrow add its geometry to the three
// groups. Relative sizes use the drawn length: at length 2, a height factor of 0.1 and a radius
// ratio of 0.5 give height 0.2 and radius 0.1.
void Glyphs::drawElaborated(int index, const SbVec3f& anchor, const SbVec3f& tip, float module, const float* scalar)
{
  const SbVec3f points[2] = {anchor, tip};
  const float length = (tip - anchor).length();
  m_arrow.setCoordinates(2, points);
  if (m_style.relativeRadius)
    m_arrow.setBodyRadius(m_style.radiusFactor * length);
  if (m_style.relativeHeight[START]) {
    m_arrow.setStartHeight(m_style.heightFactor[START] * length);
    m_arrow.setStartRadius(m_style.radiusRatio[START] * length * m_style.heightFactor[START]);
  }
  if (m_style.relativeHeight[END]) {
    m_arrow.setEndHeight(m_style.heightFactor[END] * length);
    m_arrow.setEndRadius(m_style.radiusRatio[END] * length * m_style.heightFactor[END]);
  }
  // A mapping that gives no colour leaves the element with its constant material.
  auto material = [](const PbDataMapping* mapping, float value) -> SoMaterial* {
    float transparency = 0.0f;
    const SbColor* c =
      mapping->isTransparencyEnabled() ? mapping->getRGBColor(value, transparency) : mapping->getRGBColor(value);
    if (!c)
      return nullptr;
    SoMaterial* m = new SoMaterial;
    m->diffuseColor.setValue(*c);
    if (mapping->isTransparencyEnabled())
      m->transparency.setValue(transparency);
    return m;
  };
  SoMaterial* moduleMaterial = nullptr;
  SoMaterial* scalarMaterial = nullptr;
  if (m_needModule)
    moduleMaterial = material(m_moduleMapping, module);
  if (m_needScalar) {
    // The caller's scalar wins over the values set. An index beyond the set gives no value, and
    // the element then gets no material of its own.
    const float* value = scalar ? scalar : index < m_numValues ? m_values + index : nullptr;
    if (value)
      scalarMaterial = material(m_mapping, *value);
  }
  auto materialOf = [&](int element) {
    return m_coloring[element] == MODULE_MAPPING_COLOR   ? moduleMaterial
           : m_coloring[element] == SCALAR_MAPPING_COLOR ? scalarMaterial
                                                         : nullptr;
  };
  // Materials may be shared by the elements of one glyph: held while they are placed.
  if (moduleMaterial)
    moduleMaterial->ref();
  if (scalarMaterial)
    scalarMaterial->ref();
  m_arrow.buildBody(m_groups[BODY], materialOf(BODY));
  m_arrow.buildStart(m_groups[START], materialOf(START));
  m_arrow.buildEnd(m_groups[END], materialOf(END));
  // A plain unref, so a material that no element took is deleted here.
  if (moduleMaterial)
    moduleMaterial->unref();
  if (scalarMaterial)
    scalarMaterial->unref();
}

// Keeps the arrays in step: glyph k owns points 2k and 2k + 1, and entry k of each colour array in
// use.
void Glyphs::storeQuick(int index, const SbVec3f& anchor, const SbVec3f& tip, float module, const float* scalar)
{
  m_points.push_back(anchor);
  m_points.push_back(tip);
  if (m_needScalar) {
    const float* value = scalar ? scalar : index < m_numValues ? m_values + index : nullptr;
    SbColor color = c_noColor;
    float transparency = 0.0f;
    // Without a value the default colour is still stored; skipping the entry would shift the
    // colours of all later glyphs.
    if (value)
      mapped(m_mapping, *value, color, transparency);
    m_scalarColors.push_back(color);
    m_scalarTransparencies.push_back(transparency);
  }
  if (m_needModule) {
    SbColor color;
    float transparency = 0.0f;
    mapped(m_moduleMapping, module, color, transparency);
    m_moduleColors.push_back(color);
    m_moduleTransparencies.push_back(transparency);
  }
  ++m_numStored;
}

// The patterns must come before the bodies: buildBodies shortens the stored segments in place, and
// the patterns need the true anchors and tips. For the same reason it may run only once per start.
void Glyphs::finish()
{
  if (!m_quick)
    return;
  buildPattern(START, m_groups[START]);
  buildPattern(END, m_groups[END]);
  buildBodies(m_groups[BODY]);
}

// Call only for an element whose colouring is not constant; otherwise the mapping read here may be
// null. The material holds one colour per stored glyph, in storing order.
SoMaterial* Glyphs::quickMaterial(int element) const
{
  const bool module = m_coloring[element] == MODULE_MAPPING_COLOR;
  const PbDataMapping* mapping = module ? m_moduleMapping : m_mapping;
  const std::vector<SbColor>& colors = module ? m_moduleColors : m_scalarColors;
  const std::vector<float>& transparencies = module ? m_moduleTransparencies : m_scalarTransparencies;
  SoMaterial* material = new SoMaterial;
  material->diffuseColor.setValues(0, int(colors.size()), colors.data());
  if (mapping->isTransparencyEnabled())
    material->transparency.setValues(0, int(transparencies.size()), transparencies.data());
  return material;
}

// Adds the nodes in traversal order, since material, style and coordinates affect only what
// follows them in the group.
void Glyphs::buildPattern(int element, SoGroup* group)
{
  const int shape = m_style.shape[element];
  if (shape == PiArrow::NO_SHAPE)
    return;
  const int n = m_numStored;
  if (m_coloring[element] != CONSTANT_COLOR) {
    SoMaterialBinding* binding = new SoMaterialBinding;
    binding->value.setValue(SoMaterialBinding::PER_FACE_INDEXED);
    group->addChild(binding);
    group->addChild(quickMaterial(element));
  }
  const float h = m_style.heightFactor[element];
  const float r = m_style.radiusRatio[element] * h;
  const bool atTip = element == END;
  if (shape == PiArrow::POINT) {
    SoDrawStyle* style = new SoDrawStyle;
    style->pointSize.setValue(m_style.heightFactor[element] * m_style.radiusRatio[element]);
    group->addChild(style);
    SoCoordinate3* coordinate = new SoCoordinate3;
    coordinate->point.setNum(n);
    // Direct editing writes the array without a notification per point; finishEditing sends one at
    // the end.
    SbVec3f* p = coordinate->point.startEditing();
    for (int k = 0; k < n; ++k)
      p[k] = m_points[size_t(2 * k + (atTip ? 1 : 0))];
    coordinate->point.finishEditing();
    group->addChild(coordinate);
    SoPointSet* points = new SoPointSet;
    points->numPoints.setValue(n);
    group->addChild(points);
    return;
  }
  int corners = 0;
  switch (shape) {
  case PiArrow::CHEVRON:
  case PiArrow::INDIRECT_CHEVRON:
  case PiArrow::TRIANGLE:
  case PiArrow::INDIRECT_TRIANGLE: corners = 3; break;
  case PiArrow::RECTANGLE: corners = 4; break;
  // Other shapes never get here in quick mode, as quickDrawable has sent them to drawElaborated.
  default: return;
  }
  SoCoordinate3* coordinate = new SoCoordinate3;
  coordinate->point.setNum(corners * n);
  SbVec3f* p = coordinate->point.startEditing();
  for (int k = 0; k < n; ++k) {
    const SbVec3f& anchor = m_points[size_t(2 * k)];
    const SbVec3f& tip = m_points[size_t(2 * k + 1)];
    // Multiplier for the sizes: the glyph's length when they are relative, 1 when they are
    // absolute. With h = 0.1, a glyph of length 4 gets a relative height of 0.4 but a constant one
    // of 0.1.
    const float length = m_style.relativeHeight[element] ? (tip - anchor).length() : 1.0f;
    // A glyph of length 0 has no direction: its pattern collapses onto its anchor.
    for (int c = 0; c < corners; ++c)
      p[corners * k + c] = anchor;
    // The pattern sits at its own end of the glyph; the opposite end only supplies the direction.
    const SbVec3f& from = atTip ? tip : anchor;
    const SbVec3f& other = atTip ? anchor : tip;
    PiArrow::computeArrowShapePoint(from.getValue(), other.getValue(), PiArrow::PatternType(shape), r * length,
                                    h * length, m_domain, p + corners * k);
    // Bad corners are replaced, not removed, because each glyph must keep exactly its number of
    // corners for the vertex counts below to match.
    for (int c = 0; c < corners; ++c)
      if (!isFinite(p[corners * k + c]))
        p[corners * k + c] = anchor;
  }
  coordinate->point.finishEditing();
  group->addChild(coordinate);
  const bool lines = shape == PiArrow::CHEVRON || shape == PiArrow::INDIRECT_CHEVRON;
  SoNonIndexedShape* set = nullptr;
  if (lines) {
    SoLineSet* lineSet = new SoLineSet;
    // A new set starts with a single count of -1, meaning all remaining coordinates. Sizing the
    // field to n removes it even when no glyph was stored.
    lineSet->numVertices.setNum(n);
    for (int k = 0; k < n; ++k)
      lineSet->numVertices.set1Value(k, corners);
    set = lineSet;
  } else {
    SoFaceSet* faceSet = new SoFaceSet;
    faceSet->numVertices.setNum(n);
    for (int k = 0; k < n; ++k)
      faceSet->numVertices.set1Value(k, corners);
    set = faceSet;
  }
  group->addChild(set);
}

// Draws the line bodies as two-point polylines. It overwrites the stored points, so nothing that
// needs the original ends may run after it.
void Glyphs::buildBodies(SoGroup* group)
{
  if (m_style.bodyShape != PiArrow::LINE)
    return;
  const int n = m_numStored;
  if (m_coloring[BODY] != CONSTANT_COLOR) {
    SoMaterialBinding* binding = new SoMaterialBinding;
    binding->value.setValue(SoMaterialBinding::PER_FACE_INDEXED);
    group->addChild(binding);
    group->addChild(quickMaterial(BODY));
  }
  // Triangle heads cover the end of the line: it stops at their base.
  const bool startTriangle = m_style.shape[START] == PiArrow::TRIANGLE;
  const bool endTriangle = m_style.shape[END] == PiArrow::TRIANGLE;
  if (startTriangle || endTriangle)
    for (int k = 0; k < n; ++k) {
      SbVec3f& anchor = m_points[size_t(2 * k)];
      SbVec3f& tip = m_points[size_t(2 * k + 1)];
      // Taken before either end moves, so that both are shortened from the full length. With a tip
      // 10 from the anchor and an end factor of 0.1, a relative height leaves the tip at 9, a
      // constant one at 9.9.
      const SbVec3f d = tip - anchor;
      SbVec3f u = d;
      // A glyph of length 0 keeps a zero direction, and its ends stay where they are.
      if (u.length() > 0.0f)
        u.normalize();
      if (startTriangle)
        anchor += m_style.relativeHeight[START] ? d * m_style.heightFactor[START] : u * m_style.heightFactor[START];
      if (endTriangle)
        tip -= m_style.relativeHeight[END] ? d * m_style.heightFactor[END] : u * m_style.heightFactor[END];
    }
  SoCoordinate3* coordinate = new SoCoordinate3;
  // Exactly the stored points: a new coordinate node starts with one point of its own.
  coordinate->point.setNum(2 * n);
  if (n > 0)
    coordinate->point.setValues(0, 2 * n, m_points.data());
  group->addChild(coordinate);
  SoLineSet* lines = new SoLineSet;
  lines->numVertices.setNum(n);
  int32_t* counts = lines->numVertices.startEditing();
  for (int k = 0; k < n; ++k)
    counts[k] = 2;
  lines->numVertices.finishEditing();
  group->addChild(lines);
}

// Call between start and finish, with one vector per node. No node is skipped, so the offering
// index equals the node index and the per-node values colour the right glyphs.
void offerNodes(Glyphs& glyphs, const PbMesh& mesh, const SbVec3f* vectors, bool flat, const float* z)
{
  const int numNodes = mesh.getNumNodes();
  for (int n = 0; n < numNodes; ++n) {
    SbVec3f point = mesh.getNodeCoord(n);
    if (flat)
      point[2] = z ? z[n] : 0.0f;
    glyphs.addVector(point, vectors[n]);
  }
}

void resolveForMesh(Glyphs& glyphs, const Style& style, const PbMesh* mesh, int valuesIndex,
                    const PbDataMapping* mapping, const PbDataMapping* moduleMapping)
{
  // Values of any other binding are dropped, since addVector looks them up by node index. A
  // negative index or a null mesh likewise means no values.
  const float* values = mesh && valuesIndex >= 0 && mesh->getValuesBinding(valuesIndex) == PbMesh::PER_NODE
                          ? mesh->getValuesSet(valuesIndex)
                          : nullptr;
  glyphs.resolve(style, mapping, moduleMapping, values, mesh ? mesh->getNumNodes() : 0);
}

// Overwrites the pointers in groups without releasing them, so each call needs its finishGroups
// before the next.
void startGroups(Glyphs& glyphs, SoGroup* (&groups)[3], const PbDomain* domain)
{
  for (SoGroup*& group : groups) {
    group = new SoGroup;
    // Held by hand until finishGroups, as no part owns the groups while they are being filled.
    group->ref();
  }
  // With the ordering given and the shape type left unknown, the flat heads are lit on both sides
  // and not culled. Both pattern groups share the node.
  SoShapeHints* hints = new SoShapeHints;
  hints->vertexOrdering.setValue(SoShapeHints::COUNTERCLOCKWISE);
  groups[START]->addChild(hints);
  groups[END]->addChild(hints);
  glyphs.start(domain, groups[BODY], groups[START], groups[END]);
}

void finishGroups(Glyphs& glyphs, SoGroup* (&groups)[3], const SetPart& setPart)
{
  // Fills the groups in quick mode, so the parts receive complete geometry.
  glyphs.finish();
  setPart("bodyGroup", groups[BODY]);
  setPart("startArrowGroup", groups[START]);
  setPart("endArrowGroup", groups[END]);
  for (SoGroup*& group : groups) {
    // Gives up the reference from startGroups without deleting the group, even if the count falls
    // to 0.
    group->unrefNoDelete();
    group = nullptr;
  }
}

void clearParts(const SetPart& setPart)
{
  setPart("appearance.material", nullptr);
  setPart("bodyGroup", nullptr);
  setPart("startArrowGroup", nullptr);
  setPart("endArrowGroup", nullptr);
}

// Expects resolve to have been called, as it reads the resolved style. The vectors are only tested
// for null here; offer is what reads them.
void build(Glyphs& glyphs, SoGroup* (&groups)[3], const PbMesh* mesh, const void* vectors, const PbDomain* domain,
           const SetPart& setPart, const std::function<void()>& offer)
{
  // Written as a negated comparison so that a NaN length factor is refused along with zero and
  // negative ones. Clearing the parts keeps glyphs of an earlier build from staying on screen.
  if (!mesh || mesh->isEmpty() || !vectors || !(glyphs.style().lengthFactor > 0.0f)) {
    clearParts(setPart);
    return;
  }
  startGroups(glyphs, groups, domain);
  offer();
  finishGroups(glyphs, groups, setPart);
}

} // namespace vector_glyphs
