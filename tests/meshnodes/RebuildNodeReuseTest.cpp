// A rebuild fills the coordinates, shape and material of the last build again when nothing but the
// kit holds them, and makes new ones otherwise: what the application holds keeps what it shows,
// and a refilled node shows what a new kit would.

#include <gtest/gtest.h>

#include "Mesh3DTestSupport.h"

#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>

#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>

#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace mesh3d_test;

namespace {

// What a build shows: the group part's children and the values of its heavy nodes.
struct Shown {
  std::string children;
  std::vector<SbVec3f> points;
  std::vector<int32_t> indices;
  std::vector<SbColor> colors;
  bool operator==(const Shown& o) const
  {
    return children == o.children && points == o.points && indices == o.indices && colors == o.colors;
  }
};

SoCoordinate3* coordinatesIn(SoGroup* group)
{
  return lastChildOfType<SoCoordinate3>(group);
}

SoIndexedShape* shapeIn(SoGroup* group)
{
  return lastChildOfType<SoIndexedShape>(group);
}

Shown shownBy(SoGroup* group, SoMaterial* material)
{
  Shown s;
  if (!group)
    return s;
  s.children = childTypes(group);
  if (SoCoordinate3* c = coordinatesIn(group))
    s.points.assign(c->point.getValues(0), c->point.getValues(0) + c->point.getNum());
  if (SoIndexedShape* shape = shapeIn(group))
    s.indices.assign(shape->coordIndex.getValues(0), shape->coordIndex.getValues(0) + shape->coordIndex.getNum());
  if (material)
    s.colors.assign(material->diffuseColor.getValues(0),
                    material->diffuseColor.getValues(0) + material->diffuseColor.getNum());
  return s;
}

// 9 x 8 x 7 nodes, the level values a tilted ramp.
PbMesh3D* tiltedGrid()
{
  auto* grid = new PbRegularCartesianGrid3D(9, 8, 7, 0, 0, 0, 2, 1.5f, 1, TRUE);
  addSets(grid);
  return grid;
}

// 12 x 10 nodes whose x values cross the isovalues.
PbMesh2D* rampGrid()
{
  auto* grid = new PbRegularCartesianGrid2D(12, 10, 0, 0, 2, 1.8f, TRUE);
  std::vector<float> values;
  for (int n = 0; n < grid->getNumNodes(); ++n)
    values.push_back(grid->getNodeCoord(n)[0] + 0.1f * grid->getNodeCoord(n)[1]);
  grid->addValuesSet(0, values.data(), "ramp");
  return grid;
}

// A kit in a scene, built again at every step with another input (a plane, an isovalue). The
// cross sections take their method from the environment (`Case::method`, set around each case).
struct Case {
  const char* name;
  const char* method; // of the cross sections
  bool filled;
};

class Rebuilds {
public:
  explicit Rebuilds(const Case& c) : m_case(c)
  {
    if (c.filled) {
      m_mesh2D.reset(rampGrid());
      m_filled.reset(new KitScene2D(m_mesh2D.get()));
      m_filled->kit->coloringType = PoMesh::COLOR_CONTOURING;
      m_filled->kit->valuesIndex = 0;
    } else {
      m_mesh3D.reset(tiltedGrid());
      m_section.reset(new Kit3DScene<PoMeshCrossSection>(m_mesh3D.get()));
      m_section->kit->plane = plane(0);
    }
  }
  void build(int step)
  {
    if (m_case.filled) {
      m_filled->isovalues->isovaluesList.setValues(0, 2, std::vector<float>{0.6f + 0.1f * step, 1.3f}.data());
      m_filled->traverse();
    } else {
      m_section->kit->plane = plane(step);
      m_section->traverse();
    }
  }
  SoGroup* group() const
  {
    return static_cast<SoGroup*>(m_case.filled ? m_filled->kit->getPart("groupFilled", FALSE)
                                               : m_section->kit->getPart("groupCrossSection", FALSE));
  }
  SoMaterial* material() const
  {
    return m_case.filled ? static_cast<SoMaterial*>(m_filled->kit->getPart("appearance.material", FALSE)) : nullptr;
  }
  Shown shown() const { return shownBy(group(), material()); }
  // What a kit built once, with the input of `step`, shows.
  Shown fresh(int step) const
  {
    Rebuilds other(m_case);
    other.build(step);
    return other.shown();
  }

private:
  using KitScene2D = meshnodes_test::KitScene<PoMeshFilled>;
  static SbPlane plane(int step)
  {
    const SbVec3f normal = SbVec3f(1.0f, 2.0f, 3.0f + 0.5f * float(step));
    return SbPlane(normal / normal.length(), 1.1f + 0.05f * float(step));
  }
  Case m_case;
  std::unique_ptr<PbMesh3D> m_mesh3D;
  std::unique_ptr<PbMesh2D> m_mesh2D;
  std::unique_ptr<Kit3DScene<PoMeshCrossSection>> m_section;
  std::unique_ptr<KitScene2D> m_filled;
};

const Case c_cases[] = {
  {"intersection", "INTERSECTION", false},
  {"isosurface", "ISOSURFACE", false},
  {"filled bands", nullptr, true},
};

} // namespace

