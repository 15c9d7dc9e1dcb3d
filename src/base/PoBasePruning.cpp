// PoBase::deleteTransparencyParts: the shapes of a group read into index lists, pruned by
// PiPartPruning, and replaced by shapes holding only their visible parts.
#include <Tessaro/base/PoBase.h>

#include "PiPartPruning.h"

#include <Tessaro/attributes/PbDataMapping.h>

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/lists/SoPathList.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>

using namespace PiPartPruning;

namespace {

// Couples the material's transparency values and their count with the mapping's deletion
// threshold. Both pointers are dereferenced unchecked, so callers get here only after checkedIndex
// has ruled out null.
Visibility visibilityOf(const PbDataMapping* mapping, const SoMaterial* material)
{
  return Visibility(material->transparency.getValues(0), material->transparency.getNum(),
                    mapping->getTransparencyValueDeletedParts());
}

// An index list of the old shape that runs parallel to its coordinate indices; the default
// single -1 does not.
const int32_t* ifParallel(const SoMFInt32& indices, int coordCount)
{
  // A coordinate list with a single entry would match the default single -1 in length, hence the
  // test for more than one. With 8 coordinate indices, only a list of exactly 8 entries counts as
  // parallel.
  return coordCount > 1 && indices.getNum() == coordCount ? indices.getValues(0) : nullptr;
}

// The lists point into the shape's own fields, so they hold only while that shape lives and its
// fields stay unchanged. Pruning must therefore finish before the shape is replaced.
IndexLists indexListsOf(const SoIndexedShape* shape, bool withMaterials)
{
  IndexLists lists;
  lists.coords = shape->coordIndex.getValues(0);
  lists.count = shape->coordIndex.getNum();
  // No length check happens here: a caller passing true must already know that materialIndex runs
  // parallel to coordIndex.
  lists.materials = withMaterials ? shape->materialIndex.getValues(0) : nullptr;
  lists.normals = ifParallel(shape->normalIndex, lists.count);
  lists.texCoords = ifParallel(shape->textureCoordIndex, lists.count);
  return lists;
}

void set(SoMFInt32& field, const std::vector<int32_t>& values)
{
  // Sizing first matters for an empty list, which must clear the field's default entry rather than
  // leave it in place.
  field.setNum(int(values.size()));
  if (!values.empty())
    field.setValues(0, int(values.size()), values.data());
}

// Puts a new shape with the pruned index lists in the old one's place; the old one may go with
// it, so that comes last.
template <class NewShape, class OldShape>
void replaceShape(SoGroup* parent, int index, OldShape* old, const PrunedIndices& pruned)
{
  auto* shape = new NewShape;
  set(shape->coordIndex, pruned.coords);
  // Without pruned materials the new shape keeps its default materialIndex. Normals and texture
  // coordinates go by a flag instead, so a list that was present but pruned to nothing is still
  // written, as an empty one.
  if (!pruned.materials.empty())
    set(shape->materialIndex, pruned.materials);
  if (pruned.hasNormals)
    set(shape->normalIndex, pruned.normals);
  if (pruned.hasTexCoords)
    set(shape->textureCoordIndex, pruned.texCoords);
  // The vertex property node is shared with the old shape, not copied. Coordinates are neither
  // removed nor renumbered, which is why the surviving index values stay valid.
  shape->vertexProperty.setValue(old->vertexProperty.getValue());
  parent->replaceChild(index, shape);
}

bool isPerVertex(int binding)
{
  return binding == SoMaterialBinding::PER_VERTEX || binding == SoMaterialBinding::PER_VERTEX_INDEXED;
}

// Per-vertex binding: replaces the shape by one of its type that keeps its runs of visible
// vertices of at least minLength entries. Materials follow the explicit material indices when
// the binding is indexed and they run parallel to the coordinates, else the coordinate indices.
template <class Shape>
void replaceByVisibleRuns(SoGroup* parent, int index, Shape* shape, const Visibility& visibility, int binding,
                          int minLength)
{
  const bool byMaterialIndex =
    binding == SoMaterialBinding::PER_VERTEX_INDEXED && ifParallel(shape->materialIndex, shape->coordIndex.getNum());
  replaceShape<Shape>(parent, index, shape,
                      keepVisibleRuns(indexListsOf(shape, byMaterialIndex), visibility, minLength));
}

// The position of `shape` in `parent`, or -1 when the arguments do not fit together.
template <class Shape>
int checkedIndex(const PbDataMapping* mapping, const SoMaterial* material, const SoMaterialBinding* binding,
                 Shape* shape, SoGroup* parent, int index)
{
  // This is the null check for the shape overloads, so their code may dereference the arguments
  // once the result is not negative.
  if (!mapping || !material || !binding || !shape || !parent)
    return -1;
  // The given index is only a hint, used if the shape really sits there. It matters when a shape
  // occurs twice: for children 1 and 4, hint 4 picks the second occurrence, while findChild would
  // return 1.
  if (index >= 0 && index < parent->getNumChildren() && parent->getChild(index) == shape)
    return index;
  return parent->findChild(shape);
}

// The frame of the indexed-shape wrappers: per-vertex colours keep the runs of at least
// `minLength` visible vertices; other bindings go to `perPart(binding, visibility, pruned)`,
// which returns false for a binding it leaves alone, and then set `bindingAfter`.
template <class Shape, class PerPart>
void pruneIndexedShape(const PbDataMapping* mapping, const SoMaterial* material, SoMaterialBinding* binding,
                       Shape* shape, SoGroup* parent, int index, int minLength, int bindingAfter,
                       const PerPart& perPart)
{
  index = checkedIndex(mapping, material, binding, shape, parent, index);
  if (index < 0)
    return;
  const int bindingValue = binding->value.getValue();
  const Visibility visibility = visibilityOf(mapping, material);
  // Per-vertex shapes keep their binding value, since the new shape is of the same type and its
  // colours are still looked up per vertex.
  if (isPerVertex(bindingValue)) {
    replaceByVisibleRuns(parent, index, shape, visibility, bindingValue, minLength);
    return;
  }
  PrunedIndices pruned;
  // A refusal leaves both the binding and the scene graph as they were, so the binding may be
  // written only after this call has succeeded.
  if (!perPart(bindingValue, visibility, pruned))
    return;
  binding->value = bindingAfter;
  replaceShape<Shape>(parent, index, shape, pruned);
}

} // namespace

