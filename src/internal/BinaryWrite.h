#ifndef TESSARO_INTERNAL_BINARYWRITE_H
#define TESSARO_INTERNAL_BINARYWRITE_H
// Kits written to files, binary ones in particular.

#include <Inventor/SbBasic.h>
#include <Inventor/SoOutput.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFNode.h>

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

} // namespace tessaro::binarywrite

#endif
