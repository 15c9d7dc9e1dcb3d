/*
 * Checks how the library's state elements are set, read, restored and matched by caches while
 * actions traverse a scene. A table describes an element by a function that sets it, one that
 * reads it back as text, and the texts expected. The parameterized tests run a table row through
 * small scenes in which PoTestProperty nodes set the element and a callback node records what the
 * state holds at that point. The remaining tests look at the default values, the memory of derived
 * elements, stack indices, mesh dimensions and ignored label text. Both fixtures initialise the
 * test nodes before a test creates one.
 */
#include <gtest/gtest.h>

#include "SceneText.h"
#include "TestNodes.h"

#include <Tessaro/attributes/PbDateFormatMapping.h>
#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/elements/PoBevelEdgeElement.h>
#include <Tessaro/elements/PoCellFilterElement.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoDateFormatMappingElement.h>
#include <Tessaro/elements/PoDomainElement.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/elements/PoProfileElement.h>
#include <Tessaro/mesh/PbIrregularMesh1D.h>
#include <Tessaro/mesh/PbRegularMesh1D.h>

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/caches/SoCache.h>
#include <Inventor/elements/SoSubElement.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Objects the elements point to; the elements never look inside those they only carry, so
// stand-ins of the right pointer type serve for classes other areas provide.
struct Objects {
  // Most members come in pairs, A for variant 1 and B for variant 2. The tests compare addresses,
  // so the two objects of a pair may have equal contents.
  PbDomain domainA{0.0f, 0.0f, 2.0f, 2.0f};
  PbDomain domainB{0.0f, 0.0f, 3.0f, 3.0f};
  PbNumericDisplayFormat formatA{PbNumericDisplayFormat::FLOAT_FORMAT, 0, 2};
  PbNumericDisplayFormat formatB{PbNumericDisplayFormat::INTEGER_FORMAT, 1, 0};
  PbDateFormatMapping datesA;
  PbDateFormatMapping datesB;
  PbMiscTextAttr textA;
  PbMiscTextAttr textB;
  PbRegularMesh1D meshA{4, 0.0f, 1.0f};
  PbIrregularMesh1D meshB;
  // Two distinct addresses are all that is needed from these blocks. Reading through a pointer
  // made from them would be undefined behaviour.
  char standIns[2][8] = {};

  template <class T>
  const T* standIn(int variant) const
  {
    // The variant must be 1 or 2, which selects block 0 or 1; the index is not checked.
    return reinterpret_cast<const T*>(standIns[variant - 1]);
  }

  // A readable name for a pointer the elements hand back.
  std::string name(const void* p) const
  {
    // Null is answered before the lookup, so a library default that is itself null is reported as
    // "null" and not as "default".
    if (!p)
      return "null";
    // The map is built on each call because its keys are addresses inside this instance and
    // default pointers that the library sets at run time. The meshes are converted to PbMesh
    // first: a void pointer keeps no type, and the address of a base class part can differ from
    // that of the whole object.
    const std::map<const void*, std::string> known = {
      {&domainA, "A"},
      {&domainB, "B"},
      {&formatA, "A"},
      {&formatB, "B"},
      {&datesA, "A"},
      {&datesB, "B"},
      {&textA, "A"},
      {&textB, "B"},
      {static_cast<const PbMesh*>(&meshA), "A"},
      {static_cast<const PbMesh*>(&meshB), "B"},
      {standIns[0], "A"},
      {standIns[1], "B"},
      {PoDomainElement::m_defaultDomain, "default"},
      {PoNumericDisplayFormatElement::m_defaultNumericDisplayFormat, "default"},
      {PoDateFormatMappingElement::m_defaultDateFormatMapping, "default"},
      {PoMiscTextAttrElement::m_defaultMiscTextAttr, "default"}};
    auto it = known.find(p);
    return it == known.end() ? "unknown" : it->second;
  }
};

// One element under test. The functions get the objects and the state as arguments, so a row holds
// no data of a particular test and can be shared by all of them.
struct ElementRow {
  const char* name;
  // A function rather than a number, because stack indices are assigned when the element classes
  // are initialised, and the table is already needed when the tests are registered.
  int (*stackIndex)();
  // Sets variant 1 or 2 for `node`.
  std::function<void(const Objects&, SoState*, PoTestProperty*, int)> set;
  std::function<std::string(const Objects&, SoState*)> read;
  // The texts that `read` must return with nothing set, after variant 1 and after variant 2. They
  // differ within a row, so a set that has no effect is noticed.
  std::string defaultValue, value1, value2;
};

