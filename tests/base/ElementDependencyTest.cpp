// Every kit class against the traversal-state elements: a kit rebuilds when an element its
// rebuild read changes, and only then. What a rebuild reads is recorded by a cache held open
// around the kit's rebuild decision, the way an enclosing render cache records it.
#include <gtest/gtest.h>

#include "RebuildKit.h"
#include "TessaroTest.h"

#include <Tessaro/axes/PoAutoCubeAxis.h>
#include <Tessaro/base/PoBase.h>
#include <Tessaro/charts/PoChart.h>
#include <Tessaro/elements/PoBevelEdgeElement.h>
#include <Tessaro/elements/PoCellFilterElement.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoDateFormatMappingElement.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/elements/PoProfileElement.h>
#include <Tessaro/mesh/PbIrregularMesh1D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/meshnodes/PoMesh.h>
#include <Tessaro/meshnodes/PoMesh2D.h>
#include <Tessaro/properties/PoBevelEdge.h>
#include <Tessaro/properties/PoCircularProfile.h>
#include <Tessaro/properties/PoDateFormatMapping.h>
#include <Tessaro/properties/PoIntervalCellFilter.h>
#include <Tessaro/properties/PoIrregularMesh1D.h>
#include <Tessaro/properties/PoIsovaluesList.h>
#include <Tessaro/properties/PoLabelHints.h>
#include <Tessaro/properties/PoLinearDataMapping.h>
#include <Tessaro/properties/PoMesh1DHints.h>
#include <Tessaro/properties/PoMiscTextAttr.h>
#include <Tessaro/properties/PoNumericDisplayFormat.h>
#include <Tessaro/properties/PoPeriodFilter.h>
#include <Tessaro/properties/PoRegularCartesianGrid2D.h>
#include <Tessaro/properties/PoRegularCartesianGrid3D.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/caches/SoCache.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/elements/SoComplexityTypeElement.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoSeparator.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One element of the state and how the scene changes it.
struct Element {
  const char* name;
  std::function<void()> change;
};

