// The meshes' half of the contouring engine's double dispatch: PiContouring::setMesh(const
// PbMesh2D*) calls PbMesh2D::meshContouring, and each mesh type hands itself back to the setMesh
// of its own type. Kept beside the engine, as meshFilled is kept beside the filled builders, so
// that the mesh classes need not know the engine.

#include <Tessaro/mesh/PbCartesianGrid2D.h>
#include <Tessaro/mesh/PbIndexedMesh2D.h>
#include <Tessaro/mesh/PbParalCartesianGrid2D.h>
#include <Tessaro/mesh/PbPolarGrid2D.h>
#include <Tessaro/mesh/PbQuadrangleMesh2D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/mesh/PbTriangleMesh2D.h>
#include <Tessaro/meshalgo/PiContouring.h>

#define TESSARO_MESH_CONTOURING(MeshType)                                                                              \
  void MeshType::meshContouring(PiContouring* engine, const float* z) const                                            \
  {                                                                                                                    \
    if (engine)                                                                                                        \
      engine->setMesh(this, z);                                                                                        \
  }

TESSARO_MESH_CONTOURING(PbCartesianGrid2D)
TESSARO_MESH_CONTOURING(PbParalCartesianGrid2D)
TESSARO_MESH_CONTOURING(PbRegularCartesianGrid2D)
TESSARO_MESH_CONTOURING(PbPolarGrid2D)
TESSARO_MESH_CONTOURING(PbIndexedMesh2D)
TESSARO_MESH_CONTOURING(PbTriangleMesh2D)
TESSARO_MESH_CONTOURING(PbQuadrangleMesh2D)

#undef TESSARO_MESH_CONTOURING
