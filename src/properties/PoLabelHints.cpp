/*
 * Publishes label settings to an element on traversal, merging the node's fields with the settings
 * already in effect. Each setting is decided separately, so a node can change one and let the
 * others through.
 */
#include <Tessaro/properties/PoLabelHints.h>

#include "internal/EnumFields.h"

#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoLabelHints);

void PoLabelHints::initClass()
{
  PO_NODE_INIT_CLASS(PoLabelHints, PoNode, "PoNode");
}

PoLabelHints::PoLabelHints()
{
  PO_NODE_CONSTRUCTOR(PoLabelHints);
  PO_ADD_FIELD(labelPath, (PATH_DEPEND));
  PO_ADD_FIELD(justification, (DEPEND));
  PO_ADD_FIELD(addString, (""));
  PO_ADD_FIELD(isLabelLineVisible, (FALSE));
  PO_DEFINE_ENUM_VALUE(LabelPath, PATH_RIGHT);
  PO_DEFINE_ENUM_VALUE(LabelPath, PATH_LEFT);
  PO_DEFINE_ENUM_VALUE(LabelPath, PATH_UP);
  PO_DEFINE_ENUM_VALUE(LabelPath, PATH_DOWN);
  PO_DEFINE_ENUM_VALUE(LabelPath, PATH_DEPEND);
  PO_DEFINE_ENUM_VALUE(Justification, LEFT);
  PO_DEFINE_ENUM_VALUE(Justification, CENTER);
  PO_DEFINE_ENUM_VALUE(Justification, RIGHT);
  PO_DEFINE_ENUM_VALUE(Justification, DEPEND);
  PO_SET_ENUM_TYPE(labelPath, LabelPath);
  PO_SET_ENUM_TYPE(justification, Justification);
}

PoLabelHints::~PoLabelHints() = default;

void PoLabelHints::doAction(SoAction* action)
{
  SoState* state = action->getState();
  LabelPath path = PATH_DEPEND;
  Justification just = DEPEND;
  int visible = 0;
  // Ignored fields keep what is in effect above this node.
  // A value outside its enumeration counts as ignored (checked at every traversal: no message).
  const bool pathIgnored = labelPath.isIgnored() || !tessaro::enumfields::has(labelPath, labelPath.getValue());
  const bool justIgnored =
    justification.isIgnored() || !tessaro::enumfields::has(justification, justification.getValue());
  // One unusable field is enough to fetch the inherited settings; the usable ones are then
  // overwritten below. With labelPath ignored, PATH_UP above and justification LEFT here, the
  // result is PATH_UP with LEFT.
  if (pathIgnored || justIgnored || isLabelLineVisible.isIgnored()) {
    // Needed only to complete the call: the text fetched is not used.
    const char* aboveText = nullptr;
    PoLabelHintsElement::get(state, path, just, aboveText, visible);
  }
  if (!pathIgnored)
    path = LabelPath(labelPath.getValue());
  if (!justIgnored)
    just = Justification(justification.getValue());
  if (!isLabelLineVisible.isIgnored())
    visible = isLabelLineVisible.getValue();
  // The string is not merged here as the others are; the element receives it along with its
  // ignored flag.
  PoLabelHintsElement::set(state, this, path, just, addString.getValue().getString(), addString.isIgnored(), visible);
}
