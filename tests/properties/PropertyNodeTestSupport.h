#ifndef TESSARO_PROPERTY_NODE_TEST_SUPPORT_H
#define TESSARO_PROPERTY_NODE_TEST_SUPPORT_H
// Shared pieces of the property-node tests: traversal of a small graph with a callback node
// that reads the state, and scene-file reading and writing.

#include "SceneText.h"
#include "TessaroTest.h"
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>

using StateReader = std::function<void(SoState*)>;

/// The actions in which property nodes must reach the state (rendering needs a GL context and
/// is left to the render tests).
enum class ProbeAction { CALLBACK, BOUNDING_BOX, GET_MATRIX, SEARCH, PRIMITIVE_COUNT, HANDLE_EVENT, RAY_PICK };

inline const char* probeActionName(ProbeAction a)
{
  switch (a) {
  case ProbeAction::CALLBACK: return "callback";
  case ProbeAction::BOUNDING_BOX: return "bounding box";
  case ProbeAction::GET_MATRIX: return "get matrix";
  case ProbeAction::SEARCH: return "search";
  case ProbeAction::PRIMITIVE_COUNT: return "primitive count";
  case ProbeAction::HANDLE_EVENT: return "handle event";
  case ProbeAction::RAY_PICK: return "ray pick";
  }
  return "?";
}

const ProbeAction c_probeActions[] = {ProbeAction::CALLBACK, ProbeAction::BOUNDING_BOX,    ProbeAction::GET_MATRIX,
                                      ProbeAction::SEARCH,   ProbeAction::PRIMITIVE_COUNT, ProbeAction::HANDLE_EVENT,
                                      ProbeAction::RAY_PICK};

/// Applies the action to a separator holding the nodes and then a callback node, which runs
/// `read` with the state there. Returns whether `read` ran.
inline bool probeState(ProbeAction which, std::initializer_list<SoNode*> nodes, const StateReader& read)
{
  tessaroTestInit();
  SoSeparator* root = new SoSeparator;
  root->ref();
  for (SoNode* node : nodes)
    root->addChild(node);
  struct Probe {
    const StateReader* read;
    bool ran;
  } probe = {&read, false};
  SoCallback* callback = new SoCallback;
  callback->setCallback(
    [](void* data, SoAction* action) {
      Probe* p = static_cast<Probe*>(data);
      p->ran = true;
      (*p->read)(action->getState());
    },
    &probe);
  root->addChild(callback);

  const SbViewportRegion viewport(100, 100);
  std::unique_ptr<SoAction> action;
  switch (which) {
  case ProbeAction::CALLBACK: action.reset(new SoCallbackAction); break;
  case ProbeAction::BOUNDING_BOX: action.reset(new SoGetBoundingBoxAction(viewport)); break;
  case ProbeAction::GET_MATRIX: action.reset(new SoGetMatrixAction(viewport)); break;
  case ProbeAction::SEARCH: {
    SoSearchAction* search = new SoSearchAction;
    search->setType(SoCallback::getClassTypeId());
    search->setInterest(SoSearchAction::ALL);
    action.reset(search);
    break;
  }
  case ProbeAction::PRIMITIVE_COUNT: action.reset(new SoGetPrimitiveCountAction); break;
  case ProbeAction::HANDLE_EVENT: action.reset(new SoHandleEventAction(viewport)); break;
  case ProbeAction::RAY_PICK: {
    SoRayPickAction* pick = new SoRayPickAction(viewport);
    pick->setPoint(SbVec2s(50, 50));
    action.reset(pick);
    break;
  }
  }
  if (which == ProbeAction::GET_MATRIX) {
    // The matrix action traverses a path only: the path to the callback node.
    SoPath* path = new SoPath(root);
    path->ref();
    path->append(callback);
    action->apply(path);
    path->unref();
  } else {
    action->apply(root);
  }
  root->unref();
  return probe.ran;
}

/// Reads a scene from text; null when it does not read.
inline SoSeparator* readScene(const std::string& text)
{
  tessaroTestInit();
  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoSeparator* root = SoDB::readAll(&in);
  if (root)
    root->ref();
  return root;
}

/// The first node of the scene of the given type.
template <class T>
T* firstOfType(SoNode* root)
{
  SoSearchAction search;
  search.setType(T::getClassTypeId());
  search.apply(root);
  return search.getPath() ? static_cast<T*>(search.getPath()->getTail()) : nullptr;
}

#endif
