/*
 * Holds what 2D meshes share: an optional z array over the nodes, area, bounds and vector sets.
 * The z in use is either the mesh's own or a values set put in its place by pushZCoord until
 * popZCoord brings the own one back. Copying, assignment and setZCoord all respect that state, so
 * a temporary set never becomes the mesh's own z.
 */
#include <Tessaro/mesh/PbMesh2D.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/base/PoDebugError.h>

#include <algorithm>

PbMesh2D::PbMesh2D(int isDataDuplicate)
  : PbMesh(isDataDuplicate), m_zCoord(nullptr), m_savedZCoord(nullptr), m_numZCoord(0), m_isZPushed(0)
{
}

PbMesh2D::PbMesh2D(int numZ, const float* z, int isDataDuplicate) : PbMesh2D(isDataDuplicate)
{
  // The delegated constructor has already cleared m_isZPushed, which setZCoord reads to choose the
  // pointer it updates.
  setZCoord(numZ, z);
}

PbMesh2D::PbMesh2D(const PbMesh2D& other)
  : PbMesh(other), m_zCoord(nullptr), m_savedZCoord(nullptr), m_numZCoord(0), m_isZPushed(0)
{
  copyZ(other);
}

PbMesh2D& PbMesh2D::operator=(const PbMesh2D& other)
{
  if (this != &other) {
    // copyZ returns early when the source has no z, so the old array and any pushed state must be
    // gone before it runs.
    freeZ();
    PbMesh::operator=(other);
    copyZ(other);
  }
  return *this;
}

PbMesh2D::~PbMesh2D()
{
  freeZ();
}

void PbMesh2D::freeZ()
{
  m_ownZ.reset();
  m_zCoord = nullptr;
  m_savedZCoord = nullptr;
  m_isZPushed = 0;
  m_numZCoord = 0;
}

void PbMesh2D::copyZ(const PbMesh2D& other)
{
  // The source's own z, not a values set it may have pushed.
  const float* z = other.m_isZPushed ? other.m_savedZCoord : other.m_zCoord;
  if (!z || other.m_numZCoord <= 0)
    return;
  m_numZCoord = other.m_numZCoord;
  m_ownZ.take(z, size_t(m_numZCoord), isDataDuplicate);
  m_zCoord = m_ownZ.get();
}

void PbMesh2D::setZCoord(int numZ, const float* z)
{
  m_ownZ.take(z, size_t(numZ > 0 ? numZ : 0), isDataDuplicate);
  // The count follows the array actually held: a negative numZ is taken as 0, and without an array
  // the count is 0 too.
  m_numZCoord = m_ownZ.get() ? numZ : 0;
  const float* result = m_ownZ.get();
  // While a values set is pushed, the new z takes effect at popZCoord.
  if (m_isZPushed)
    m_savedZCoord = result;
  else
    m_zCoord = result;
}

SbBox2f PbMesh2D::getBoundingBox() const
{
  SbBox2f box;
  // An empty 3D box leaves the result as constructed. Otherwise z is dropped: corners (1,2,5) and
  // (3,4,9) give (1,2) to (3,4).
  if (!m_boundingBox.isEmpty()) {
    const SbVec3f& min = m_boundingBox.getMin();
    const SbVec3f& max = m_boundingBox.getMax();
    box.setBounds(min[0], min[1], max[0], max[1]);
  }
  return box;
}

const float* PbMesh2D::getZcoord() const
{
  return m_zCoord;
}

void PbMesh2D::meshLines(PoMeshLines*) const {}
void PbMesh2D::meshFilled(PoMeshFilled*) const {}
void PbMesh2D::meshContouring(PiContouring*, const float*) const {}
void PbMesh2D::mesh2DVec(PoMesh2DVec*) const {}

int PbMesh2D::hasSidesNormals() const
{
  return 0;
}

void PbMesh2D::getSidesNormals(SbVec3f*& normals, const PbArrayOfInt&) const
{
  normals = nullptr;
}

float PbMesh2D::getVolume() const
{
  return 0.0f;
}

float PbMesh2D::getArea() const
{
  float area = 0.0f;
  for (int i = 0; i < m_numMeshCells; ++i)
    if (const PbCell* cell = getCell(i))
      area += cell->getArea();
  return area;
}

const PbCell* PbMesh2D::findContainingCellProtected(const SbVec3f&, float, SbVec3f&, PbArrayOfInt&) const
{
  return nullptr;
}

void PbMesh2D::addVecsSet(int index, const SbVec3f* vectors, const SbString& name)
{
  // Repeated here because the SbVec2f overload below would otherwise hide the inherited one from
  // calls on this class.
  PbMesh::addVecsSet(index, vectors, name);
}

void PbMesh2D::addVecsSet(int index, const SbVec2f* vectors, const SbString& name)
{
  // The new set is filled in place, one entry per node with z = 0, so (1,2) becomes (1,2,0).
  SbVec3f* array = *getNewVecsSet(index, TRUE, name);
  for (int i = 0; i < numMeshNodes; ++i)
    array[i] = vectors ? SbVec3f(vectors[i][0], vectors[i][1], 0.0f) : SbVec3f(0.0f, 0.0f, 0.0f);
  if (!vectors && numMeshNodes > 0)
    PoDebugError::postWarning("PbMesh2D::addVecsSet",
                              "set %d was given no array for its %d entries; they are set to zero", index,
                              numMeshNodes);
  setChangeType(VECS_SET_CHANGED);
  notifyChange();
}

void PbMesh2D::pushZCoord(int index) const
{
  m_savedZCoord = m_zCoord;
  m_isZPushed = 1;
  // A negative index keeps the current z but still counts as pushed. A set not bound per node has
  // no value for each node, so z becomes null.
  if (index >= 0)
    m_zCoord = getValuesBinding(index) == PER_NODE ? getValuesSet(index) : nullptr;
}

void PbMesh2D::popZCoord() const
{
  // Without a push, m_savedZCoord may be null or left from an earlier round, and restoring it
  // would lose the current z.
  if (!m_isZPushed)
    return;
  m_zCoord = m_savedZCoord;
  m_isZPushed = 0;
}

void PbMesh2D::modify_triangle(int* triangles, int t, int oldNode, int newNode) const
{
  // Triangle t owns entries 3t to 3t+2. With t = 2, entries 6 to 8 holding 4, 7, 9 become 4, 12, 9
  // when node 7 is replaced by 12. Only the first match changes, and only in the array passed in.
  int* nodes = triangles + 3 * t;
  for (int k = 0; k < 3; ++k) {
    if (nodes[k] == oldNode) {
      nodes[k] = newNode;
      return;
    }
  }
}

void PbMesh2D::print(FILE* stream) const
{
  PbMesh::print(stream);
  fprintf(stream, "PbMesh2D:: m_numZCoord = %d , m_zCoord (adress %p) \n", m_numZCoord,
          static_cast<const void*>(m_zCoord));
  if (m_zCoord)
    for (int i = 0; i < m_numZCoord; ++i)
      fprintf(stream, "%f \n", m_zCoord[i]);
}
