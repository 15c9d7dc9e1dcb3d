#ifndef TESSARO_POSFMESH_H
#define TESSARO_POSFMESH_H

#include <Inventor/fields/SoSField.h>

/// Abstract single-value mesh field: the base of the fields that hold a whole mesh.
///
/// `initClasses` registers it and the concrete mesh fields at start-up.
class PoSFMesh : public SoSField {
public:
  static void initClass();
  /// Registers PoSFMesh and the concrete mesh fields.
  static void initClasses();
  static SoType getClassTypeId();
  virtual SoType getTypeId() const;

  virtual ~PoSFMesh();

protected:
  PoSFMesh();
  /// The field changed in place: no longer default, and its container is notified.
  void valueChangedBasic(SbBool resetDefault) { valueChanged(resetDefault); }

private:
  static SoType classTypeId;
};

#endif
