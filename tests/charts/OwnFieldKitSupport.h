#ifndef TESSARO_TEST_OWNFIELDKITSUPPORT_H
#define TESSARO_TEST_OWNFIELDKITSUPPORT_H
// Chart kits drawn from their own fields: a fixture that puts one kit under a separator and
// rebuilds it with a bounding-box action, and readers of the generated groups.

#include "MessageCapture.h"
#include "TessaroTest.h"

#include <Tessaro/base/PoBase.h>

#include <Inventor/SbVec3f.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace ownkit {

using Points3 = std::vector<SbVec3f>;

// "(x, y, z) ..." with values rounded to 1e-4, so tables can compare whole lists.
inline std::string toString(const Points3& points)
{
  std::ostringstream out;
  for (const SbVec3f& p : points) {
    out << "(";
    for (int k = 0; k < 3; ++k) {
      const float v = std::round(p[k] * 10000.0f) / 10000.0f;
      out << (v == 0.0f ? 0.0f : v) << (k < 2 ? ", " : ")");
    }
    out << " ";
  }
  return out.str();
}

inline std::string intsText(const std::vector<int>& values)
{
  std::ostringstream out;
  for (int v : values)
    out << v << " ";
  return out.str();
}

// 2D points as (x, y, 0).
inline Points3 xy(const std::vector<std::pair<float, float>>& points)
{
  Points3 out;
  for (const auto& p : points)
    out.emplace_back(p.first, p.second, 0.0f);
  return out;
}

// The first child of `group` of type T, or null.
template <class T>
T* childOf(SoGroup* group)
{
  for (int i = 0; group && i < group->getNumChildren(); ++i)
    if (group->getChild(i)->isOfType(T::getClassTypeId()))
      return static_cast<T*>(group->getChild(i));
  return nullptr;
}

// The points of the group's coordinate node.
inline Points3 coordsOf(SoGroup* group)
{
  Points3 points;
  if (SoCoordinate3* coords = childOf<SoCoordinate3>(group))
    for (int i = 0; i < coords->point.getNum(); ++i)
      points.push_back(coords->point[i]);
  return points;
}

// The vertex counts of the group's line set or face set.
inline std::vector<int> countsOf(SoGroup* group)
{
  std::vector<int> counts;
  const SoMFInt32* numVertices = nullptr;
  if (SoLineSet* lines = childOf<SoLineSet>(group))
    numVertices = &lines->numVertices;
  else if (SoFaceSet* faces = childOf<SoFaceSet>(group))
    numVertices = &faces->numVertices;
  for (int i = 0; numVertices && i < numVertices->getNum(); ++i)
    counts.push_back((*numVertices)[i]);
  return counts;
}

// One kit under a separator; traverse() rebuilds it as a traversal does and counts the
// post-rebuild callbacks.
template <class Kit>
class KitFixture : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }

  void SetUp() override
  {
    MessageCapture::SetUp();
    root = new SoSeparator;
    root->ref();
    kit = new Kit;
    root->addChild(kit);
    kit->addPostRebuildCallback([](void* count, PoBase*) { ++*static_cast<int*>(count); }, &postRebuilds);
  }
  void TearDown() override
  {
    PoBase::setVRML2Mode(FALSE);
    root->unref();
    MessageCapture::TearDown();
  }

  void traverse()
  {
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(root);
  }

  SoGroup* part(const char* name) { return static_cast<SoGroup*>(kit->getPart(name, FALSE)); }

  SoSeparator* root = nullptr;
  Kit* kit = nullptr;
  int postRebuilds = 0;
};

} // namespace ownkit

#endif
