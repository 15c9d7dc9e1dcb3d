// A field changed after a kit's first build leaves the kit holding what a new kit holds when the
// same value was set before its first build: the same generated parts, written out (which hold
// every node drawn, so the same picture). A kit that keeps something of an earlier build shows
// it here: texts laid out for an earlier upright axis, label lines without their labels, a child
// axis field that its group places, a font or material left behind for texts or shapes no longer
// drawn. tessaro-field-sweep tries every field of every kit of the example scenes this way; each
// case below is a change that once differed.
#include "FieldChanges.h"
#include "MessageCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 1D mesh of four points with one value set and one string set, under a domain of 10 x 10.
#define MESH_1D                                                                                                        \
  "PoDomain { min 0 0 0 max 10 10 1 }\n"                                                                               \
  "PoIrregularMesh1D { mesh 4  1 4 6 9  1 # number of string data-set\n"                                               \
  "  1 0  \"value\" 3 7 5 8  \"name\" \"a\" \"b\" \"c\" \"d\" }\n"
#define MAPPING "PoLinearDataMapping { value1 0 color1 0 0 1 value2 10 color2 1 0 0 }\n"
#define GRID_2D                                                                                                        \
  "PoRegularCartesianGrid2D { mesh 3 3  0 0  2 2  0  0 # number of string data-set\n"                                  \
  "  1 0  \"v\" 0 1 0  1 2 1  0 1 0 }\n"                                                                               \
  "PoIsovaluesList { isovaluesList [ 0.5, 1.5 ] }\n"
#define PIE                                                                                                            \
  "PoPieChart2D { radius 1 sliceText [ \"A\", \"B\", \"C\" ] sliceValue [ 50, 30, 20 ]\n"                              \
  "  intAnnotValueVisibility TRUE extAnnotTextVisibility TRUE }\n"

struct Case {
  const char* name;
  const char* scene;
  int kit;
  const char* kitType;
  const char* field;
  const char* value;
};

