#ifndef TESSARO_DIRECTFACESETS_H
#define TESSARO_DIRECTFACESETS_H
// The scene-graph library converts an indexed face set to VRML 2 directly, but every other face
// shape (quad mesh, triangle strips, plain face set) through its generic path: one callback per
// triangle and a search through the graph for each shape, which costs minutes on a large mesh.
// The library's own face shapes are therefore handed over as indexed face sets of the same
// faces, with the same materials, normals and texture coordinates.

#include <functional>

class SoNode;

namespace tessaro::directfacesets {

/// Replaces, in a first-stage conversion graph (made of copies of the application's groups), each
/// quad mesh, triangle strip set and face set below a node for which `isLibraryKit` is true by an
/// equivalent SoIndexedFaceSet, read with the traversal state where it stands. Shapes whose faces
/// cannot be told without drawing them (normals made by the shape, vertices taken from the rest
/// of the coordinates, a face set's start index, a quad mesh running past its coordinates) are
/// left to the generic path. A quad mesh's start index moves its coordinates only.
void replaceFaceShapes(SoNode* root, const std::function<bool(const SoNode*)>& isLibraryKit);

} // namespace tessaro::directfacesets

#endif
