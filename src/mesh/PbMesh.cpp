/*
 * Keeps what a mesh needs whatever its shape: node and cell counts, three lists of data sets
 * (values, strings, vectors), cell adjacency, cell boxes and point location. Each list is singly
 * linked and sorted by index, and isDataDuplicate decides whether a set copies the caller's array
 * or only points at it. A set takes its length from the counts at the time it is added, so the
 * counts must be set first. Adjacency and location rest on getCell and getNodeOwnerCellsInd, and
 * these const queries write to cached members and per-thread scratch lists as they go.
 */
#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/base/PoDebugError.h>

#include "CellBoxExtremes.h"
#include "MeshScratch.h"

#include <algorithm>
#include <memory>

namespace {

// A copy-mode mesh given no array for a set gets zeros (empty strings), and says so.
void reportMissingArray(const char* method, int index, int count)
{
  PoDebugError::postWarning(method, "set %d was given no array for its %d entries; they are set to zero", index, count);
}

// Keeps the order of first appearance and drops duplicates. With cells {4}, candidates {2, 4, 7,
// 2} and skipped 7, cells becomes {4, 2}.
void appendNew(PbArrayOfInt& cells, const PbArrayOfInt& candidates, int skipped)
{
  for (int i = 0; i < candidates.getNum(); ++i) {
    const int c = candidates[i];
    if (c != skipped && cells.find(c) < 0)
      cells.add(c);
  }
}

// The values, strings and vectors sets are each a list of records sorted by index; these serve
// all three.

// The record with `index` in a list sorted by index, or null.
template <typename Set>
Set* findSet(Set* head, int index)
{
  Set* s = head;
  // The sort order ends the walk early: with records 1, 4 and 9, a search for 5 stops at 9, whose
  // index differs, and gives null.
  while (s && s->index < index)
    s = s->next;
  return s && s->index == index ? s : nullptr;
}

// The link where the record `index` is or would be inserted.
template <typename Set>
Set** findLink(Set** head, int index)
{
  // Working on the address of a link, not on a record, treats the head and the middle of the list
  // alike. With records 1, 4 and 9, index 5 yields the next field of 4, and index 0 yields head
  // itself.
  Set** link = head;
  while (*link && (*link)->index < index)
    link = &(*link)->next;
  return link;
}

// The record `index`; when there is none, a new one holding only its index, linked in its place
// and counted.
template <typename Set>
Set* findOrInsert(Set** head, int index, int& count)
{
  Set** link = findLink(head, index);
  // An existing record comes back with its old contents, which is how a second add under the same
  // index replaces the first; callers must overwrite its fields. The count rises only when a
  // record is inserted.
  if (!*link || (*link)->index != index) {
    Set* set = new Set();
    set->index = index;
    set->next = *link;
    *link = set;
    ++count;
  }
  return *link;
}

// Unlinks the record `index` and hands it to `free`; false when there is none.
template <typename Set, typename Free>
int unlinkSet(Set** head, int index, Free free)
{
  // The count is not touched here: callers lower their own when 1 comes back.
  Set** link = findLink(head, index);
  if (!*link || (*link)->index != index)
    return 0;
  Set* set = *link;
  *link = set->next;
  free(set);
  return 1;
}

// Unlinks every record, handing each to `free`.
template <typename Set, typename Free>
void unlinkAll(Set*& head, Free free)
{
  while (head) {
    Set* set = head;
    // head moves on before the record is freed, because its next field cannot be read afterwards.
    // The list ends up with a null head.
    head = set->next;
    free(set);
  }
}

template <typename Set>
void deleteSet(Set* set)
{
  delete set;
}

// A values or strings set's array after the copy flag. Copy mode: the set's own array takes
// `count` entries of `source`, or `blank` ones without a source; it keeps its address while the
// count fits it, and has at least one entry, so that a set of no entries still has an array.
// Pointer mode: the caller's pointer, whatever the count.
template <typename T>
void takeSetArray(PiMeshArray<T>& array, const T* source, int count, int copy, const T& blank)
{
  if (!copy) {
    // The caller still owns this array, so it must stay alive for as long as the set points at it.
    array.borrow(source);
    return;
  }
  const size_t n = size_t(std::max(count, 0));
  // Only an array the set already owns is asked for room. A borrowed one belongs to the caller, so
  // a new vector is made, with one element when n is 0.
  std::vector<T> fresh = array.owns() ? array.room(n, n) : std::vector<T>(std::max<size_t>(n, 1));
  // Declared at this level because source may point into it until fill has run.
  std::vector<T> blanks;
  if (!source) {
    blanks.assign(n, blank);
    source = blanks.data();
  }
  array.fill(std::move(fresh), source, n);
}

// The vectors set's own array of `count` vectors (at least one, as above), whose address
// getNewVecsSet hands out.
void ownVectors(std::vector<SbVec3f>& owned, SbVec3f*& vectors, int count)
{
  // Changing the size may move the storage, so the raw pointer is refreshed straight after, and
  // addresses taken earlier may no longer hold. Old vectors are overwritten with zeros.
  owned.assign(size_t(std::max(count, 1)), SbVec3f(0.0f, 0.0f, 0.0f));
  vectors = owned.data();
}

template <typename Set>
void collectIndices(const Set* head, PbArrayOfInt& indices)
{
  indices.empty();
  for (const Set* s = head; s; s = s->next)
    indices.add(s->index);
}

} // namespace