std::string joined(std::initializer_list<std::string> parts)
{
  std::ostringstream out;
  // The separator starts empty and becomes a space after the first part, so "4" and "3" give "4 3"
  // with no space at either end.
  const char* separator = "";
  for (const std::string& part : parts) {
    out << separator << part;
    separator = " ";
  }
  return out.str();
}

const std::vector<ElementRow>& rows()
{
  // Built on the first call and never changed, so pointers to its rows stay valid for the whole
  // run. A new element needs only a new row here to go through all the parameterized tests.
  static const std::vector<ElementRow> table = {
    {"PoDomainElement", &PoDomainElement::getClassStackIndex,
     [](const Objects& o, SoState* s, PoTestProperty* n, int v) {
       PoDomainElement::set(s, n, v == 1 ? &o.domainA : &o.domainB);
     },
     [](const Objects& o, SoState* s) { return o.name(PoDomainElement::get(s)); }, "default", "A", "B"},
    {"PoNumericDisplayFormatElement", &PoNumericDisplayFormatElement::getClassStackIndex,
     [](const Objects& o, SoState* s, PoTestProperty* n, int v) {
       PoNumericDisplayFormatElement::set(s, n, v == 1 ? &o.formatA : &o.formatB);
     },
     [](const Objects& o, SoState* s) { return o.name(PoNumericDisplayFormatElement::get(s)); }, "default", "A", "B"},
    {"PoIsovaluesListElement", &PoIsovaluesListElement::getClassStackIndex,
     [](const Objects& o, SoState* s, PoTestProperty* n, int v) {
       PoIsovaluesListElement::set(s, n, o.standIn<PbIsovaluesList>(v));
     },
     [](const Objects& o, SoState* s) { return o.name(PoIsovaluesListElement::get(s)); }, "null", "A", "B"},
    {"PoDateFormatMappingElement", &PoDateFormatMappingElement::getClassStackIndex,
     [](const Objects& o, SoState* s, PoTestProperty* n, int v) {
       PoDateFormatMappingElement::set(s, n, v == 1 ? &o.datesA : &o.datesB);
     },
     [](const Objects& o, SoState* s) { return o.name(PoDateFormatMappingElement::get(s)); }, "default", "A", "B"},
    {"PoMiscTextAttrElement", &PoMiscTextAttrElement::getClassStackIndex,
     [](const Objects& o, SoState* s, PoTestProperty* n, int v) {
       PoMiscTextAttrElement::set(s, n, v == 1 ? &o.textA : &o.textB);
     },
     [](const Objects& o, SoState* s) { return o.name(PoMiscTextAttrElement::get(s)); }, "default", "A", "B"},
    {"PoDataMappingElement", &PoDataMappingElement::getClassStackIndex,
     [](const Objects& o, SoState* s, PoTestProperty* n, int v) {
       PoDataMappingElement::set(s, n, o.standIn<PbDataMapping>(v));
     },
     [](const Objects& o, SoState* s) { return o.name(PoDataMappingElement::get(s)); }, "null", "A", "B"},
    {"PoCellFilterElement", &PoCellFilterElement::getClassStackIndex,
     [](const Objects&, SoState* s, PoTestProperty* n, int) { PoCellFilterElement::set(s, n); },
     [](const Objects&, SoState* s) {
       // This element holds the node itself, not a value. The variant is read back from the node's
       // `value` field, where setter() put it; the cast relies on PoTestProperty nodes being the
       // ones that set the element.
       const SoNode* node = PoCellFilterElement::get<SoNode>(s);
       return node ? "node " + std::to_string(static_cast<const PoTestProperty*>(node)->value.getValue())
                   : std::string("null");
     },
     "null", "node 1", "node 2"},
    {"PoMeshElement", &PoMeshElement::getClassStackIndex,
     [](const Objects& o, SoState* s, PoTestProperty* n, int v) {
       // Both branches of the conditional need a common type, and the two mesh classes differ, so
       // the first is converted to PbMesh1D.
       PoMeshElement::set(s, n, v == 1 ? static_cast<const PbMesh1D*>(&o.meshA) : &o.meshB);
     },
     [](const Objects& o, SoState* s) { return o.name(PoMeshElement::getMesh(s)); }, "null", "A", "B"},
    {"PoBevelEdgeElement", &PoBevelEdgeElement::getClassStackIndex,
     [](const Objects&, SoState* s, PoTestProperty* n, int v) {
       // Variant 1 gives 0, 0.25 and 0.1, variant 2 gives 1, 0.5 and 0.2. The default is on, so
       // variant 1 switches it off to be told apart from it.
       PoBevelEdgeElement::set(s, n, v == 1 ? 0 : 1, v * 0.25f, PoBevelEdge::ABSOLUTE_RADIUS, v * 0.1f);
     },
     [](const Objects&, SoState* s) {
       int on;
       PoBevelEdge::RadiusFlag flag;
       float radius, angle;
       PoBevelEdgeElement::get(s, on, radius, flag, angle);
       return joined({std::to_string(on), std::to_string(radius), std::to_string(flag), std::to_string(angle)});
     },
     "1 0.050000 1 0.500000", "0 0.250000 0 0.100000", "1 0.500000 0 0.200000"},
    {"PoMesh1DFilterElement", &PoMesh1DFilterElement::getClassStackIndex,
     [](const Objects& o, SoState* s, PoTestProperty* n, int v) {
       PoMesh1DFilterElement::set(s, n, o.standIn<PoMesh1DFilter>(v));
     },
     [](const Objects& o, SoState* s) { return o.name(PoMesh1DFilterElement::get(s)); }, "null", "A", "B"},
    {"PoMesh1DHintsElement", &PoMesh1DHintsElement::getClassStackIndex,
     [](const Objects&, SoState* s, PoTestProperty* n, int v) {
       // The expected texts "6" and "5" are the numeric values of these two enumerators, so
       // renumbering the enum changes them.
       PoMesh1DHintsElement::set(s, n, v == 1 ? PoMesh1DHints::STAIRS_2X : PoMesh1DHints::HISTO_Y);
     },
     [](const Objects&, SoState* s) { return std::to_string(PoMesh1DHintsElement::get(s)); }, "0", "6", "5"},
    {"PoProfileElement", &PoProfileElement::getClassStackIndex,
     [](const Objects& o, SoState* s, PoTestProperty* n, int v) {
       PoProfileElement::set(s, n, o.standIn<PoProfile>(v));
     },
     [](const Objects& o, SoState* s) { return o.name(PoProfileElement::get(s)); }, "null", "A", "B"},
    {"PoLabelHintsElement", &PoLabelHintsElement::getClassStackIndex,
     [](const Objects&, SoState* s, PoTestProperty* n, int v) {
       // The argument after the text says whether the text is ignored; 0 lets it take effect.
       // Variant 1 reads back as "2 1 one 1" and variant 2 as "0 2 two 0".
       PoLabelHintsElement::set(s, n, v == 1 ? PoLabelHints::PATH_UP : PoLabelHints::PATH_RIGHT,
                                v == 1 ? PoLabelHints::CENTER : PoLabelHints::RIGHT, v == 1 ? "one" : "two", 0, v == 1);
     },
     [](const Objects&, SoState* s) {
       PoLabelHints::LabelPath path;
       PoLabelHints::Justification justification;
       int visible;
       const char* text;
       PoLabelHintsElement::get(s, path, justification, text, visible);
       // The default text is a null pointer, and a std::string must not be made from null, so it
       // is shown as "(none)".
       return joined(
         {std::to_string(path), std::to_string(justification), text ? text : "(none)", std::to_string(visible)});
     },
     "4 3 (none) 0", "2 1 one 1", "0 2 two 0"},
  };
  return table;
}

