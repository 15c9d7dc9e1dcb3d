#ifndef TESSARO_TEST_AXISTESTSUPPORT_H
#define TESSARO_TEST_AXISTESTSUPPORT_H
// Inspection helpers of the axis kit tests: texts, points and placement of generated parts.

#include <Inventor/SbLinear.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include "MessageCapture.h"

#include <cmath>
#include <string>
#include <vector>

namespace axistest {

// Fixture of the axis kit tests: a scene root held for the test, messages captured.
class AxisScene : public MessageCapture {
protected:
  void SetUp() override
  {
    MessageCapture::SetUp();
    root = new SoSeparator;
    root->ref();
  }
  void TearDown() override
  {
    root->unref();
    MessageCapture::TearDown();
  }

  SoSeparator* root = nullptr;
};

inline SoGroup* group(SoBaseKit* kit, const char* part)
{
  return dynamic_cast<SoGroup*>(kit->getPart(part, FALSE));
}

// The strings of every text node below a node, in traversal order (lines joined by "\n").
inline std::vector<std::string> texts(SoNode* node)
{
  std::vector<std::string> out;
  if (!node)
    return out;
  SoSearchAction search;
  search.setType(SoAsciiText::getClassTypeId()); // the annotation text derives from it
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(node);
  const SoPathList& paths = search.getPaths();
  for (int i = 0; i < paths.getLength(); ++i) {
    auto* text = static_cast<SoAsciiText*>(paths[i]->getTail());
    std::string s;
    for (int j = 0; j < text->string.getNum(); ++j)
      s += (j ? "\n" : "") + std::string(text->string[j].getString());
    out.push_back(s);
  }
  return out;
}

// Every coordinate below a node.
inline std::vector<SbVec3f> allPoints(SoNode* node)
{
  std::vector<SbVec3f> out;
  if (!node)
    return out;
  SoSearchAction search;
  search.setType(SoCoordinate3::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(node);
  const SoPathList& paths = search.getPaths();
  for (int i = 0; i < paths.getLength(); ++i) {
    auto* c = static_cast<SoCoordinate3*>(paths[i]->getTail());
    for (int j = 0; j < c->point.getNum(); ++j)
      out.push_back(c->point[j]);
  }
  return out;
}

inline bool allFinite(const std::vector<SbVec3f>& points)
{
  for (const SbVec3f& p : points)
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
      return false;
  return true;
}

inline std::vector<std::string> strs(std::initializer_list<const char*> l)
{
  return std::vector<std::string>(l.begin(), l.end());
}

inline void rebuildAll(SoNode* root)
{
  SoGetBoundingBoxAction bbox(SbViewportRegion(100, 100));
  bbox.apply(root);
}

} // namespace axistest

#endif
