#ifndef TESSARO_TEST_REBUILDKIT_H
#define TESSARO_TEST_REBUILDKIT_H

#include <Tessaro/base/PoBase.h>

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>

#include <functional>
#include <vector>

class SoAction;

// A small nodekit on PoBase that records what its rebuilds see.
//
// Watched fields: `size` (the edge of the generated cube) and `readsLabelHints` (when TRUE the
// rebuild also depends on PoLabelHintsElement). Every rebuild depends on PoMesh1DHintsElement.
// Its generated part `geometry` (below alternateRep) holds a cube and, while rendering, a probe
// of the text-outline element.
class PoRebuildKit : public PoBase {
  typedef PoBase inherited;
  PO_KIT_HEADER(PoRebuildKit);
  PO_KIT_CATALOG_ENTRY_HEADER(geometry);

public:
  SoSFFloat size;
  SoSFBool readsLabelHints;

  static void initClass();
  PoRebuildKit();

  virtual void basicObjectChange(PbBase* obj);

  /// Connects the kit to `object` (an attribute object of its own), as subclass setters do.
  void setObject(PbBase* object);
  PbBase* getObject() const { return m_object; }

  using PoBase::getWatchedFields;
  using PoBase::setDomainUsedForRebuild;
  using PoBase::setUpConnections;
  using PoBase::watchFields;
  /// Any part, generated or not; null when it does not exist.
  SoNode* anyPart(const char* name) { return getAnyPart(name, FALSE, FALSE, FALSE); }

  // What the rebuilds saw.
  int rebuildCount = 0;
  bool sawState = false;
  int meshHintsSeen = -1;
  int labelPathSeen = -1;
  const PbDomain* domainSeen = nullptr;
  int outlineSeen = -1;
  std::vector<int> changeTypes;
  std::function<void(PoRebuildKit*)> onRebuild;
  /// The build ends by the exit that leaves the kit unbuilt.
  bool exitsUnbuilt = false;

  /// Kits in the order their basicObjectChange ran (shared by all kits; may be null).
  static std::vector<PoRebuildKit*>* notifyLog;

protected:
  virtual ~PoRebuildKit();
  virtual void setDefaultOnNonWritingFields();
  virtual void preRebuild();
  virtual RebuildEnd buildParts();

private:
  static void outlineProbe(void* kit, SoAction* action);

  PbBase* m_object = nullptr;
};

#endif
