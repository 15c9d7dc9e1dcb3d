#ifndef TESSARO_POPIECHART2D_H
#define TESSARO_POPIECHART2D_H

#include <Tessaro/charts/PoPieChart.h>

#include <Inventor/fields/SoSFVec2f.h>

/// A flat pie chart about `center` in the plane z = 0: each slice a sector with its outline.
/// Drawn unlit.
class PoPieChart2D : public PoPieChart {
  typedef PoPieChart inherited;
  PO_KIT_HEADER(PoPieChart2D);

public:
  /// Centre of the pie, in the chart's model units (plane z = 0); default (0, 0).
  SoSFVec2f center;

  static void initClass();
  PoPieChart2D();
  PoPieChart2D(const SbVec2f& center, float radius, short numSlices, const char** texts, const float* values,
               int numColors, const SbColor* colors);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoPieChart2D();

private:
  void init(int isDefault, const SbVec2f& center);
};

#endif
