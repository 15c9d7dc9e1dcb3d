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
  void startLine(int node);
  void appendPoint(int node);

  std::vector<int> m_lineFirst;
  std::vector<int> m_lineCount;
  std::vector<float> m_lineIsovalue;
  std::vector<int> m_lineIsoIndex;
  std::vector<Ppoint_list3> m_lineRecords;
  std::vector<Ppoint3> m_linePoints;
};

#endif