// The parameter is an index into rows(). A test builds its scene under `root` from setter() and
// probe() nodes, applies an action, and compares the texts in `seen`.
class ElementTest : public ::testing::TestWithParam<size_t> {
protected:
  // Node types have to be registered before a node is created. ElementFamily makes the same call,
  // so it can run twice in one process.
  static void SetUpTestSuite() { tessaroTestNodesInit(); }

  void SetUp() override
  {
    row = &rows()[GetParam()];
    root = new SoSeparator;
    // Applying an action references and unreferences the root. Without this reference the count
    // would drop back to zero and the scene would be deleted after the first action.
    root->ref();
  }
  void TearDown() override { root->unref(); }

  // Makes a node that sets the element to a variant. The variant is read from the node's field
  // during traversal, not fixed here, so a later change of `value` takes effect.
  PoTestProperty* setter(int variant)
  {
    auto* node = new PoTestProperty;
    node->value = variant;
    const ElementRow* r = row;
    const Objects* o = &objects;
    // The captured pointers stay valid during a traversal: the row lives in the static table and
    // the objects in the fixture.
    node->setter = [r, o](SoState* state, PoTestProperty* self) { r->set(*o, state, self, self->value.getValue()); };
    return node;
  }

  // A probe that appends what the element holds to `seen`.
  SoCallback* probe()
  {
    auto* node = new SoCallback;
    // The callback is a plain function pointer, so the lambda cannot capture anything and receives
    // the fixture through the data argument.
    node->setCallback(
      [](void* data, SoAction* action) {
        auto* self = static_cast<ElementTest*>(data);
        if (action->getState())
          self->seen.push_back(self->row->read(self->objects, action->getState()));
      },
      this);
    return node;
  }

