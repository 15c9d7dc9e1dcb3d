/*
 * Sweeps a 2D section along a spine and appends the resulting tube, with optional caps, to a
 * group. The setters only store values and array pointers, so the caller's arrays must stay valid
 * until build has run. There a single vertex grid is filled first, and sides and caps then index
 * into it. Material indices follow the spine, shifted by the start index.
 */
#include <Tessaro/helpers/PiExtrusion.h>

#include <Tessaro/meshalgo/PiGeometry.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <vector>

namespace {
SoMaterialBinding* materialBinding(SoMaterialBinding::Binding value)
{
  SoMaterialBinding* binding = new SoMaterialBinding;
  binding->value = value;
  return binding;
}
} // namespace

PiExtrusion::PiExtrusion()
  : m_beginCap(1), m_endCap(1), m_numScales(0), m_numOrientations(0), m_numSpinePoints(0), m_numSectionPoints(0),
    m_materialStartIndex(0), m_spine(nullptr), m_section(nullptr), m_scales(nullptr), m_orientations(nullptr),
    m_colorBinding(INHERITED), m_sectionAlignedSpine(1), m_primitive(TRIANGLE_STRIP_SET)
{
}

void PiExtrusion::setSpinePoints(int count, const SbVec3f* points)
{
  m_numSpinePoints = count;
  m_spine = points;
}

void PiExtrusion::setCrossSection(int count, const SbVec2f* points)
{
  m_numSectionPoints = count;
  m_section = points;
}

void PiExtrusion::setScales(int count, const SbVec2f* scales)
{
  m_numScales = count;
  m_scales = scales;
}

void PiExtrusion::setOrientations(int count, const SbRotation* orientations)
{
  m_numOrientations = count;
  m_orientations = orientations;
}

void PiExtrusion::setCapVisibility(int begin, int end)
{
  m_beginCap = begin;
  m_endCap = end;
}

void PiExtrusion::setSectionAlignedSpine(int onOff)
{
  m_sectionAlignedSpine = onOff;
}
void PiExtrusion::setPrimitive(Primitive primitive)
{
  m_primitive = primitive;
}
void PiExtrusion::setColorBinding(ColorBinding binding)
{
  m_colorBinding = binding;
}
void PiExtrusion::setMaterialStartIndex(int index)
{
  m_materialStartIndex = index;
}

