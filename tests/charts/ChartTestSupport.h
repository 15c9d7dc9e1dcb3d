#ifndef TESSARO_TEST_CHARTTESTSUPPORT_H
#define TESSARO_TEST_CHARTTESTSUPPORT_H
// Small 1D meshes, the polylines each geometric interpretation makes of them, and a way to run
// code with chosen elements in a traversal state.

#include "TestNodes.h"

#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbIrregularMesh1D.h>
#include <Tessaro/properties/PoMesh1DHints.h>

#include <Inventor/SbVec2f.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace charttest {

using Points = std::vector<SbVec2f>;
using Interpretation = PoMesh1DHints::GeomInterpretation;

// An irregular 1D mesh through the given points: abscissas x, values set 0 the ordinates.
inline void setPoints(PbIrregularMesh1D& mesh, const Points& points, int yIndex = 0)
{
  std::vector<float> x, y;
  for (const SbVec2f& p : points) {
    x.push_back(p[0]);
    y.push_back(p[1]);
  }
  mesh.setGeometry(int(points.size()), x.data());
  mesh.addValuesSet(yIndex, y.data(), "y");
}

inline std::string toString(const Points& points)
{
  std::ostringstream out;
  for (const SbVec2f& p : points)
    out << "(" << p[0] << ", " << p[1] << ") ";
  return out.str();
}

template <class T>
std::string toString(const std::vector<T>& values)
{
  std::ostringstream out;
  for (const T& v : values)
    out << v << " ";
  return out.str();
}

inline std::string toString(const SbColor& c)
{
  std::ostringstream out;
  out << "(" << c[0] << ", " << c[1] << ", " << c[2] << ")";
  return out.str();
}

// One geometric interpretation of a small mesh: the polyline and the vertex of each node.
struct InterpretationCase {
  const char* name;
  Interpretation interpretation;
  Points nodes;
  Points vertices;
  std::vector<int> nodeVertex;
};

inline const std::vector<InterpretationCase>& interpretationCases()
{
  static const std::vector<InterpretationCase> cases = {
    {"AsIs", PoMesh1DHints::AS_IS, {{0, 0}, {1, 2}, {3, 1}}, {{0, 0}, {1, 2}, {3, 1}}, {0, 1, 2}},
    // Both candidates of node 2 are (2, 2): appended once.
    {"StairsX", PoMesh1DHints::STAIRS_X, {{0, 0}, {1, 2}, {2, 2}}, {{0, 0}, {1, 0}, {1, 2}, {2, 2}}, {0, 2, 3}},
    {"StairsY", PoMesh1DHints::STAIRS_Y, {{0, 0}, {1, 2}, {2, 2}}, {{0, 0}, {0, 2}, {1, 2}, {2, 2}}, {0, 2, 3}},
    // A node equal to its predecessor adds no vertex and shares its vertex.
    {"StairsXRepeatedNode", PoMesh1DHints::STAIRS_X, {{0, 0}, {0, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}, {0, 0, 2}},
    {"Stairs2X", PoMesh1DHints::STAIRS_2X, {{0, 0}, {2, 2}}, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}, {0, 4}},
    {"Stairs2Y", PoMesh1DHints::STAIRS_2Y, {{0, 0}, {2, 2}}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}, {0, 4}},
    {"HistoX",
     PoMesh1DHints::HISTO_X,
     {{0, 0}, {1, 2}, {2, 4}},
     {{0, 0}, {0, 1}, {1, 1}, {1, 3}, {2, 3}, {2, 4}},
     {2, 4, 5}},
    {"HistoY",
     PoMesh1DHints::HISTO_Y,
     {{0, 0}, {1, 2}, {2, 4}},
     {{0, 0}, {0.5f, 0}, {0.5f, 2}, {1.5f, 2}, {1.5f, 4}, {2, 4}},
     {2, 4, 5}},
    // A closed input with fewer than three distinct points is not splined: the nodes stay.
    {"SmoothDegenerate", PoMesh1DHints::SMOOTH, {{0, 0}, {1, 1}, {0, 0}}, {{0, 0}, {1, 1}, {0, 0}}, {0, 1, 2}},
  };
  return cases;
}

inline const std::vector<Interpretation>& allInterpretations()
{
  static const std::vector<Interpretation> all = {
    PoMesh1DHints::AS_IS,   PoMesh1DHints::SMOOTH,  PoMesh1DHints::STAIRS_X,  PoMesh1DHints::STAIRS_Y,
    PoMesh1DHints::HISTO_X, PoMesh1DHints::HISTO_Y, PoMesh1DHints::STAIRS_2X, PoMesh1DHints::STAIRS_2Y,
  };
  return all;
}

// Runs `body` once inside a callback-action traversal, after `setUp` has set elements on the
// state (as a property node would).
inline void withState(const std::function<void(SoState*, SoNode*)>& setUp, const std::function<void(SoState*)>& body)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  PoTestProperty* property = new PoTestProperty;
  property->setter = [&](SoState* state, PoTestProperty* node) {
    if (setUp)
      setUp(state, node);
    body(state);
  };
  root->addChild(property);
  SoCallbackAction action;
  action.apply(root);
  root->unref();
}

// A linear mapping from blue at 0 to red at 1.
inline void setBlueToRed(PbLinearDataMapping& mapping)
{
  mapping.setValues(0.0f, SbColor(0, 0, 1), 1.0f, SbColor(1, 0, 0));
}

} // namespace charttest

#endif
