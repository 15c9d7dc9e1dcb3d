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

#include <Inventor/SbDPMatrix.h>
#include <Inventor/SbDPRotation.h>
#include <Inventor/SbMatrix.h>
#include <Inventor/SbVec3d.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoResetTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
    auto extentOf = [xyz](int begin, int end) TESSARO_PLAIN_SCAN {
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
};

// Where a part's geometry lands: the model matrix composed down to it (the kit's domain
// transform, its placement parts and every transform inside the part, in double precision so
// that a huge scale followed by a tiny one does not overflow on the way) and the font size in
// use, which sizes the texts.
struct Frame {
  SbDPMatrix matrix = SbDPMatrix::identity();
  double fontSize = 10.0; // Coin's default
};

// Whether a point stays within kFrameable once placed by `matrix`: then the diagonal of any
// union of such boxes, squared in single precision as Coin does, stays finite.
bool frameable(const SbDPMatrix& matrix, double x, double y, double z)
{
  // Row vectors, as Coin multiplies them: p' = p M.
  const SbDPMat& m = matrix.getValue();
  const double w = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
  if (!(std::fabs(w) > 0.0) || !std::isfinite(w))
    return false;
  for (int k = 0; k < 3; ++k) {
    const double v = (x * m[0][k] + y * m[1][k] + z * m[2][k] + m[3][k]) / w;
    if (!(std::fabs(v) <= kFrameable))
      return false;
  }
  return true;
}

// Whether the scale and rotation of a matrix stay within the frameable bound.
bool tameLinearPart(const SbDPMatrix& matrix)
{
  const SbDPMat& m = matrix.getValue();
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 3; ++k)
      if (!(std::fabs(m[row][k]) <= kFrameable))
        return false;
  return true;
}

// Whether every corner of a local box lands within the frameable bound, by a matrix whose scale
// stays within it too: Coin unites the boxes of its shapes through their matrices, in single
// precision, and a huge scale there ends in a non-finite box even where it scales nothing.
bool boxFrameable(const SbDPMatrix& matrix, const Extent& box)
{
  if (box.lo[0] > box.hi[0])
    return true;
  if (!tameLinearPart(matrix))
    return false;
  for (int corner = 0; corner < 8; ++corner)
    if (!frameable(matrix, corner & 1 ? box.hi[0] : box.lo[0], corner & 2 ? box.hi[1] : box.lo[1],
                   corner & 4 ? box.hi[2] : box.lo[2]))
      return false;
  return true;
}

// Whether a box of that half-size about the origin lands within the frameable bound; flat
// shapes (texts) have no depth.
bool placedSizeFrameable(const SbDPMatrix& matrix, double half, bool flat)
{
  Extent box;
  box.add(half, half, flat ? 0.0 : half);
  box.add(-half, -half, flat ? 0.0 : -half);
  return boxFrameable(matrix, box);
}

// The same for a shape of that half-size; flat shapes (texts) have no depth. Coin sizes
// shapes and texts in single precision before placing them, so the size itself is bounded too.
bool sizeFrameable(const SbDPMatrix& matrix, double half, bool flat = false)
{
  if (!(std::fabs(half) <= kFrameable))
    return false;
  return placedSizeFrameable(matrix, half, flat);
}

SbDPMatrix toDouble(const SbMatrix& m)
{
  return SbDPMatrix(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0], m[2][1], m[2][2],
                    m[2][3], m[3][0], m[3][1], m[3][2], m[3][3]);
}

SbVec3d toDouble(const SbVec3f& v)
{
  return SbVec3d(v[0], v[1], v[2]);
}

SbDPRotation toDouble(const SbRotation& r)
{
  const float* q = r.getValue();
  return SbDPRotation(q[0], q[1], q[2], q[3]);
}

// The local matrix of a transformation node; the usual ones in double precision, any other
// through Coin.
SbDPMatrix localMatrix(SoNode* node)
{
  const SoType type = node->getTypeId();
  SbDPMatrix m = SbDPMatrix::identity();
  if (type.isDerivedFrom(SoMatrixTransform::getClassTypeId())) {
    m = toDouble(static_cast<SoMatrixTransform*>(node)->matrix.getValue());
  } else if (type.isDerivedFrom(SoTranslation::getClassTypeId())) {
    m.setTranslate(toDouble(static_cast<SoTranslation*>(node)->translation.getValue()));
  } else if (type.isDerivedFrom(SoTransform::getClassTypeId())) {
    auto* t = static_cast<SoTransform*>(node);
    m.setTransform(toDouble(t->translation.getValue()), toDouble(t->rotation.getValue()),
                   toDouble(t->scaleFactor.getValue()), toDouble(t->scaleOrientation.getValue()),
                   toDouble(t->center.getValue()));
  } else {
    SoGetMatrixAction action{SbViewportRegion()};
    action.apply(node);
    m = toDouble(action.getMatrix());
  }
  return m;
}