// Each thread gets its own set of lists, one for each use. A list still holds what its last user
// left, so callers empty or refill it first, and functions that are active at the same time must
// use different entries or the inner one would overwrite the outer one's data.
PbArrayOfInt& meshScratch(MeshScratch list)
{
  thread_local PbArrayOfInt lists[int(MeshScratch::COUNT)];
  return lists[int(list)];
}

PbMesh::PbMesh(int isDataDuplicate)
  : isDataDuplicate(isDataDuplicate), numMeshNodes(0), m_numMeshCells(0), m_isLongestEdgeValid(0), m_longestEdge(0.0f),
    m_isCellBoxValid(0), m_smallestCellIndex(-1), m_biggestCellIndex(-1), m_valuesSets(nullptr), numMeshValuesSet(0),
    m_vecsSets(nullptr), numMeshVecsSet(0), m_stringsSets(nullptr), numMeshStringsSet(0), m_excludedCells()
{
}

PbMesh::PbMesh(const PbMesh& other)
  : PbBase(other), isDataDuplicate(other.isDataDuplicate), numMeshNodes(0), m_numMeshCells(0), m_isLongestEdgeValid(0),
    m_longestEdge(0.0f), m_isCellBoxValid(0), m_smallestCellIndex(-1), m_biggestCellIndex(-1), m_valuesSets(nullptr),
    numMeshValuesSet(0), m_vecsSets(nullptr), numMeshVecsSet(0), m_stringsSets(nullptr), numMeshStringsSet(0),
    m_excludedCells()
{
  // The lists must already be null here, since copy appends to them without freeing anything.
  copy(other);
}

PbMesh& PbMesh::operator=(const PbMesh& other)
{
  if (this == &other)
    return *this;
  // The old records go first because copy expects empty lists. Each of these calls notifies while
  // the mesh still has its old counts.
  removeAllValuesSet();
  removeAllStringsSet();
  removeAllVecsSet();
  PbBase::operator=(other);
  copy(other);
  return *this;
}

PbMesh::~PbMesh()
{
  freeAllSets();
}

// ---------------------------------------------------------------------------------------------
// Copy