  const ElementRow* row = nullptr;
  Objects objects;
  SoSeparator* root = nullptr;
  // What the probes read, in the order they were traversed.
  std::vector<std::string> seen;
};

TEST_P(ElementTest, DefaultSetAndRestoredOnPop)
{
  SCOPED_TRACE(row->name);
  // A separator pushes the state on entry and pops it on exit. Both sets happen at the same depth
  // inside it, so the second replaces the first, and the last probe, outside it, must see the
  // default again.
  SoSeparator* inner = new SoSeparator;
  root->addChild(probe());
  root->addChild(inner);
  inner->addChild(setter(1));
  inner->addChild(probe());
  inner->addChild(setter(2));
  inner->addChild(probe());
  root->addChild(probe());

  SoCallbackAction action;
  action.apply(root);
  EXPECT_EQ(seen, (std::vector<std::string>{row->defaultValue, row->value1, row->value2, row->defaultValue}));
}

// The element is enabled in every action that carries the library's attributes.
TEST_P(ElementTest, PropertyNodeSetsItInEveryAction)
{
  SCOPED_TRACE(row->name);
  root->addChild(setter(1));
  root->addChild(probe());
  const SbViewportRegion viewport(100, 100);
  SoLocation2Event event;
  // Pairs a label for failure messages with a function that creates and configures the action,
  // since the actions need different preparation.
  struct Apply {
    const char* action;
    std::function<void(SoNode*)> apply;
  };
  const Apply actions[] = {
    {"callback",
     [](SoNode* n) {
       SoCallbackAction a;
       a.apply(n);
     }},
    {"bounding box",
     [&](SoNode* n) {
       SoGetBoundingBoxAction a(viewport);
       a.apply(n);
     }},
    // The matrix action follows a path; it traverses what lies before the path's tail.
    {"get matrix",
     [&](SoNode* n) {
       SoPath* path = new SoPath(n);
       // A new path has a reference count of zero, so it has to be held while the action uses it.
       path->ref();
       // The last child is the probe, at index 1. The setter is to the left of the path and still
       // affects the state, so it is traversed too.
       path->append(static_cast<SoGroup*>(n)->getNumChildren() - 1);
       SoGetMatrixAction a(viewport);
       a.apply(path);
       path->unref();
     }},
    {"search",
     [](SoNode* n) {
       SoSearchAction a;
       // No node has this name, so the search finds no match that could end it before it reaches
       // the probe.
       a.setName("nothing");
       a.apply(n);
     }},
    {"ray pick",
     [&](SoNode* n) {
       SoRayPickAction a(viewport);
       a.setPoint(SbVec2s(50, 50));
       a.apply(n);
     }},
    {"primitive count",
     [](SoNode* n) {
       SoGetPrimitiveCountAction a;
       a.apply(n);
     }},
    {"handle event",
     [&](SoNode* n) {
       SoHandleEventAction a(viewport);
       // The action keeps the pointer, so the event is declared outside the lambda and outlives
       // the traversal.
       a.setEvent(&event);
       a.apply(n);
     }},
    {"write", [](SoNode* n) { writtenText(n); }},
  };
  for (const Apply& a : actions) {
    SCOPED_TRACE(a.action);
    // Without this, a text left by the previous action could pass for a result of the current one.
    seen.clear();
    a.apply(root);
    // Shows that the action reached the probe at all, and stops before back() is called on an
    // empty vector.
    ASSERT_FALSE(seen.empty());
    // An action may traverse the scene more than once, as writing does to count references first,
    // so the last reading is the one compared.
    EXPECT_EQ(seen.back(), row->value1);
  }
}