// The property nodes of every element, then a probe that runs the kit's rebuild decision (the
// kit itself is not in the graph, so that kits among its parts do not count as its reads).
class Scene {
public:
  explicit Scene(PoBase* kit) : m_kit(kit)
  {
    m_kit->ref();
    m_root = new SoSeparator;
    m_root->ref();
    // The kit is not under the root, so touching it does not reach the root: a bounding-box
    // cache of the root would skip the traversal that follows the touch, and the kit would
    // rebuild for the touch only at the traversal after the next change.
    m_root->boundingBoxCaching = SoSeparator::OFF;
    std::vector<float> values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::vector<SbVec3f> vectors(12, SbVec3f(1, 0, 0));
    SoNode* meshNode = nullptr;
    if (kit->isOfType(PoMesh2D::getClassTypeId())) {
      PbRegularCartesianGrid2D grid(3, 2, 0.0f, 0.0f, 2.0f, 1.0f, TRUE);
      grid.addValuesSet(0, values.data(), "v");
      grid.addVecsSet(0, vectors.data(), "w");
      auto* node = new PoRegularCartesianGrid2D;
      node->mesh.setValue(grid);
      meshNode = node;
    } else if (kit->isOfType(PoMesh::getClassTypeId())) {
      PbRegularCartesianGrid3D grid(3, 2, 2, 0, 0, 0, 2, 1, 1, TRUE);
      grid.addValuesSet(0, values.data(), "v");
      grid.addVecsSet(0, vectors.data(), "w");
      auto* node = new PoRegularCartesianGrid3D;
      node->mesh.setValue(grid);
      meshNode = node;
    } else {
      const float x[] = {0, 1, 2, 3};
      PbIrregularMesh1D mesh(4, x);
      mesh.addValuesSet(0, values.data(), "y");
      mesh.addValuesSet(1, values.data(), "colour");
      auto* node = new PoIrregularMesh1D;
      node->mesh.setValue(mesh);
      meshNode = node;
    }
    auto* type = new SoComplexity;
    type->value.setIgnored(TRUE);
    type->textureQuality.setIgnored(TRUE);
    auto* value = new SoComplexity;
    value->type.setIgnored(TRUE);
    value->textureQuality.setIgnored(TRUE);
    value->value = 0.5f;
    auto touched = [this](SoNode* node) {
      m_root->addChild(node);
      return [node] { node->touch(); };
    };
    m_elements = {
      {"PoMeshElement", touched(meshNode)},
      {"PoDataMappingElement", touched(new PoLinearDataMapping)},
      {"PoIsovaluesListElement", touched(new PoIsovaluesList)},
      {"PoNumericDisplayFormatElement", touched(new PoNumericDisplayFormat)},
      {"PoMiscTextAttrElement", touched(new PoMiscTextAttr)},
      {"PoDateFormatMappingElement", touched(new PoDateFormatMapping)},
      {"PoCellFilterElement", touched(new PoIntervalCellFilter)},
      {"PoMesh1DFilterElement", touched(new PoPeriodFilter)},
      {"PoMesh1DHintsElement", touched(new PoMesh1DHints)},
      {"PoProfileElement", touched(new PoCircularProfile)},
      {"PoBevelEdgeElement", touched(new PoBevelEdge)},
      {"PoLabelHintsElement", touched(new PoLabelHints)},
    };
    m_root->addChild(type);
    m_root->addChild(value);
    m_elements.push_back({"SoComplexityTypeElement", [type] {
                            type->type = type->type.getValue() == SoComplexity::OBJECT_SPACE
                                           ? SoComplexity::SCREEN_SPACE
                                           : SoComplexity::OBJECT_SPACE;
                          }});
    m_elements.push_back({"SoComplexityElement", [value] { value->value = value->value.getValue() + 0.125f; }});
    auto* probe = new SoCallback;
    probe->setCallback(&Scene::probeCB, this);
    m_root->addChild(probe);
    m_kit->addPreRebuildCallback([](void* count, PoBase*) { ++*static_cast<int*>(count); }, &m_rebuilds);
  }
  ~Scene()
  {
    if (m_reads)
      m_reads->unref();
    m_root->unref();
    m_kit->unref();
  }

  const std::vector<Element>& elements() const { return m_elements; }

  /// Whether changing element `index` rebuilds the kit, and whether its last full rebuild read it.
  void check(size_t index, bool& rebuilt, bool& read)
  {
    m_kit->touchKit();
    m_recording = true;
    traverse();
    m_recording = false;
    m_elements[index].change();
    const int before = m_rebuilds;
    traverse();
    rebuilt = m_rebuilds != before;
    read = !m_wasValid;
  }

private:
  void traverse()
  {
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(m_root);
  }

  static void probeCB(void* data, SoAction* action)
  {
    auto* scene = static_cast<Scene*>(data);
    SoState* state = action->getState();
    SoNode* decision = scene->m_kit->getPart("catchActionCallback", FALSE);
    if (!decision || !state->isElementEnabled(SoCacheElement::getClassStackIndex()))
      return;
    state->push();
    if (scene->m_recording) {
      if (scene->m_reads)
        scene->m_reads->unref();
      // Opened one level up, so that the elements set by the property nodes count as reads.
      scene->m_reads = new SoCache(state);
      scene->m_reads->ref();
      SoCacheElement::set(state, scene->m_reads);
    } else {
      scene->m_wasValid = scene->m_reads && scene->m_reads->isValid(state);
    }
    action->traverse(decision);
    state->pop();
  }

  PoBase* m_kit;
  SoSeparator* m_root = nullptr;
  std::vector<Element> m_elements;
  SoCache* m_reads = nullptr;
  bool m_recording = false;
  bool m_wasValid = true;
  int m_rebuilds = 0;
};

