/*
 * Checks how a PbDomain keeps its bounds and turns them into a scaling. The first table sends a
 * point through the matrix and through both kinds of transform node, which must agree. The second
 * applies boxes to a known start box and checks the bounds, the sizes and the notification, also
 * for boxes that are refused. The remaining tests cover construction, comparison, the transform
 * type and assignment. Nodes are handed out with a reference count of 0, so a test has to
 * reference them before use and release them afterwards.
 */
#include <gtest/gtest.h>
#include <Tessaro/attributes/PbDomain.h>
#include "NotificationRecorder.h"

#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

using TT = PbDomain::TransformType;
using BT = PbDomain::BoundingBoxType;

// Transforms p as a point, so the translation of the matrix takes part. The rows with TRANSFORM_01
// depend on that.
SbVec3f mapPoint(const SbMatrix& m, const SbVec3f& p)
{
  SbVec3f out;
  m.multVecMatrix(p, out);
  return out;
}

void expectNear(const SbVec3f& got, const SbVec3f& want, const char* what)
{
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " component " << i;
}

struct MatrixCase {
  const char* name;
  bool is3D;
  // For a 2D row the third number of both is not passed on, and z gets the range 0..1. That is why
  // a 10x1 box with x fixed scales z by 10.
  float lo[3], hi[3];
  TT type;
  SbVec3f in, out;
};

std::ostream& operator<<(std::ostream& os, const MatrixCase& c)
{
  return os << c.name;
}

