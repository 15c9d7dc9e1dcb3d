#ifndef TESSARO_POPIECHART3D_H
#define TESSARO_POPIECHART3D_H

#include <Tessaro/charts/PoPieChart.h>

#include <Inventor/fields/SoSFVec3f.h>

/// A pie chart of solid slices between the heights `center`[2] (bottom faces) and `zCenter2`
/// (top faces). The slices are lit, the annotations and leaders unlit; no outlines.
class PoPieChart3D : public PoPieChart {
  typedef PoPieChart inherited;
  PO_KIT_HEADER(PoPieChart3D);

public:
  /// Centre of the pie, in the chart's model units; its z is the height of the bottom faces;
  /// default (0, 0, 0).
  SoSFVec3f center;
  /// Height of the top faces; default 1.
  SoSFFloat zCenter2;

  static void initClass();
  PoPieChart3D();
  PoPieChart3D(const SbVec3f& center, float zCenter2, float radius, short numSlices, const char** texts,
               const float* values, int numColors, const SbColor* colors);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoPieChart3D();

private:
  void init(int isDefault, const SbVec3f& center, float zCenter2);
};

#endif