// Every concrete kit class, registered by the library (and the tests' own kit).
std::vector<SoType> kitClasses()
{
  SoTypeList types;
  SoType::getAllDerivedFrom(PoBase::getClassTypeId(), types);
  std::vector<SoType> kits;
  for (int i = 0; i < types.getLength(); ++i)
    if (types[i].canCreateInstance() &&
        // It keeps no caches: it rebuilds at every render traversal instead.
        !types[i].isDerivedFrom(PoAutoCubeAxis::getClassTypeId()))
      kits.push_back(types[i]);
  return kits;
}

class ElementDependencyTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    tessaroTestInit();
    if (PoRebuildKit::getClassTypeId() == SoType::badType())
      PoRebuildKit::initClass();
  }

  // Checks every kit class with its fields as `configure` leaves them.
  static void checkAll(const char* configuration, const std::function<void(PoBase*)>& configure)
  {
    const std::vector<SoType> kits = kitClasses();
    ASSERT_GT(kits.size(), 80u);
    for (SoType type : kits) {
      for (size_t e = 0;; ++e) {
        auto* kit = static_cast<PoBase*>(type.createInstance());
        configure(kit);
        Scene scene(kit);
        if (e >= scene.elements().size())
          break;
        bool rebuilt = false, read = false;
        scene.check(e, rebuilt, read);
        EXPECT_EQ(rebuilt, read) << type.getName().getString() << " (" << configuration << "), "
                                 << scene.elements()[e].name << (read ? ": read, no rebuild" : ": rebuilt, not read");
      }
    }
  }
};

TEST_F(ElementDependencyTest, KitsWithDefaultFieldsRebuildForWhatTheyRead)
{
  checkAll("default fields", [](PoBase*) {});
}

// The colourings that read a data mapping, isovalues, the chart's colour values set.
TEST_F(ElementDependencyTest, ColouredKitsRebuildForWhatTheyRead)
{
  checkAll("coloured", [](PoBase* kit) {
    if (kit->isOfType(PoMesh::getClassTypeId()))
      kit->set("coloringType COLOR_CONTOURING valuesIndex 0 vecsIndex 0");
    else if (kit->isOfType(PoChart::getClassTypeId()))
      kit->set("colorBinding PER_VERTEX colorValuesIndex 1 yValuesIndex 0");
  });
}

// The test kit reads the label hints only while its field says so.
TEST_F(ElementDependencyTest, ConditionFollowsTheKitsField)
{
  for (int reads = 0; reads < 2; ++reads)
    for (size_t e = 0;; ++e) {
      auto* kit = new PoRebuildKit;
      kit->readsLabelHints = reads;
      Scene scene(kit);
      if (e >= scene.elements().size())
        break;
      const std::string name = scene.elements()[e].name;
      bool rebuilt = false, read = false;
      scene.check(e, rebuilt, read);
      const bool expected = name == "PoMesh1DHintsElement" || (reads && name == "PoLabelHintsElement");
      EXPECT_EQ(rebuilt, expected) << name << " with readsLabelHints " << reads;
    }
}

// One scene and one kit serve many changes, with the kit's condition changing between rounds:
// every rebuild records its reads afresh, so each change rebuilds only for what the kit reads now.
TEST_F(ElementDependencyTest, OneSceneServesManyChanges)
{
  auto* kit = new PoRebuildKit;
  Scene scene(kit);
  for (int reads : {0, 1, 0}) {
    kit->readsLabelHints = reads;
    for (size_t e = 0; e < scene.elements().size(); ++e) {
      const std::string name = scene.elements()[e].name;
      bool rebuilt = false, read = false;
      scene.check(e, rebuilt, read);
      const bool expected = name == "PoMesh1DHintsElement" || (reads && name == "PoLabelHintsElement");
      EXPECT_EQ(rebuilt, expected) << name << " with readsLabelHints " << reads;
      EXPECT_EQ(read, expected) << name << " with readsLabelHints " << reads;
    }
  }
}

} // namespace