// The longest string of a text node, in bytes (at least 1): a text is at most that many font
// sizes wide.
int longestString(const SoMFString& strings)
{
  int longest = 1;
  for (int i = 0; i < strings.getNum(); ++i)
    longest = std::max(longest, strings[i].getLength());
  return longest;
}

// Whether every float of `node` and below is finite and every place and size lands within the
// frameable bound once placed by the frame, which the node's transforms and font change as Coin
// would. Other library kits below are skipped: they check what they generate themselves.
bool gather(SoNode* node, Frame& frame)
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
  // Straight from the field data: a field list of every node walked would be allocated anew.
  if (const SoFieldData* data = node->getFieldData()) {
    const int count = data->getNumFields();
    for (int i = 0; i < count; ++i) {
      const SoField* field = data->getField(node, i);
      if (field != places && !tessaro::finitefields::fieldIsFinite(field))
        return false;
    }
  }
  if (places) {
    Extent box;
    if (!box.addFinite(places->getValues(0), places->getNum()) || !boxFrameable(frame.matrix, box))
      return false;
  } else if (type.isDerivedFrom(SoResetTransform::getClassTypeId())) {
    if (static_cast<SoResetTransform*>(node)->whatToReset.getValue() & SoResetTransform::TRANSFORM)
      frame.matrix = SbDPMatrix::identity();
  } else if (type.isDerivedFrom(SoTransformation::getClassTypeId())) {
    // Coin premultiplies: the node's matrix acts first.
    frame.matrix = localMatrix(node) * frame.matrix;
    // The new origin is where what follows is placed.
    if (!frameable(frame.matrix, 0.0, 0.0, 0.0))
      return false;
  } else if (type.isDerivedFrom(SoSphere::getClassTypeId())) {
    return sizeFrameable(frame.matrix, static_cast<SoSphere*>(node)->radius.getValue());
  } else if (type.isDerivedFrom(SoCylinder::getClassTypeId())) {
    auto* c = static_cast<SoCylinder*>(node);
    return sizeFrameable(frame.matrix,
                         std::max<double>(std::fabs(c->radius.getValue()), 0.5 * std::fabs(c->height.getValue())));
  } else if (type.isDerivedFrom(SoCone::getClassTypeId())) {
    auto* c = static_cast<SoCone*>(node);
    return sizeFrameable(
      frame.matrix, std::max<double>(std::fabs(c->bottomRadius.getValue()), 0.5 * std::fabs(c->height.getValue())));
  } else if (type.isDerivedFrom(SoCube::getClassTypeId())) {
    auto* c = static_cast<SoCube*>(node);
    return sizeFrameable(frame.matrix, 0.5 * std::max({std::fabs(c->width.getValue()), std::fabs(c->height.getValue()),
                                                       std::fabs(c->depth.getValue())}));
  } else if (type.isDerivedFrom(SoFont::getClassTypeId())) {
    frame.fontSize = static_cast<SoFont*>(node)->size.getValue();
    return sizeFrameable(frame.matrix, frame.fontSize, true);
  } else if (type.isDerivedFrom(SoText3::getClassTypeId())) {
    // Extruded, but not deeper than a character is high.
    return sizeFrameable(frame.matrix, frame.fontSize) &&
           placedSizeFrameable(frame.matrix, frame.fontSize * longestString(static_cast<SoText3*>(node)->string),
                               false);
  } else if (type.isDerivedFrom(SoAsciiText::getClassTypeId())) {
    return sizeFrameable(frame.matrix, frame.fontSize, true) &&
           placedSizeFrameable(frame.matrix, frame.fontSize * longestString(static_cast<SoAsciiText*>(node)->string),
                               true);
  } else if (type.isDerivedFrom(SoText2::getClassTypeId())) {
    // Drawn in pixels: its place counts, and the matrix Coin inverts to project it back.
    return frameable(frame.matrix, 0.0, 0.0, 0.0) && tameLinearPart(frame.matrix);
  }

  SoChildList* children = node->getChildren();
  if (!children)
    return true;
  // A switch that shows one child at most: each child on its own, as if it were the one shown.
  if (type.isDerivedFrom(SoSwitch::getClassTypeId()) &&
      static_cast<SoSwitch*>(node)->whichChild.getValue() != SO_SWITCH_ALL) {
    for (int i = 0; i < children->getLength(); ++i) {
      Frame inner = frame;
      if (!gather((*children)[i], inner))
        return false;
    }
    return true;
  }
  // A separator keeps what its children change from what follows it.
  const bool keeps =
    type.isDerivedFrom(SoSeparator::getClassTypeId()) || type.isDerivedFrom(SoTransformSeparator::getClassTypeId());
  Frame inner = frame;
  Frame& current = keeps ? inner : frame;
  for (int i = 0; i < children->getLength(); ++i)
    if (!gather((*children)[i], current))
      return false;
  return true;
}

