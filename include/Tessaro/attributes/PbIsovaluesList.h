#ifndef TESSARO_PBISOVALUESLIST_H
#define TESSARO_PBISOVALUESLIST_H

#include <Tessaro/attributes/PbBase.h>

#include <vector>

/// The ascending levels at which contour lines, filled bands, level surfaces and value legends
/// are drawn.
///
/// Besides the values it keeps whether they are evenly spaced: getIndex then finds the interval
/// of a value by arithmetic, otherwise by binary search. The list may be empty (count 0). Every
/// setter notifies ATTRIBUTE_CHANGED once. Default: 1, 2, ..., 10, regular with step 1.
/// See PoIsovaluesList and PoIsovaluesListElement.
class PbIsovaluesList : public PbBase {
public:
  PbIsovaluesList();
  /// As setRegularIsoList(bound1, bound2, count).
  PbIsovaluesList(float bound1, float bound2, int count);
  PbIsovaluesList(const PbIsovaluesList& other);
  ~PbIsovaluesList() override;
  /// Copies the values and flags, then notifies this object's connections.
  PbIsovaluesList& operator=(const PbIsovaluesList& other);

  /// count values start, start + step, ... (each the previous plus step), stored ascending; the
  /// step kept is |step|. A count below 1 gives an empty list.
  void setRegularIsoList(int count, float start, float step);
  /// count values evenly spaced from min(bound1, bound2) to max(bound1, bound2), the last one
  /// exactly the maximum; one value is the maximum (step 0). A count below 1 gives an empty list.
  void setRegularIsoList(float bound1, float bound2, int count);
  /// The same with the current count.
  void setRegularIsoList(float bound1, float bound2);
  /// The current minimum and maximum with a new count.
  void setRegularIsoList(int count);
  /// Evenly spaced between the smallest and the largest of n data values, with the current
  /// count, or the given one. No data gives an empty list.
  void setRegularIsoList(int n, const float* data);
  void setRegularIsoList(int n, const float* data, int count);
  /// Copies and sorts the values; the list is regular when every gap equals the first one.
  /// No values (or a null array) give an empty list.
  void setIrregularIsoList(int count, const float* values);

  /// The values (owned by the list, valid until its next change), or null when it is empty.
  const float* getIsoList(int& count, float& min, float& max, float& step, int& isRegular) const;

  /// The greatest value <= v; -1e20 when the list is empty or v is below the first value.
  float getLowerIsovalue(float v) const;
  /// The smallest value >= v; 1e20 when the list is empty or v is above the last value.
  float getUpperIsovalue(float v) const;
  /// The interval index i, 0 ... count, such that value i-1 < v <= value i; 0 for an empty list.
  int getIndex(float v) const;

  /// Equal counts and equal values in order; flags and step are not compared.
  bool operator==(const PbIsovaluesList& other) const;
  bool operator!=(const PbIsovaluesList& other) const { return !(*this == other); }

private:
  friend class PbIsovaluesListTestAccess;

  /// Readable dump to standard output.
  void print() const;
  void setEvenlySpaced(float bound1, float bound2, int count);
  void changed();

  float m_min;
  float m_max;
  std::vector<float> m_values;
  float m_step;
  float m_minDelta;
  int m_regular;
};

#endif