// A cache that recorded the element stays valid while the same node, unchanged, sets it.
TEST_P(ElementTest, CachesMatchByNodeIdentity)
{
  SCOPED_TRACE(row->name);
  PoTestProperty* first = setter(1);
  root->addChild(first);
  SoCache* cache = nullptr;
  std::vector<int> valid;
  // Gives the callback access to the test's local variables. They have to outlive every apply()
  // below.
  struct Probe {
    SoCache** cache;
    std::vector<int>* valid;
    int stackIndex;
  } data{&cache, &valid, row->stackIndex()};
  auto* node = new SoCallback;
  node->setCallback(
    [](void* d, SoAction* action) {
      auto* p = static_cast<Probe*>(d);
      SoState* state = action->getState();
      // The first pass with no cache records one and gives no verdict; later passes check it
      // against the current state. A test that wants a new recording sets `cache` back to null.
      if (!*p->cache) {
        // The push puts the cache one level deeper than the element. A cache depends on what was
        // set outside it, so the element must not appear to be set at the cache's own level.
        state->push();
        *p->cache = new SoCache(state);
        (*p->cache)->ref();
        state->pop();
        (*p->cache)->addElement(state->getConstElement(p->stackIndex));
        return;
      }
      p->valid->push_back((*p->cache)->isValid(state));
    },
    &data);
  root->addChild(node);

  SoCallbackAction action;
  action.apply(root); // records
  action.apply(root); // same node, unchanged
  first->value = 1;   // the same value again: a new node identity all the same
  action.apply(root);
  ASSERT_NE(cache, nullptr);
  cache->unref();
  // Clearing the pointer makes the next pass record again, this time against the node as it is
  // now.
  cache = nullptr;

  action.apply(root); // records again
  // The scene gives up its reference to the old node here, so `first` must not be used after this
  // line.
  root->replaceChild(first, setter(1));
  action.apply(root); // another node with the same value
  cache->unref();
  // Five passes give three verdicts, as passes 1 and 4 record. The unchanged node matches (1); the
  // touched node and the replacement do not (0, 0), although the element's value is the same.
  EXPECT_EQ(valid, (std::vector<int>{1, 0, 0}));
}

// The range follows the size of the table, while the prefix is plain text and does not. Row names
// become part of the test names, so they must be unique and consist of characters allowed in an
// identifier.
INSTANTIATE_TEST_SUITE_P(AllThirteen, ElementTest, ::testing::Range(size_t(0), rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return rows()[info.param].name; });

// For tests that need a scene of their own or none at all, and so do not fit the table.
class ElementFamily : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestNodesInit(); }
};

TEST_F(ElementFamily, LibraryDefaultObjects)
{
  const PbDomain* domain = PoDomainElement::m_defaultDomain;
  // The default objects are created by the library, so the pointer is checked before it is read; a
  // null one ends the test instead of crashing it.
  ASSERT_NE(domain, nullptr);
  EXPECT_FLOAT_EQ(domain->getDeltaX(), 1.0f);
  EXPECT_FLOAT_EQ(domain->getDeltaY(), 1.0f);
  EXPECT_FLOAT_EQ(domain->getDeltaZ(), 1.0f);
  EXPECT_EQ(domain->getTransformType(), PbDomain::SCALE_X_FIXED);
  ASSERT_NE(PoNumericDisplayFormatElement::m_defaultNumericDisplayFormat, nullptr);
  EXPECT_EQ(PoNumericDisplayFormatElement::m_defaultNumericDisplayFormat->getFormatType(),
            PbNumericDisplayFormat::AUTO_FORMAT);
  ASSERT_NE(PoMiscTextAttrElement::m_defaultMiscTextAttr, nullptr);
  EXPECT_STREQ(PoMiscTextAttrElement::m_defaultMiscTextAttr->getFontName().getString(), "defaultFont");
  EXPECT_TRUE(PoMiscTextAttrElement::m_defaultMiscTextAttr->isOutliningEnabled());
  ASSERT_NE(PoDateFormatMappingElement::m_defaultDateFormatMapping, nullptr);

  int on, visible;
  PoBevelEdge::RadiusFlag flag;
  PoLabelHints::LabelPath path;
  PoLabelHints::Justification justification;
  float radius, angle;
  // Starts as a non-null string, so the null expected below can only have been written by
  // getDefault.
  const char* text = "x";
  PoBevelEdgeElement::getDefault(on, radius, flag, angle);
  EXPECT_EQ(on, 1);
  EXPECT_FLOAT_EQ(radius, 0.05f);
  EXPECT_EQ(flag, PoBevelEdge::PERCENTAGE_RADIUS);
  EXPECT_FLOAT_EQ(angle, 0.5f);
  PoLabelHintsElement::getDefault(path, justification, text, visible);
  // These defaults are the same ones that the table expects as the text "4 3 (none) 0".
  EXPECT_EQ(path, PoLabelHints::PATH_DEPEND);
  EXPECT_EQ(justification, PoLabelHints::DEPEND);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(visible, 0);
  EXPECT_EQ(PoMesh1DFilterElement::getDefault(), nullptr);
  EXPECT_EQ(PoMesh1DHintsElement::getDefault(), PoMesh1DHints::AS_IS);
  EXPECT_EQ(PoProfileElement::getDefault(), nullptr);
}

