// What a rebuild generated is checked before Coin gets it: a non-finite coordinate, normal,
// texture coordinate, size or transform blanks the whole picture, and geometry spanning more
// than single precision can frame makes every camera fitted to it non-finite (the bounding-box
// diagonal is squared in single precision) and sends Coin's point trees into endless splits.
// Such a part is left out, with one warning per rebuild, so that the rest stays viewable.

#include <Tessaro/base/PoBase.h>
#include <Tessaro/base/PoDebugError.h>

#include "internal/FiniteFields.h"
#include "internal/RebuildContext.h"
#include "internal/NodeLabel.h"
#include "internal/Parallel.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// sqrt(FLT_MAX / 12) is about 5e18: any two points within this bound are less than a
// single-precision diagonal apart.
const double kFrameable = 1e18;

// The box of the places and sizes a part holds, in double precision.
struct Extent {
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  double hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};

  void add(double x, double y, double z)
  {
    const double p[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  }
  void add(const SbVec3f& p) { add(p[0], p[1], p[2]); }
  /// Whether every point is finite, taking the box of the points when they are. A large array is
  /// read once on every core (min and max are exact, so the split changes nothing).
  bool addFinite(const SbVec3f* points, int count)
  {
    if (count <= 0)
      return true;
    const float* xyz = points[0].getValue();
    // x - x is 0 for a finite x, NaN otherwise: the sum stays 0 while every point is finite.
    struct Extent {
      float x0, y0, z0, x1, y1, z1, probe;
    };
    auto extentOf = [xyz](int begin, int end) {
      float x0 = xyz[3 * begin], y0 = xyz[3 * begin + 1], z0 = xyz[3 * begin + 2], x1 = x0, y1 = y0, z1 = z0;
      float probe = 0.0f;
      TESSARO_SIMD(reduction(min : x0, y0, z0) reduction(max : x1, y1, z1) reduction(+ : probe))
      for (int i = begin; i < end; ++i) {
        const float x = xyz[3 * i], y = xyz[3 * i + 1], z = xyz[3 * i + 2];
        probe += (x - x) + (y - y) + (z - z);
        x0 = std::min(x0, x), y0 = std::min(y0, y), z0 = std::min(z0, z);
        x1 = std::max(x1, x), y1 = std::max(y1, y), z1 = std::max(z1, z);
      }
      return Extent{x0, y0, z0, x1, y1, z1, probe};
    };
    // Most parts are small: not worth asking for the thread count (it reads the environment).
    const int threads = count < 4096 ? 1 : tessaro::parallel::threadsFor(std::size_t(count), std::size_t(1) << 15);
    const std::size_t parts = threads > 1 ? tessaro::parallel::partsFor(std::size_t(count), std::size_t(1) << 15) : 1;
    auto part = [&](std::size_t p) {
      return extentOf(int(std::size_t(count) * p / parts), int(std::size_t(count) * (p + 1) / parts));
    };
    auto join = [](Extent a, const Extent& b) {
      a.x0 = std::min(a.x0, b.x0), a.y0 = std::min(a.y0, b.y0), a.z0 = std::min(a.z0, b.z0);
      a.x1 = std::max(a.x1, b.x1), a.y1 = std::max(a.y1, b.y1), a.z1 = std::max(a.z1, b.z1);
      a.probe += b.probe;
      return a;
    };
    const Extent first{xyz[0], xyz[1], xyz[2], xyz[0], xyz[1], xyz[2], 0.0f};
    const Extent e = tessaro::parallel::reduceOn(threads, parts, first, part, join);
    const float x0 = e.x0, y0 = e.y0, z0 = e.z0, x1 = e.x1, y1 = e.y1, z1 = e.z1, probe = e.probe;
    if (probe != 0.0f)
      return false;
    add(x0, y0, z0);
    add(x1, y1, z1);
    return true;
  }
  /// A shape of that half-size about the origin.
  void addSize(double half) { add(half, half, half), add(-half, -half, -half); }

  /// Whether Coin can frame the box once moved by `matrix`, together with anything else of
  /// the same bound: the corners stay within kFrameable, so that the diagonal of any union of
  /// such boxes, squared in single precision as Coin does, stays finite.
  bool fits(const SbMatrix& matrix) const
  {
    if (lo[0] > hi[0])
      return true;
    for (int corner = 0; corner < 8; ++corner) {
      const double p[3] = {corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1], corner & 4 ? hi[2] : lo[2]};
      for (int k = 0; k < 3; ++k) {
        // Row vectors, as Coin multiplies them: p' = p M.
        const double v = p[0] * matrix[0][k] + p[1] * matrix[1][k] + p[2] * matrix[2][k] + matrix[3][k];
        if (!(std::fabs(v) <= kFrameable))
          return false;
      }
    }
    return true;
  }
};

