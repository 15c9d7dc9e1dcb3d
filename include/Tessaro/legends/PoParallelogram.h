#ifndef TESSARO_POPARALLELOGRAM_H
#define TESSARO_POPARALLELOGRAM_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoSFVec2f.h>

/// A filled parallelogram in the plane z = 0 from three consecutive corners p, q, r (q between
/// the sides qp and qr); the fourth corner is p + r - q. Drawn unlit; only the fields rebuild it.
///
/// Parts, under `alternateRep`:
/// @verbatim
///   parallelogram   SoGroup { SoCoordinate3 (4 corners), SoFaceSet }   generated
/// @endverbatim
class PoParallelogram : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoParallelogram);
  PO_KIT_CATALOG_ENTRY_HEADER(parallelogram);

public:
  /// First corner, in domain coordinates (plane z = 0); default (0, 0).
  SoSFVec2f p;
  /// Corner next to p, in domain coordinates; default (1, 0).
  SoSFVec2f q;
  /// Corner next to q, opposite p, in domain coordinates (the fourth is p + r - q); default (1, 1).
  SoSFVec2f r;

  static void initClass();
  PoParallelogram();
  PoParallelogram(const SbVec2f& p, const SbVec2f& q, const SbVec2f& r);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoParallelogram();
  void setDefaultOnNonWritingFields() override;

private:
  void init(const SbVec2f& pValue, const SbVec2f& qValue, const SbVec2f& rValue);
};

#endif
