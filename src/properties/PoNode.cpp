#include <Tessaro/properties/PoNode.h>
#include <Tessaro/properties/PoBevelEdge.h>
#include <Tessaro/properties/PoCartesianGrid2D.h>
#include <Tessaro/properties/PoCartesianGrid3D.h>
#include <Tessaro/properties/PoCircularProfile.h>
#include <Tessaro/properties/PoCoordinateListFilter.h>
#include <Tessaro/properties/PoDateFormatMapping.h>
#include <Tessaro/properties/PoDomain.h>
#include <Tessaro/properties/PoEllipticProfile.h>
#include <Tessaro/properties/PoHexahedronMesh3D.h>
#include <Tessaro/properties/PoIndexListFilter.h>
#include <Tessaro/properties/PoIndexedMesh2D.h>
#include <Tessaro/properties/PoIndexedMesh3D.h>
#include <Tessaro/properties/PoIntervalCellFilter.h>
#include <Tessaro/properties/PoIrregularMesh1D.h>
#include <Tessaro/properties/PoIsovaluesList.h>
#include <Tessaro/properties/PoLabelHints.h>
#include <Tessaro/properties/PoLinearDataMapping.h>
#include <Tessaro/properties/PoMesh1DHints.h>
#include <Tessaro/properties/PoMeshProperty.h>
#include <Tessaro/properties/PoMiscTextAttr.h>
#include <Tessaro/properties/PoNonLinearDataMapping.h>
#include <Tessaro/properties/PoNonLinearDataMapping2.h>
#include <Tessaro/properties/PoNumericDisplayFormat.h>
#include <Tessaro/properties/PoParalCartesianGrid2D.h>
#include <Tessaro/properties/PoParalCartesianGrid3D.h>
#include <Tessaro/properties/PoPeriodFilter.h>
#include <Tessaro/properties/PoPeriodIndexFilter.h>
#include <Tessaro/properties/PoPolarGrid2D.h>
#include <Tessaro/properties/PoProfileCoordinate2.h>
#include <Tessaro/properties/PoQuadrangleMesh2D.h>
#include <Tessaro/properties/PoRegularCartesianGrid2D.h>
#include <Tessaro/properties/PoRegularCartesianGrid3D.h>
#include <Tessaro/properties/PoRegularMesh1D.h>
#include <Tessaro/properties/PoSquareProfile.h>
#include <Tessaro/properties/PoTetrahedronMesh3D.h>
#include <Tessaro/properties/PoTriangleMesh2D.h>
#include <Tessaro/base/PoBase.h>

#include "internal/BinaryWrite.h"
#include "internal/FieldDescriptions.h"
#include "internal/FileValues.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoInfo.h>

PO_NODE_ABSTRACT_SOURCE(PoNode);

void PoNode::initClass()
{
  PO_NODE_INIT_ABSTRACT_CLASS(PoNode, SoNode, "Node");
  // SoNode keeps no field data of its own.
  parentFieldData = nullptr;
}

// A class must be registered after its parent, whose type and field data it builds on:
// PoDataMapping precedes the three mappings, and PoMeshProperty the grids and meshes. Put a new
// class below its parent.
void PoNode::initClasses()
{
  PoNode::initClass();
  PoDomain::initClass();
  PoNumericDisplayFormat::initClass();
  PoIsovaluesList::initClass();
  PoDateFormatMapping::initClass();
  PoMiscTextAttr::initClass();
  PoDataMapping::initClass();
  PoLinearDataMapping::initClass();
  PoNonLinearDataMapping::initClass();
  PoNonLinearDataMapping2::initClass();
  PoMeshProperty::initClass();
  PoCartesianGrid3D::initClass();
  PoParalCartesianGrid3D::initClass();
  PoRegularCartesianGrid3D::initClass();
  PoIndexedMesh3D::initClass();
  PoHexahedronMesh3D::initClass();
  PoTetrahedronMesh3D::initClass();
  PoCartesianGrid2D::initClass();
  PoParalCartesianGrid2D::initClass();
  PoRegularCartesianGrid2D::initClass();
  PoPolarGrid2D::initClass();
  PoIndexedMesh2D::initClass();
  PoTriangleMesh2D::initClass();
  PoQuadrangleMesh2D::initClass();
  PoIrregularMesh1D::initClass();
  PoRegularMesh1D::initClass();
  PoBevelEdge::initClass();
  PoMesh1DFilter::initClass();
  PoPeriodIndexFilter::initClass();
  PoIndexListFilter::initClass();
  PoPeriodFilter::initClass();
  PoCoordinateListFilter::initClass();
  PoMesh1DHints::initClass();
  PoProfile::initClass();
  PoCircularProfile::initClass();
  PoEllipticProfile::initClass();
  PoSquareProfile::initClass();
  PoProfileCoordinate2::initClass();
  PoLabelHints::initClass();
  PoCellFilter::initClass();
  PoIntervalCellFilter::initClass();
}

