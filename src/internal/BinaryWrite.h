#ifndef TESSARO_INTERNAL_BINARYWRITE_H
#define TESSARO_INTERNAL_BINARYWRITE_H
// Kits written to files, binary ones in particular.

#include <Inventor/SbBasic.h>
#include <Inventor/SoOutput.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFNode.h>

#include "internal/FieldConnections.h"

#include <vector>

namespace tessaro::binarywrite {

/// Coin writes every field of a node whose class is not built in to binary files, default fields
/// and null part fields included, although it counted the references of the written fields only:
/// it warns "writeref < 0" and cannot read the file back. While a kit counts and writes into a
/// binary file it passes as built in, so that it writes what it would write to a text file. Its
/// type is registered, so the reader knows the fields without their description.
///
/// Made with the kit's `isBuiltIn` flag, in the kit's addWriteReference and write.
class BuiltInScope {
public:
  BuiltInScope(SbBool& isBuiltIn, const SoOutput* out) : m_isBuiltIn(isBuiltIn), m_wasBuiltIn(isBuiltIn)
  {
    if (out && out->isBinary())
      m_isBuiltIn = TRUE;
  }
  ~BuiltInScope() { m_isBuiltIn = m_wasBuiltIn; }
  BuiltInScope(const BuiltInScope&) = delete;
  BuiltInScope& operator=(const BuiltInScope&) = delete;

private:
  SbBool& m_isBuiltIn;
  SbBool m_wasBuiltIn;
};

/// Marks every null node field of the container (parts included), and every multiple node field
/// holding nothing but nulls, as holding its default, so that a write leaves it out: Coin writes
/// a null node as NULL and then refuses the file, in either form. (The chart kits write their
/// lists of nodes with stand-ins for the nulls instead, before this runs: see FileValues.h.)
inline void leaveOutNullNodes(SoFieldContainer* container)
{
  const SoFieldData* fields = container->getFieldData();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoField* field = fields->getField(container, i);
    if (field->isOfType(SoSFNode::getClassTypeId())) {
      if (!static_cast<SoSFNode*>(field)->getValue())
        field->setDefault(TRUE);
    } else if (field->isOfType(SoMFNode::getClassTypeId())) {
      const SoMFNode* nodes = static_cast<SoMFNode*>(field);
      // An empty list is written as one ("[ ]"), which reads back.
      bool allNull = nodes->getNum() > 0;
      for (int j = 0; allNull && j < nodes->getNum(); ++j)
        allNull = (*nodes)[j] == nullptr;
      if (allNull)
        field->setDefault(TRUE);
    }
  }
}

/// A null node field connected from a field of a node that the file does not hold: Coin writes
/// no connection to a node it does not write, so it wrote the field's name alone (or NULL), and
/// the file did not read; a binary file holds the NULL before any connection. While it lives, in
/// the writing stage, such fields of the container are disconnected, quietly, and left out as the
/// other null node fields are; the connections come back at its end. A text file keeps a connection
/// from a node it holds, which reads back.
class UnwrittenNullConnections {
public:
  UnwrittenNullConnections(SoFieldContainer* container, const SoOutput* out)
  {
    const SoFieldData* fields = container->getFieldData();
    if (!out || out->getStage() != SoOutput::WRITE)
      return;
    for (int i = 0; fields && i < fields->getNumFields(); ++i) {
      SoField* field = fields->getField(container, i);
      SoField* master = nullptr;
      if (!field->isOfType(SoSFNode::getClassTypeId()) || static_cast<SoSFNode*>(field)->getValue() ||
          !field->getConnectedField(master) || !master || !master->getContainer() ||
          (!out->isBinary() && master->getContainer()->shouldWrite()))
        continue;
      tessaro::fieldconnections::TakenConnection taken;
      if (taken.takeOff(field)) {
        field->setDefault(TRUE);
        m_taken.push_back(taken);
      }
    }
  }
  ~UnwrittenNullConnections()
  {
    for (const tessaro::fieldconnections::TakenConnection& taken : m_taken)
      taken.putBack();
  }
  UnwrittenNullConnections(const UnwrittenNullConnections&) = delete;
  UnwrittenNullConnections& operator=(const UnwrittenNullConnections&) = delete;

private:
  std::vector<tessaro::fieldconnections::TakenConnection> m_taken;
};

} // namespace tessaro::binarywrite

#endif
