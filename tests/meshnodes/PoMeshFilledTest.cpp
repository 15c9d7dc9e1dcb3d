#include <gtest/gtest.h>

#include "MeshNodesTestSupport.h"

#include <Tessaro/meshnodes/PoMeshFilled.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoMaterial.h>

using namespace meshnodes_test;

TEST(PoMeshFilledSmoke, DrawsEveryMeshType)
{
  for (int coloring : {2, 3, 4})
  for (const MeshCase& c : allMeshCases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<PbMesh2D> mesh(c.make());
    addSets(mesh.get());
    KitScene<PoMeshFilled> scene(mesh.get());
    scene.kit->valuesIndex = NODE_SET;
    scene.kit->coloringType = coloring;
    scene.traverse();
    SoGroup* group = static_cast<SoGroup*>(scene.kit->getPart("groupFilled", FALSE));
    ASSERT_NE(group, nullptr);
    std::cout << childTypes(group) << "\n";
    SoMaterial* material = static_cast<SoMaterial*>(scene.kit->getPart("appearance.material", FALSE));
    ASSERT_NE(material, nullptr);
    std::cout << coloring << " " << c.name << " material " << material->diffuseColor.getNum() << " tex " << scene.kit->getPart("appearance.texture2", FALSE) << "\n";
  }
}