// Each row: a box, a transform type, a point and where the matrix sends it.
const MatrixCase kMatrixCases[] = {
  {"default box is identity", true, {0, 0, 0}, {1, 1, 1}, PbDomain::SCALE_X_FIXED, {2, 3, 4}, {2, 3, 4}},
  {"2D 10x1 x fixed", false, {0, 0, 0}, {10, 1, 0}, PbDomain::SCALE_X_FIXED, {1, 1, 1}, {1, 10, 10}},
  {"2D 10x1 to 0..1", false, {0, 0, 0}, {10, 1, 0}, PbDomain::TRANSFORM_01, {5, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
  {"3D offset to 0..1", true, {-2, 10, 1}, {2, 20, 3}, PbDomain::TRANSFORM_01, {0, 15, 3}, {0.5f, 0.5f, 1}},
  {"3D y fixed", true, {0, 0, 0}, {2, 4, 8}, PbDomain::SCALE_Y_FIXED, {1, 1, 1}, {2, 1, 0.5f}},
  {"3D z fixed", true, {0, 0, 0}, {2, 4, 8}, PbDomain::SCALE_Z_FIXED, {1, 1, 1}, {4, 2, 1}},
  {"max picks x", true, {0, 0, 0}, {8, 4, 2}, PbDomain::SCALE_MAX_XYZ_FIXED, {1, 1, 1}, {1, 2, 4}},
  {"max picks y", true, {0, 0, 0}, {4, 8, 2}, PbDomain::SCALE_MAX_XYZ_FIXED, {1, 1, 1}, {2, 1, 4}},
  {"max picks z", true, {0, 0, 0}, {2, 4, 8}, PbDomain::SCALE_MAX_XYZ_FIXED, {1, 1, 1}, {4, 2, 1}},
  // A tie for the largest size goes to z, even when z is the smallest.
  {"tie x=y picks z", true, {0, 0, 0}, {2, 2, 1}, PbDomain::SCALE_MAX_XYZ_FIXED, {1, 1, 1}, {0.5f, 0.5f, 1}},
  {"tie x=z picks z", true, {0, 0, 0}, {2, 1, 2}, PbDomain::SCALE_MAX_XYZ_FIXED, {1, 1, 1}, {1, 2, 1}},
  {"tie y=z picks z", true, {0, 0, 0}, {1, 2, 2}, PbDomain::SCALE_MAX_XYZ_FIXED, {1, 1, 1}, {2, 1, 1}},
  {"unknown type is identity", true, {0, 0, 0}, {2, 4, 8}, TT(9), {1, 2, 3}, {1, 2, 3}},
};

class DomainMatrix : public ::testing::TestWithParam<MatrixCase> {
protected:
  // Inventor nodes can't be created before initialization. Other tests get this call from
  // NotificationRecorder::create, but this suite connects no kit.
  static void SetUpTestSuite() { tessaroTestInit(); }
  PbDomain make() const
  {
    const MatrixCase& c = GetParam();
    PbDomain d = c.is3D ? PbDomain(c.lo[0], c.lo[1], c.lo[2], c.hi[0], c.hi[1], c.hi[2])
                        : PbDomain(c.lo[0], c.lo[1], c.hi[0], c.hi[1]);
    // The constructors start with SCALE_X_FIXED, so the row's type has to be set separately.
    d.setTransformType(c.type);
    return d;
  }
};

TEST_P(DomainMatrix, MatrixMapsPoint)
{
  expectNear(mapPoint(make().getMatrix(), GetParam().in), GetParam().out, "getMatrix");
}

// The transform node and the matrix transform node must place geometry exactly as the matrix.
TEST_P(DomainMatrix, NodesGiveTheSameMapping)
{
  const PbDomain d = make();
  SoTransform* transform = d.getTransform();
  SoMatrixTransform* matrixTransform = d.getMatrixTransform();
  // A count of 0 means that the domain keeps no reference and the node belongs to the caller.
  EXPECT_EQ(transform->getRefCount(), 0);
  EXPECT_EQ(matrixTransform->getRefCount(), 0);
  // Applying an action references the node and releases it again, which would delete a node whose
  // count is 0. Holding a reference keeps it alive until the unref at the end.
  transform->ref();
  matrixTransform->ref();

  SoGetMatrixAction action(SbViewportRegion(100, 100));
  action.apply(transform);
  expectNear(mapPoint(action.getMatrix(), GetParam().in), GetParam().out, "getTransform");
  // The matrix is a field of this node and can be read without an action. SoTransform stores
  // separate parts, which the action has to combine.
  expectNear(mapPoint(matrixTransform->matrix.getValue(), GetParam().in), GetParam().out, "getMatrixTransform");
  transform->unref();
  matrixTransform->unref();
}

INSTANTIATE_TEST_SUITE_P(EveryTransformType, DomainMatrix, ::testing::ValuesIn(kMatrixCases));

struct BoxCase {
  const char* name;
  bool is3D;
  float lo[3], hi[3];
  // The two side types resize around the centre. A 4x2 box with the largest side keeps y centred
  // on 1 and widens it to 4, giving -1..3. With the smallest side, x stays centred on 2 and
  // shrinks to 2, giving 1..3. In 2D, z takes no part and becomes 0..1.
  BT type;
  float wantLo[3], wantHi[3];
};

std::ostream& operator<<(std::ostream& os, const BoxCase& c)
{
  return os << c.name;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Finite bounds can fail too: from -3e38 to 3e38 the size is 6e38, more than a float can hold, so
// that box is refused like an infinite one.
const float kInf = std::numeric_limits<float>::infinity();

// The box a setDomain call leaves, starting from a 3D box -1..1 on every axis. A refused box
// leaves that box unchanged.
const BoxCase kBoxCases[] = {
  {"2D as given", false, {0, 0, 0}, {4, 2, 0}, PbDomain::BOX_AS_GIVEN, {0, 0, 0}, {4, 2, 1}},
  {"2D largest side", false, {0, 0, 0}, {4, 2, 0}, PbDomain::BOX_LARGEST_SIDE, {0, -1, 0}, {4, 3, 1}},
  {"2D smallest side", false, {0, 0, 0}, {4, 2, 0}, PbDomain::BOX_SMALLEST_SIDE, {1, 0, 0}, {3, 2, 1}},
  {"3D largest side", true, {0, 0, 0}, {4, 2, 6}, PbDomain::BOX_LARGEST_SIDE, {-1, -2, 0}, {5, 4, 6}},
  {"3D smallest side", true, {0, 0, 0}, {4, 2, 6}, PbDomain::BOX_SMALLEST_SIDE, {1, 0, 2}, {3, 2, 4}},
  {"2D min x above max x", false, {2, 0, 0}, {1, 1, 0}, PbDomain::BOX_AS_GIVEN, {-1, -1, -1}, {1, 1, 1}},
  {"2D flat y", false, {0, 1, 0}, {1, 1, 0}, PbDomain::BOX_AS_GIVEN, {-1, -1, -1}, {1, 1, 1}},
  {"3D flat z", true, {0, 0, 5}, {1, 1, 5}, PbDomain::BOX_AS_GIVEN, {-1, -1, -1}, {1, 1, 1}},
  {"NaN bound", true, {0, kNaN, 0}, {1, 1, 1}, PbDomain::BOX_AS_GIVEN, {-1, -1, -1}, {1, 1, 1}},
  {"infinite bound", false, {-kInf, 0, 0}, {1, 1, 0}, PbDomain::BOX_AS_GIVEN, {-1, -1, -1}, {1, 1, 1}},
  {"size overflows", false, {-3e38f, 0, 0}, {3e38f, 1, 0}, PbDomain::BOX_AS_GIVEN, {-1, -1, -1}, {1, 1, 1}},
};

class DomainBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(DomainBox, SetDomainLeavesBoxAndNotifies)
{
  const BoxCase& c = GetParam();
  // Differs from the default box of 0..1, so a refused box that was replaced by the default would
  // not pass for one left unchanged.
  PbDomain d(-1, -1, -1, 1, 1, 1);
  Connected kit(d);
  if (c.is3D)
    d.setDomain(c.lo[0], c.lo[1], c.lo[2], c.hi[0], c.hi[1], c.hi[2], c.type);
  else
    d.setDomain(c.lo[0], c.lo[1], c.hi[0], c.hi[1], c.type);

  float lo[3], hi[3];
  d.getDomain(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(lo[i], c.wantLo[i]) << "min " << i;
    EXPECT_FLOAT_EQ(hi[i], c.wantHi[i]) << "max " << i;
  }
  // The sizes must follow the bounds that are in force, including those kept after a refusal.
  EXPECT_FLOAT_EQ(d.getDeltaX(), c.wantHi[0] - c.wantLo[0]);
  EXPECT_FLOAT_EQ(d.getDeltaY(), c.wantHi[1] - c.wantLo[1]);
  EXPECT_FLOAT_EQ(d.getDeltaZ(), c.wantHi[2] - c.wantLo[2]);
  // Notified once, also when the box is refused.
  EXPECT_EQ(kit.types(), std::vector<PbBase::ChangeType>{PbBase::ATTRIBUTE_CHANGED});
}

INSTANTIATE_TEST_SUITE_P(EveryBoxType, DomainBox, ::testing::ValuesIn(kBoxCases));

TEST(PbDomain, ConstructorsTakeBoxesAndStartAsTransformTypeChange)
{
  const PbDomain byDefault;
  const PbDomain from2D(SbBox2f(0, 0, 4, 2), PbDomain::BOX_LARGEST_SIDE);
  const PbDomain from3D(SbBox3f(0, 0, 0, 4, 2, 6), PbDomain::BOX_SMALLEST_SIDE);
  // The minimum x of 5 lies above the maximum of 1.
  const PbDomain refused(5, 0, 1, 1);
  for (const PbDomain* d : {&byDefault, &from2D, &from3D, &refused}) {
    // Holds before any setter has run and for the refused box as well.
    EXPECT_EQ(d->getChangeType(), PbBase::TRANSFORM_TYPE_CHANGED);
    EXPECT_EQ(d->getTransformType(), PbDomain::SCALE_X_FIXED);
  }
  SbBox2f box2;
  from2D.getDomain(box2);
  EXPECT_EQ(box2, SbBox2f(0, -1, 4, 3));
  SbBox3f box3;
  from3D.getDomain(box3);
  EXPECT_EQ(box3, SbBox3f(1, 0, 2, 3, 2, 4));
  // A refused box leaves the default box.
  EXPECT_TRUE(refused == byDefault);
}

TEST(PbDomain, EqualityComparesBoxesOnly)
{
  PbDomain a(0, 0, 10, 5), b(0, 0, 10, 5), c(0, 0, 10, 6);
  // Gives b another transform type than a. The two still compare equal, as their bounds are the
  // same.
  b.setTransformType(PbDomain::TRANSFORM_01);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  EXPECT_TRUE(a != c);
}

TEST(PbDomain, HomogeneousWhenAllSizesEqual)
{
  EXPECT_TRUE(PbDomain().isHomogeneous());
  EXPECT_TRUE(PbDomain(0, 0, 0, 2, 2, 2).isHomogeneous());
  EXPECT_FALSE(PbDomain(0, 0, 2, 2).isHomogeneous()); // z stays 0..1
}

TEST(PbDomain, SetTransformTypeNotifiesTransformChange)
{
  PbDomain d;
  Connected kit(d);
  // Reported with a change type of its own, so a kit can tell it from the ATTRIBUTE_CHANGED that
  // setDomain sends.
  d.setTransformType(PbDomain::TRANSFORM_01);
  EXPECT_EQ(kit.types(), std::vector<PbBase::ChangeType>{PbBase::TRANSFORM_TYPE_CHANGED});
  EXPECT_EQ(d.getTransformType(), PbDomain::TRANSFORM_01);
}

TEST(PbDomain, AssignmentCopiesBeforeItNotifies)
{
  PbDomain target;
  PbDomain source(0, 0, 0, 10, 20, 30);
  source.setTransformType(PbDomain::SCALE_Z_FIXED);
  Connected kit(target);
  float seenDeltaY = 0;
  // Reads the size during the notification. The target's default box has a y size of 1, so 20
  // shows that the source's bounds had already arrived.
  kit->onChange = [&](PbBase* obj) { seenDeltaY = static_cast<PbDomain*>(obj)->getDeltaY(); };
  target = source;
  // One notification covers the whole assignment. It is ATTRIBUTE_CHANGED even though the
  // transform type changes with it.
  EXPECT_EQ(kit.types(), std::vector<PbBase::ChangeType>{PbBase::ATTRIBUTE_CHANGED});
  EXPECT_FLOAT_EQ(seenDeltaY, 20.f);
  EXPECT_EQ(target.getTransformType(), PbDomain::SCALE_Z_FIXED);

  kit.clear();
  PbDomain& self = target;
  target = self;
  EXPECT_TRUE(kit.types().empty());

  const PbDomain copy(target);
  EXPECT_TRUE(copy == target);
  EXPECT_EQ(copy.getTransformType(), PbDomain::SCALE_Z_FIXED);
}

} // namespace
