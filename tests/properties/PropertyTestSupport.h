#ifndef TESSARO_TEST_PROPERTYTESTSUPPORT_H
#define TESSARO_TEST_PROPERTYTESTSUPPORT_H

#include <gtest/gtest.h>
#include "SceneText.h"
#include "TessaroTest.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>

#include <functional>
#include <string>

// Traverses `node` under a separator with a callback action and hands the state seen right
// after it to `read`.
inline void traverse(SoNode* node, const std::function<void(SoState*)>& read)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  root->addChild(node);
  SoCallback* probe = new SoCallback;
  std::function<void(SoState*)> reader = read;
  probe->setCallback(
    [](void* data, SoAction* action) {
      if (action->isOfType(SoCallbackAction::getClassTypeId()))
        (*static_cast<std::function<void(SoState*)>*>(data))(action->getState());
    },
    &reader);
  root->addChild(probe);
  SoCallbackAction action;
  action.apply(root);
  root->unref();
}

// Reads one node from scene-file text; null (with the read error swallowed) when it fails.
template <class T>
T* readNode(const std::string& text)
{
  SoSeparator* root = readSceneText("#Inventor V2.1 ascii\n" + text);
  if (!root)
    return nullptr;
  root->ref();
  T* node = root->getNumChildren() == 1 && root->getChild(0)->isOfType(T::getClassTypeId())
              ? static_cast<T*>(root->getChild(0))
              : nullptr;
  if (node)
    node->ref();
  root->unref();
  if (node)
    node->unrefNoDelete();
  return node;
}

// Holds a reference to a node for the length of a test.
template <class T>
class NodeRef {
public:
  explicit NodeRef(T* node = nullptr) : m_node(node)
  {
    if (m_node)
      m_node->ref();
  }
  ~NodeRef()
  {
    if (m_node)
      m_node->unref();
  }
  NodeRef(const NodeRef&) = delete;
  NodeRef& operator=(const NodeRef&) = delete;
  T* operator->() const { return m_node; }
  T* get() const { return m_node; }
  explicit operator bool() const { return m_node != nullptr; }

private:
  T* m_node;
};

// Starts the library once per test program.
class PropertyTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

#endif