void PbMesh::copy(const PbMesh& other)
{
  numMeshNodes = other.numMeshNodes;
  m_numMeshCells = other.m_numMeshCells;
  isDataDuplicate = other.isDataDuplicate;
  // The cached results travel with their valid flags, so the copy need not work out again what the
  // source already knows.
  m_isLongestEdgeValid = other.m_isLongestEdgeValid;
  m_longestEdge = other.m_longestEdge;
  m_boundingBox = other.m_boundingBox;
  m_isCellBoxValid = other.m_isCellBoxValid;
  m_smallestCellBox = other.m_smallestCellBox;
  m_biggestCellBox = other.m_biggestCellBox;
  m_smallestCellIndex = other.m_smallestCellIndex;
  m_biggestCellIndex = other.m_biggestCellIndex;

  // The target lists are empty here (new object, or emptied by operator=).
  ValuesSet** valuesTail = &m_valuesSets;
  // Walking the source in order and appending at the tail keeps the list sorted without a search
  // for each record. The unique_ptr holds a record until it is linked, so it is released if
  // allocating its array throws.
  for (const ValuesSet* s = other.m_valuesSets; s; s = s->next) {
    std::unique_ptr<ValuesSet> set(new ValuesSet());
    set->index = s->index;
    set->numValues = s->numValues;
    set->name = s->name;
    set->binding = s->binding;
    // isDataDuplicate was taken from the source above. In copy mode the array is duplicated; in
    // pointer mode both meshes point at the same caller's array.
    takeSetArray(set->values, s->values.get(), s->numValues, isDataDuplicate, 0.0f);
    *valuesTail = set.release();
    valuesTail = &(*valuesTail)->next;
  }
  numMeshValuesSet = other.numMeshValuesSet;

  StringsSet** stringsTail = &m_stringsSets;
  for (const StringsSet* s = other.m_stringsSets; s; s = s->next) {
    std::unique_ptr<StringsSet> set(new StringsSet());
    set->index = s->index;
    set->numStrings = s->numStrings;
    set->name = s->name;
    takeSetArray(set->strings, s->strings.get(), s->numStrings, isDataDuplicate, SbString());
    *stringsTail = set.release();
    stringsTail = &(*stringsTail)->next;
  }
  numMeshStringsSet = other.numMeshStringsSet;

  // An array the source owns dies with the source: it is duplicated in either mode.
  VecsSet** vecsTail = &m_vecsSets;
  for (const VecsSet* s = other.m_vecsSets; s; s = s->next) {
    std::unique_ptr<VecsSet> set(new VecsSet());
    set->index = s->index;
    set->vectors = s->vectors;
    set->numVectors = s->numVectors;
    set->name = s->name;
    if (isDataDuplicate || !s->owned.empty()) {
      // This turns set->vectors away from the source's array, so the copy below reads through
      // s->vectors.
      ownVectors(set->owned, set->vectors, s->numVectors);
      if (s->vectors)
        std::copy(s->vectors, s->vectors + s->numVectors, set->vectors);
    }
    *vecsTail = set.release();
    vecsTail = &(*vecsTail)->next;
  }
  numMeshVecsSet = other.numMeshVecsSet;
}

// ---------------------------------------------------------------------------------------------
// Set records

int PbMesh::numValuesFor(DataBinding binding) const
{
  // Any binding other than PER_NODE is counted by cells: a mesh of 12 nodes and 6 cells gives 12
  // for PER_NODE and 6 otherwise.
  return binding == PER_NODE ? numMeshNodes : m_numMeshCells;
}

// Unlike the removeAll methods, this signals no change; the destructor relies on it.
void PbMesh::freeAllSets()
{
  unlinkAll(m_valuesSets, deleteSet<ValuesSet>);
  unlinkAll(m_stringsSets, deleteSet<StringsSet>);
  unlinkAll(m_vecsSets, deleteSet<VecsSet>);
  numMeshValuesSet = numMeshStringsSet = numMeshVecsSet = 0;
}

const PbMesh::ValuesSet* PbMesh::findValuesSet(int index) const
{
  return findSet(m_valuesSets, index);
}

const PbMesh::StringsSet* PbMesh::findStringsSet(int index) const
{
  return findSet(m_stringsSets, index);
}

const PbMesh::VecsSet* PbMesh::findVecsSet(int index) const
{
  return findSet(m_vecsSets, index);
}

// ---------------------------------------------------------------------------------------------
// Adding sets

void PbMesh::addValuesSet(int index, const float* values, const SbString& name)
{
  addValuesSet(index, values, PER_NODE, name);
}