void PoBase::deleteTransparencyParts(const PbDataMapping* mapping, const SoMaterial* material,
                                     SoMaterialBinding* binding, SoGroup* group)
{
  if (!mapping || !material || !binding || !group)
    return;
  // A transparency list shorter than the colour list does not give each colour its own value. One
  // transparency for five colours stops here; five for five goes on.
  if (material->transparency.getNum() < material->diffuseColor.getNum())
    return;
  const float threshold = mapping->getTransparencyValueDeletedParts();
  // Transparency ranges from 0 to 1, so no part can reach a threshold above 1.
  if (threshold > 1.f)
    return;

  SoSearchAction search;
  // TRUE also accepts classes derived from SoShape, and ALL below collects every match instead of
  // stopping at the first.
  search.setType(SoShape::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::ALL);
  search.apply(group);
  // Copied: the paths keep the old shapes alive while they are replaced.
  const SoPathList paths = search.getPaths();
  for (int p = 0; p < paths.getLength(); ++p) {
    const SoPath* path = paths[p];
    // The cast to SoGroup below relies on this check, and a parent exists only if the path has at
    // least two nodes.
    if (path->getLength() < 2 || !path->getNodeFromTail(1)->isOfType(SoGroup::getClassTypeId()))
      continue;
    SoNode* shape = path->getTail();
    auto* parent = static_cast<SoGroup*>(path->getNodeFromTail(1));
    const int index = path->getIndexFromTail(0);
    const SoType type = shape->getTypeId();
    // The static cast selects the overload for the shape type. Types without a branch here,
    // SoLineSet among them, stay untouched.
    if (type.isDerivedFrom(SoQuadMesh::getClassTypeId()))
      deleteTransparencyParts(mapping, material, binding, static_cast<SoQuadMesh*>(shape), parent, index);
    else if (type.isDerivedFrom(SoIndexedTriangleStripSet::getClassTypeId()))
      deleteTransparencyParts(mapping, material, binding, static_cast<SoIndexedTriangleStripSet*>(shape), parent,
                              index);
    else if (type.isDerivedFrom(SoIndexedFaceSet::getClassTypeId()))
      deleteTransparencyParts(mapping, material, binding, static_cast<SoIndexedFaceSet*>(shape), parent, index);
    else if (type.isDerivedFrom(SoIndexedLineSet::getClassTypeId()))
      deleteTransparencyParts(mapping, material, binding, static_cast<SoIndexedLineSet*>(shape), parent, index);
  }

  // Every part still drawn is opaque: drop the transparencies altogether.
  const float* values = material->transparency.getValues(0);
  // A value strictly between 0 and the threshold belongs to a half-transparent part that remains,
  // so the list must stay. With threshold 0.5, the values 0 and 0.7 let it be cleared, while an
  // added 0.3 keeps it.
  for (int i = 0; i < material->transparency.getNum(); ++i)
    if (values[i] != 0.f && values[i] < threshold)
      return;
  // The material is modified despite its const parameter, so every user of this node sees the
  // change.
  const_cast<SoMaterial*>(material)->transparency.setNum(0);
}