TEST(RebuildNodeReuse, NodesNothingElseHoldsAreRefilledAndShowWhatANewKitShows)
{
  for (const Case& c : c_cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv method("OIV_QORVAL_CROSS_SECTION_METHOD", c.method);
    Rebuilds kit(c);
    kit.build(0);
    SoNode* coordinates = coordinatesIn(kit.group());
    SoNode* shape = shapeIn(kit.group());
    SoNode* material = kit.material();
    ASSERT_TRUE(coordinates && shape);
    ASSERT_EQ(c.filled, material != nullptr);
    ASSERT_EQ(c.filled, !kit.shown().colors.empty());
    for (int step = 1; step <= 3; ++step) {
      kit.build(step);
      EXPECT_EQ(coordinatesIn(kit.group()), coordinates);
      EXPECT_EQ(shapeIn(kit.group()), shape);
      EXPECT_EQ(kit.material(), material);
      EXPECT_TRUE(kit.shown() == kit.fresh(step)) << "step " << step;
    }
  }
}

// The values of one node of a build: a group's as shownBy gives them, a coordinate node's points,
// a shape's indices.
Shown valuesOf(SoNode* node)
{
  if (node->isOfType(SoGroup::getClassTypeId()))
    return shownBy(static_cast<SoGroup*>(node), nullptr);
  Shown s;
  if (node->isOfType(SoCoordinate3::getClassTypeId())) {
    const SoMFVec3f& p = static_cast<SoCoordinate3*>(node)->point;
    s.points.assign(p.getValues(0), p.getValues(0) + p.getNum());
  } else if (node->isOfType(SoIndexedShape::getClassTypeId())) {
    const SoMFInt32& i = static_cast<SoIndexedShape*>(node)->coordIndex;
    s.indices.assign(i.getValues(0), i.getValues(0) + i.getNum());
  }
  return s;
}

TEST(RebuildNodeReuse, WhatTheApplicationHoldsKeepsWhatItShows)
{
  using Take = std::function<SoNode*(SoGroup*)>;
  const std::pair<const char*, Take> holds[] = {
    {"group", [](SoGroup* group) { return static_cast<SoNode*>(group); }},
    {"coordinates", [](SoGroup* group) { return static_cast<SoNode*>(coordinatesIn(group)); }},
    {"shape", [](SoGroup* group) { return static_cast<SoNode*>(shapeIn(group)); }},
  };
  for (const Case& c : c_cases)
    for (const auto& hold : holds) {
      SCOPED_TRACE(std::string(c.name) + ", holding the " + hold.first);
      ScopedEnv method("OIV_QORVAL_CROSS_SECTION_METHOD", c.method);
      Rebuilds kit(c);
      kit.build(0);
      SoGroup* first = kit.group();
      SoNode* coordinates = coordinatesIn(first);
      SoNode* shape = shapeIn(first);
      SoNode* held = hold.second(first);
      ASSERT_TRUE(held);
      held->ref();
      const Shown before = valuesOf(held);
      kit.build(1);
      EXPECT_TRUE(valuesOf(held) == before);
      // A node held, itself or through its group, is replaced by a new one.
      if (held == first || held == coordinates) {
        EXPECT_NE(coordinatesIn(kit.group()), coordinates);
      }
      if (held == first || held == shape) {
        EXPECT_NE(shapeIn(kit.group()), shape);
      }
      EXPECT_TRUE(kit.shown() == kit.fresh(1));
      held->unref();
    }
}

TEST(RebuildNodeReuse, NamedOrChangedNodesAreNotRefilled)
{
  using Mark = std::function<SoNode*(SoGroup*)>;
  const std::pair<const char*, Mark> marks[] = {
    {"named coordinates",
     [](SoGroup* group) {
       SoNode* node = coordinatesIn(group);
       node->setName("kept");
       return node;
     }},
    {"shape with material indices",
     [](SoGroup* group) {
       SoIndexedShape* shape = shapeIn(group);
       shape->materialIndex.setValue(0);
       return static_cast<SoNode*>(shape);
     }},
  };
  for (const Case& c : c_cases)
    for (const auto& mark : marks) {
      SCOPED_TRACE(std::string(c.name) + ", " + mark.first);
      ScopedEnv method("OIV_QORVAL_CROSS_SECTION_METHOD", c.method);
      Rebuilds kit(c);
      kit.build(0);
      SoNode* marked = mark.second(kit.group());
      kit.build(1);
      // The marked node lives until the new group is handed over, so no new node takes its place.
      EXPECT_NE(coordinatesIn(kit.group()), marked);
      EXPECT_NE(static_cast<SoNode*>(shapeIn(kit.group())), marked);
      EXPECT_TRUE(kit.shown() == kit.fresh(1));
    }
}

