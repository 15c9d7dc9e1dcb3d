#ifndef TESSARO_PICONTOURINGFILLED_H
#define TESSARO_PICONTOURINGFILLED_H

#include <Tessaro/meshalgo/PiContouring.h>

#include <Inventor/SbColor.h>
#include <Inventor/SoType.h>

#include <cstddef>
#include <functional>
#include <vector>

class SoCoordinate3;
class SoNode;
class SoIndexedFaceSet;

/// Filled iso-bands: cuts every element along its contour segments and colours each piece by
/// the band it lies in.
///
/// `fillSurf` adds to the caller's group a material binding (per face), a coordinate node with
/// every point (mesh nodes, then contour points) and an indexed face set, and fills the diffuse
/// colours (and, when the mapping's transparency is on, the transparencies) of the caller's
/// material with one entry per face. The caller places the material itself.
///
/// An element without crossings is one face of its own nodes, valued by the mean of its node
/// values. A crossed element is split into pieces by walking its outline: from each crossing the
/// walk jumps to the crossing its contour segment leads to. The piece that holds the element's
/// first node lists that node at both ends. A piece's value is the mean of its corner values
/// and isovalues.
///
/// Face colour: the mapping's colour of the lower isovalue of the band the face's value lies in,
/// the bands being those the drawn contours separate (the isovalues after they were moved off
/// equal node values), each band named by the list's own isovalue at its lower end. When no
/// isovalue had to be moved this is `PbIsovaluesList::getLowerIsovalue` of the face's value;
/// otherwise a thin piece next to a moved contour takes the colour of the side of that contour
/// it lies on. The two outer bands instead take the colour of the data's own extreme in them,
/// as per-node mapping shows those nodes: the band below the first isovalue that of the smallest
/// node value, the band above the last isovalue that of the largest (finite values of the nodes
/// the threshold removal keeps; the isovalue at the band's border when no node lies in it).
/// Where the mapping gives no colour (a threshold without one) the face gets the default
/// material grey (0.8, 0.8, 0.8).
class PiContouringFilled : public PiContouring {
public:
  PiContouringFilled();
  ~PiContouringFilled();

  /// `values`: one per point of the geometry (required); `z`: one per point or null. The mesh
  /// (or element geometry), a data mapping and an isovalues list should be set; without a
  /// mapping every face gets the default grey, without a list one band covers everything.
  void fillSurf(const float* values, const float* z, SoGroup* group, SoMaterial* material, SoMaterialBinding* binding);

protected:
  /// One position on the outline of the element being split.
  struct Position {
    int point; ///< index in the point table
    int link;  ///< position of the partner crossing, 0 for none
    int visited;
    int node;    ///< contour node, 0 for a mesh node
    float value; ///< node value or isovalue
  };

  /// Scratch of one element split: its outline positions and the piece being built.
  struct SplitWork {
    std::vector<Position> positions;
    std::vector<int> piece;
  };
  void buildBandFaces(const float* values);
  /// Cuts the element along its contour segments, handing every piece to emit(value, n, points).
  /// Reads the engine's tables only, so that elements may be split on several threads at once.
  template <class Emit>
  void splitElement(int elem, const float* values, SplitWork& work, Emit&& emit) const;
  void buildFaces(const float* values);
  void buildGridFaces(const float* values);
  void addFace(float value, int n, const int* points);
  /// Sizes the outputs for the faces (as both calls below).
  void openFaceOutput(std::size_t numFaces, std::size_t numIndices);
  void openIndexOutput(std::size_t numIndices);
  void openColorOutput(std::size_t numFaces);
  void closeFaceOutput();

  /// Where addFace writes: the face set's indices, the material's colours and transparencies
  /// (or scratch arrays when there is no node to receive them).
  struct FaceOutput {
    int* indexStart = nullptr;
    int* index = nullptr;
    SbColor* colors = nullptr;
    float* transparencies = nullptr;
    int numFaces = 0;
  };
  FaceOutput m_out;
  SoIndexedFaceSet* m_faceSet = nullptr;
  SoCoordinate3* m_coords = nullptr; ///< coordinates already written for the face set, or null
  /// Gives the coordinate and face set nodes, ref'd, whose points or indices the engine then
  /// writes in full; new nodes when not set. The mesh kits hand over the nodes of their last
  /// build this way.
  std::function<SoNode*(SoType type)> m_nodeSource;
  template <class Node>
  Node* newNode()
  {
    if (m_nodeSource)
      return static_cast<Node*>(m_nodeSource(Node::getClassTypeId()));
    Node* node = new Node;
    node->ref();
    return node;
  }
  friend class PoMesh;

private:
  void prepareBandColors(const float* values);
  void drawnValueRange(const float* values, float& low, float& high) const;
  int bandOf(float value) const;

  std::vector<int> m_faceIndex;
  SplitWork m_split;
  /// Per block of grid cell rows: the faces of its crossed cells, made before the output is sized.
  struct FaceBlock {
    std::vector<int> index;     ///< their point indices, each face ended by -1
    std::vector<int> band;      ///< per face
    std::vector<int> cellFaces; ///< per crossed cell, in cell order: how many faces it gave
    std::size_t numFaces = 0, numIndices = 0;
    std::size_t firstFace = 0, firstIndex = 0; ///< its place in the output
    SplitWork work;
  };
  std::vector<FaceBlock> m_faceBlocks;
  std::vector<SbColor> m_bandColors;
  std::vector<float> m_bandTransparencies;
  std::vector<SbColor> m_faceColors;
  std::vector<float> m_faceTransparencies;
  int m_isTransparency;
};

#endif
