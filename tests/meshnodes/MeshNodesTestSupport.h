#ifndef TESSARO_TEST_MESHNODESTESTSUPPORT_H
#define TESSARO_TEST_MESHNODESTESTSUPPORT_H

// Small 2D meshes of every class and a scene around one representation kit, for the tests of the
// mesh representations.

#include "TestNodes.h"

#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbCartesianGrid2D.h>
#include <Tessaro/mesh/PbIndexedMesh2D.h>
#include <Tessaro/mesh/PbParalCartesianGrid2D.h>
#include <Tessaro/mesh/PbPolarGrid2D.h>
#include <Tessaro/mesh/PbQuadrangleMesh2D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/mesh/PbTriangleMesh2D.h>
#include <Tessaro/properties/PoCartesianGrid2D.h>
#include <Tessaro/properties/PoIndexedMesh2D.h>
#include <Tessaro/properties/PoIsovaluesList.h>
#include <Tessaro/properties/PoLinearDataMapping.h>
#include <Tessaro/properties/PoParalCartesianGrid2D.h>
#include <Tessaro/properties/PoPolarGrid2D.h>
#include <Tessaro/properties/PoQuadrangleMesh2D.h>
#include <Tessaro/properties/PoRegularCartesianGrid2D.h>
#include <Tessaro/properties/PoTriangleMesh2D.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace meshnodes_test {

// The sets every test mesh carries: a ramp along x per node, and a per-cell set.
const int NODE_SET = 0;
const int CELL_SET = 1;

// One 2D mesh of each class, small enough to count by hand, and the mesh property node of its
// class holding a copy of it. `cells` is the number of faces the filled representation draws.
struct MeshCase {
  std::string name;
  std::function<PbMesh2D*()> make;
  std::function<PoMeshProperty*(const PbMesh2D&)> makeNode;
  int nodes;
  int cells;
  bool isGrid;
};

template <class Node, class Mesh>
PoMeshProperty* propertyNode(const PbMesh2D& mesh)
{
  Node* node = new Node;
  node->mesh.setValue(static_cast<const Mesh&>(mesh));
  return node;
}

inline void addSets(PbMesh2D* mesh)
{
  std::vector<float> nodeValues;
  for (int n = 0; n < mesh->getNumNodes(); ++n)
    nodeValues.push_back(mesh->getNodeCoord(n)[0]);
  mesh->addValuesSet(NODE_SET, nodeValues.data(), "x");
  std::vector<float> cellValues(size_t(mesh->getNumCells()), 0.5f);
  mesh->addValuesSet(CELL_SET, cellValues.data(), PbMesh::PER_CELL, "cells");
}

// 3 x 2 nodes over [0, 2] x [0, 1] (polar: radii 1..3, angles 0..pi/2).
inline PbMesh2D* makeRegular()
{
  return new PbRegularCartesianGrid2D(3, 2, 0.0f, 0.0f, 2.0f, 1.0f, TRUE);
}

inline PbMesh2D* makeParal()
{
  const float x[] = {0, 1, 2};
  const float y[] = {0, 1};
  return new PbParalCartesianGrid2D(3, 2, x, y, TRUE);
}

inline PbMesh2D* makeCartesian()
{
  const float x[] = {0, 0, 1, 1, 2, 2};
  const float y[] = {0, 1, 0, 1, 0, 1};
  return new PbCartesianGrid2D(3, 2, x, y, TRUE);
}

inline PbMesh2D* makePolar()
{
  const float r[] = {1, 2, 3};
  const float t[] = {0, 1.5707964f};
  return new PbPolarGrid2D(3, 2, r, t, TRUE);
}

// Two triangles over the unit square.
inline PbMesh2D* makeTriangles()
{
  const float x[] = {0, 1, 1, 0};
  const float y[] = {0, 0, 1, 1};
  const int cells[] = {0, 1, 2, 0, 2, 3};
  return new PbTriangleMesh2D(4, x, y, 2, cells, TRUE);
}

// Two quadrangles side by side.
inline PbMesh2D* makeQuadrangles()
{
  const float x[] = {0, 1, 2, 0, 1, 2};
  const float y[] = {0, 0, 0, 1, 1, 1};
  const int cells[] = {0, 1, 4, 3, 1, 2, 5, 4};
  return new PbQuadrangleMesh2D(6, x, y, 2, cells, TRUE);
}

// A quadrangle and a triangle on top of it.
inline PbMesh2D* makeIndexed()
{
  const float x[] = {0, 1, 1, 0, 0.5f};
  const float y[] = {0, 0, 1, 1, 2};
  const int cells[] = {0, 1, 2, 3, 3, 2, 4};
  const int sizes[] = {4, 3};
  return new PbIndexedMesh2D(5, x, y, 2, cells, sizes, TRUE);
}

