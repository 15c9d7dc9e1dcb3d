#include "DirectFaceSets.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/elements/SoCoordinateElement.h>
#include <Inventor/elements/SoMaterialBindingElement.h>
#include <Inventor/elements/SoNormalBindingElement.h>
#include <Inventor/elements/SoNormalElement.h>
#include <Inventor/elements/SoTextureCoordinateElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <cstdint>
#include <vector>

namespace {

// How an attribute (material or normal) is bound, reduced to what the faces need.
enum class Binding { OVERALL, PER_PART, PER_FACE, PER_VERTEX };

Binding reduce(int binding)
{
  // The values of SoMaterialBinding and SoNormalBinding agree.
  switch (binding) {
  case SoMaterialBinding::PER_PART:
  case SoMaterialBinding::PER_PART_INDEXED: return Binding::PER_PART;
  case SoMaterialBinding::PER_FACE:
  case SoMaterialBinding::PER_FACE_INDEXED: return Binding::PER_FACE;
  case SoMaterialBinding::PER_VERTEX:
  case SoMaterialBinding::PER_VERTEX_INDEXED: return Binding::PER_VERTEX;
  default: return Binding::OVERALL;
  }
}

// One vertex of a face: its coordinate and the index of its material, normal and texture
// coordinate when they go by vertex.
struct Corner {
  int32_t coord, material, normal, texture;
};

// The faces of a shape, in drawing order, with the index of each face's material and normal
// when they go by face or by part.
struct Faces {
  std::vector<Corner> corners; // every face's corners, one after the other
  std::vector<int> sizes;      // corners per face
  std::vector<int32_t> faceMaterial, faceNormal;
};

// Whether an index list gives indices: a list holding only its default -1 gives none, and the
// scene-graph library then goes by the coordinate indices.
bool givesIndices(const SoMFInt32& indices)
{
  return indices.getNum() > 1 || (indices.getNum() == 1 && indices[0] >= 0);
}

// Index of the attribute of a face or part: its position, or the shape's index list when it has
// one for that binding (an indexed shape with an indexed binding).
int32_t at(const SoMFInt32* indices, int position)
{
  return indices && givesIndices(*indices) && position < indices->getNum() ? (*indices)[position] : position;
}

// Quad (row j, column i) of a mesh of rows of `perRow` vertices, corners in the order the
// scene-graph library draws them. The start index moves the coordinates only: the mesh is drawn
// with its materials, normals and texture coordinates counted from its own first vertex, face or
// row (the skin of a block draws its six sides from one coordinate list, each side's per-cell
// colours from 0).
void quadMeshFaces(const SoQuadMesh* mesh, Binding material, Binding normal, Faces& faces)
{
  const int32_t start = mesh->startIndex.getValue();
  const int perRow = mesh->verticesPerRow.getValue();
  const int rows = mesh->verticesPerColumn.getValue();
  int face = 0;
  for (int j = 0; j + 1 < rows; ++j) {
    for (int i = 0; i + 1 < perRow; ++i, ++face) {
      const int32_t v[4] = {j * perRow + i, (j + 1) * perRow + i, (j + 1) * perRow + i + 1, j * perRow + i + 1};
      for (int32_t n : v)
        faces.corners.push_back({start + n, n, n, n});
      faces.sizes.push_back(4);
      faces.faceMaterial.push_back(material == Binding::PER_PART ? j : face);
      faces.faceNormal.push_back(normal == Binding::PER_PART ? j : face);
    }
  }
}

void faceSetFaces(const SoFaceSet* set, Faces& faces)
{
  int32_t vertex = 0;
  for (int f = 0; f < set->numVertices.getNum(); ++f) {
    const int count = set->numVertices[f];
    for (int k = 0; k < count; ++k, ++vertex)
      faces.corners.push_back({vertex, vertex, vertex, vertex});
    faces.sizes.push_back(count);
    faces.faceMaterial.push_back(f);
    faces.faceNormal.push_back(f);
  }
}

void stripFaces(const SoIndexedTriangleStripSet* set, bool materialIndexed, bool normalIndexed, Faces& faces)
{
  const SoMFInt32& coords = set->coordIndex;
  const SoMFInt32* materials = materialIndexed && givesIndices(set->materialIndex) ? &set->materialIndex : nullptr;
  const SoMFInt32* normals = normalIndexed && givesIndices(set->normalIndex) ? &set->normalIndex : nullptr;
  const SoMFInt32* textures = givesIndices(set->textureCoordIndex) ? &set->textureCoordIndex : nullptr;
  // Per-vertex attributes follow the coordinate index list (its -1 included) when indexed, and
  // count the strip vertices otherwise; by triangle, the triangle's rank (the caller maps the
  // bindings by strip and the indexed ones).
  int triangle = 0, vertexCount = 0;
  std::vector<Corner> strip;
  auto flush = [&] {
    for (std::size_t k = 0; k + 2 < strip.size(); ++k, ++triangle) {
      const bool odd = k % 2 == 1;
      faces.corners.push_back(strip[k + (odd ? 1 : 0)]);
      faces.corners.push_back(strip[k + (odd ? 0 : 1)]);
      faces.corners.push_back(strip[k + 2]);
      faces.sizes.push_back(3);
      faces.faceMaterial.push_back(triangle);
      faces.faceNormal.push_back(triangle);
    }
    strip.clear();
  };
  for (int p = 0; p < coords.getNum(); ++p) {
    const int32_t c = coords[p];
    if (c < 0) {
      flush();
      continue;
    }
    strip.push_back({c, materials ? at(materials, p) : (materialIndexed ? c : vertexCount),
                     normals ? at(normals, p) : (normalIndexed ? c : vertexCount), textures ? at(textures, p) : c});
    ++vertexCount;
  }
  flush();
}

struct Site {
  SoGroup* parent;
  int index;
  SoNode* replacement;
};

struct Walk {
  const std::function<bool(const SoNode*)>* isLibraryKit;
  std::vector<Site> sites;
};

bool insideLibraryKit(const SoPath* path, const Walk& walk)
{
  for (int i = 0; i + 1 < path->getLength(); ++i)
    if ((*walk.isLibraryKit)(path->getNode(i)))
      return true;
  return false;
}

// The index list of an attribute bound per face, per part or per vertex, in the face set's
// terms: per face, or per corner with -1 after each face.
void fillIndices(const Faces& faces, Binding binding, bool material, const std::vector<int32_t>& byFace,
                 SoMFInt32& indices)
{
  std::vector<int32_t> list;
  if (binding == Binding::PER_VERTEX) {
    list.reserve(faces.corners.size() + faces.sizes.size());
    std::size_t k = 0;
    for (int size : faces.sizes) {
      for (int c = 0; c < size; ++c, ++k)
        list.push_back(material ? faces.corners[k].material : faces.corners[k].normal);
      list.push_back(-1);
    }
  } else {
    list = byFace;
  }
  indices.setNum(int(list.size()));
  int32_t* out = indices.startEditing();
  std::copy(list.begin(), list.end(), out);
  indices.finishEditing();
}

SoNode* makeFaceSet(SoCallbackAction* action, const SoNode* node)
{
  SoState* state = action->getState();
  const auto* shape = static_cast<const SoVertexShape*>(node);
  SoVertexProperty* property = static_cast<SoVertexProperty*>(shape->vertexProperty.getValue());

  // Bindings in force for the shape: the vertex property's own where it brings the values.
  const bool ownColors = property && property->orderedRGBA.getNum() > 0;
  const bool ownNormals = property && property->normal.getNum() > 0;
  const int materialValue =
    ownColors ? property->materialBinding.getValue() : int(SoMaterialBindingElement::get(state));
  const int normalValue = ownNormals ? property->normalBinding.getValue() : int(SoNormalBindingElement::get(state));
  const bool hasNormals = ownNormals || SoNormalElement::getInstance(state)->getNum() > 0;
  const bool hasTextureCoords = (property && property->texCoord.getNum() > 0) ||
                                (SoTextureCoordinateElement::getType(state) == SoTextureCoordinateElement::EXPLICIT &&
                                 SoTextureCoordinateElement::getInstance(state)->getNum() > 0);
  const Binding material = reduce(materialValue);
  const Binding normal = reduce(normalValue);

  Faces faces;
  const SoType type = node->getTypeId();
  if (type == SoQuadMesh::getClassTypeId()) {
    auto* mesh = static_cast<const SoQuadMesh*>(node);
    // Normals the mesh makes itself are smoothed its own way; a mesh that runs past its
    // coordinates is left as it is.
    const int64_t end = int64_t(mesh->startIndex.getValue()) +
                        int64_t(mesh->verticesPerRow.getValue()) * mesh->verticesPerColumn.getValue();
    const int coordinates = property && property->vertex.getNum() > 0
                              ? property->vertex.getNum()
                              : SoCoordinateElement::getInstance(state)->getNum();
    if (mesh->startIndex.getValue() < 0 || end > coordinates || !hasNormals)
      return nullptr;
    quadMeshFaces(mesh, material, normal, faces);
  } else if (type == SoFaceSet::getClassTypeId()) {
    auto* set = static_cast<const SoFaceSet*>(node);
    if (set->startIndex.getValue() != 0)
      return nullptr;
    for (int f = 0; f < set->numVertices.getNum(); ++f)
      if (set->numVertices[f] < 3)
        return nullptr; // the rest of the coordinates, or a face the library never makes
    faceSetFaces(set, faces);
  } else if (type == SoIndexedTriangleStripSet::getClassTypeId()) {
    auto* set = static_cast<const SoIndexedTriangleStripSet*>(node);
    if (!hasNormals)
      return nullptr;
    const bool materialIndexed = materialValue == SoMaterialBinding::PER_VERTEX_INDEXED;
    const bool normalIndexed = normalValue == SoNormalBinding::PER_VERTEX_INDEXED;
    stripFaces(set, materialIndexed, normalIndexed, faces);
    // By strip or by triangle: the strip's own index list for the indexed bindings.
    std::vector<int32_t> strips;
    {
      int strip = 0, inStrip = 0;
      for (int p = 0; p < set->coordIndex.getNum(); ++p) {
        if (set->coordIndex[p] < 0) {
          for (int t = 0; t + 2 < inStrip; ++t)
            strips.push_back(strip);
          ++strip;
          inStrip = 0;
        } else {
          ++inStrip;
        }
      }
      for (int t = 0; t + 2 < inStrip; ++t)
        strips.push_back(strip);
    }
    // Each triangle's material or normal: by its strip for the part bindings, by itself for the
    // face ones, through the set's index list where indexed.
    auto byTriangle = [&strips](Binding binding, bool partIndexed, bool faceIndexed, const SoMFInt32& index,
                                std::vector<int32_t>& out) {
      for (std::size_t t = 0; t < strips.size() && t < out.size(); ++t) {
        if (binding == Binding::PER_PART)
          out[t] = partIndexed ? at(&index, strips[t]) : strips[t];
        else if (faceIndexed)
          out[t] = at(&index, int(t));
      }
    };
    byTriangle(material, materialValue == SoMaterialBinding::PER_PART_INDEXED,
               materialValue == SoMaterialBinding::PER_FACE_INDEXED, set->materialIndex, faces.faceMaterial);
    byTriangle(normal, normalValue == SoNormalBinding::PER_PART_INDEXED,
               normalValue == SoNormalBinding::PER_FACE_INDEXED, set->normalIndex, faces.faceNormal);
  } else {
    return nullptr;
  }

  auto* faceSet = new SoIndexedFaceSet;
  faceSet->ref();
  {
    std::vector<int32_t> coords, textures;
    coords.reserve(faces.corners.size() + faces.sizes.size());
    std::size_t k = 0;
    for (int size : faces.sizes) {
      for (int c = 0; c < size; ++c, ++k) {
        coords.push_back(faces.corners[k].coord);
        textures.push_back(faces.corners[k].texture);
      }
      coords.push_back(-1);
      textures.push_back(-1);
    }
    faceSet->coordIndex.setValues(0, int(coords.size()), coords.data());
    if (hasTextureCoords)
      faceSet->textureCoordIndex.setValues(0, int(textures.size()), textures.data());
  }
  // Every attribute not overall goes by an explicit index list under the matching indexed binding.
  const int materialBinding = material == Binding::OVERALL      ? SoMaterialBinding::OVERALL
                              : material == Binding::PER_VERTEX ? SoMaterialBinding::PER_VERTEX_INDEXED
                                                                : SoMaterialBinding::PER_FACE_INDEXED;
  const int normalBinding = !hasNormals || normal == Binding::OVERALL ? normalValue
                            : normal == Binding::PER_VERTEX           ? SoNormalBinding::PER_VERTEX_INDEXED
                                                                      : SoNormalBinding::PER_FACE_INDEXED;
  if (material != Binding::OVERALL)
    fillIndices(faces, material, true, faces.faceMaterial, faceSet->materialIndex);
  if (hasNormals && normal != Binding::OVERALL)
    fillIndices(faces, normal, false, faces.faceNormal, faceSet->normalIndex);

  SoNode* result = faceSet;
  SoSeparator* wrapper = nullptr;
  auto wrap = [&] {
    if (!wrapper) {
      wrapper = new SoSeparator;
      wrapper->ref();
    }
  };
  if (property) {
    auto* own = new SoVertexProperty;
    own->ref();
    own->copyFieldValues(property);
    own->materialBinding = materialBinding;
    own->normalBinding = normalBinding;
    faceSet->vertexProperty = own;
    own->unref();
  }
  // Bindings that come from the state change around the face set alone: a shape changes no state,
  // so a separator around it keeps what follows as it was.
  if (materialBinding != materialValue && !ownColors) {
    wrap();
    auto* binding = new SoMaterialBinding;
    binding->value = materialBinding;
    wrapper->addChild(binding);
  }
  if (normalBinding != normalValue && !ownNormals) {
    wrap();
    auto* binding = new SoNormalBinding;
    binding->value = normalBinding;
    wrapper->addChild(binding);
  }
  if (wrapper) {
    wrapper->addChild(faceSet);
    faceSet->unref();
    result = wrapper;
  }
  result->unrefNoDelete();
  return result;
}

SoCallbackAction::Response onShape(void* data, SoCallbackAction* action, const SoNode* node)
{
  auto* walk = static_cast<Walk*>(data);
  const SoPath* path = action->getCurPath();
  if (path->getLength() < 2 || !insideLibraryKit(path, *walk))
    return SoCallbackAction::CONTINUE;
  SoNode* parent = path->getNodeFromTail(1);
  if (!parent->isOfType(SoGroup::getClassTypeId()))
    return SoCallbackAction::CONTINUE;
  if (SoNode* replacement = makeFaceSet(action, node)) {
    replacement->ref();
    walk->sites.push_back({static_cast<SoGroup*>(parent), path->getIndexFromTail(0), replacement});
  }
  // The shape itself has nothing more to give.
  return SoCallbackAction::PRUNE;
}

} // namespace

namespace tessaro::directfacesets {

void replaceFaceShapes(SoNode* root, const std::function<bool(const SoNode*)>& isLibraryKit)
{
  if (!root)
    return;
  Walk walk{&isLibraryKit, {}};
  {
    SoCallbackAction action;
    action.addPreCallback(SoQuadMesh::getClassTypeId(), onShape, &walk);
    action.addPreCallback(SoFaceSet::getClassTypeId(), onShape, &walk);
    action.addPreCallback(SoIndexedTriangleStripSet::getClassTypeId(), onShape, &walk);
    action.apply(root);
  }
  for (const Site& site : walk.sites) {
    if (site.index < site.parent->getNumChildren())
      site.parent->replaceChild(site.index, site.replacement);
    site.replacement->unref();
  }
}

} // namespace tessaro::directfacesets
