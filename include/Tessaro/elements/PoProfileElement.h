#ifndef TESSARO_POPROFILEELEMENT_H
#define TESSARO_POPROFILEELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

class PoProfile;

/// Current profile: the profile node whose cross section bars and tubes sweep along their
/// paths. Null until a profile node sets it (the node passes itself).
class PoProfileElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoProfileElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  static void set(SoState* state, SoNode* node, const PoProfile* profile);
  /// The profile node of the top element, or null; an open cache records the element.
  static const PoProfile* get(SoState* state);
  /// What a new state holds: null.
  static const PoProfile* getDefault();

private:
  const PoProfile* m_profile = nullptr;
};

#endif
