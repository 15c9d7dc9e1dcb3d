/*
 * Draws the pie as flat sectors with an outline around each one. For every displayed slice,
 * buildParts takes the contour from the base class and adds one face to the slice group and one
 * closed line to the border group, both under the slice's name. The groups are then installed as
 * parts, and the base class adds the annotations just above them.
 */
#include <Tessaro/charts/PoPieChart2D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoShapeHints.h>

PO_KIT_SOURCE(PoPieChart2D);

void PoPieChart2D::initClass()
{
  PO_KIT_INIT_CLASS(PoPieChart2D, PoPieChart, "PoPieChart");
}

PoPieChart2D::PoPieChart2D() : PoPieChart(TRUE, 1.0f, 0, nullptr, nullptr, 0, nullptr)
{
  init(TRUE, SbVec2f(0.0f, 0.0f));
}

PoPieChart2D::PoPieChart2D(const SbVec2f& centerValue, float radiusValue, short numSlices, const char** texts,
                           const float* values, int numColors, const SbColor* colors)
  : PoPieChart(FALSE, radiusValue, numSlices, texts, values, numColors, colors)
{
  init(FALSE, centerValue);
}

PoPieChart2D::~PoPieChart2D() = default;

void PoPieChart2D::init(int isDefault, const SbVec2f& centerValue)
{
  // Both constructors end here, after the base class has declared its own fields and parts.
  PO_KIT_CONSTRUCTOR(PoPieChart2D);
  PO_ADD_FIELD(center, (0.0f, 0.0f));
  if (!isDefault && center.getValue() != centerValue)
    center = centerValue;
  PO_KIT_INIT_INSTANCE();
  watchFields({&center});
  setLightModel(SoLightModel::BASE_COLOR);
}

PoBase::RebuildEnd PoPieChart2D::buildParts()
{
  RebuildEnd ending = REBUILT;
  if (!prepareRebuild("PoPieChart2D::rebuild", {&center}, ending))
    return ending;
  auto* slices = new SoGroup;
  auto* hints = new SoShapeHints;
  // A slice of more than half a turn is a concave polygon, which would be filled wrongly if the
  // faces were declared convex.
  hints->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
  slices->addChild(hints);
  auto* outlines = new SoGroup;
  const std::vector<float> ends = sliceEnds();
  const float r = radius.getValue();
  for (size_t i = 0; i < m_pieChartAttr.display.size(); ++i) {
    int n = 0;
    const SbVec3f* points = slicePoints(i, ends, center.getValue(), n, slices);
    const SbString& name = sliceOf(m_pieChartAttr.display[i]).name;
    auto* coords = new SoCoordinate3;
    coords->point.setValues(0, n + 1, points);
    auto* face = new SoFaceSet;
    face->numVertices.setValue(n + 1);
    face->setName(name.getString());
    slices->addChild(coords);
    slices->addChild(face);

    auto* outlineCoords = new SoCoordinate3;
    // A line set does not close itself, so the first point is repeated: 10 arc points and the
    // centre make 11 points, and the outline takes 12.
    outlineCoords->point.setNum(n + 2);
    SbVec3f* outline = outlineCoords->point.startEditing();
    // The outline is raised a little, in proportion to the radius, so that it does not flicker
    // against the face.
    for (int k = 0; k <= n; ++k)
      outline[k].setValue(points[k][0], points[k][1], r * 0.0001f);
    outline[n + 1] = outline[0];
    outlineCoords->point.finishEditing();
    auto* line = new SoLineSet;
    line->numVertices.setValue(n + 2);
    line->setName(name.getString());
    outlines->addChild(outlineCoords);
    outlines->addChild(line);
  }
  setAnyPart("slice", slices);
  setAnyPart("sliceBorder", outlines);
  // The pie has no thickness, so the annotations get a thin range above the outlines.
  finishRebuild(center.getValue(), SbVec2f(0.001f * r, 0.0015f * r));
  return REBUILT;
}
