/*
 * Exercises the rebuild machinery of PoBase through a test kit that counts its rebuilds and
 * records what it saw during them. Most tests build a small scene, traverse it with a bounding box
 * action, change a field, an element, a domain or a connected object, and then compare the rebuild
 * count before and after the next traversal. Others cover writing, copying, notification order,
 * locking, rendering and the VRML conversion. The rebuild block and the write format are
 * class-wide settings, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include "RebuildKit.h"
#include "RenderHelper.h"
#include "SceneText.h"
#include "TestNodes.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/base/PoBase.h>
#include <Tessaro/elements/PoDomainElement.h>
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/platform/SoGetView.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

// An attribute object that can send any change type.
struct PbProbe : PbBase {
  // The type is set before the notification goes out, because the connected kits read it while
  // they are being notified.
  void send(ChangeType type)
  {
    setChangeType(type);
    notifyChange();
  }
};

// A bounding box action is enough to make a kit rebuild with a traversal state, and unlike
// rendering it needs no GL context.
void traverse(SoNode* root)
{
  SoGetBoundingBoxAction action{SbViewportRegion()};
  action.apply(root);
}

// The setter reads the value field at traversal time, so a test can assign a new value later and
// the next traversal puts that one into the element. The node is returned without a reference; the
// group it is added to keeps it alive.
PoTestProperty* meshHintsNode(int value)
{
  auto* node = new PoTestProperty;
  node->value = value;
  node->setter = [](SoState* state, PoTestProperty* self) {
    PoMesh1DHintsElement::set(state, self, PoMesh1DHints::GeomInterpretation(self->value.getValue()));
  };
  return node;
}

// Only the label path varies; the other arguments are constants, so a change seen by the kit comes
// from the path.
PoTestProperty* labelHintsNode(int path)
{
  auto* node = new PoTestProperty;
  node->value = path;
  node->setter = [](SoState* state, PoTestProperty* self) {
    PoLabelHintsElement::set(state, self, PoLabelHints::LabelPath(self->value.getValue()), PoLabelHints::DEPEND,
                             nullptr, 1, 0);
  };
  return node;
}

// The setter keeps the bare pointer, so the domain must outlive the traversals of the scene. It
// ignores the value field, which tests change just to make the node send a notification.
PoTestProperty* domainNode(const PbDomain* domain)
{
  auto* node = new PoTestProperty;
  node->setter = [domain](SoState* state, PoTestProperty* self) { PoDomainElement::set(state, self, domain); };
  return node;
}

// Returns null when the kit has no domain transform, which several tests take as the sign that
// none was needed.
SoMatrixTransform* domainTransformOf(PoRebuildKit* kit)
{
  return static_cast<SoMatrixTransform*>(kit->anyPart("domainTransform"));
}

// Gives each test a fresh separator and a fresh kit, both referenced here so that they survive
// until TearDown. The kit is not yet a child of the root; a test decides where it goes, since
// property nodes must come before it to affect it.
class PoBaseTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    tessaroTestNodesInit();
    PoRebuildKit::initClass();
  }

  void SetUp() override
  {
    root = new SoSeparator;
    root->ref();
    kit = new PoRebuildKit;
    kit->ref();
  }

  void TearDown() override
  {
    kit->unref();
    root->unref();
    // These two settings are static and would leak into the next test, also when an assertion ends
    // a test early.
    PoBase::blockRebuild(FALSE);
    PoBase::setNodeWriteFormat(PoBase::FIELDS_WRITE_FORMAT);
  }

  SoSeparator* root = nullptr;
  PoRebuildKit* kit = nullptr;
};

TEST_F(PoBaseTest, UpdateAtTraversalRebuildsOnceAtTheNextTraversal)
{
  root->addChild(kit);
  EXPECT_FALSE(kit->isBuilt());
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 1);
  EXPECT_TRUE(kit->isBuilt());
  EXPECT_FALSE(kit->isModified());
  EXPECT_TRUE(kit->sawState);
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 1) << "an unchanged kit must not rebuild again";

  kit->size = 2.0f;
  EXPECT_TRUE(kit->isModified());
  EXPECT_EQ(kit->rebuildCount, 1);
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 2);
  // The state belongs to the traversal, so the kit must not go on offering it once the traversal
  // is over.
  EXPECT_FALSE(kit->isStateValid());
}

// A rebuild made at once runs outside a traversal and cannot read the state; the next
// traversal rebuilds with it, and only once.
TEST_F(PoBaseTest, UpdateImmediateRebuildsInsideTheChangeThenOnceWithTheState)
{
  root->addChild(meshHintsNode(5));
  root->addChild(kit);
  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  traverse(root);
  ASSERT_EQ(kit->rebuildCount, 1);
  EXPECT_EQ(kit->meshHintsSeen, 5);

  kit->size = 2.0f;
  EXPECT_EQ(kit->rebuildCount, 2);
  EXPECT_FALSE(kit->sawState);
  // The kit already counts as up to date here, so the third rebuild below cannot come from the
  // modified mark; it happens because this one ran without the state.
  EXPECT_FALSE(kit->isModified());

  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 3);
  EXPECT_EQ(kit->meshHintsSeen, 5);
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 3);
}

// Touching the kit without changing a field behaves like a field change: the count stays at 1
// until a traversal makes it 2, while the immediate method makes it 3 inside the call.
TEST_F(PoBaseTest, TouchKitFollowsTheUpdateMethod)
{
  root->addChild(kit);
  traverse(root);
  kit->touchKit();
  EXPECT_TRUE(kit->isModified());
  EXPECT_EQ(kit->rebuildCount, 1);
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 2);

  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  kit->touchKit();
  EXPECT_EQ(kit->rebuildCount, 3);
  EXPECT_FALSE(kit->isModified());
}

TEST_F(PoBaseTest, RebuildCacheFollowsTheRecordedElements)
{
  PoTestProperty* hints = meshHintsNode(2);
  PoTestProperty* labels = labelHintsNode(1);
  root->addChild(hints);
  root->addChild(labels);
  root->addChild(kit);
  traverse(root);
  ASSERT_EQ(kit->rebuildCount, 1);

  hints->value = 3;
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 2) << "a recorded element changed";
  EXPECT_EQ(kit->meshHintsSeen, 3);

  // The new path 2 goes unnoticed for now, but the rebuild made further down, after the kit starts
  // reading label hints, must see it.
  labels->value = 2;
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 2) << "the kit does not depend on label hints yet";

  // The next rebuild reads an element the previous one did not: it must be recorded too.
  kit->readsLabelHints = TRUE;
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 3);
  EXPECT_EQ(kit->labelPathSeen, 2);
  labels->value = 0;
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 4);
  EXPECT_EQ(kit->labelPathSeen, 0);
}

TEST_F(PoBaseTest, DomainChangeAloneReplacesTheTransformWhenNotUsedForRebuild)
{
  PbDomain domain(0.0f, 0.0f, 10.0f, 1.0f);
  PoTestProperty* domainSetter = domainNode(&domain);
  root->addChild(domainSetter);
  root->addChild(kit);
  kit->setDomainUsedForRebuild(FALSE);
  traverse(root);
  ASSERT_EQ(kit->rebuildCount, 1);
  EXPECT_EQ(kit->domainSeen, &domain);
  SoMatrixTransform* first = domainTransformOf(kit);
  ASSERT_NE(first, nullptr);
  // The domain is 10 wide and 1 high, so with x kept, y is stretched by 10 / 1.
  EXPECT_FLOAT_EQ(first->matrix.getValue()[1][1], 10.0f);

  domain.setDomain(0.0f, 0.0f, 4.0f, 1.0f);
  // The setter does not use this value; changing it notifies the scene that the node's domain
  // should be looked at again. With the domain now 4 wide, y is stretched by 4 and the kit's
  // geometry stays as it was built.
  domainSetter->value = 1;
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 1);
  SoMatrixTransform* second = domainTransformOf(kit);
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(second->matrix.getValue()[1][1], 4.0f);

  kit->setDomainUsedForRebuild(TRUE);
  // The domain itself keeps its sizes this time. With the flag on, a change of the node that sets
  // it is enough for a rebuild.
  domainSetter->value = 2;
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 2);
}

// One box starting at the origin, given by its upper corner, with the transform type and whether
// the kit should then hold a transform part.
struct DomainCase {
  const char* name;
  float xmax, ymax, zmax;
  PbDomain::TransformType type;
  bool expectTransform;
};

// A transform that would change nothing is left out. The cube with x fixed scales y and z by 2 / 2
// = 1 and gets no part; mapped to 0..1 it is scaled by 1 / 2, and the flat box needs 10 / 1 in y
// and z.
TEST_F(PoBaseTest, DomainTransformPartFollowsSizesAndType)
{
  const DomainCase cases[] = {
    {"cube, scale x fixed", 2, 2, 2, PbDomain::SCALE_X_FIXED, false},
    {"cube, to 0..1", 2, 2, 2, PbDomain::TRANSFORM_01, true},
    {"flat box, scale x fixed", 10, 1, 1, PbDomain::SCALE_X_FIXED, true},
  };
  for (const DomainCase& c : cases) {
    SCOPED_TRACE(c.name);
    PbDomain domain(0, 0, 0, c.xmax, c.ymax, c.zmax);
    domain.setTransformType(c.type);
    kit->setDomain(&domain);
    // No traversal has taken place: setDomain by itself brings the transform part up to date.
    EXPECT_EQ(domainTransformOf(kit) != nullptr, c.expectTransform);
    // Disconnects the kit from the domain, which lives only as long as this pass of the loop.
    kit->setDomain(nullptr);
  }
}

TEST_F(PoBaseTest, WithoutDomainNodeTheLibraryDefaultGivesNoTransform)
{
  root->addChild(kit);
  traverse(root);
  EXPECT_EQ(kit->domainSeen, PoDomainElement::m_defaultDomain);
  EXPECT_EQ(domainTransformOf(kit), nullptr);
}

TEST_F(PoBaseTest, ImmediateRebuildAfterSetDomainSeesTheNewDomain)
{
  root->addChild(kit);
  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  PbDomain domain(0.0f, 0.0f, 10.0f, 1.0f);
  // The rebuild runs inside this call, so the new domain has to be stored before the rebuild
  // starts.
  kit->setDomain(&domain);
  EXPECT_EQ(kit->domainSeen, &domain);
  EXPECT_EQ(kit->getDomain(), &domain);
}

TEST_F(PoBaseTest, OwnDomainNotifiesAndTransformTypeOnlyReplacesTheTransform)
{
  root->addChild(kit);
  PbDomain domain(0.0f, 0.0f, 10.0f, 1.0f);
  kit->setDomain(&domain);
  traverse(root);
  // Kept as a baseline, so that the last check counts just the rebuild caused by the new domain
  // sizes.
  const int built = kit->rebuildCount;
  EXPECT_EQ(kit->domainSeen, &domain);

  domain.setTransformType(PbDomain::TRANSFORM_01);
  EXPECT_FALSE(kit->isModified()) << "a transform type change only replaces the transform";
  SoMatrixTransform* transform = domainTransformOf(kit);
  ASSERT_NE(transform, nullptr);
  // Mapping to 0..1 divides the width of 10 by itself, which is a factor of 0.1 in x, and the part
  // is replaced without a traversal.
  EXPECT_FLOAT_EQ(transform->matrix.getValue()[0][0], 0.1f);

  domain.setDomain(0.0f, 0.0f, 5.0f, 1.0f);
  EXPECT_TRUE(kit->isModified());
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, built + 1);
}

// Runs once with the flag off and once with it on. The kit's own domain gives a factor of 2 in y
// and the one set in the scene gives 8, so the matrix shows which of them is in use.
TEST_F(PoBaseTest, DestroyedDomainReturnsTheKitToTheStateDomain)
{
  for (int usedForRebuild = 0; usedForRebuild <= 1; ++usedForRebuild) {
    SCOPED_TRACE(usedForRebuild ? "domain used for rebuild" : "domain not used for rebuild");
    SoSeparator* scene = new SoSeparator;
    scene->ref();
    PbDomain stateDomain(0.0f, 0.0f, 8.0f, 1.0f);
    scene->addChild(domainNode(&stateDomain));
    PoRebuildKit* k = new PoRebuildKit;
    scene->addChild(k);
    k->setDomainUsedForRebuild(usedForRebuild);

    // Held by a smart pointer so that the test can destroy it at a chosen moment while the kit is
    // still connected.
    auto own = std::make_unique<PbDomain>(0.0f, 0.0f, 2.0f, 1.0f);
    k->setDomain(own.get());
    traverse(scene);
    ASSERT_NE(domainTransformOf(k), nullptr);
    EXPECT_FLOAT_EQ(domainTransformOf(k)->matrix.getValue()[1][1], 2.0f);

    own.reset();
    EXPECT_NE(k->getDomain(), nullptr);
    EXPECT_EQ(k->changeTypes.back(), int(PbBase::OBJECT_DESTROYED));
    // Losing the domain marks the kit for a rebuild only if the domain takes part in it; in both
    // cases the transform is renewed.
    EXPECT_EQ(bool(k->isModified()), bool(usedForRebuild));
    // The next traversal takes the transform from the domain above the kit again.
    traverse(scene);
    ASSERT_NE(domainTransformOf(k), nullptr);
    EXPECT_FLOAT_EQ(domainTransformOf(k)->matrix.getValue()[1][1], 8.0f);
    scene->unref();
  }
}

// The block delays the work without losing it: the kit stays marked as modified, and the first
// traversal after the release covers both the first build and the size change with one rebuild.
TEST_F(PoBaseTest, BlockRebuildHoldsEveryTraversalRebuild)
{
  root->addChild(kit);
  PoBase::blockRebuild(TRUE);
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 0);
  kit->size = 3.0f;
  EXPECT_TRUE(kit->isModified());
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 0);
  PoBase::blockRebuild(FALSE);
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 1);
}

TEST_F(PoBaseTest, SearchForAllNodesNeverRebuilds)
{
  root->addChild(kit);
  const SbBool wasSearchingChildren = SoBaseKit::isSearchingChildren();
  // A search does not enter kits unless this global switch is on. Its old value is restored below,
  // since other tests share it.
  SoBaseKit::setSearchingChildren(TRUE);
  SoSearchAction all;
  all.setType(SoInfo::getClassTypeId());
  all.setInterest(SoSearchAction::ALL);
  all.setSearchingAll(TRUE);
  all.apply(root);
  EXPECT_EQ(kit->rebuildCount, 0);
  EXPECT_FALSE(kit->isStateValid());

  SoSearchAction first;
  first.setType(SoInfo::getClassTypeId());
  first.setInterest(SoSearchAction::FIRST);
  first.apply(root);
  SoBaseKit::setSearchingChildren(wasSearchingChildren);
  EXPECT_EQ(kit->rebuildCount, 1) << "other searches decide the rebuild";
}

TEST_F(PoBaseTest, WritingStageNeverRebuilds)
{
  root->addChild(kit);
  kit->size = 3.0f;
  // A write first counts references and then writes. Nodes replaced during the second stage would
  // not match the counts taken in the first, so a rebuild at that point is recorded as an error.
  bool rebuiltWhileWriting = false;
  kit->onRebuild = [&rebuiltWhileWriting](PoRebuildKit* k) {
    // A rebuild outside a traversal has no state, hence the null test before asking for the
    // action.
    SoAction* action = k->getState() ? k->getState()->getAction() : nullptr;
    if (action && action->isOfType(SoWriteAction::getClassTypeId()) &&
        static_cast<SoWriteAction*>(action)->getOutput()->getStage() == SoOutput::WRITE)
      rebuiltWhileWriting = true;
  };
  writtenText(root);
  EXPECT_FALSE(rebuiltWhileWriting);
  EXPECT_FALSE(kit->isStateValid());
}

TEST_F(PoBaseTest, NodeWriteFormats)
{
  root->addChild(meshHintsNode(1));
  root->addChild(kit);
  kit->size = 3.0f;
  // Builds the kit first, so that the parts exist and their absence from the fields format is due
  // to the format.
  traverse(root);

  const std::string fields = writtenText(root);
  EXPECT_TRUE(mentions(fields, "PoRebuildKit")) << fields;
  EXPECT_TRUE(mentions(fields, "size 3")) << fields;
  EXPECT_TRUE(mentions(fields, "PoTestProperty")) << fields;
  EXPECT_FALSE(mentions(fields, "alternateRep")) << fields;
  EXPECT_FALSE(mentions(fields, "appearance")) << fields;
  EXPECT_FALSE(mentions(fields, "catchActionCallback")) << fields;
  EXPECT_FALSE(mentions(fields, "Cube")) << fields;

  // The other way round: the parts format writes the built geometry and leaves out the kit's own
  // fields and the property node that shaped it.
  PoBase::setNodeWriteFormat(PoBase::PARTS_WRITE_FORMAT);
  const std::string parts = writtenText(root);
  EXPECT_TRUE(mentions(parts, "Cube")) << parts;
  EXPECT_FALSE(mentions(parts, "size 3")) << parts;
  EXPECT_FALSE(mentions(parts, "PoTestProperty")) << parts;
  EXPECT_FALSE(mentions(parts, "catchActionCallback")) << parts;

  // What one write leaves out stays with that write.
  PoBase::setNodeWriteFormat(PoBase::FIELDS_WRITE_FORMAT);
  const std::string again = writtenText(root);
  EXPECT_TRUE(mentions(again, "size 3")) << again;
  EXPECT_FALSE(mentions(again, "Cube")) << again;
}

// Property nodes are not written in format 1; a binary file must still read back.
TEST_F(PoBaseTest, BinaryFileInPartsFormatReadsBack)
{
  PoTestProperty* property = meshHintsNode(1);
  root->addChild(property);
  root->addChild(kit);
  traverse(root);
  const int doActions = property->doActionCount;

  for (auto format : {PoBase::FIELDS_WRITE_FORMAT, PoBase::PARTS_WRITE_FORMAT}) {
    SCOPED_TRACE(format == PoBase::FIELDS_WRITE_FORMAT ? "fields format" : "parts format");
    PoBase::setNodeWriteFormat(format);
    const std::string binary = writtenText(root, true);
    SoSeparator* back = readSceneText(binary);
    ASSERT_NE(back, nullptr);
    back->ref();
    // A file holding one separator reads back as that separator.
    SoSeparator* scene = back;
    // The number of children stays 2 in both formats. In the parts format the first child is
    // therefore present but of another type than the property node.
    ASSERT_EQ(scene->getNumChildren(), 2);
    EXPECT_EQ(scene->getChild(0)->isOfType(PoTestProperty::getClassTypeId()), format == PoBase::FIELDS_WRITE_FORMAT);
    EXPECT_TRUE(scene->getChild(1)->isOfType(PoRebuildKit::getClassTypeId()));
    back->unref();
  }
  EXPECT_GT(property->doActionCount, doActions) << "the property node acts during the write";
}

// The original is never traversed, so its count of 0 separates its rebuilds from those of the
// copies. A copy made with the traversal method comes back already built, one made with the
// immediate method waits for its first traversal, and neither takes over the connected object or
// domain.
TEST_F(PoBaseTest, CopyTakesTheUpdateMethodAndItsOwnCallbacks)
{
  PbProbe object;
  PbDomain domain(0.0f, 0.0f, 10.0f, 1.0f);
  kit->setObject(&object);
  kit->setDomain(&domain);

  auto* atTraversal = static_cast<PoRebuildKit*>(kit->copy());
  atTraversal->ref();
  EXPECT_EQ(atTraversal->getUpdateMethod(), PoBase::UPDATE_AT_TRAVERSAL);
  EXPECT_EQ(atTraversal->rebuildCount, 1) << "built by copy";
  EXPECT_TRUE(atTraversal->isBuilt());
  EXPECT_NE(atTraversal->getDomain(), &domain);
  EXPECT_EQ(atTraversal->getObject(), nullptr);

  // The copy's callback decides for the copy, not for the original.
  atTraversal->size = 4.0f;
  traverse(atTraversal);
  EXPECT_EQ(atTraversal->rebuildCount, 2);
  EXPECT_EQ(kit->rebuildCount, 0);

  object.send(PbBase::ATTRIBUTE_CHANGED);
  EXPECT_TRUE(atTraversal->changeTypes.empty()) << "the copy has no connections";

  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  auto* immediate = static_cast<PoRebuildKit*>(kit->copy());
  immediate->ref();
  EXPECT_EQ(immediate->rebuildCount, 0);
  traverse(immediate);
  EXPECT_EQ(immediate->rebuildCount, 1);

  immediate->unref();
  atTraversal->unref();
  // Drops the domain while it is still alive, as it is a local of this test and the kit lives
  // until TearDown.
  kit->setDomain(nullptr);
}

TEST_F(PoBaseTest, ConnectedObjectsSendEveryChangeType)
{
  root->addChild(kit);
  PbProbe* object = new PbProbe;
  kit->setObject(object);
  for (auto type : {PbBase::ATTRIBUTE_CHANGED, PbBase::MESH_GEOMETRY_CHANGED, PbBase::VALUES_SET_CHANGED,
                    PbBase::STRINGS_SET_CHANGED, PbBase::VECS_SET_CHANGED, PbBase::TRANSFORM_TYPE_CHANGED}) {
    SCOPED_TRACE(int(type));
    // Traversing first clears the mark left by the previous type, so each type has to set it anew.
    traverse(root);
    ASSERT_FALSE(kit->isModified());
    object->send(type);
    EXPECT_EQ(kit->changeTypes.back(), int(type));
    EXPECT_TRUE(kit->isModified()) << "a change of a kit's own object marks the kit";
  }
  // The destructor sends the last notification, and the kit must forget the pointer in response.
  delete object;
  EXPECT_EQ(kit->changeTypes.back(), int(PbBase::OBJECT_DESTROYED));
  EXPECT_EQ(kit->getObject(), nullptr);
}

TEST_F(PoBaseTest, MostRecentConnectionIsNotifiedFirst)
{
  std::vector<PoRebuildKit*> log;
  // The log is reached through a static pointer to a local vector, so it has to be reset before
  // the test ends.
  PoRebuildKit::notifyLog = &log;
  PoRebuildKit* second = new PoRebuildKit;
  root->addChild(kit);
  root->addChild(second);
  PbProbe object;
  kit->setObject(&object);
  second->setObject(&object);
  object.touch();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], second);
  EXPECT_EQ(log[1], kit);

  // Kits dropped first: the object's later destruction notifies nobody.
  kit->setObject(nullptr);
  second->setObject(nullptr);
  PoRebuildKit::notifyLog = nullptr;
}

// Leaving the inner block destroys the domain and then the object while both are still connected;
// the kit must have let go of them by then.
TEST_F(PoBaseTest, KitOutlivesItsDestroyedObjects)
{
  {
    PbProbe object;
    PbDomain domain;
    kit->setObject(&object);
    kit->setDomain(&domain);
  }
  EXPECT_EQ(kit->getObject(), nullptr);
}

TEST_F(PoBaseTest, DroppedObjectReachesTheKitBehindACachingSeparator)
{
  // The separator caches bounding boxes; only a notification from the kit lets the next
  // traversal reach it again after its object is gone.
  SoSeparator* caching = new SoSeparator;
  caching->boundingBoxCaching = SoSeparator::ON;
  caching->addChild(kit);
  root->addChild(caching);
  auto object = std::make_unique<PbProbe>();
  kit->setObject(object.get());
  traverse(root);
  // The kit is built and unchanged in this second traversal, so the separator can hold a valid
  // cache by the time the object is destroyed.
  traverse(root);
  const int built = kit->rebuildCount;
  object.reset();
  EXPECT_EQ(kit->getObject(), nullptr);
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, built + 1);
  EXPECT_FALSE(kit->isModified());
}

TEST_F(PoBaseTest, RebuildCallbacksFrameEveryRebuild)
{
  struct Log {
    std::vector<std::string> entries;
  } log;
  root->addChild(kit);
  // The callbacks are plain function pointers and cannot capture, so the log travels as their data
  // pointer.
  kit->addPreRebuildCallback([](void* data, PoBase*) { static_cast<Log*>(data)->entries.push_back("pre"); }, &log);
  kit->addPostRebuildCallback(
    [](void* data, PoBase* k) {
      // The entry tells whether the kit was already marked as built and unmodified when the
      // callback ran, which must happen before the post callbacks are called.
      static_cast<Log*>(data)->entries.push_back(k->isBuilt() && !k->isModified() ? "post built" : "post");
    },
    &log);
  kit->onRebuild = [&log](PoRebuildKit*) { log.entries.push_back("build"); };
  traverse(root);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"pre", "build", "post built"}));
}

// The class lock is held over a traversal rebuild and re-enters when the rebuild traverses
// another kit.
TEST_F(PoBaseTest, ClassLockIsHeldAndReentrantDuringRebuild)
{
  SoSeparator* inner = new SoSeparator;
  inner->ref();
  PoRebuildKit* nested = new PoRebuildKit;
  inner->addChild(nested);
  root->addChild(kit);

  std::atomic<bool> otherThreadGotLock{false};
  // Declared outside the callback because it can be joined only after the traversal. Joining
  // inside the rebuild would hang: the thread waits for the lock that the rebuild holds.
  std::thread other;
  kit->onRebuild = [&](PoRebuildKit*) {
    other = std::thread([&] {
      PoBase::classMutex->writelock();
      otherThreadGotLock = true;
      PoBase::classMutex->writeunlock();
    });
    // Gives the other thread time to try for the lock, so that the flag staying false means
    // something.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherThreadGotLock) << "another thread took the lock during a rebuild";
    // The nested kit takes the same lock on the same thread; a lock that could not be re-entered
    // would hang here.
    traverse(inner);
  };
  traverse(root);
  // The callback refers to locals of this test, and running it again would assign to a thread that
  // has not been joined.
  kit->onRebuild = nullptr;
  EXPECT_EQ(nested->rebuildCount, 1);
  ASSERT_TRUE(other.joinable());
  other.join();
  EXPECT_TRUE(otherThreadGotLock);
  inner->unref();
}

TEST_F(PoBaseTest, KitsAnswerTheViewQueryWithTheDefaults)
{
  SoNode* node = kit;
  // Starts from a plain SoNode pointer, so the cast succeeds only if the kit's class really
  // inherits the view interface as well.
  auto* view = dynamic_cast<SoGetView*>(node);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->getViewportIsEnabled());
  EXPECT_EQ(view->getViewportOrigin(), SbVec2f(0, 0));
  EXPECT_EQ(view->getViewportSize(), SbVec2f(1, 1));
}

TEST_F(PoBaseTest, RenderingSetsTextOutliningFromTheTextAttributes)
{
  PbMiscTextAttr noOutline;
  noOutline.enableOutlining(FALSE);
  struct Case {
    const char* name;
    const PbMiscTextAttr* attributes; // null: no text-attribute node above the kit
    int expected;
  };
  const Case cases[] = {{"library default", nullptr, 1}, {"outlining off", &noOutline, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoSeparator* scene = new SoSeparator;
    scene->ref();
    if (c.attributes) {
      auto* node = new PoTestProperty;
      const PbMiscTextAttr* attributes = c.attributes;
      // Captures a copy of the pointer, since the attributes must still be reachable when the node
      // is traversed later.
      node->setter = [attributes](SoState* state, PoTestProperty* self) {
        PoMiscTextAttrElement::set(state, self, attributes);
      };
      scene->addChild(node);
    }
    PoRebuildKit* k = new PoRebuildKit;
    scene->addChild(k);
    traverse(scene);
    // An empty image means that nothing was rendered. The scene is released first because
    // GTEST_SKIP returns from the test.
    if (tessaroRenderRGBA(scene, 16, 16).empty()) {
      scene->unref();
      GTEST_SKIP() << "no headless GL context";
    }
    EXPECT_EQ(k->outlineSeen, c.expected);
    scene->unref();
  }
}

} // namespace

#include <Tessaro/vrml/PoToVRML2Action.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>

namespace {

// The conversion rebuilds every kit first, blocks rebuilds while it converts and lifts the
// block when it is done.
TEST_F(PoBaseTest, VrmlConversionRebuildsFirstAndBlocksWhileConverting)
{
  // A callback met by the conversion's own traversal changes the kit just before it.
  auto* changer = new SoCallback;
  // The bounding box pass leaves the kit alone, so its rebuild is the first one. The conversion's
  // own traversal then sets the size right before reaching the kit, which marks it as modified but
  // must not rebuild it.
  changer->setCallback(
    [](void* data, SoAction* action) {
      if (!action->isOfType(SoGetBoundingBoxAction::getClassTypeId()))
        static_cast<PoRebuildKit*>(data)->size = 5.0f;
    },
    kit);
  root->addChild(changer);
  root->addChild(kit);
  PoToVRML2Action convert;
  convert.apply(root);
  EXPECT_EQ(kit->rebuildCount, 1) << "rebuilt by the bounding-box pass only";
  EXPECT_TRUE(kit->isModified());
  ASSERT_NE(convert.getVRML2SceneGraph(), nullptr);

  // This is a bounding box traversal again, so the callback does nothing; the second rebuild comes
  // from the mark left by the conversion.
  traverse(root);
  EXPECT_EQ(kit->rebuildCount, 2) << "the block was lifted";
}

} // namespace
