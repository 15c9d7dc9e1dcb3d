#ifndef TESSARO_TEST_MESHCHARTFIXTURE_H
#define TESSARO_TEST_MESHCHARTFIXTURE_H
// Chart kits of the current 1D mesh in a scene: a property node puts the mesh, the mapping and
// an optional filter into the state; properties inserted by a test (hints, profile, label
// hints) follow it; the kit comes last.

#include "ChartTestSupport.h"
#include "MessageCapture.h"

#include <Tessaro/base/PoBase.h>
#include <Tessaro/properties/PoMesh1DFilter.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace charttest {

inline std::string vecText(const SbVec3f& v)
{
  std::ostringstream out;
  out << "(";
  for (int k = 0; k < 3; ++k) {
    const float r = std::round(v[k] * 10000.0f) / 10000.0f;
    out << (r == 0.0f ? 0.0f : r) << (k < 2 ? ", " : ")");
  }
  return out.str();
}

template <class T>
std::string listText(const T& values)
{
  std::ostringstream out;
  for (const auto& v : values)
    out << v << " ";
  return out.str();
}

template <class Field>
std::string fieldText(const Field& field)
{
  std::ostringstream out;
  for (int i = 0; i < field.getNum(); ++i)
    out << field[i] << " ";
  return out.str();
}

template <class T>
T* childOf(SoGroup* group)
{
  for (int i = 0; group && i < group->getNumChildren(); ++i)
    if (group->getChild(i)->isOfType(T::getClassTypeId()))
      return static_cast<T*>(group->getChild(i));
  return nullptr;
}

class MeshChartFixture : public MessageCapture {
public:
  static void SetUpTestSuite() { tessaroTestNodesInit(); }

  void SetUp() override
  {
    MessageCapture::SetUp();
    root = new SoSeparator;
    root->ref();
    stateNode = new PoTestProperty;
    stateNode->setter = [this](SoState* s, PoTestProperty* n) {
      if (hasMesh)
        PoMeshElement::set(s, n, &mesh);
      PoDataMappingElement::set(s, n, &mapping);
      if (filter)
        PoMesh1DFilterElement::set(s, n, filter);
    };
    root->addChild(stateNode);
    setBlueToRed(mapping);
  }
  void TearDown() override
  {
    if (filter)
      filter->unref();
    root->unref();
    MessageCapture::TearDown();
  }

  // A property node after the state node and the properties added before.
  void addProperty(SoNode* node) { root->insertChild(node, root->getNumChildren() - (kit ? 1 : 0)); }

  template <class Kit>
  Kit* add(Kit* made)
  {
    root->addChild(made);
    made->addPostRebuildCallback([](void* count, PoBase*) { ++*static_cast<int*>(count); }, &postRebuilds);
    kit = made;
    return made;
  }

  void traverse()
  {
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(root);
  }

  // Ordinates over abscissas 0, 1, 2, ...; values set 1 the colours (the ordinates again).
  void setOrdinates(const std::vector<float>& y)
  {
    Points points;
    for (size_t i = 0; i < y.size(); ++i)
      points.emplace_back(float(i), y[i]);
    setValues(points);
    mesh.addValuesSet(1, y.data(), "colour");
  }
  void setValues(const Points& points)
  {
    setPoints(mesh, points);
    changed();
  }
  void addSet(int index, const std::vector<float>& values)
  {
    mesh.addValuesSet(index, values.data(), "set");
    changed();
  }
  // The mesh node's identity changes, as when a mesh property node's field changes.
  void changed() { stateNode->value = stateNode->value.getValue() + 1; }

  SoGroup* part(const char* name) { return static_cast<SoGroup*>(kit->getPart(name, FALSE)); }

  SoSeparator* root = nullptr;
  PoTestProperty* stateNode = nullptr;
  PbIrregularMesh1D mesh;
  bool hasMesh = true;
  PbLinearDataMapping mapping;
  PoMesh1DFilter* filter = nullptr;
  SoBaseKit* kit = nullptr;
  int postRebuilds = 0;
};

} // namespace charttest

#endif
