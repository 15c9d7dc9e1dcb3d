#ifndef TESSARO_POPARALLELOGRAM3_H
#define TESSARO_POPARALLELOGRAM3_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoSFVec3f.h>

/// A filled parallelogram in space from three consecutive corners p, q, r; the fourth corner is
/// p + r - q. Drawn unlit; only the fields rebuild it.
///
/// Parts, under `alternateRep`:
/// @verbatim
///   parallelogram3   SoGroup { SoCoordinate3 (4 corners), SoFaceSet }   generated
/// @endverbatim
class PoParallelogram3 : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoParallelogram3);
  PO_KIT_CATALOG_ENTRY_HEADER(parallelogram3);

public:
  /// First corner, in domain coordinates; default (0, 0, 0).
  SoSFVec3f p;
  /// Corner next to p, in domain coordinates; default (1, 0, 0).
  SoSFVec3f q;
  /// Corner next to q, opposite p, in domain coordinates (the fourth is p + r - q); default
  /// (1, 1, 0).
  SoSFVec3f r;

  static void initClass();
  PoParallelogram3();
  PoParallelogram3(const SbVec3f& p, const SbVec3f& q, const SbVec3f& r);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoParallelogram3();
  void setDefaultOnNonWritingFields() override;

private:
  void init(int isDefault, const SbVec3f& pValue, const SbVec3f& qValue, const SbVec3f& rValue);
};

#endif