// Walks a kit's own nodes in traversal order, carrying the frame from part to part as Coin
// does, and gathers each leaf part in the frame it is met in. A part left out changes nothing
// for the parts after it.
class PartWalk {
public:
  /// `leafParts`: each leaf part with its catalog number, ordered by node (see partNumber).
  PartWalk(const std::vector<std::pair<SoNode*, int>>& leafParts, SoNode* domainTransform, std::vector<char>& bad)
    : m_leafParts(leafParts), m_domainTransform(domainTransform), m_bad(bad)
  {
  }

  void walk(SoNode* node, Frame& frame)
  {
    if (!node)
      return;
    if (node == m_domainTransform) {
      // The parts hold data coordinates when the domain maps them into the unit box; a domain
      // that is not finite is left to the domain's own checks.
      auto* transform = static_cast<SoMatrixTransform*>(node);
      if (tessaro::finitefields::fieldIsFinite(&transform->matrix))
        frame.matrix = toDouble(transform->matrix.getValue()) * frame.matrix;
      return;
    }
    const int part = partNumber(node);
    if (part >= 0) {
      Frame inner = frame;
      if (gather(node, inner))
        frame = inner;
      else
        m_bad[std::size_t(part)] = 1;
      return;
    }
    if (node->isOfType(PoBase::getClassTypeId()))
      return;
    SoChildList* children = node->getChildren();
    if (!children)
      return;
    Frame inner = frame;
    Frame& current = node->isOfType(SoSeparator::getClassTypeId()) ? inner : frame;
    for (int i = 0; i < children->getLength(); ++i)
      walk((*children)[i], current);
  }

private:
  // The catalog number of the leaf part `node` is, -1 when it is none.
  int partNumber(SoNode* node) const
  {
    const auto at =
      std::lower_bound(m_leafParts.begin(), m_leafParts.end(), node,
                       [](const std::pair<SoNode*, int>& a, SoNode* b) { return std::less<SoNode*>()(a.first, b); });
    return at != m_leafParts.end() && at->first == node ? at->second : -1;
  }

  const std::vector<std::pair<SoNode*, int>>& m_leafParts;
  SoNode* m_domainTransform;
  std::vector<char>& m_bad;
};

} // namespace

void PoBase::rebuildChecked()
{
  tessaro::rebuildcontext::RebuildScope scope(this);
  rebuild();
  dropUnviewableParts();
}

void PoBase::dropUnviewableParts()
{
  const SoNodekitCatalog* catalog = getNodekitCatalog();
  // A node in two leaf parts counts as the first of them. A sorted array rather than a tree: one
  // allocation per rebuild, not one per part.
  std::vector<std::pair<SoNode*, int>> leafParts;
  for (int i = 0; i < catalog->getNumEntries(); ++i)
    if (catalog->isLeaf(i))
      if (SoNode* part = getAnyPart(catalog->getName(i), FALSE))
        leafParts.emplace_back(part, i);
  const auto byNode = [](const std::pair<SoNode*, int>& a, const std::pair<SoNode*, int>& b) {
    return std::less<SoNode*>()(a.first, b.first);
  };
  std::stable_sort(leafParts.begin(), leafParts.end(), byNode);
  leafParts.erase(
    std::unique(leafParts.begin(), leafParts.end(),
                [](const std::pair<SoNode*, int>& a, const std::pair<SoNode*, int>& b) { return a.first == b.first; }),
    leafParts.end());
  std::vector<char> bad(std::size_t(catalog->getNumEntries()), 0);
  PartWalk walk(leafParts, getAnyPart("domainTransform", FALSE), bad);
  // Within a traversal, the kit is placed by whatever stands above it (the transforms of an
  // axis group, an axis box or the application), and Coin frames the whole.
  Frame frame;
  if (m_isStateValid && m_state && m_state->isElementEnabled(SoModelMatrixElement::getClassStackIndex()))
    frame.matrix = toDouble(SoModelMatrixElement::get(m_state));
  SoChildList* children = getChildren();
  for (int i = 0; children && i < children->getLength(); ++i)
    walk.walk((*children)[i], frame);

  std::string dropped;
  for (int i = 0; i < catalog->getNumEntries(); ++i) {
    if (!bad[std::size_t(i)])
      continue;
    const SbName name = catalog->getName(i);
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
