/*
 * Puts PoDomain nodes through a traversal and compares the PbDomain found in PoDomainElement with
 * the node's fields. The helpers domainInState and expectBox carry most tests: one fetches the
 * domain from the state, the other compares its six bounds. The cases cover adjusted and refused
 * boxes, the moment at which connected kits are notified, the transform nodes built from the
 * fields, and reading and writing by name.
 */
#include "PropertyTestSupport.h"
#include "../attributes/NotificationRecorder.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/elements/PoDomainElement.h>
#include <Tessaro/properties/PoDomain.h>

#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoTransform.h>

namespace {

// The pointer is used after the traversal has ended, so callers hold a reference to the node for
// as long as they look at the domain.
const PbDomain* domainInState(SoNode* node)
{
  const PbDomain* seen = nullptr;
  traverse(node, [&](SoState* state) { seen = PoDomainElement::get(state); });
  return seen;
}

void expectBox(const PbDomain* d, const float lo[3], const float hi[3], const char* what)
{
  ASSERT_NE(d, nullptr) << what;
  float x0, y0, z0, x1, y1, z1;
  d->getDomain(x0, y0, z0, x1, y1, z1);
  EXPECT_FLOAT_EQ(x0, lo[0]) << what;
  EXPECT_FLOAT_EQ(y0, lo[1]) << what;
  EXPECT_FLOAT_EQ(z0, lo[2]) << what;
  EXPECT_FLOAT_EQ(x1, hi[0]) << what;
  EXPECT_FLOAT_EQ(y1, hi[1]) << what;
  EXPECT_FLOAT_EQ(z1, hi[2]) << what;
}

using DomainNode = PropertyTest;

TEST_F(DomainNode, FieldsReachTheState)
{
  struct Row {
    const char* name;
    SbVec3f min, max;
    PoDomain::TransformType type;
    float wantLo[3], wantHi[3];
  };
  // Each row starts from a new node. Equal z bounds, 5 and 5, come out as the range 0 to 1. In the
  // last row min x 2 exceeds max x 1, so the box stays at 0 to 1 while the transform type still
  // changes.
  const Row rows[] = {
    {"defaults", {0, 0, 0}, {1, 1, 1}, PoDomain::SCALE_X_FIXED, {0, 0, 0}, {1, 1, 1}},
    {"3D box", {-1, 2, 3}, {1, 4, 9}, PoDomain::TRANSFORM_01, {-1, 2, 3}, {1, 4, 9}},
    {"equal z bounds are 2D", {0, 0, 5}, {10, 10, 5}, PoDomain::SCALE_MAX_XYZ_FIXED, {0, 0, 0}, {10, 10, 1}},
    {"refused box keeps the previous", {2, 0, 0}, {1, 1, 1}, PoDomain::SCALE_Y_FIXED, {0, 0, 0}, {1, 1, 1}},
  };
  for (const Row& r : rows) {
    NodeRef<PoDomain> node(new PoDomain);
    node->min = r.min;
    node->max = r.max;
    node->transformType = r.type;
    const PbDomain* d = domainInState(node.get());
    // Comparing pointers tells the node's own domain from the element's default, even where the
    // box values could agree.
    ASSERT_NE(d, PoDomainElement::m_defaultDomain) << r.name;
    expectBox(d, r.wantLo, r.wantHi, r.name);
    EXPECT_EQ(int(d->getTransformType()), int(r.type)) << r.name;
  }
}

TEST_F(DomainNode, SetValuesKeepsTheAdjustedBoxInTheFields)
{
  NodeRef<PoDomain> node(new PoDomain);
  // The sides are 4 and 2, so y grows to 4 around its centre 1 and becomes -1 to 3. The 2D call
  // leaves z at 0 to 1.
  node->setValues(SbVec2f(0, 0), SbVec2f(4, 2), PoDomain::BOX_LARGEST_SIDE);
  EXPECT_EQ(node->min.getValue(), SbVec3f(0, -1, 0));
  EXPECT_EQ(node->max.getValue(), SbVec3f(4, 3, 1));
  const float lo[3] = {0, -1, 0}, hi[3] = {4, 3, 1};
  PbDomain* d = const_cast<PbDomain*>(domainInState(node.get()));
  expectBox(d, lo, hi, "after traversal");

  // The adjusted box is not set a second time by the next traversal.
  Connected kit(*d);
  // The kit was connected after the first traversal, so it can record only what this second one
  // sends.
  domainInState(node.get());
  EXPECT_TRUE(kit.types().empty());

  // The smallest side is 2, and each axis shrinks to it around its centre (2, 1, 3), which gives 1
  // to 3, 0 to 2 and 2 to 4.
  node->setValues(SbVec3f(0, 0, 0), SbVec3f(4, 2, 6), PoDomain::BOX_SMALLEST_SIDE);
  EXPECT_EQ(node->min.getValue(), SbVec3f(1, 0, 2));
  EXPECT_EQ(node->max.getValue(), SbVec3f(3, 2, 4));
}

// Box changes reach the domain's kits as attribute changes, transform type changes as such,
// both only when the node is read; each field change gives the node a new identity.
TEST_F(DomainNode, ChangesNotifyByKindWhenRead)
{
  NodeRef<PoDomain> node(new PoDomain);
  PbDomain* d = const_cast<PbDomain*>(domainInState(node.get()));
  Connected kit(*d);
  const SbUniqueId id = node->getNodeId();
  node->max.setValue(2, 2, 2);
  node->transformType = PoDomain::TRANSFORM_01;
  EXPECT_NE(node->getNodeId(), id);
  // Two fields have changed by now, yet nothing arrives until the traversal below reads the node.
  EXPECT_TRUE(kit.types().empty());
  domainInState(node.get());
  EXPECT_EQ(kit.types(), (std::vector<PbBase::ChangeType>{PbBase::ATTRIBUTE_CHANGED, PbBase::TRANSFORM_TYPE_CHANGED}));
}

TEST_F(DomainNode, TransformsFollowTheFields)
{
  NodeRef<PoDomain> node(new PoDomain);
  node->max.setValue(10, 1, 1);
  NodeRef<SoMatrixTransform> matrix(node->getMatrixTransform());
  SbVec3f p;
  // With x kept fixed, y and z are stretched by the ratio of the ranges, 10 / 1, so (1, 1, 1) goes
  // to (1, 10, 10). No traversal comes first: the matrix is made from the fields directly.
  matrix->matrix.getValue().multVecMatrix(SbVec3f(1, 1, 1), p);
  EXPECT_EQ(p, SbVec3f(1, 10, 10));
  node->transformType = PoDomain::TRANSFORM_01;
  NodeRef<SoTransform> transform(node->getTransform());
  // Mapping 0 to 10 onto 0 to 1 scales x by 0.1; y and z already span 1.
  EXPECT_EQ(transform->scaleFactor.getValue(), SbVec3f(0.1f, 1, 1));
}

TEST_F(DomainNode, SceneFileByFieldAndEnumerationNames)
{
  NodeRef<PoDomain> node(readNode<PoDomain>("PoDomain { min -1 -1 0 max 1 1 0 transformType TRANSFORM_01 }"));
  ASSERT_TRUE(node);
  const float lo[3] = {-1, -1, 0}, hi[3] = {1, 1, 1};
  const PbDomain* d = domainInState(node.get());
  expectBox(d, lo, hi, "read");
  EXPECT_EQ(d->getTransformType(), PbDomain::TRANSFORM_01);
  const std::string text = writtenText(node.get());
  EXPECT_NE(text.find("transformType TRANSFORM_01"), std::string::npos) << text;
  // An unknown enumeration name makes the whole read fail, so no node comes back.
  EXPECT_FALSE(readNode<PoDomain>("PoDomain { transformType SCALE_W_FIXED }"));
}

} // namespace