void PiExtrusion::build(SoGroup* group)
{
  const int n = m_numSpinePoints, m = m_numSectionPoints;
  if (!group || n < 2 || m < 1 || !m_spine || !m_section)
    return;
  const int s0 = m_materialStartIndex;
  const bool bound = m_colorBinding == PER_PART || m_colorBinding == PER_VERTEX;

  // The test is exact equality. On a closed spine both end points take neighbours across the seam,
  // n - 2 and 1, so they share one tangent.
  const bool closed = m_spine[0] == m_spine[n - 1];
  // A two-point spine skips this loop and counts as planar whatever its z values are.
  bool planar = true;
  for (int i = 0; n > 2 && i < n; i++)
    if (m_spine[i][2] != 0.0f)
      planar = false;
  SbVec2f c(0.0f, 0.0f);
  // The section is centred on c, so scaling and rotation act about the spine point.
  pcomputePolygonCentroid2D(m_section, m, c);

  // Vertices: spine point i, section point j at i·m + j.
  SoCoordinate3* coords = new SoCoordinate3;
  coords->point.setNum(n * m);
  // Values are written straight into the field's storage; finishEditing then sends the change
  // notification once.
  SbVec3f* vertex = coords->point.startEditing();
  for (int i = 0; i < n; i++) {
    SbVec2f scale(1.0f, 1.0f);
    // A short list repeats its last entry: with 2 scales and 5 spine points, points 1 to 4 use
    // scale 1. Orientations follow the same rule.
    if (m_numScales > 0 && m_scales)
      scale = m_scales[i < m_numScales ? i : m_numScales - 1];
    const SbRotation* orientation = nullptr;
    if (m_numOrientations > 0 && m_orientations)
      orientation = &m_orientations[i < m_numOrientations ? i : m_numOrientations - 1];

    const SbVec3f& prev = i > 0 ? m_spine[i - 1] : (closed ? m_spine[n - 2] : m_spine[0]);
    const SbVec3f& next = i < n - 1 ? m_spine[i + 1] : (closed ? m_spine[1] : m_spine[n - 1]);
    // The tangent spans both neighbours: for (0,0,0), (0,1,0), (1,1,0) the middle one points along
    // (1,1,0). Coincident neighbours give no direction, and +Y then leaves the section unturned.
    SbVec3f t = next - prev;
    if (t.length() < 1e-6f)
      t.setValue(0.0f, 1.0f, 0.0f);
    else
      t.normalize();
    // The section is laid out in the XZ plane, whose normal is +Y, so turning +Y onto the tangent
    // sets it square to the spine. Without the turn it stays parallel to XZ.
    const bool turn = m_sectionAlignedSpine && planar;
    const SbRotation toSpine = turn ? SbRotation(SbVec3f(0.0f, 1.0f, 0.0f), t) : SbRotation::identity();

    for (int j = 0; j < m; j++) {
      SbVec3f v(scale[0] * (m_section[j][0] - c[0]), 0.0f, scale[1] * (m_section[j][1] - c[1]));
      SbVec3f turned;
      if (turn) {
        toSpine.multVec(v, turned);
        v = turned;
      }
      // The orientation comes after the spine turn, so it acts about the fixed axes, not the
      // turned ones.
      if (orientation) {
        orientation->multVec(v, turned);
        v = turned;
      }
      vertex[i * m + j] = m_spine[i] + v;
    }
  }
  coords->point.finishEditing();

  // Sides.
  std::vector<int32_t> index, material;
  for (int i = 0; i + 1 < n; i++) {
    if (m_primitive == FACE_SET) {
      for (int j = 0; j < m; j++) {
        // The last section point joins back to the first: with m = 4, i = 0 and j = 3 the quad is
        // 3, 7, 4, 0.
        const int j1 = j + 1 < m ? j + 1 : 0;
        index.insert(index.end(), {i * m + j, (i + 1) * m + j, (i + 1) * m + j1, i * m + j1, -1});
        if (m_colorBinding == PER_PART)
          material.push_back(s0 + i);
      }
    } else {
      for (int j = 0; j < m; j++)
        index.insert(index.end(), {i * m + j, (i + 1) * m + j});
      // Repeating the first pair closes the strip: m = 3 gives 0 3 1 4 2 5 0 3, eight vertices and
      // so 2m = 6 triangles, each needing its own material below.
      index.insert(index.end(), {i * m, (i + 1) * m, -1});
      if (m_colorBinding == PER_PART)
        material.insert(material.end(), 2 * m, s0 + i);
    }
  }
  // Since j < m, k / m recovers the spine index: with m = 4, vertex 6 belongs to spine point 1.
  // Separators stay -1 to keep both lists in step.
  if (m_colorBinding == PER_VERTEX)
    for (int32_t k : index)
      material.push_back(k < 0 ? -1 : s0 + k / m);

  if (bound)
    group->addChild(materialBinding(m_colorBinding == PER_PART ? SoMaterialBinding::PER_FACE_INDEXED
                                                               : SoMaterialBinding::PER_VERTEX_INDEXED));
  group->addChild(coords);
  if (m_primitive == FACE_SET) {
    SoIndexedFaceSet* sides = new SoIndexedFaceSet;
    sides->coordIndex.setValues(0, (int)index.size(), index.data());
    if (bound)
      sides->materialIndex.setValues(0, (int)material.size(), material.data());
    group->addChild(sides);
  } else {
    SoIndexedTriangleStripSet* sides = new SoIndexedTriangleStripSet;
    sides->coordIndex.setValues(0, (int)index.size(), index.data());
    if (bound)
      sides->materialIndex.setValues(0, (int)material.size(), material.data());
    group->addChild(sides);
  }

  // Caps.
  if (!m_beginCap && !m_endCap)
    return;
  std::vector<int32_t> capIndex, capMaterial;
  if (m_beginCap) {
    for (int j = 0; j < m; j++)
      capIndex.push_back(j);
    capMaterial.push_back(s0);
  }
  if (m_endCap) {
    // A separator is needed only between two caps; a single face ends with the list.
    if (m_beginCap)
      capIndex.push_back(-1);
    for (int j = 0; j < m; j++)
      capIndex.push_back((n - 1) * m + j);
    // Per vertex, colours belong to spine points, so the end cap takes the last point; per part
    // they belong to segments. With n = 5 that is offset 4 against 3.
    capMaterial.push_back(m_colorBinding == PER_VERTEX ? s0 + n - 1 : s0 + n - 2);
  }
  // Caps take one material per face even when the sides are coloured per vertex, so the binding is
  // set again.
  if (bound)
    group->addChild(materialBinding(SoMaterialBinding::PER_FACE_INDEXED));
  SoShapeHints* hints = new SoShapeHints;
  hints->vertexOrdering = SoShapeHints::CLOCKWISE;
  hints->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
  SoIndexedFaceSet* caps = new SoIndexedFaceSet;
  caps->coordIndex.setValues(0, (int)capIndex.size(), capIndex.data());
  if (bound)
    caps->materialIndex.setValues(0, (int)capMaterial.size(), capMaterial.data());
  group->addChild(hints);
  group->addChild(caps);
}