// An application's element derived from a library element, with data of its own. The library
// keeps the memory of its own elements for later states; a subclass must still get a block of
// its own size.
class AppDomainElement : public PoDomainElement {
  SO_ELEMENT_HEADER(AppDomainElement);

public:
  static void initClass() { SO_ELEMENT_INIT_CLASS(AppDomainElement, PoDomainElement); }
  // Makes the class clearly larger than its base, so a block of the base's size could not hold it.
  // Unsigned bytes matter for the check below: 0xA5 would be negative in a signed char and never
  // equal the int 0xA5.
  unsigned char extra[64];

protected:
  // Code outside the class deletes these objects through SoElement, whose virtual destructor leads
  // here.
  ~AppDomainElement() override = default;
};
SO_ELEMENT_SOURCE(AppDomainElement);

TEST_F(ElementFamily, AnApplicationsSubclassOfALibraryElementGetsItsOwnSize)
{
  // The type stays badType until it is initialised. The check avoids registering it twice when the
  // test is repeated within one process.
  if (AppDomainElement::getClassTypeId() == SoType::badType())
    AppDomainElement::initClass();
  std::vector<SoElement*> subclass, library;
  // Each round makes library elements, adds 4 subclass elements, frees the library ones and makes
  // 8 new ones that can take over the freed memory. The 12 subclass elements stay alive to the
  // end, so an overlap with any later block can show.
  for (int round = 0; round < 3; ++round) {
    // Library elements made and freed between the subclass's, so that kept blocks are reused.
    for (int i = 0; i < 8; ++i)
      library.push_back(static_cast<SoElement*>(PoDomainElement::getClassTypeId().createInstance()));
    for (int i = 0; i < 4; ++i) {
      auto* element = static_cast<AppDomainElement*>(AppDomainElement::getClassTypeId().createInstance());
      // Fills the subclass's own bytes with a pattern. An element created later in overlapping
      // memory would overwrite part of it.
      std::memset(element->extra, 0xA5, sizeof(element->extra));
      subclass.push_back(element);
    }
    for (SoElement* element : library)
      delete element;
    // The pointers are dangling after the deletes and have to go before new ones are added. The 8
    // made next remain until the following round, or until the final loop after the last one.
    library.clear();
    for (int i = 0; i < 8; ++i)
      library.push_back(static_cast<SoElement*>(PoDomainElement::getClassTypeId().createInstance()));
  }
  for (SoElement* element : subclass) {
    const auto* app = static_cast<AppDomainElement*>(element);
    EXPECT_EQ(app->getTypeId(), AppDomainElement::getClassTypeId());
    EXPECT_EQ(app->getStackIndex(), AppDomainElement::getClassStackIndex());
    // All 64 bytes must still hold the pattern.
    EXPECT_EQ(std::count(app->extra, app->extra + sizeof(app->extra), 0xA5), int(sizeof(app->extra)))
      << "another element shares the subclass's memory";
    delete element;
  }
  for (SoElement* element : library)
    delete element;
}

TEST_F(ElementFamily, ElementsHaveStackIndicesOfTheirOwn)
{
  std::vector<int> indices;
  for (const ElementRow& row : rows()) {
    SCOPED_TRACE(row.name);
    const int index = row.stackIndex();
    EXPECT_GE(index, 0);
    // Compares with all the indices seen so far, so every pair is covered. Two elements with the
    // same index would share a stack in the state and replace one another.
    for (int other : indices)
      EXPECT_NE(index, other);
    indices.push_back(index);
  }
}

