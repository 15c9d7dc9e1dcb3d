#include <Tessaro/meshnodes/PoMesh3D.h>

#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh3D.h>

#include <algorithm>
#include <cstdint>

PO_KIT_SOURCE(PoMesh3D);

void PoMesh3D::initClass()
{
  PO_KIT_INIT_CLASS(PoMesh3D, PoMesh, "PoMesh");
}

PoMesh3D::PoMesh3D()
{
  PO_KIT_CONSTRUCTOR(PoMesh3D);
  PO_KIT_INIT_INSTANCE();
}

PoMesh3D::~PoMesh3D()
{
  changeConnection(m_mesh3D, nullptr);
}

void PoMesh3D::setMesh(PbMesh3D* mesh)
{
  changeConnection(m_mesh3D, mesh);
  m_mesh3D = mesh;
  touchKit();
}

const PbMesh3D* PoMesh3D::getMesh() const
{
  if (m_mesh3D)
    return m_mesh3D;
  return isStateValid() && getState() ? PoMeshElement::getMesh3D(getState()) : nullptr;
}

const PbMesh* PoMesh3D::getOwnMesh() const
{
  return m_mesh3D;
}

void PoMesh3D::basicObjectChange(PbBase* obj)
{
  PbBase* held = m_mesh3D;
  // Dropped first, so that no rebuild made at once on the way reads the dying mesh.
  if (obj && obj == held && obj->getChangeType() == PbBase::OBJECT_DESTROYED)
    m_mesh3D = nullptr;
  inherited::basicObjectChange(obj);
  if (obj && obj == held)
    manageBasicObjectChange(obj, &held);
}

void PoMesh3D::preRebuild()
{
  inherited::preRebuild();
  m_resolvedMesh3D = getMesh();
  if (m_effectiveColoring != COLOR_INHERITED && m_resolvedMesh3D &&
      (getValuesIndex() < 0 || !m_resolvedMesh3D->getValuesSet(getValuesIndex())))
    m_effectiveColoring = COLOR_INHERITED;
}

const float* PoMesh3D::getIsosurfDataSet()
{
  return nullptr;
}

float PoMesh3D::getIsosurfValue()
{
  return 0.0f;
}

int PoMesh3D::getSurfOrientation()
{
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Surface points

namespace {

// Fibonacci hashing of the edge key: the high bits of the product spread neighbouring edges.
inline std::uint64_t surfKey(int lo, int hi)
{
  return (std::uint64_t(std::uint32_t(lo)) << 32) | std::uint32_t(hi);
}

inline unsigned surfSlot(std::uint64_t key, int shift)
{
  return unsigned((key * 0x9E3779B97F4A7C15ull) >> shift);
}

const int FIRST_HASH_BITS = 14;
const std::uint64_t EMPTY_SLOT = ~std::uint64_t(0);

} // namespace

void PoMesh3D::initSurfPointList()
{
  if (m_surfHash.empty()) {
    m_surfHash.assign(size_t(1) << FIRST_HASH_BITS, SurfSlot{EMPTY_SLOT, -1});
    m_surfHashShift = 64 - FIRST_HASH_BITS;
  } else if (m_surfHashInUse && m_surfKeys.size() * 16 < m_surfHash.size()) {
    // Few keys in a table grown by an earlier build: empty their slots alone, so that many
    // small cuts in a row (the skeleton's planes) cost what they hold, not the table's size.
    // The slots are all found before any is emptied: emptying breaks the probe chains.
    const unsigned mask = unsigned(m_surfHash.size() - 1);
    std::vector<unsigned> slots;
    slots.reserve(m_surfKeys.size());
    for (const SurfKey& k : m_surfKeys) {
      const std::uint64_t key = surfKey(k.lo, k.hi);
      unsigned slot = surfSlot(key, m_surfHashShift);
      while (m_surfHash[slot].key != key && m_surfHash[slot].key != EMPTY_SLOT)
        slot = (slot + 1) & mask;
      slots.push_back(slot);
    }
    for (unsigned slot : slots)
      m_surfHash[slot] = SurfSlot{EMPTY_SLOT, -1};
  } else if (m_surfHashInUse) {
    std::fill(m_surfHash.begin(), m_surfHash.end(), SurfSlot{EMPTY_SLOT, -1});
  }
  m_surfHashInUse = false;
  m_surfKeys.clear();
  m_surfPointsFrom = nullptr;
}

void PoMesh3D::growSurfPointHash()
{
  m_surfHash.assign(m_surfHash.size() * 2, SurfSlot{EMPTY_SLOT, -1});
  --m_surfHashShift;
  const unsigned mask = unsigned(m_surfHash.size() - 1);
  for (int index = 0; index < int(m_surfKeys.size()); ++index) {
    const std::uint64_t key = surfKey(m_surfKeys[size_t(index)].lo, m_surfKeys[size_t(index)].hi);
    unsigned slot = surfSlot(key, m_surfHashShift);
    while (m_surfHash[slot].key != EMPTY_SLOT)
      slot = (slot + 1) & mask;
    m_surfHash[slot] = {key, index};
  }
}

int PoMesh3D::addSurfPoint(int i, int j, int& index)
{
  const int lo = std::min(i, j);
  const int hi = std::max(i, j);
  if (m_surfHash.empty())
    initSurfPointList();
  const std::uint64_t key = surfKey(lo, hi);
  const unsigned mask = unsigned(m_surfHash.size() - 1);
  unsigned slot = surfSlot(key, m_surfHashShift);
  for (; m_surfHash[slot].key != EMPTY_SLOT; slot = (slot + 1) & mask)
    if (m_surfHash[slot].key == key) {
      index = m_surfHash[slot].index;
      return 0;
    }
  index = int(m_surfKeys.size());
  m_surfKeys.push_back({lo, hi});
  m_surfHash[slot] = {key, index};
  m_surfHashInUse = true;
  if (m_surfKeys.size() * 2 > m_surfHash.size())
    growSurfPointHash();
  return 1;
}

void PoMesh3D::computeCrossPointCoord(int index, const float* x, const float* y, const float* z, const float* values,
                                      int i, int j, float di, float dj)
{
  if (index < m_numPoints)
    return;
  if (i == j) {
    if (values)
      appendPointValue(values[i]);
    appendPoint(SbVec3f(x[i], y[i], z[i]));
    return;
  }
  const float t = di / (di - dj);
  if (values)
    appendPointValue(values[i] + t * (values[j] - values[i]));
  appendPoint(SbVec3f(x[i] + t * (x[j] - x[i]), y[i] + t * (y[j] - y[i]), z[i] + t * (z[j] - z[i])));
}
