#ifndef TESSARO_PBMESHSKINDATA_H
#define TESSARO_PBMESHSKINDATA_H

/// Skin collector of a 3D mesh: the faces that belong to exactly one cell.
///
/// Every face of every cell is added, keyed by its sorted node indices; a face added a second
/// time (shared by two cells, in any node order) is removed again. Triangles and quadrangles are
/// kept in two separate hash tables. Each face remembers its cell and its nodes in the order the
/// cell gave them. Faces are read back bucket by bucket, within a bucket the latest added first.
///
/// The bucket count of a table is fixed by its first reset (a tenth of the expected faces, at
/// least 100). A face added three times is present again: cancellation works by pairs.
class PbMeshSkinData {
public:
  PbMeshSkinData();
  ~PbMeshSkinData();
  PbMeshSkinData(const PbMeshSkinData&) = delete;
  PbMeshSkinData& operator=(const PbMeshSkinData&) = delete;

  /// Empty the 3-node (4-node) table; the first reset sizes it for `expectedFaces`.
  void init3pFaceList(int expectedFaces);
  void init4pFaceList(int expectedFaces);

  void addFace3p(int cellIndex, int node0, int node1, int node2);
  void addFace4p(int cellIndex, int node0, int node1, int node2, int node3);

  int getNumFace3p() const { return m_tri.numFaces; }
  int getNumFace4p() const { return m_quad.numFaces; }

  void startGettingFace3p();
  void startGettingFace4p();
  /// 1 with the next face, 0 once every face has been read (until the next start).
  int getFace3p(int& cellIndex, int& node0, int& node1, int& node2);
  int getFace4p(int& cellIndex, int& node0, int& node1, int& node2, int& node3);

private:
  template <int N>
  struct Face {
    int key[N];
    int nodes[N];
    Face* next;
    int cellIndex;
  };

  template <int N>
  struct Table {
    int position;
    int numBuckets;
    int numFaces;
    Face<N>** buckets;
    Face<N>* current;
  };

  template <int N>
  static void reset(Table<N>& table, int expectedFaces);
  template <int N>
  static void freeFaces(Table<N>& table);
  template <int N>
  static void add(Table<N>& table, int cellIndex, const int* nodes);
  template <int N>
  static const Face<N>* next(Table<N>& table);

  Table<3> m_tri;
  Table<4> m_quad;
};

#endif