void PbMesh::addValuesSet(int index, const float* values, DataBinding binding, const SbString& name)
{
  // The length is fixed now and stored in numValues, which later reads use in place of the current
  // mesh counts. In pointer mode the caller's array must hold at least this many entries.
  const int count = numValuesFor(binding);
  ValuesSet* set = findOrInsert(&m_valuesSets, index, numMeshValuesSet);
  set->name = name;
  set->binding = binding;
  // A reused array is sized for the binding it had: a larger count needs a new one.
  takeSetArray(set->values, values, count, isDataDuplicate, 0.0f);
  if (isDataDuplicate && !values && count > 0)
    reportMissingArray("PbMesh::addValuesSet", index, count);
  set->numValues = count;
  setChangeType(VALUES_SET_CHANGED);
  notifyChange();
}

void PbMesh::addStringsSet(int index, const SbString* strings, const SbString& name)
{
  // Strings have no binding: there is one for each node.
  const int count = numMeshNodes;
  StringsSet* set = findOrInsert(&m_stringsSets, index, numMeshStringsSet);
  set->name = name;
  takeSetArray(set->strings, strings, count, isDataDuplicate, SbString());
  if (isDataDuplicate && !strings && count > 0)
    reportMissingArray("PbMesh::addStringsSet", index, count);
  set->numStrings = count;
  setChangeType(STRINGS_SET_CHANGED);
  notifyChange();
}

// Finds or creates the set and returns the address of its array pointer, for the caller to fill
// in. With an owned array, the caller writes through the pointer; without one, the pointer is null
// and the caller stores its own array there. The address is good until the set is removed. No
// change is signalled here, because the data is not in place yet; addVecsSet does so once it is.
SbVec3f** PbMesh::getNewVecsSet(int index, int forceOwned, const SbString& name)
{
  const int count = numMeshNodes;
  const int mustOwn = isDataDuplicate || forceOwned;
  VecsSet* set = findOrInsert(&m_vecsSets, index, numMeshVecsSet);
  set->name = name;
  if (!mustOwn) {
    // Swapping with an empty vector gives the memory back, which clear() would not promise.
    std::vector<SbVec3f>().swap(set->owned);
    set->vectors = nullptr;
  } else if (set->owned.empty() || set->numVectors != count) {
    // Reached for a new owned array or a changed node count. Otherwise the array keeps its address
    // and its old vectors. The test needs the previous numVectors, so that field is updated only
    // afterwards.
    ownVectors(set->owned, set->vectors, count);
  }
  set->numVectors = count;
  return &set->vectors;
}

void PbMesh::addVecsSet(int index, const SbVec3f* vectors, const SbString& name)
{
  // FALSE leaves ownership to isDataDuplicate alone. If the set had a forced array of its own,
  // pointer mode releases it here, before the caller's pointer takes its place.
  SbVec3f** array = getNewVecsSet(index, FALSE, name);
  if (isDataDuplicate) {
    for (int i = 0; i < numMeshNodes; ++i)
      (*array)[i] = vectors ? vectors[i] : SbVec3f(0.0f, 0.0f, 0.0f);
    if (!vectors && numMeshNodes > 0)
      reportMissingArray("PbMesh::addVecsSet", index, numMeshNodes);
  } else {
    *array = const_cast<SbVec3f*>(vectors);
  }
  setChangeType(VECS_SET_CHANGED);
  notifyChange();
}

// ---------------------------------------------------------------------------------------------
// Reading sets

const SbString* PbMesh::getValuesSetName(int index) const
{
  const ValuesSet* set = findValuesSet(index);
  // Null means that there is no such set; a set without a name gives an empty string's address
  // instead.
  return set ? &set->name : nullptr;
}

const SbString* PbMesh::getStringsSetName(int index) const
{
  const StringsSet* set = findStringsSet(index);
  return set ? &set->name : nullptr;
}

const SbString* PbMesh::getVecsSetName(int index) const
{
  const VecsSet* set = findVecsSet(index);
  return set ? &set->name : nullptr;
}

