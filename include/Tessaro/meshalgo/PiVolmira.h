#ifndef TESSARO_PIVOLMIRA_H
#define TESSARO_PIVOLMIRA_H

#include <vector>

class PbIsovaluesList;

/// Base of the contouring engines: the isovalues list handed over by the representation and a
/// working copy of its values in which every isovalue equal to a data value has been moved
/// slightly (PiIsovalueMove), so that no contour runs exactly through a mesh node and the
/// engine's crossing rule never meets a tie. An isovalue equal to as many values as the first
/// data array holds counts as equal to the whole field and stays.
class PiVolmira {
public:
  PiVolmira();
  ~PiVolmira();
  PiVolmira(const PiVolmira&) = delete;
  PiVolmira& operator=(const PiVolmira&) = delete;

  /// Keeps the pointer (not owned); the working copy is made by the next adjustment.
  void setIsovaluesList(const PbIsovaluesList* list);

protected:
  /// Copies the list's isovalues (none without a list) and moves those equal to a value of the
  /// three data arrays; `m_isAdjusted` tells whether any moved.
  void adjustIsovalList(int num1, const float* data1, int num2, const float* data2, int num3, const float* data3);
  /// Moves one isovalue off the data values; 1 when it moved, 0 when it was left untouched.
  int adjustIsovalMultiple(int num1, const float* data1, int num2, const float* data2, int num3, const float* data3,
                           float& isovalue) const;

  const PbIsovaluesList* m_isovaluesList;
  /// The list's isovalues in list order after an adjustment (100 zeros before the first).
  std::vector<float> m_adjustedIsovalues;
  /// 1 when the last adjustment moved at least one isovalue.
  int m_isAdjusted;
};

#endif
