/*
 * Builds the pie as solid wedges between the z of center and zCenter2. For each displayed slice,
 * buildParts extends the flat contour from the base class into a bottom, a top, two side walls and
 * an outer wall, all kept in one face set under the slice's name. The annotations then receive the
 * same z range.
 */
#include <Tessaro/charts/PoPieChart3D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <vector>

PO_KIT_SOURCE(PoPieChart3D);

void PoPieChart3D::initClass()
{
  PO_KIT_INIT_CLASS(PoPieChart3D, PoPieChart, "PoPieChart");
}

PoPieChart3D::PoPieChart3D() : PoPieChart(TRUE, 1.0f, 0, nullptr, nullptr, 0, nullptr)
{
  init(TRUE, SbVec3f(0.0f, 0.0f, 0.0f), 1.0f);
}

PoPieChart3D::PoPieChart3D(const SbVec3f& centerValue, float zCenter2Value, float radiusValue, short numSlices,
                           const char** texts, const float* values, int numColors, const SbColor* colors)
  : PoPieChart(FALSE, radiusValue, numSlices, texts, values, numColors, colors)
{
  init(FALSE, centerValue, zCenter2Value);
}

PoPieChart3D::~PoPieChart3D() = default;

void PoPieChart3D::init(int isDefault, const SbVec3f& centerValue, float zCenter2Value)
{
  PO_KIT_CONSTRUCTOR(PoPieChart3D);
  PO_ADD_FIELD(center, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(zCenter2, (1.0f));
  if (!isDefault) {
    if (center.getValue() != centerValue)
      center = centerValue;
    if (zCenter2.getValue() != zCenter2Value)
      zCenter2 = zCenter2Value;
  }
  PO_KIT_INIT_INSTANCE();
  watchFields({&center, &zCenter2});
  setLightModel(SoLightModel::BASE_COLOR);
  // The chart as a whole is drawn unlit, which suits text and lines; only the slices get Phong
  // lighting, so that their walls stand out from the top.
  auto* lit = new SoLightModel;
  lit->model = SoLightModel::PHONG;
  setAnyPart("sliceApp.lightModel", lit);
}

PoBase::RebuildEnd PoPieChart3D::buildParts()
{
  RebuildEnd ending = REBUILT;
  if (!prepareRebuild("PoPieChart3D::rebuild", {&center, &zCenter2}, ending))
    return ending;
  auto* slices = new SoGroup;
  auto* hints = new SoShapeHints;
  hints->vertexOrdering = SoShapeHints::CLOCKWISE;
  hints->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
  slices->addChild(hints);
  const std::vector<float> ends = sliceEnds();
  const SbVec3f c3 = center.getValue();
  const float z0 = c3[2], z1 = zCenter2.getValue();
  std::vector<SbVec3f> vertices;
  std::vector<int32_t> counts;
  for (size_t i = 0; i < m_pieChartAttr.display.size(); ++i) {
    int n = 0;
    const SbVec3f* p = slicePoints(i, ends, SbVec2f(c3[0], c3[1]), n, slices);
    // This is the slice's own centre, already shifted if the slice is translated, so the walls
    // move along with it.
    const SbVec3f& c = p[n];
    auto at = [](const SbVec3f& v, float z) { return SbVec3f(v[0], v[1], z); };
    vertices.clear();
    counts.clear();
    // Vertices and counts must grow in the same order, because the face set consumes the
    // coordinates one after the other.
    for (float z : {z0, z1}) { // bottom, top
      for (int k = 0; k <= n; ++k)
        vertices.push_back(at(p[k], z));
      counts.push_back(n + 1);
    }
    // The first and last arc points are the two rim ends; each wall joins one of them to the
    // centre over the full height.
    for (const SbVec3f& rim : {p[0], p[n - 1]}) { // walls at the start and end angle
      vertices.insert(vertices.end(), {at(c, z0), at(rim, z0), at(rim, z1), at(c, z1)});
      counts.push_back(4);
    }
    // n arc points make n - 1 quads. With n = 10 there are 2 caps of 11 vertices, 2 walls and 9
    // quads, so 13 faces and 66 vertices.
    for (int j = 0; j + 1 < n; ++j) { // outer wall
      vertices.insert(vertices.end(), {at(p[j], z0), at(p[j + 1], z0), at(p[j + 1], z1), at(p[j], z1)});
      counts.push_back(4);
    }
    auto* coords = new SoCoordinate3;
    coords->point.setValues(0, int(vertices.size()), vertices.data());
    auto* faces = new SoFaceSet;
    faces->numVertices.setValues(0, int(counts.size()), counts.data());
    faces->setName(sliceOf(m_pieChartAttr.display[i]).name.getString());
    slices->addChild(coords);
    slices->addChild(faces);
  }
  setAnyPart("slice", slices);
  finishRebuild(SbVec2f(c3[0], c3[1]), SbVec2f(z0, z1));
  return REBUILT;
}