// Null means either that the set does not exist or that it was added in pointer mode with a null
// array. The pointer holds until the set is removed or given another array.
const float* PbMesh::getValuesSet(int index) const
{
  const ValuesSet* set = findValuesSet(index);
  return set ? set->values.get() : nullptr;
}

const SbString* PbMesh::getStringsSet(int index) const
{
  const StringsSet* set = findStringsSet(index);
  return set ? set->strings.get() : nullptr;
}

const SbVec3f* PbMesh::getVecsSet(int index) const
{
  const VecsSet* set = findVecsSet(index);
  return set ? set->vectors : nullptr;
}

PbMesh::DataBinding PbMesh::getValuesBinding(int index) const
{
  const ValuesSet* set = findValuesSet(index);
  // An unknown index also answers PER_NODE, so a caller that must tell the two cases apart has to
  // check that the set exists.
  return set ? set->binding : PER_NODE;
}

int PbMesh::getNumValuesSet() const
{
  return numMeshValuesSet;
}

int PbMesh::getNumStringsSet() const
{
  return numMeshStringsSet;
}

int PbMesh::getNumVecsSet() const
{
  return numMeshVecsSet;
}

void PbMesh::getValuesSetIndices(PbArrayOfInt& indices) const
{
  collectIndices(m_valuesSets, indices);
}

void PbMesh::getStringsSetIndices(PbArrayOfInt& indices) const
{
  collectIndices(m_stringsSets, indices);
}

void PbMesh::getVecsSetIndices(PbArrayOfInt& indices) const
{
  collectIndices(m_vecsSets, indices);
}

namespace {

// Of the `count` entries `entry(i)`, the one that `pick` keeps of two at a time (std::min or
// std::max); false when there is none.
template <typename Entry, typename Pick>
int pickEntry(int count, Entry entry, Pick pick, float& result)
{
  // result is left untouched when there are no entries, so callers must test the return value
  // before using it.
  if (count <= 0)
    return 0;
  float picked = entry(0);
  for (int i = 1; i < count; ++i)
    picked = pick(picked, entry(i));
  result = picked;
  return 1;
}

// Of the values of a values set, or of the lengths of a vectors set, the one that `pick` keeps.
template <typename Set, typename Pick>
int pickValue(const Set* set, Pick pick, float& result)
{
  const float* values = set ? set->values.get() : nullptr;
  return values ? pickEntry(
                    set->numValues, [values](int i) { return values[i]; }, pick, result)
                : 0;
}

template <typename Set, typename Pick>
int pickLength(const Set* set, Pick pick, float& result)
{
  // Vectors are compared by length, not by component: (3, 4, 0) counts as 5 and beats (0, 0, 4.5)
  // for the maximum.
  return set && set->vectors ? pickEntry(
                                 set->numVectors, [set](int i) { return set->vectors[i].length(); }, pick, result)
                             : 0;
}

// These two give std::min and std::max a plain signature. The overloaded templates themselves
// could not be passed by name as the Pick argument.
float smaller(float a, float b)
{
  return std::min(a, b);
}

float bigger(float a, float b)
{
  return std::max(a, b);
}

} // namespace

// Returns 1 with the result set, or 0 with min unchanged when the set is unknown, has no array or
// has no entries. The three methods below follow the same rule.
int PbMesh::getMinValuesSet(int index, float& min) const
{
  return pickValue(findValuesSet(index), smaller, min);
}

int PbMesh::getMaxValuesSet(int index, float& max) const
{
  return pickValue(findValuesSet(index), bigger, max);
}

int PbMesh::getMinVecsSet(int index, float& min) const
{
  return pickLength(findVecsSet(index), smaller, min);
}

int PbMesh::getMaxVecsSet(int index, float& max) const
{
  return pickLength(findVecsSet(index), bigger, max);
}

// ---------------------------------------------------------------------------------------------
// Removing sets

int PbMesh::removeValuesSet(int index)
{
  // An unknown index returns 0 before the count is lowered or observers are told, so a failed
  // removal has no side effects.
  if (!unlinkSet(&m_valuesSets, index, deleteSet<ValuesSet>))
    return 0;
  --numMeshValuesSet;
  setChangeType(VALUES_SET_CHANGED);
  notifyChange();
  return 1;
}