// Whether every float of `node` and below is finite, gathering their places and sizes. Other
// library kits below are skipped: they check what they generate themselves.
bool gather(SoNode* node, Extent& extent)
{
  if (!node || node->isOfType(PoBase::getClassTypeId()))
    return true;
  const SoType type = node->getTypeId();
  // Coordinates are checked as their box is taken, in one pass.
  const SoMFVec3f* places = nullptr;
  if (type.isDerivedFrom(SoCoordinate3::getClassTypeId()))
    places = &static_cast<SoCoordinate3*>(node)->point;
  else if (type.isDerivedFrom(SoVertexProperty::getClassTypeId()))
    places = &static_cast<SoVertexProperty*>(node)->vertex;
  SoFieldList fields;
  const int count = node->getFields(fields);
  for (int i = 0; i < count; ++i)
    if (fields[i] != places && !tessaro::finitefields::fieldIsFinite(fields[i]))
      return false;
  if (places) {
    if (!extent.addFinite(places->getValues(0), places->getNum()))
      return false;
  } else if (type.isDerivedFrom(SoTranslation::getClassTypeId())) {
    extent.add(static_cast<SoTranslation*>(node)->translation.getValue());
  } else if (type.isDerivedFrom(SoTransform::getClassTypeId())) {
    extent.add(static_cast<SoTransform*>(node)->translation.getValue());
  } else if (type.isDerivedFrom(SoMatrixTransform::getClassTypeId())) {
    const SbMatrix& m = static_cast<SoMatrixTransform*>(node)->matrix.getValue();
    extent.add(m[3][0], m[3][1], m[3][2]);
  } else if (type.isDerivedFrom(SoSphere::getClassTypeId())) {
    extent.addSize(static_cast<SoSphere*>(node)->radius.getValue());
  } else if (type.isDerivedFrom(SoCylinder::getClassTypeId())) {
    auto* c = static_cast<SoCylinder*>(node);
    extent.addSize(std::max<double>(std::fabs(c->radius.getValue()), 0.5 * std::fabs(c->height.getValue())));
  } else if (type.isDerivedFrom(SoCone::getClassTypeId())) {
    auto* c = static_cast<SoCone*>(node);
    extent.addSize(std::max<double>(std::fabs(c->bottomRadius.getValue()), 0.5 * std::fabs(c->height.getValue())));
  } else if (type.isDerivedFrom(SoCube::getClassTypeId())) {
    auto* c = static_cast<SoCube*>(node);
    extent.addSize(0.5 * std::max({std::fabs(c->width.getValue()), std::fabs(c->height.getValue()),
                                   std::fabs(c->depth.getValue())}));
  } else if (type.isDerivedFrom(SoFont::getClassTypeId())) {
    extent.addSize(static_cast<SoFont*>(node)->size.getValue());
  }
  if (SoChildList* children = node->getChildren())
    for (int i = 0; i < children->getLength(); ++i)
      if (!gather((*children)[i], extent))
        return false;
  return true;
}

} // namespace

void PoBase::rebuildChecked()
{
  tessaro::rebuildcontext::RebuildScope scope(this);
  rebuild();
  dropUnviewableParts();
}

void PoBase::dropUnviewableParts()
{
  // The parts hold data coordinates when the domain maps them into the unit box.
  SbMatrix domain = SbMatrix::identity();
  if (auto* transform = static_cast<SoMatrixTransform*>(getAnyPart("domainTransform", FALSE)))
    if (tessaro::finitefields::fieldIsFinite(&transform->matrix))
      domain = transform->matrix.getValue();

  const SoNodekitCatalog* catalog = getNodekitCatalog();
  std::string dropped;
  for (int i = 0; i < catalog->getNumEntries(); ++i) {
    const SbName name = catalog->getName(i);
    if (!catalog->isLeaf(i) || name == "domainTransform")
      continue;
    SoNode* part = getAnyPart(name, FALSE);
    Extent extent;
    if (!part || (gather(part, extent) && extent.fits(domain)))
      continue;
    setAnyPart(name, nullptr);
    dropped += dropped.empty() ? "\"" : ", \"";
    dropped += name.getString();
    dropped += "\"";
  }
  if (!dropped.empty())
    PoDebugError::postWarning("PoBase::rebuild",
                              "%s: generated part %s left out: it holds a non-finite value or spans more than "
                              "single precision can frame",
                              tessaro::nodelabel::of(this), dropped.c_str());
}