// Every colouring of the level surface: what the kit alone holds is refilled, whatever path made
// it, and shows what a new kit shows.
struct Colouring {
  const char* name;
  PoMesh::ColoringType coloring;
  int valuesIndex;    // of the set that colours the surface
  bool heavyMaterial; // a colour per point or piece, refilled; one colour is made afresh
};

const Colouring c_colourings[] = {
  {"inherited", PoMesh::COLOR_INHERITED, X_SET, false},
  {"per cell", PoMesh::COLOR_MAPPING, CELL_SET, true},
  {"mapped, another set", PoMesh::COLOR_MAPPING, Y_SET, true},
  {"mapped, its own set", PoMesh::COLOR_MAPPING, X_SET, false},
  {"texture", PoMesh::COLOR_TEXTURE_CONTOURING, Y_SET, false},
  {"bands", PoMesh::COLOR_CONTOURING, Y_SET, true},
};

class LevelSurfRebuilds {
public:
  explicit LevelSurfRebuilds(const Colouring& c) : m_colouring(c), m_mesh(tiltedGrid()), m_scene(m_mesh.get())
  {
    m_scene.kit->valuesIndexForLevel = X_SET;
    m_scene.kit->valuesIndex = c.valuesIndex;
    m_scene.kit->coloringType = c.coloring;
  }
  void build(int step)
  {
    m_scene.kit->levelValue = 0.7f + 0.15f * float(step);
    m_scene.traverse();
  }
  SoGroup* group() const { return static_cast<SoGroup*>(m_scene.kit->getPart("groupLevelSurf", FALSE)); }
  SoMaterial* material() const { return static_cast<SoMaterial*>(m_scene.kit->getPart("appearance.material", FALSE)); }
  Shown shown() const { return shownBy(group(), material()); }
  Shown fresh(int step) const
  {
    LevelSurfRebuilds other(m_colouring);
    other.build(step);
    return other.shown();
  }

private:
  Colouring m_colouring;
  std::unique_ptr<PbMesh3D> m_mesh;
  Kit3DScene<PoMeshLevelSurf> m_scene;
};

TEST(RebuildNodeReuse, EveryColouringOfTheLevelSurfaceRefillsItsNodes)
{
  for (const Colouring& c : c_colourings) {
    SCOPED_TRACE(c.name);
    LevelSurfRebuilds kit(c);
    kit.build(0);
    SoNode* coordinates = coordinatesIn(kit.group());
    SoNode* shape = shapeIn(kit.group());
    SoMaterial* material = kit.material();
    ASSERT_TRUE(coordinates && shape);
    if (c.heavyMaterial)
      ASSERT_TRUE(material);
    for (int step = 1; step <= 3; ++step) {
      kit.build(step);
      EXPECT_EQ(coordinatesIn(kit.group()), coordinates) << "step " << step;
      EXPECT_EQ(shapeIn(kit.group()), shape) << "step " << step;
      if (c.heavyMaterial)
        EXPECT_EQ(kit.material(), material) << "step " << step;
      EXPECT_TRUE(kit.shown() == kit.fresh(step)) << "step " << step;
    }
  }
}

TEST(RebuildNodeReuse, AMaterialTheApplicationHoldsKeepsItsColours)
{
  for (const Colouring& c : c_colourings) {
    if (!c.heavyMaterial)
      continue;
    SCOPED_TRACE(c.name);
    LevelSurfRebuilds kit(c);
    kit.build(0);
    SoMaterial* held = kit.material();
    ASSERT_TRUE(held);
    held->ref();
    const std::vector<SbColor> before(held->diffuseColor.getValues(0),
                                      held->diffuseColor.getValues(0) + held->diffuseColor.getNum());
    kit.build(2);
    EXPECT_NE(kit.material(), held);
    EXPECT_EQ(std::vector<SbColor>(held->diffuseColor.getValues(0),
                                   held->diffuseColor.getValues(0) + held->diffuseColor.getNum()),
              before);
    EXPECT_TRUE(kit.shown() == kit.fresh(2));
    held->unref();
  }
}