int PbMesh::removeStringsSet(int index)
{
  if (!unlinkSet(&m_stringsSets, index, deleteSet<StringsSet>))
    return 0;
  --numMeshStringsSet;
  setChangeType(STRINGS_SET_CHANGED);
  notifyChange();
  return 1;
}

int PbMesh::removeVecsSet(int index)
{
  if (!unlinkSet(&m_vecsSets, index, deleteSet<VecsSet>))
    return 0;
  --numMeshVecsSet;
  setChangeType(VECS_SET_CHANGED);
  notifyChange();
  return 1;
}

// Observers are notified even when the list was already empty.
void PbMesh::removeAllValuesSet()
{
  unlinkAll(m_valuesSets, deleteSet<ValuesSet>);
  numMeshValuesSet = 0;
  setChangeType(VALUES_SET_CHANGED);
  notifyChange();
}

void PbMesh::removeAllStringsSet()
{
  unlinkAll(m_stringsSets, deleteSet<StringsSet>);
  numMeshStringsSet = 0;
  setChangeType(STRINGS_SET_CHANGED);
  notifyChange();
}

void PbMesh::removeAllVecsSet()
{
  unlinkAll(m_vecsSets, deleteSet<VecsSet>);
  numMeshVecsSet = 0;
  setChangeType(VECS_SET_CHANGED);
  notifyChange();
}

// Drops the sets whose length would no longer match the new counts. It compares them with the
// current members, so it must run before those take the new values, or nothing would differ. A new
// node count drops every set, per-cell values included; a new cell count alone drops just the
// values sets that are not per node. Going from 12 nodes and 6 cells to 12 and 8 keeps names,
// vectors and per-node values.
void PbMesh::removeStaleSets(int numNodes, int numCells)
{
  if (numNodes != numMeshNodes) {
    removeAllValuesSet();
    removeAllStringsSet();
    removeAllVecsSet();
  } else if (numCells != m_numMeshCells) {
    // The indices are gathered first because removeValuesSet deletes the record that the list walk
    // would be standing on.
    PbArrayOfInt perCell;
    for (const ValuesSet* s = m_valuesSets; s; s = s->next)
      if (s->binding != PER_NODE)
        perCell.add(s->index);
    for (int i = 0; i < perCell.getNum(); ++i)
      removeValuesSet(perCell[i]);
  }
}

// ---------------------------------------------------------------------------------------------
// Owner and adjacent cells

void PbMesh::getNodesOwnerCellsInd(const PbArrayOfInt& nodes, PbArrayOfInt& cells) const
{
  // The result is cleared before the nodes are read, so cells must not be the same list as nodes.
  // An empty node list gives no cells.
  cells.empty();
  if (nodes.getNum() == 0)
    return;
  PbArrayOfInt& first = meshScratch(MeshScratch::OWNERS_OF_FIRST_NODE);
  PbArrayOfInt& other = meshScratch(MeshScratch::OWNERS_OF_OTHER_NODE);
  getNodeOwnerCellsInd(nodes[0], first);
  // Keep, in the first node's order, the cells that every other node also owns.
  for (int i = 0; i < first.getNum(); ++i) {
    // A cell stays only if it is found in every list of owners. If the first node belongs to cells
    // {3, 7, 9} and the second to {7, 9, 12}, the result is {7, 9}. The inner loop stops at the
    // first node that rules the cell out.
    int ownedByAll = 1;
    for (int k = 1; k < nodes.getNum() && ownedByAll; ++k) {
      getNodeOwnerCellsInd(nodes[k], other);
      ownedByAll = other.find(first[i]) >= 0;
    }
    if (ownedByAll)
      cells.add(first[i]);
  }
}

