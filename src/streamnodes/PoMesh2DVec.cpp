/*
 * Draws the vectors of a 2D mesh as glyphs, leaving most of the work to the vector_glyphs helpers.
 * preRebuild resolves the style and colouring into m_glyphs; buildParts then runs the build and
 * lets the mesh call back into this node. The start, add and finish methods share m_glyphs and
 * m_glyphGroups, so they belong in that order.
 */
#include <Tessaro/streamnodes/PoMesh2DVec.h>

#include "VectorGlyphs.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/mesh/PbMesh2D.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>

PO_KIT_SOURCE(PoMesh2DVec);

void PoMesh2DVec::initClass()
{
  PO_KIT_INIT_CLASS(PoMesh2DVec, PoMesh2D, "PoMesh2D");
}

PoMesh2DVec::PoMesh2DVec() : m_glyphs(new vector_glyphs::Glyphs)
{
  PO_KIT_CONSTRUCTOR(PoMesh2DVec);
  PO_VECTOR_GLYPH_CONSTRUCT();
  PO_KIT_INIT_INSTANCE();
  // The style is read from the fields at each call, so the mapping counts only while the current
  // style uses it.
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

PoMesh2DVec::~PoMesh2DVec() = default;

void PoMesh2DVec::preRebuild()
{
  inherited::preRebuild();
  vector_glyphs::Style style;
  PO_VECTOR_GLYPH_STYLE(style);
  PO_VECTOR_GLYPH_REPORT("PoMesh2DVec::rebuild");
  vector_glyphs::resolveForMesh(*m_glyphs, style, m_resolvedMesh2D, getValuesIndex(), m_resolvedDataMapping,
                                m_resolvedModuleDataMapping);
}

// The glyph parts are rebuilt from the fields, so they are marked as default and need not be
// written.
void PoMesh2DVec::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&bodySep, &bodyApp, &bodyGroup, &startArrowSep, &startArrowApp, &startArrowGroup, &endArrowSep,
                   &endArrowApp, &endArrowGroup});
}

// Accepts a null mesh; null is also the answer when no vector index is valid.
const SbVec3f* PoMesh2DVec::getVectors(const PbMesh2D* mesh) const
{
  const int index = getVecsIndex();
  return mesh && index >= 0 ? mesh->getVecsSet(index) : nullptr;
}

PoBase::RebuildEnd PoMesh2DVec::buildParts()
{
  const PbMesh2D* mesh = m_resolvedMesh2D;
  const vector_glyphs::SetPart setPart = [this](const char* part, SoNode* node) { setAnyPart(part, node); };
  // The callback uses mesh without a test, so it may run only when there is a mesh.
  vector_glyphs::build(*m_glyphs, m_glyphGroups, mesh, getVectors(mesh), getDomain(), setPart,
                       [&] { mesh->mesh2DVec(this); });
  return REBUILT;
}

void PoMesh2DVec::clearVectorParts()
{
  vector_glyphs::clearParts([this](const char* part, SoNode* node) { setAnyPart(part, node); });
}

void PoMesh2DVec::startVectorField()
{
  vector_glyphs::startGroups(*m_glyphs, m_glyphGroups, getDomain());
}

void PoMesh2DVec::addVector(const SbVec3f& point, const SbVec3f& vector, const float* scalar)
{
  m_glyphs->addVector(point, vector, scalar);
}

void PoMesh2DVec::finishVectorField()
{
  vector_glyphs::finishGroups(*m_glyphs, m_glyphGroups,
                              [this](const char* part, SoNode* node) { setAnyPart(part, node); });
}

// Nodes are offered only if there are vectors; getNodesZ supplies their heights, as a 2D mesh is
// flat.
void PoMesh2DVec::offerNodes(const PbMesh2D* mesh)
{
  if (const SbVec3f* vectors = getVectors(mesh))
    vector_glyphs::offerNodes(*m_glyphs, *mesh, vectors, true, getNodesZ(mesh));
}
