/*
 * Draws the vectors of a 3D mesh as glyphs through the vector_glyphs helpers. preRebuild must come
 * first, since it resolves style, values and mapping into m_glyphs for buildParts to use. Derived
 * kits can replace buildParts and feed their own points through startVectorField, addVector and
 * finishVectorField, in that order, because all three work on the same glyph state.
 */
#include <Tessaro/streamnodes/PoMesh3DVec.h>

#include "VectorGlyphs.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/mesh/PbMesh3D.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>

PO_KIT_SOURCE(PoMesh3DVec);

void PoMesh3DVec::initClass()
{
  PO_KIT_INIT_CLASS(PoMesh3DVec, PoMesh3D, "PoMesh3D");
}

PoMesh3DVec::PoMesh3DVec() : m_glyphs(new vector_glyphs::Glyphs)
{
  PO_KIT_CONSTRUCTOR(PoMesh3DVec);
  PO_VECTOR_GLYPH_CONSTRUCT();
  PO_KIT_INIT_INSTANCE();
  // A fresh style is read at each call, so a change of mapping matters only if the glyphs are
  // coloured by it.
  dependsOn({PoDataMappingElement::getClassStackIndex()}, [this] {
    vector_glyphs::Style style;
    PO_VECTOR_GLYPH_STYLE(style);
    return style.readsMapping();
  });
  watchFields({PO_VECTOR_GLYPH_WATCHED});
  // The glyphs lie in mesh coordinates: a new domain only replaces the domain transform.
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoMesh3DVec::~PoMesh3DVec() = default;

void PoMesh3DVec::preRebuild()
{
  inherited::preRebuild();
  vector_glyphs::Style style;
  PO_VECTOR_GLYPH_STYLE(style);
  PO_VECTOR_GLYPH_REPORT("PoMesh3DVec::rebuild");
  vector_glyphs::resolveForMesh(*m_glyphs, style, m_resolvedMesh3D, getValuesIndex(), m_resolvedDataMapping,
                                m_resolvedModuleDataMapping);
}

// Marks the generated glyph parts as default: they can be made again from the fields.
void PoMesh3DVec::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&bodySep, &bodyApp, &bodyGroup, &startArrowSep, &startArrowApp, &startArrowGroup, &endArrowSep,
                   &endArrowApp, &endArrowGroup});
}

// A null result covers both a missing mesh and an invalid vector index, so callers need one test
// only.
const SbVec3f* PoMesh3DVec::getVectors(const PbMesh3D* mesh) const
{
  const int index = getVecsIndex();
  return mesh && index >= 0 ? mesh->getVecsSet(index) : nullptr;
}

PoBase::RebuildEnd PoMesh3DVec::buildParts()
{
  const PbMesh3D* mesh = m_resolvedMesh3D;
  const vector_glyphs::SetPart setPart = [this](const char* part, SoNode* node) { setAnyPart(part, node); };
  // The mesh pointer may be null here; the callback relies on being run only with a real mesh.
  vector_glyphs::build(*m_glyphs, m_glyphGroups, mesh, getVectors(mesh), getDomain(), setPart,
                       [&] { mesh->mesh3DVec(this); });
  return REBUILT;
}

// Used when there is nothing to draw, so that glyphs of an earlier build do not stay in the scene.
void PoMesh3DVec::clearVectorParts()
{
  vector_glyphs::clearParts([this](const char* part, SoNode* node) { setAnyPart(part, node); });
}

void PoMesh3DVec::startVectorField()
{
  vector_glyphs::startGroups(*m_glyphs, m_glyphGroups, getDomain());
}

void PoMesh3DVec::addVector(const SbVec3f& point, const SbVec3f& vector, const float* scalar)
{
  m_glyphs->addVector(point, vector, scalar);
}

void PoMesh3DVec::finishVectorField()
{
  vector_glyphs::finishGroups(*m_glyphs, m_glyphGroups,
                              [this](const char* part, SoNode* node) { setAnyPart(part, node); });
}

void PoMesh3DVec::offerNodes(const PbMesh3D* mesh)
{
  if (const SbVec3f* vectors = getVectors(mesh))
    vector_glyphs::offerNodes(*m_glyphs, *mesh, vectors, false);
}