void PbMesh::getAdjacentCellsIndByNode(int cellIndex, PbArrayOfInt& cells) const
{
  cells.empty();
  const PbCell* cell = getCell(cellIndex);
  if (!cell)
    return;
  PbArrayOfInt& nodes = meshScratch(MeshScratch::ADJACENCY_NODES);
  PbArrayOfInt& owners = meshScratch(MeshScratch::ADJACENCY_OWNERS);
  // The node indices are copied out before any owner query, so the loop no longer depends on the
  // cell object.
  cell->getNodesIndex(nodes);
  for (int n = 0; n < nodes.getNum(); ++n) {
    getNodeOwnerCellsInd(nodes[n], owners);
    // A neighbour that shares several nodes turns up once for each of them; appendNew keeps it
    // once and leaves out the cell itself.
    appendNew(cells, owners, cellIndex);
  }
}

void PbMesh::getAdjacentCellsIndByFacet(int cellIndex, PbArrayOfInt& cells) const
{
  cells.empty();
  const PbCell* cell = getCell(cellIndex);
  if (!cell)
    return;
  // The facets are read first: the owner queries may set the mesh's cell object again.
  const int numFacets = cell->getNumFacets();
  // The facets are stored end to end in facetNodes, with their lengths in facetSizes. For four
  // facets of 3 nodes each, facet 2 starts at position 6.
  PbArrayOfInt facetSizes;
  PbArrayOfInt facetNodes;
  PbArrayOfInt& nodes = meshScratch(MeshScratch::ADJACENCY_NODES);
  for (int f = 0; f < numFacets; ++f) {
    cell->getNodesIndexOfFacet(f, nodes);
    facetSizes.add(nodes.getNum());
    facetNodes += nodes;
  }
  const PbArrayOfInt& allNodes = facetNodes;
  PbArrayOfInt& owners = meshScratch(MeshScratch::ADJACENCY_OWNERS);
  int start = 0;
  for (int f = 0; f < numFacets; ++f) {
    nodes.empty();
    for (int i = 0; i < facetSizes[f]; ++i)
      nodes.add(allNodes[start + i]);
    start += facetSizes[f];
    // A neighbour across a facet owns all of its nodes, so it survives the intersection. The
    // nested call works on two other scratch lists, which leaves nodes and owners intact.
    getNodesOwnerCellsInd(nodes, owners);
    appendNew(cells, owners, cellIndex);
  }
}

// ---------------------------------------------------------------------------------------------
// Cell boxes

SbBox3f PbMesh::getSmallestCellBox(int& cellIndex) const
{
  // The boxes are worked out on first request and kept. One pass fills both the smallest and the
  // biggest, so a call to either method serves the other too.
  if (!m_isCellBoxValid)
    updateCellBoundingBox();
  cellIndex = m_smallestCellIndex;
  return m_smallestCellBox;
}

SbBox3f PbMesh::getBiggestCellBox(int& cellIndex) const
{
  if (!m_isCellBoxValid)
    updateCellBoundingBox();
  cellIndex = m_biggestCellIndex;
  return m_biggestCellBox;
}

void PbMesh::updateCellBoundingBox() const
{
  CellBoxExtremes extremes;
  for (int i = 0; i < m_numMeshCells; ++i) {
    const PbCell* cell = getCell(i);
    // Cells that getCell cannot supply are passed over, and the indices of the others are still
    // their mesh indices.
    if (cell)
      extremes.consider(i, cell->getBoundingBox());
  }
  extremes.store(m_smallestCellBox, m_smallestCellIndex, m_biggestCellBox, m_biggestCellIndex);
  m_isCellBoxValid = 1;
}

// ---------------------------------------------------------------------------------------------
// Point location

const PbCell* PbMesh::findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  // A hinted search leaves the cells it tried in this member list, and they must not carry over
  // into a fresh search.
  m_excludedCells.empty();
  return findContainingCellProtected(point, tolerance, pcoord, m_excludedCells);
}

