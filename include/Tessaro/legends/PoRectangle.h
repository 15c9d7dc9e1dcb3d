#ifndef TESSARO_PORECTANGLE_H
#define TESSARO_PORECTANGLE_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoSFVec2f.h>

/// A filled axis-parallel rectangle in the plane z = 0 between the opposite corners p and q.
/// Drawn unlit; only the fields rebuild it.
///
/// Parts, under `alternateRep`:
/// @verbatim
///   rectangle   SoGroup { SoCoordinate3 (4 corners), SoFaceSet }   generated
/// @endverbatim
class PoRectangle : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoRectangle);
  PO_KIT_CATALOG_ENTRY_HEADER(rectangle);

public:
  /// One corner of the axis-parallel rectangle, in domain coordinates (plane z = 0); default
  /// (0, 0).
  SoSFVec2f p;
  /// The opposite corner, in domain coordinates; default (1, 1).
  SoSFVec2f q;

  static void initClass();
  PoRectangle();
  PoRectangle(const SbVec2f& p, const SbVec2f& q);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoRectangle();
  void setDefaultOnNonWritingFields() override;

private:
  void init(const SbVec2f& pValue, const SbVec2f& qValue);
};

#endif