const Case cases[] = {
  // The group settles the text directions of its children for the upright axis: a field that
  // holds what the group settled takes the new layout.
  {"group of three axes, upright axis", "PoGroup3Axis3 { end 10 10 10 xTitle \"X\" yTitle \"Y\" zTitle \"Z\" }", 0,
   "PoGroup3Axis3", "verticalAxisName", "X_AXIS"},
  // A child field that its group or box writes at every rebuild: the group rebuilds.
  {"group of two axes, child start", "PoGroup2Axis { end 10 10 xTitle \"X\" }", 1, "PoLinearAxis", "start", "1 1 0"},
  {"group of four axes, child end", "PoGroup4Axis { end 10 10 }", 1, "PoLinearAxis", "end", "5"},
  {"group of three axes, child title", "PoGroup3Axis3 { end 10 10 10 xTitle \"X\" }", 1, "PoLinearAxis", "titleString",
   "\"Other\""},
  {"group of six axes, child type", "PoGroup6Axis3 { end 10 10 10 }", 1, "PoLinearAxis", "type", "XZ"},
  {"axis box, child graduation position",
   "PerspectiveCamera { position 19 -11 15 orientation 0.8147 0.3061 0.4926 1.3035 focalDistance 23.7 }\n"
   "PoDomain { min 0 0 0 max 10 5 3 }\nPoAutoCubeAxis { end 10 5 3 }",
   1, "PoLinearAxis", "gradPosition", "GRAD_ABOVE"},
  // Label lines and the label font of a build that found data.
  {"labels, missing value set", MESH_1D "PoLabelHints { isLabelLineVisible TRUE }\nPoLabel { offset 0 1 0 }", 0,
   "PoLabel", "yValuesIndex", "1"},
  {"labels, missing string set",
   MESH_1D "PoLabelHints { isLabelLineVisible TRUE }\nPoLabel { valueType NAME offset 0 1 0 }", 0, "PoLabel",
   "stringsIndex", "1"},
  // Fonts and materials of texts or shapes no longer drawn.
  {"axis graduations hidden", "PoLinearAxis { end 10 type XY }", 0, "PoLinearAxis", "gradVisibility", "VISIBILITY_OFF"},
  {"axis title hidden", "PoLinearAxis { end 10 type XY titleVisibility VISIBILITY_ON titleString \"x\" }", 0,
   "PoLinearAxis", "titleVisibility", "VISIBILITY_OFF"},
  {"angular axis graduations hidden", "PoDomain { min -1 -1 0 max 1 1 1 }\nPoAngularAxis { endAngle 6.2 }", 0,
   "PoAngularAxis", "gradVisibility", "VISIBILITY_OFF"},
  {"time axis graduations hidden",
   "PoDomain { min 0 0 0 max 12 3 1 }\n"
   "PoDateFormatMapping { date1 \"1-01-2024\" date2 \"1-01-2025\" coord1 0 coord2 12 format \"dmY\" }\n"
   "PoTimeAxis { startDate \"1-01-2024\" endDate \"31-12-2024\" }",
   0, "PoTimeAxis", "gradVisibility", "VISIBILITY_OFF"},
  {"histogram values hidden",
   "PoDomain { min 0 0 0 max 4 10 1 }\nPoSingleHistogram { end 4 value [ 3, 5, 2 ] valueVisibility VISIBILITY_ON }", 0,
   "PoSingleHistogram", "valueVisibility", "VISIBILITY_OFF"},
  {"histogram sums hidden",
   "PoDomain { min 0 0 0 max 4 20 1 }\n"
   "PoMultipleHistogram { end 4 numRows 2 numColumns 2 value [ 1, 2, 3, 4 ] sumVisibility VISIBILITY_ON }",
   0, "PoMultipleHistogram", "sumVisibility", "VISIBILITY_OFF"},
  {"histogram table of the wrong size",
   "PoDomain { min 0 0 0 max 4 20 1 }\n"
   "PoMultipleHistogram { end 4 numRows 2 numColumns 2 value [ 1, 2, 3, 4 ] color [ 1 0 0, 0 1 0 ] }",
   0, "PoMultipleHistogram", "numRows", "3"},
  {"histogram coloured by a mapping it lacks",
   "PoDomain { min 0 0 0 max 4 10 1 }\n"
   "PoSingleHistogram { end 4 value [ 3, 5, 2 ] color [ 1 0 0, 0 1 0, 0 0 1 ] coloring COLOR_LIST }",
   0, "PoSingleHistogram", "coloring", "DATA_MAPPING"},
  {"legend title hidden",
   "PoItemLegend { end 3 4 item [ \"a\", \"b\" ] titleVisibility VISIBILITY_ON titleString \"T\" titleFontSize 0.4 }",
   0, "PoItemLegend", "titleVisibility", "VISIBILITY_OFF"},
  {"legend values hidden", "PoItemLegend { end 3 4 item [ \"a\", \"b\" ] }", 0, "PoItemLegend", "valueVisibility",
   "VISIBILITY_OFF"},
  {"legend boxes hidden", "PoItemLegend { end 3 4 item [ \"a\", \"b\" ] }", 0, "PoItemLegend", "boxVisibility",
   "FALSE"},
  {"value legend values hidden", MAPPING "PoLinearValueLegend { end 3 4 }", 0, "PoLinearValueLegend", "valueVisibility",
   "VISIBILITY_OFF"},
  {"automatic value legend values hidden",
   "PoNonLinearDataMapping2 { type LINEAR_PER_LEVEL value [ 0, 10, 20 ] color [ 0 0 1, 0 1 0, 1 0 0 ] }\n"
   "PoNonLinearValueLegend2 { end 3 8 }",
   0, "PoNonLinearValueLegend2", "valueVisibility", "VISIBILITY_OFF"},
  {"pie inner values hidden", PIE, 0, "PoPieChart2D", "intAnnotValueVisibility", "FALSE"},
  {"pie outer texts hidden", PIE, 0, "PoPieChart2D", "extAnnotTextVisibility", "FALSE"},
  {"contour labels, missing value set",
   GRID_2D "PoMeshContouring { valuesIndex 0 annotIsVisible TRUE annotFontSize 0.1 }", 0, "PoMeshContouring",
   "valuesIndex", "1"},
  {"contour labels hidden", GRID_2D "PoMeshContouring { valuesIndex 0 annotIsVisible TRUE annotFontSize 0.1 }", 0,
   "PoMeshContouring", "annotIsVisible", "FALSE"},
  {"scatter, missing value set", MESH_1D MAPPING "PoScatter { colorBinding PER_VERTEX colorValuesIndex 0 }", 0,
   "PoScatter", "yValuesIndex", "1"},
  {"curve, missing value set", MESH_1D MAPPING "PoCurveLine { colorBinding PER_VERTEX colorValuesIndex 0 }", 0,
   "PoCurveLine", "yValuesIndex", "1"},
  {"3D curve markers hidden", "PoCurve3 { point [ 1 1 1, 3 2 3, 4 5 4 ] isMarkerVisible TRUE markerString \"o\" }", 0,
   "PoCurve3", "isMarkerVisible", "FALSE"},
};

class ChangeAfterBuild : public MessageCapture {};

TEST_F(ChangeAfterBuild, KitHoldsWhatANewKitGivenTheValueHolds)
{
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FieldChange change{"", c.scene, c.kit, c.kitType, c.field, c.value};
    const ChangedScene after = changedScene(change, true, 0);
    const ChangedScene before = changedScene(change, false, 0);
    ASSERT_TRUE(after.ok && before.ok) << describe(change);
    EXPECT_EQ(after.written, before.written) << describe(change);
  }
}

} // namespace