const PbCell* PbMesh::findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                         const PbCell* adjacentCell) const
{
  if (!adjacentCell)
    return findContainingCell(point, tolerance, pcoord);
  // The hint is usually this mesh's own cell object, which the searches below set again.
  const int c = adjacentCell->getIndex();

  // The search widens in three steps: cells across a facet, then cells sharing only a node, then
  // the general search. m_excludedCells starts as the facet neighbours and collects the cells
  // already tried, so that later steps can leave them out.
  getAdjacentCellsIndByFacet(c, m_excludedCells);
  for (int i = 0; i < m_excludedCells.getNum(); ++i) {
    const PbCell* cell = getCell(m_excludedCells[i]);
    if (cell && cell->locatePoint(point, tolerance, pcoord))
      return cell;
  }

  PbArrayOfInt& neighbours = meshScratch(MeshScratch::NODE_NEIGHBOURS);
  getAdjacentCellsIndByNode(c, neighbours);
  for (int i = 0; i < neighbours.getNum(); ++i) {
    const int n = neighbours[i];
    // Facet neighbours share nodes too and so appear in this list again; they have already been
    // tested. With facet neighbours {2, 5} and node neighbours {2, 5, 8}, just 8 is tested here.
    if (m_excludedCells.find(n) >= 0)
      continue;
    const PbCell* cell = getCell(n);
    if (cell && cell->locatePoint(point, tolerance, pcoord))
      return cell;
    m_excludedCells.add(n);
  }

  // Neither loop above tests the hint cell itself. It joins the excluded list, and m_hintCell
  // names it for the length of the general search, then goes back to -1 so that later searches
  // without a hint do not see it.
  m_excludedCells.add(c);
  m_hintCell = c;
  const PbCell* found = findContainingCellProtected(point, tolerance, pcoord, m_excludedCells);
  m_hintCell = -1;
  return found;
}

float PbMesh::getLongestEdgeLength() const
{
  return 0.0f;
}

int PbMesh::isEmpty() const
{
  // Only nodes count: a mesh with nodes but no cells is not empty.
  return numMeshNodes <= 0;
}

// ---------------------------------------------------------------------------------------------
// Dump

void PbMesh::print(FILE* stream) const
{
  fprintf(stream, "=====================print mesh informations ==================== \n");
  fputs(isDataDuplicate ? "PbMesh:: isDataDuplicate = TRUE\n" : "PbMesh:: isDataDuplicate = FALSE\n", stream);
  fprintf(stream, "PbMesh:: numMeshNodes = %d\n", numMeshNodes);
  fprintf(stream, "PbMesh:: m_numMeshCells = %d\n", m_numMeshCells);
  fprintf(stream, "PbMesh:: numMeshValuesSet = %d\n", numMeshValuesSet);
  // position is the rank in the list, while index is the caller's key: sets 3 and 8 print as [0]
  // and [1].
  int position = 0;
  for (const ValuesSet* s = m_valuesSets; s; s = s->next, ++position) {
    fprintf(stream, "PbMesh:: scalars data set [%d], index %d, name : %s, scalars ...\n", position, s->index,
            s->name.getString());
    const float* values = s->values.get();
    // A set in pointer mode may have a null array with a count above zero, so the count is taken
    // as 0 and just the heading is printed.
    const int count = values ? s->numValues : 0;
    for (int i = 0; i < count; ++i)
      fprintf(stream, "%f ", values[i]);
    fprintf(stream, "\n");
  }
  position = 0;
  for (const StringsSet* s = m_stringsSets; s; s = s->next, ++position) {
    fprintf(stream, "PbMesh:: strings data set [%d], index %d, name : %s, strings ...\n", position, s->index,
            s->name.getString());
    const SbString* strings = s->strings.get();
    const int count = strings ? s->numStrings : 0;
    for (int i = 0; i < count; ++i)
      fprintf(stream, "%s ", strings[i].getString());
    fprintf(stream, "\n");
  }
  position = 0;
  for (const VecsSet* s = m_vecsSets; s; s = s->next, ++position) {
    fprintf(stream, "PbMesh:: vectors data set [%d], index %d, name : %s, vectors ...\n", position, s->index,
            s->name.getString());
    const int count = s->vectors ? s->numVectors : 0;
    for (int i = 0; i < count; ++i)
      fprintf(stream, "(%f,%f,%f) ", s->vectors[i][0], s->vectors[i][1], s->vectors[i][2]);
    fprintf(stream, "\n");
  }
}
