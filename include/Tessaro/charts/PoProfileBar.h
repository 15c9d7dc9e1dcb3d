#ifndef TESSARO_POPROFILEBAR_H
#define TESSARO_POPROFILEBAR_H

#include <Tessaro/charts/PoBar.h>

#include <Tessaro/helpers/PiExtrusion.h>

/// Bars drawn as the current extrusion profile (the cross section of the current profile node)
/// swept from each point to the threshold line, caps closed; a point on the threshold gives a
/// flat extrusion. Without a profile node in the state the part `bar` is null. The sampling of
/// round profiles follows the complexity. Lit (PHONG).
class PoProfileBar : public PoBar {
  typedef PoBar inherited;
  PO_KIT_HEADER(PoProfileBar);

public:
  static void initClass();
  PoProfileBar();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoProfileBar();
  bool prepareBars(SoState* state) override;
  bool buildBar(SoSeparator* sep, int index, const SbVec3f& point, float d, const SbVec3f& center) override;

private:
  PiExtrusion m_extrusion;
};

#endif