inline std::vector<MeshCase> allMeshCases()
{
  return {
    {"CartesianGrid2D", makeCartesian, propertyNode<PoCartesianGrid2D, PbCartesianGrid2D>, 6, 2, true},
    {"ParalCartesianGrid2D", makeParal, propertyNode<PoParalCartesianGrid2D, PbParalCartesianGrid2D>, 6, 2, true},
    {"RegularCartesianGrid2D", makeRegular, propertyNode<PoRegularCartesianGrid2D, PbRegularCartesianGrid2D>, 6, 2,
     true},
    {"PolarGrid2D", makePolar, propertyNode<PoPolarGrid2D, PbPolarGrid2D>, 6, 2, true},
    {"IndexedMesh2D", makeIndexed, propertyNode<PoIndexedMesh2D, PbIndexedMesh2D>, 5, 2, false},
    {"TriangleMesh2D", makeTriangles, propertyNode<PoTriangleMesh2D, PbTriangleMesh2D>, 4, 2, false},
    {"QuadrangleMesh2D", makeQuadrangles, propertyNode<PoQuadrangleMesh2D, PbQuadrangleMesh2D>, 6, 2, false},
  };
}

inline void traverse(SoNode* root)
{
  SoGetBoundingBoxAction action{SbViewportRegion()};
  action.apply(root);
}

// The children of a group of one type, in order.
template <class T>
std::vector<T*> childrenOfType(SoGroup* group)
{
  std::vector<T*> found;
  for (int i = 0; group && i < group->getNumChildren(); ++i)
    if (group->getChild(i)->isOfType(T::getClassTypeId()))
      found.push_back(static_cast<T*>(group->getChild(i)));
  return found;
}

// The type names of a group's children, "SoShapeHints SoCoordinate3 ...".
inline std::string childTypes(SoGroup* group)
{
  std::string names;
  for (int i = 0; group && i < group->getNumChildren(); ++i) {
    if (!names.empty())
      names += " ";
    names += group->getChild(i)->getTypeId().getName().getString();
  }
  return names;
}

// A linear data mapping from 0 (blue) to `top` (red).
inline PoLinearDataMapping* blueToRed(float top)
{
  auto* mapping = new PoLinearDataMapping;
  mapping->value1 = 0.0f;
  mapping->color1.setValue(0, 0, 1);
  mapping->value2 = top;
  mapping->color2.setValue(1, 0, 0);
  return mapping;
}

// A separator holding a mesh node, a linear data mapping from 0 (blue) to 2 (red), an isovalues
// list 0.5, 1, 1.5, and the kit. The mesh node is a mesh property node, or a test property that
// puts the caller's mesh into PoMeshElement (setStateMesh changes it).
template <class Kit, class Mesh = PbMesh2D>
struct KitScene {
  SoSeparator* root = nullptr;
  PoTestProperty* meshNode = nullptr;
  PoMeshProperty* propertyNode = nullptr;
  PoLinearDataMapping* mapping = nullptr;
  PoIsovaluesList* isovalues = nullptr;
  Kit* kit = nullptr;
  const Mesh* stateMesh = nullptr;

  explicit KitScene(const Mesh* mesh, bool withIsovalues = true)
  {
    tessaroTestNodesInit();
    stateMesh = mesh;
    meshNode = new PoTestProperty;
    meshNode->setter = [this](SoState* state, PoTestProperty* node) {
      if (stateMesh)
        PoMeshElement::set(state, node, stateMesh);
    };
    build(meshNode, withIsovalues);
  }

  explicit KitScene(PoMeshProperty* node, bool withIsovalues = true)
  {
    tessaroTestNodesInit();
    propertyNode = node;
    build(node, withIsovalues);
  }

  void build(SoNode* meshProperty, bool withIsovalues)
  {
    root = new SoSeparator;
    root->ref();
    root->addChild(meshProperty);
    mapping = blueToRed(2.0f);
    root->addChild(mapping);
    isovalues = new PoIsovaluesList;
    isovalues->isovaluesList.setValues(0, 3, std::vector<float>{0.5f, 1.0f, 1.5f}.data());
    if (withIsovalues)
      root->addChild(isovalues);
    kit = new Kit;
    root->addChild(kit);
  }
  ~KitScene() { root->unref(); }
  KitScene(const KitScene&) = delete;
  KitScene& operator=(const KitScene&) = delete;

  // Puts another mesh (or none) into the state; the mesh node gets a new identity.
  void setStateMesh(const Mesh* mesh)
  {
    stateMesh = mesh;
    meshNode->value = meshNode->value.getValue() + 1;
  }

  void traverse() { meshnodes_test::traverse(root); }
};

} // namespace meshnodes_test

#endif
