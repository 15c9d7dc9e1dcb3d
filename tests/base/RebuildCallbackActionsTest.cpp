// An application's action applied to a kit from the kit's own rebuild callbacks (a write to log it, a
// bounding box, a render), over every kit class of the library. A write from a callback left the kit
// holding the write's traversal state, which the rest of the rebuild read once the write was gone
// (freed memory under ASan); an action from a rebuild made outside a traversal rebuilt the kit again
// inside its own rebuild.

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "RenderHelper.h"
#include "SceneText.h"
#include "TestNodes.h"
#include "TessaroTest.h"

#include <Tessaro/base/PoBase.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class RebuildCallbackActions : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// How the rebuild comes.
enum class Rebuild { InABoundingBoxTraversal, AtOnceOutsideATraversal };
// Which callback applies the action.
enum class Callback { PreRebuild, PostRebuild };
// What the callback applies to the kit.
enum class Action { TextWrite, BinaryWrite, BoundingBox, Render };

struct Probe {
  Action action = Action::TextWrite;
  // The action whose traversal rebuilds the kit, null for a rebuild outside a traversal.
  SoAction* traversal = nullptr;
  int calls = 0;
  int depth = 0;
  int deepest = 0;
  int stateLost = 0;

  static void atRebuild(void* data, PoBase* kit)
  {
    auto* probe = static_cast<Probe*>(data);
    ++probe->calls;
    probe->deepest = std::max(probe->deepest, ++probe->depth);
    // Once: a kit rebuilt again from inside would apply it again and again.
    if (probe->depth == 1) {
      switch (probe->action) {
      case Action::TextWrite: writtenText(kit, false); break;
      case Action::BinaryWrite: writtenText(kit, true); break;
      case Action::BoundingBox: {
        SoGetBoundingBoxAction box{SbViewportRegion(100, 100)};
        box.apply(kit);
        break;
      }
      case Action::Render: tessaroRenderRGBA(kit, 16, 16); break;
      }
    }
    // The rebuild goes on with the state of the traversal that makes it, or none.
    const SoState* expected = probe->traversal ? probe->traversal->getState() : nullptr;
    if (kit->isStateValid() && kit->getState() != expected)
      ++probe->stateLost;
    --probe->depth;
  }
};

struct Case {
  const char* name;
  Rebuild rebuild;
  Callback callback;
  Action action;
};

// A write from a rebuild in a traversal held the write's state; an action from a rebuild made at
// once outside a traversal rebuilt the kit again. (An action from a rebuild in a traversal is
// nested in it, and rebuilds nothing.)
const Case cases[] = {
  {"a text write from the pre-rebuild callback, in a traversal", Rebuild::InABoundingBoxTraversal, Callback::PreRebuild,
   Action::TextWrite},
  {"a binary write from the post-rebuild callback, in a traversal", Rebuild::InABoundingBoxTraversal,
   Callback::PostRebuild, Action::BinaryWrite},
  {"a bounding box from the pre-rebuild callback, outside a traversal", Rebuild::AtOnceOutsideATraversal,
   Callback::PreRebuild, Action::BoundingBox},
  {"a bounding box from the post-rebuild callback, outside a traversal", Rebuild::AtOnceOutsideATraversal,
   Callback::PostRebuild, Action::BoundingBox},
  {"a render from the pre-rebuild callback, outside a traversal", Rebuild::AtOnceOutsideATraversal,
   Callback::PreRebuild, Action::Render},
};

// The kit's rebuild goes on with its own traversal's state after the action its callback applied,
// and is not made again from inside: once per rebuild, the callback runs once.
TEST_F(RebuildCallbackActions, AnActionFromARebuildCallbackLeavesTheRebuildAsItWas)
{
  int called = 0;
  for (const SoType& type : libraryNodeClasses()) {
    if (!type.isDerivedFrom(PoBase::getClassTypeId()))
      continue;
    bool calledBack = false;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(type.getName().getString()) + ": " + c.name);
      auto* root = new SoSeparator;
      root->ref();
      auto* kit = static_cast<PoBase*>(type.createInstance());
      root->addChild(kit);
      Probe probe;
      probe.action = c.action;
      if (c.callback == Callback::PreRebuild)
        kit->addPreRebuildCallback(&Probe::atRebuild, &probe);
      else
        kit->addPostRebuildCallback(&Probe::atRebuild, &probe);
      if (c.rebuild == Rebuild::InABoundingBoxTraversal) {
        SoGetBoundingBoxAction box{SbViewportRegion(100, 100)};
        probe.traversal = &box;
        box.apply(root);
        probe.traversal = nullptr;
      } else {
        kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
        kit->touchKit();
      }
      EXPECT_EQ(probe.stateLost, 0);
      EXPECT_LE(probe.deepest, 1);
      EXPECT_LE(probe.calls, 1);
      calledBack = calledBack || probe.calls > 0;
      root->unref();
    }
    called += calledBack;
  }
  // The classes that rebuild as constructed.
  EXPECT_GT(called, 80);
}

} // namespace