TEST_F(ElementFamily, MeshElementAnswersOnlyForItsDimension)
{
  const PbRegularMesh1D regular(3, 0.0f, 1.0f);
  const PbMesh1D* mesh = &regular;
  struct Seen {
    // The first two start as null and must become non-null; the last two start as a dummy non-null
    // address and must become null. So the test fails if the probe never runs. The dummy addresses
    // are compared and never dereferenced.
    const PbMesh* mesh = nullptr;
    const PbMesh1D* mesh1D = nullptr;
    const PbMesh2D* mesh2D = reinterpret_cast<const PbMesh2D*>(1);
    const PbMesh3D* mesh3D = reinterpret_cast<const PbMesh3D*>(1);
  } seen;
  SoSeparator* root = new SoSeparator;
  root->ref();
  auto* setter = new PoTestProperty;
  // The element holds a pointer to a mesh on this test's stack, which therefore has to exist until
  // the traversal is over.
  setter->setter = [mesh](SoState* state, PoTestProperty* self) { PoMeshElement::set(state, self, mesh); };
  root->addChild(setter);
  auto* probe = new SoCallback;
  probe->setCallback(
    [](void* data, SoAction* action) {
      auto* s = static_cast<Seen*>(data);
      s->mesh = PoMeshElement::getMesh(action->getState());
      s->mesh1D = PoMeshElement::getMesh1D(action->getState());
      s->mesh2D = PoMeshElement::getMesh2D(action->getState());
      s->mesh3D = PoMeshElement::getMesh3D(action->getState());
    },
    &seen);
  root->addChild(probe);
  SoCallbackAction action;
  action.apply(root);
  root->unref();
  EXPECT_EQ(seen.mesh, static_cast<const PbMesh*>(mesh));
  EXPECT_EQ(seen.mesh1D, mesh);
  EXPECT_EQ(seen.mesh2D, nullptr);
  EXPECT_EQ(seen.mesh3D, nullptr);
}

// With its text ignored, a label hints node changes path, justification and visibility but the
// text set above it stays in effect.
TEST_F(ElementFamily, IgnoredLabelTextKeepsTheTextAbove)
{
  // All four starting values differ from the ones expected at the end, so a probe that does not
  // run cannot pass.
  struct Seen {
    PoLabelHints::LabelPath path = PoLabelHints::PATH_RIGHT;
    PoLabelHints::Justification justification = PoLabelHints::LEFT;
    int visible = -1;
    // A copy, because it is compared only after the scene has been released.
    std::string text;
  } seen;
  SoSeparator* root = new SoSeparator;
  root->ref();
  auto* above = new PoTestProperty;
  above->setter = [](SoState* state, PoTestProperty* self) {
    PoLabelHintsElement::set(state, self, PoLabelHints::PATH_LEFT, PoLabelHints::LEFT, "kept", 0, 0);
  };
  // The separator gives the ignoring node a state level of its own, so "kept" has to be carried
  // down from the level above.
  SoSeparator* inner = new SoSeparator;
  auto* ignoring = new PoTestProperty;
  ignoring->setter = [](SoState* state, PoTestProperty* self) {
    // The first 1 marks the text as ignored and the second makes the label visible. The expected
    // result is a mix: path, justification and visibility from this node, the text from the one
    // above.
    PoLabelHintsElement::set(state, self, PoLabelHints::PATH_DOWN, PoLabelHints::RIGHT, "dropped", 1, 1);
  };
  auto* probe = new SoCallback;
  probe->setCallback(
    [](void* data, SoAction* action) {
      auto* s = static_cast<Seen*>(data);
      const char* text = nullptr;
      PoLabelHintsElement::get(action->getState(), s->path, s->justification, text, s->visible);
      s->text = text ? text : "(none)";
    },
    &seen);
  root->addChild(above);
  root->addChild(inner);
  inner->addChild(ignoring);
  inner->addChild(probe);
  SoCallbackAction action;
  action.apply(root);
  root->unref();
  EXPECT_EQ(seen.path, PoLabelHints::PATH_DOWN);
  EXPECT_EQ(seen.justification, PoLabelHints::RIGHT);
  EXPECT_EQ(seen.visible, 1);
  EXPECT_EQ(seen.text, "kept");
}

} // namespace
