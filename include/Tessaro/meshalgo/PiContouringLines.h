#ifndef TESSARO_PICONTOURINGLINES_H
#define TESSARO_PICONTOURINGLINES_H

#include <Tessaro/meshalgo/PiContouring.h>
#include <Tessaro/meshalgo/PiGeometry.h>

#include <vector>

/// The iso-lines of one tracing: polyline k is `isolines[k]` at the isovalue `isovalues[k]`, the
/// isovalue of position `isoIndices[k]` in the isovalues list (the traced value may have been
/// moved off equal node values; the position says which list value the line stands for).
/// The arrays belong to the PiContouringLines that filled the record and stay valid until its
/// next `getLines` or its destruction.
struct Tisoline_list {
  Ppoint_list3* isolines;
  float* isovalues;
  int num_isolines;
  int* isoIndices;
};

/// Contour lines: walks the linked contour chains into polylines.
///
/// Open lines come first, each starting at a crossing on the mesh border (in the order the
/// border crossings were created) and running to the other border. Then the closed lines, each
/// starting at its lowest-numbered crossing and ending with that point again. The isovalue of a
/// line is the one actually traced, which differs slightly from the list's value when that value
/// had to be moved off equal node values.
class PiContouringLines : public PiContouring {
public:
  PiContouringLines();
  ~PiContouringLines();

  /// `values`: one per point of the geometry; `z`: one per point or null. Fills `list`, whose
  /// arrays stay owned by this object.
  void getLines(const float* values, const float* z, Tisoline_list* list);

protected:
  void buildLines(Tisoline_list* list);

private:
  /// Lines being made: per line its first point, point count, isovalue, list position and start
  /// crossing (negative for a closed line), and the points of all lines.
  struct LineSet {
    std::vector<int> first, count;
    std::vector<float> isovalue;
    std::vector<int> isoIndex;
    std::vector<int> start;
    Table<Ppoint3> points;
    void clear();
  };
  void startLine(LineSet& lines, int node, bool open) const;
  void appendPoint(LineSet& lines, int node) const;
  template <class NodeAt>
  void walkLines(LineSet& lines, const int* border, int numBorder, int numNodes, NodeAt nodeAt);
  void walkLevels(int threads);

  LineSet m_lines;
  std::vector<Ppoint_list3> m_lineRecords;
  /// Per isovalue rank on several threads: its crossings and border crossings (ascending, from
  /// m_levelFirst / m_levelBorderFirst on), its lines; and the counting sort's table.
  Table<int> m_levelNodes;
  std::vector<int> m_levelFirst, m_levelBorder, m_levelBorderFirst, m_levelCounts;
  std::vector<LineSet> m_levelLines;
};

#endif
