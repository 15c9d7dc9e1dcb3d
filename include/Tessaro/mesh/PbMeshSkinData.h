#ifndef TESSARO_PBMESHSKINDATA_H
#define TESSARO_PBMESHSKINDATA_H

/// Skin collector of a 3D mesh: the faces that belong to exactly one cell.
///
/// Every face of every cell is added, keyed by its sorted node indices; a face added a second
/// time (shared by two cells, in any node order) is removed again. Triangles and quadrangles are
/// kept in two separate tables. Each face remembers its cell and its nodes in the order the cell
/// gave them. Faces are read back in the order of a hash table of B buckets: bucket by bucket,
/// within a bucket the latest added first, the bucket of a sorted key (a, b, c) being
/// (c + ((c + 1) mod B)((b + 1) mod B) + b + a) mod B, and of (a, b, c, d)
/// (d + ((d + 1) mod B)((b + 1) mod B) + c + b + a) mod B, sums taken as unsigned 32-bit integers.
///
/// B is fixed by a table's first reset (a tenth of the expected faces, at least 100). A face added
/// three times is present again: cancellation works by pairs. The faces are matched in pooled
/// records chained by their smallest node, so that the cells of a mesh walked in order meet their
/// shared faces in cache; the reading order is settled by sorting the survivors when an iteration
/// starts after faces were added.
class PbMeshSkinData {
public:
  PbMeshSkinData();
  ~PbMeshSkinData();
  PbMeshSkinData(const PbMeshSkinData&) = delete;
  PbMeshSkinData& operator=(const PbMeshSkinData&) = delete;

  /// Empty the 3-node (4-node) table; the first reset sets its bucket count from `expectedFaces`.
  void init3pFaceList(int expectedFaces);
  void init4pFaceList(int expectedFaces);

  void addFace3p(int cellIndex, int node0, int node1, int node2);
  void addFace4p(int cellIndex, int node0, int node1, int node2, int node3);

  int getNumFace3p() const;
  int getNumFace4p() const;

  void startGettingFace3p();
  void startGettingFace4p();
  /// 1 with the next face, 0 once every face has been read (until the next start). Faces added
  /// during an iteration take their place in the order; the iteration goes on from its count.
  int getFace3p(int& cellIndex, int& node0, int& node1, int& node2);
  int getFace4p(int& cellIndex, int& node0, int& node1, int& node2, int& node3);

private:
  friend struct PbMeshSkinFill;
  template <int N>
  struct Table;

  template <int N>
  static void reset(Table<N>& table, int expectedFaces, bool inParts = false);
  template <int N>
  static const int* next(Table<N>& table, int& cellIndex);

  Table<3>* m_tri;
  Table<4>* m_quad;
};

#endif