// A quad mesh has no index lists to prune, so its visible quads are rebuilt as indexed triangle
// strips over the same vertices, starting at startIndex. Bindings other than per face and per
// vertex leave the mesh alone.
void PoBase::deleteTransparencyParts(const PbDataMapping* mapping, const SoMaterial* material,
                                     SoMaterialBinding* binding, SoQuadMesh* shape, SoGroup* parent, int index)
{
  index = checkedIndex(mapping, material, binding, shape, parent, index);
  if (index < 0)
    return;
  const int bindingValue = binding->value.getValue();
  const bool perFace =
    bindingValue == SoMaterialBinding::PER_FACE || bindingValue == SoMaterialBinding::PER_FACE_INDEXED;
  if (!perFace && !isPerVertex(bindingValue))
    return;
  const PrunedIndices pruned = keepVisibleQuads(shape->verticesPerColumn.getValue(), shape->verticesPerRow.getValue(),
                                                shape->startIndex.getValue(), perFace, visibilityOf(mapping, material));
  // The replacement is an indexed shape of another type, so the binding has to follow: face
  // colours become strip colours, and vertex colours become indexed ones.
  binding->value = perFace ? SoMaterialBinding::PER_PART_INDEXED : SoMaterialBinding::PER_VERTEX_INDEXED;
  replaceShape<SoIndexedTriangleStripSet>(parent, index, shape, pruned);
}

void PoBase::deleteTransparencyParts(const PbDataMapping* mapping, const SoMaterial* material,
                                     SoMaterialBinding* binding, SoIndexedTriangleStripSet* shape, SoGroup* parent,
                                     int index)
{
  // Three vertices are the least that form a triangle. Only per-vertex bindings are pruned here:
  // the callback refuses all others, so the OVERALL argument is never written.
  pruneIndexedShape(mapping, material, binding, shape, parent, index, 3, SoMaterialBinding::OVERALL,
                    [](int, const Visibility&, PrunedIndices&) { return false; });
}

void PoBase::deleteTransparencyParts(const PbDataMapping* mapping, const SoMaterial* material,
                                     SoMaterialBinding* binding, SoIndexedFaceSet* shape, SoGroup* parent, int index)
{
  if (!material || material->transparency.getNum() == 0)
    return;
  // The callback reads the old shape through the captured pointer, which works because
  // pruneIndexedShape calls it before replacing that shape.
  auto perFace = [shape](int binding, const Visibility& visibility, PrunedIndices& pruned) {
    const bool indexed =
      binding == SoMaterialBinding::PER_PART_INDEXED || binding == SoMaterialBinding::PER_FACE_INDEXED;
    if (!indexed && binding != SoMaterialBinding::PER_PART && binding != SoMaterialBinding::PER_FACE)
      return false;
    const SoMFInt32& materials = shape->materialIndex;
    // The default single -1 means no explicit indices and gives 0, whereas the list 2, 0, 1 gives
    // 3. Non-indexed bindings always give 0, whatever materialIndex holds.
    const int numExplicit = indexed && !(materials.getNum() == 1 && materials[0] < 0) ? materials.getNum() : 0;
    // Face materials do not run parallel to the coordinate indices, so they are passed separately
    // and left out of the index lists.
    pruned = keepVisibleFaces(indexListsOf(shape, false), materials.getValues(0), numExplicit, visibility);
    return true;
  };
  // The binding becomes indexed because dropping a face shifts the ones after it: if face 1 goes,
  // face 2 moves to second place but must keep its own material.
  pruneIndexedShape(mapping, material, binding, shape, parent, index, 3, SoMaterialBinding::PER_FACE_INDEXED, perFace);
}

void PoBase::deleteTransparencyParts(const PbDataMapping* mapping, const SoMaterial* material,
                                     SoMaterialBinding* binding, SoIndexedLineSet* shape, SoGroup* parent, int index)
{
  auto perPart = [shape](int binding, const Visibility& visibility, PrunedIndices& pruned) {
    if (binding != SoMaterialBinding::PER_PART && binding != SoMaterialBinding::PER_PART_INDEXED)
      return false;
    pruned = keepVisibleLineParts(indexListsOf(shape, false), visibility);
    return true;
  };
  // A run needs two vertices to draw a line, so a lone visible vertex is dropped.
  pruneIndexedShape(mapping, material, binding, shape, parent, index, 2, SoMaterialBinding::PER_PART_INDEXED, perPart);
}

void PoBase::deleteTransparencyParts(const PbDataMapping*, const SoMaterial*, SoMaterialBinding*, SoLineSet*, SoGroup*,
                                     int)
{
}
