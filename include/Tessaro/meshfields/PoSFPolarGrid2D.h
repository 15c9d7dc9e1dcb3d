#ifndef TESSARO_POSFPOLARGRID2D_H
#define TESSARO_POSFPOLARGRID2D_H

#include <Tessaro/mesh/PbPolarGrid2D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbPolarGrid2D. Its file form is the counts ("# num_r, num_t"), the radii and the angles,
/// the dimension flag with the z of every node, and the data-set block.
class PoSFPolarGrid2D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFPolarGrid2D, PbPolarGrid2D);

public:
  /// The mesh's setGeometry (z null for a flat grid), then the field reports the change.
  void setGeometry(int numR, int numT, const float* r, const float* t, const float* z);

private:
  static SbBool readGeometry(SoInput* in, PbPolarGrid2D& mesh);
  static void writeGeometry(SoOutput* out, const PbPolarGrid2D& mesh);
};

#endif