PoNode::PoNode()
{
  PO_NODE_CONSTRUCTOR(PoNode);
}

PoNode::~PoNode()
{
  if (m_writeStandIn)
    m_writeStandIn->unref();
  tessaro::filevalues::dropValueStandIns(this);
}

// Elements set by doAction() affect the nodes traversed later, so each action that depends on them
// has to pass through it.
void PoNode::GLRender(SoGLRenderAction* action)
{
  doAction(action);
}

void PoNode::callback(SoCallbackAction* action)
{
  doAction(action);
}

void PoNode::getBoundingBox(SoGetBoundingBoxAction* action)
{
  doAction(action);
}

void PoNode::getMatrix(SoGetMatrixAction* action)
{
  doAction(action);
}

void PoNode::handleEvent(SoHandleEventAction* action)
{
  doAction(action);
}

void PoNode::pick(SoPickAction* action)
{
  doAction(action);
}

// The search needs both steps: doAction() sets the elements for the nodes that follow, and the
// inherited method tests whether this node is the one sought.
void PoNode::search(SoSearchAction* action)
{
  doAction(action);
  inherited::search(action);
}

void PoNode::getPrimitiveCount(SoGetPrimitiveCountAction* action)
{
  doAction(action);
}

void PoNode::write(SoWriteAction* action)
{
  doAction(action);
  if (PoBase::getNodeWriteFormat() == PoBase::FIELDS_WRITE_FORMAT) {
    // Both scope objects must outlive the inherited write, so they are named locals; they are
    // destroyed in reverse order, after it returns.
    tessaro::filevalues::StorableValues storable(this, action->getOutput());
    // Coin writes every field of a class that is not built in to a binary file, each with a mark
    // saying whether it holds its default, which Coin's reader drops: the next file would hold
    // every field as set. As built in, the node writes what it writes to a text file.
    tessaro::binarywrite::BuiltInScope builtIn(isBuiltIn, action->getOutput());
    inherited::write(action);
    return;
  }
  // Must make the same choice as addWriteReference(): a write first counts references and then
  // outputs, and counting one node but writing the other would upset the output. The write format
  // should therefore not change during a write.
  writeStandIn()->write(action);
}

// The kits write their generated parts instead of the property nodes. Writing nothing would
// leave the parent group's child count one too high, which breaks binary files; an empty Info
// node stands in, counted and written in place of this node.
SoNode* PoNode::writeStandIn()
{
  // Made once and kept, because the counting and writing passes must meet the same node. The
  // reference taken here is released in the destructor.
  if (!m_writeStandIn) {
    m_writeStandIn = new SoInfo;
    m_writeStandIn->ref();
  }
  return m_writeStandIn;
}

SbBool PoNode::readInstance(SoInput* in, unsigned short flags)
{
  // Created before the inherited read and given its result afterwards, so it spans the reading of
  // the fields.
  tessaro::fielddescriptions::NodeRead nodeRead(this);
  if (!nodeRead.end(in, inherited::readInstance(in, flags)))
    return FALSE;
  tessaro::filevalues::readValueStandIns(this, in);
  return TRUE;
}

void PoNode::addWriteReference(SoOutput* out, SbBool isFromField)
{
  if (PoBase::getNodeWriteFormat() == PoBase::FIELDS_WRITE_FORMAT) {
    inherited::addWriteReference(out, isFromField);
    tessaro::filevalues::countValueStandIns(this, out);
  } else
    writeStandIn()->addWriteReference(out, isFromField);
}
