/*
 * Traces isolines of a 2D mesh's per-node values and turns them into Inventor line sets, split
 * into major and minor lines, with optional value texts along the major ones. buildParts checks
 * its inputs, traces the lines and hands them with the mesh boundary to drawContourLines, which
 * scales them for display when texts are wanted and sorts them by their position in the isovalue
 * list. AnnotationPass then places the texts one major line after another and builds the parts,
 * optionally cutting lines where texts stand. Lines are passed on as pointers into one vector,
 * which must not be resized while they are in use. preRebuild has to run first, because it
 * resolves the number format and text attributes that the pass reads.
 */
#include <Tessaro/meshnodes/PoMeshContouring.h>

#include "ValuesSetCheck.h"
#include "internal/NodeLabel.h"
#include "internal/GeneratedParts.h"
#include "internal/RebuildContext.h"

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/helpers/PiNumericFormat.h>
#include <Tessaro/helpers/PiText.h>
#include <Tessaro/mesh/PbMesh2D.h>
#include <Tessaro/meshalgo/PiContouringLines.h>
#include <Tessaro/meshalgo/PiGeometry.h>

#include <Inventor/SbRotation.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

PO_KIT_SOURCE(PoMeshContouring);

void PoMeshContouring::initClass()
{
  PO_KIT_INIT_CLASS(PoMeshContouring, PoMesh2D, "PoMesh2D");
}

PoMeshContouring::PoMeshContouring() : m_defaultFormat(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0)
{
  PO_KIT_CONSTRUCTOR(PoMeshContouring);
  PO_ADD_FIELD(majorPeriod, (3));
  PO_ADD_FIELD(firstMajor, (1));
  PO_ADD_FIELD(annotIsVisible, (FALSE));
  PO_ADD_FIELD(annotPath, (TANGENTIAL_PATH));
  PO_ADD_FIELD(annotCrossStatus, (CROSS_CONTOUR));
  PO_ADD_FIELD(annotIsBackground, (FALSE));
  PO_ADD_FIELD(annotIsContourClip, (FALSE));
  PO_ADD_FIELD(annotGap, (1.0f));
  PO_ADD_FIELD(annotClippingPolygon, (SbVec2f(0.0f, 0.0f)));
  PO_ADD_FIELD(annotFontSize, (0.0f));
  PO_DEFINE_ENUM_VALUE(AnnotPath, TANGENTIAL_PATH);
  PO_DEFINE_ENUM_VALUE(AnnotPath, HORIZONTAL_PATH);
  PO_DEFINE_ENUM_VALUE(AnnotPath, VERTICAL_PATH);
  PO_SET_ENUM_TYPE(annotPath, AnnotPath);
  PO_DEFINE_ENUM_VALUE(AnnotCrossStatus, CROSS_CONTOUR);
  PO_DEFINE_ENUM_VALUE(AnnotCrossStatus, CROSS_MINOR_CONTOUR);
  PO_DEFINE_ENUM_VALUE(AnnotCrossStatus, DONT_CROSS_CONTOUR);
  PO_SET_ENUM_TYPE(annotCrossStatus, AnnotCrossStatus);

  // The transform hangs directly under alternateRep ahead of the separators, so its matrix applies
  // to the line, box and text groups alike. Each of those groups sits with its own appearance kit
  // under a separator, which keeps one group's material or font from leaking into the next.
  PO_ADD_PART(transform, SoMatrixTransform, "alternateRep", "");
  PO_ADD_HIDDEN_PART(majorContourLineSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(majorContourLineApp, SoAppearanceKit, "majorContourLineSep", "");
  PO_ADD_PART(majorContourLine, SoGroup, "majorContourLineSep", "");
  PO_ADD_HIDDEN_PART(minorContourLineSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(minorContourLineApp, SoAppearanceKit, "minorContourLineSep", "");
  PO_ADD_PART(minorContourLine, SoGroup, "minorContourLineSep", "");
  PO_ADD_HIDDEN_PART(annotBackgroundSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(annotBackgroundApp, SoAppearanceKit, "annotBackgroundSep", "");
  PO_ADD_PART(annotBackground, SoGroup, "annotBackgroundSep", "");
  PO_ADD_HIDDEN_PART(annotBackgroundBorderSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(annotBackgroundBorderApp, SoAppearanceKit, "annotBackgroundBorderSep", "");
  PO_ADD_PART(annotBackgroundBorder, SoGroup, "annotBackgroundBorderSep", "");
  PO_ADD_HIDDEN_PART(annotTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(annotTextApp, SoAppearanceKit, "annotTextSep", "");
  PO_ADD_PART(annotText, SoGroup, "annotTextSep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&majorPeriod, &firstMajor, &annotIsVisible, &annotPath, &annotCrossStatus, &annotIsBackground,
               &annotIsContourClip, &annotGap, &annotClippingPolygon, &annotFontSize});
  dependsOn({PoIsovaluesListElement::getClassStackIndex()});
  // The condition is a lambda that reads annotIsVisible when it is called, so this dependency
  // follows the field's current value rather than the one it had at construction. The isovalues
  // dependency above has no such condition, because lines are drawn with or without texts.
  dependsOn({PoMiscTextAttrElement::getClassStackIndex(), PoNumericDisplayFormatElement::getClassStackIndex()},
            [this] { return annotIsVisible.getValue() != FALSE; });
  set("annotTextApp.lightModel", "model BASE_COLOR");
  set("annotBackgroundApp.lightModel", "model BASE_COLOR");
  // The texts keep their proportions in the domain's display space: a new domain redraws.
  setDomainUsedForRebuild(TRUE);
  setLightModel(SoLightModel::PHONG);
}

PoMeshContouring::~PoMeshContouring()
{
  releaseAttribute(m_format, &m_defaultFormat);
  releaseAttribute(m_textAttr, &m_defaultTextAttr);
}

// ---------------------------------------------------------------------------------------------
// Attributes

void PoMeshContouring::setFormat(PbNumericDisplayFormat* format)
{
  setAttribute(m_format, &m_defaultFormat, format);
  touchKit();
}

const PbNumericDisplayFormat* PoMeshContouring::getFormat() const
{
  return currentAttribute<PoNumericDisplayFormatElement>(m_format, &m_defaultFormat);
}

void PoMeshContouring::setMiscTextAttr(PbMiscTextAttr* attr)
{
  setAttribute(m_textAttr, &m_defaultTextAttr, attr);
  touchKit();
}

const PbMiscTextAttr* PoMeshContouring::getMiscTextAttr() const
{
  return currentAttribute<PoMiscTextAttrElement>(m_textAttr, &m_defaultTextAttr);
}

void PoMeshContouring::basicObjectChange(PbBase* obj)
{
  inherited::basicObjectChange(obj);
  attributeChanged(obj, m_format, &m_defaultFormat);
  attributeChanged(obj, m_textAttr, &m_defaultTextAttr);
}

void PoMeshContouring::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  // Names the same sixteen parts as the constructor declares: the transform and five groups of
  // separator, appearance and geometry. A part added there belongs here as well.
  setPartsDefault({&transform, &majorContourLineSep, &majorContourLineApp, &majorContourLine, &minorContourLineSep,
                   &minorContourLineApp, &minorContourLine, &annotBackgroundSep, &annotBackgroundApp, &annotBackground,
                   &annotBackgroundBorderSep, &annotBackgroundBorderApp, &annotBackgroundBorder, &annotTextSep,
                   &annotTextApp, &annotText});
}

void PoMeshContouring::preRebuild()
{
  inherited::preRebuild();
  // Read from the state only for the annotations, the one use.
  const bool annotated = annotIsVisible.getValue() != FALSE;
  m_resolvedFormat = annotated ? getFormat() : m_format;
  // AnnotationPass::run dereferences this pointer without a test. It is reached only when
  // annotIsVisible is set, in which case the value comes from getMiscTextAttr rather than from the
  // raw member.
  m_resolvedTextAttr = annotated ? getMiscTextAttr() : m_textAttr;
}

// ---------------------------------------------------------------------------------------------
// Rebuild

void PoMeshContouring::clearGeneratedParts()
{
  // Runs at the start of each buildParts, so an early return leaves nothing of the previous
  // drawing behind. The transform matters most: it is set again only when the geometry is scaled,
  // and a stale matrix would displace unscaled lines.
  for (const char* part :
       {"majorContourLine", "minorContourLine", "annotBackground", "annotBackgroundBorder", "transform", "annotText"})
    setAnyPart(part, nullptr);
  tessaro::generatedparts::clearAppearancePart(*this, "annotTextApp", "font");
}

int PoMeshContouring::period() const
{
  // A period of zero or less counts as 1, which makes every line major and keeps the remainder in
  // isMajor from dividing by zero.
  const int p = majorPeriod.getValue();
  return p > 0 ? p : 1;
}

int PoMeshContouring::isMajor(const Line& line) const
{
  // A signed remainder of 0: positions below firstMajor follow the same period.
  const int n = line.isoIndex + 1;
  // Positions are counted from 1. With firstMajor 1 and majorPeriod 3, indices 0, 3 and 6 give n =
  // 1, 4 and 7, hence remainder 0 and major lines. With firstMajor 5, index 1 gives (2 - 5) % 3 =
  // 0 and is major too.
  return (n - int(firstMajor.getValue())) % period() == 0;
}

namespace {

bool isFinite(const Ppoint3& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The runs of finite points of a traced polyline, as lines of the list value at `position`.
void appendRuns(const Ppoint_list3& traced, float value, int position, std::vector<PoMeshContouring::Line>& lines)
{
  PoMeshContouring::Line run{{}, value, position};
  // The loop goes one step past the last point so that a run reaching the end is flushed by the
  // same code as one ended by a gap. Two finite points, a NaN, then three finite points give two
  // lines, of 2 and 3 points.
  for (int k = 0; k <= traced.num_points; ++k) {
    if (k < traced.num_points && isFinite(traced.points[k])) {
      run.points.push_back(traced.points[k]);
      continue;
    }
    // A lone point makes no line. Later code relies on this: boxOf reads points[0], and
    // annotateLine reads points k and k + 1.
    if (run.points.size() >= 2)
      lines.push_back(run);
    run.points.clear();
  }
}

} // namespace

PoBase::RebuildEnd PoMeshContouring::buildParts()
{
  clearGeneratedParts();
  const PbMesh2D* mesh = m_resolvedMesh2D;
  const int index = getValuesIndex();
  // values stays null without a mesh, with a negative index, or when the set is not bound per
  // node, so the single test on values below covers these cases.
  const float* values =
    mesh && index >= 0 && mesh->getValuesBinding(index) == PbMesh::PER_NODE ? mesh->getValuesSet(index) : nullptr;
  if (!mesh || mesh->isEmpty() || !m_resolvedIsovaluesList || !values) {
    // A plain mistake that leaves nothing drawn says why (a missing set the colouring asked for
    // has said so already).
    if (mesh && !mesh->isEmpty() && !m_resolvedIsovaluesList)
      PoDebugError::postWarning("PoMeshContouring::rebuild",
                                "%s: no isovalues list (setIsovaluesList, or a PoIsovaluesList before the kit); no "
                                "contour line drawn",
                                tessaro::nodelabel::of(this));
    else if (mesh && !mesh->isEmpty() && !values && !meshcheck::colouringSetMissing(*this, mesh))
      PoDebugError::postWarning("PoMeshContouring::rebuild",
                                "%s: valuesIndex %d names no values set of the mesh bound per node (its sets: %s); no "
                                "contour line drawn",
                                tessaro::nodelabel::of(this), int(valuesIndex.getValue()),
                                meshcheck::valuesSetIndices(*mesh).c_str());
    m_effectiveColoring = COLOR_INHERITED;
    return REBUILT;
  }

  int count = 0, isRegular = 0;
  float min = 0.0f, max = 0.0f, step = 0.0f;
  const float* isovalues = m_resolvedIsovaluesList->getIsoList(count, min, max, step, isRegular);
  // A private copy of the list, empty when the list is null or has no values. AnnotationPass reads
  // it for the number format and to find a line's neighbouring values.
  m_isovalues.assign(isovalues, isovalues + (isovalues && count > 0 ? count : 0));

  // A null z means a flat drawing. The same test decides the is3D argument of drawContourLines and
  // the zero height given to boundary points in getMeshLimit.
  const float* z = getNodesZ(mesh);
  if (!m_contouringLines)
    m_contouringLines = new PiContouringLines;
  m_contouringLines->setMesh(mesh, z);
  m_contouringLines->setDataMapping(m_resolvedDataMapping);
  m_contouringLines->setIsovaluesList(m_resolvedIsovaluesList);
  Tisoline_list traced{nullptr, nullptr, 0, nullptr};
  m_contouringLines->getLines(values, z, &traced);

  // Each line stands for its list value; a traced piece through a non-finite height is cut.
  std::vector<Line> lines;
  for (int k = 0; k < traced.num_isolines; ++k) {
    // The value is looked up in m_isovalues by position, so lines of one position carry
    // bit-identical floats. The exact comparisons in crossesNeighbour and cutLines depend on that.
    // A traced line without a valid position is dropped.
    const int position = traced.isoIndices ? traced.isoIndices[k] : -1;
    if (position < 0 || position >= int(m_isovalues.size()))
      continue;
    appendRuns(traced.isolines[k], m_isovalues[size_t(position)], position, lines);
  }
  std::vector<std::vector<Ppoint3>> limits = getMeshLimit(mesh, z);
  drawContourLines(lines, limits, z != nullptr);
  return REBUILT;
}

std::vector<std::vector<Ppoint3>> PoMeshContouring::getMeshLimit(const PbMesh2D* mesh, const float* z) const
{
  std::vector<std::vector<Ppoint3>> limits;
  PbArrayOfInt limitNodes, limitSizes;
  mesh->getLimitIndices(limitNodes, limitSizes);
  const PbArrayOfInt& nodes = limitNodes;
  const PbArrayOfInt& sizes = limitSizes;
  const int numNodes = mesh->getNumNodes();
  // Limits are stored end to end in nodes, with their lengths in sizes. start advances by the
  // declared size even when the inner loop stopped early, so a bad node in one limit does not
  // shift the reading of the next.
  for (int l = 0, start = 0; l < sizes.getNum(); start += sizes[l], ++l) {
    std::vector<Ppoint3> limit;
    // Running k up to and including the size, with the modulo, repeats the first node to close the
    // limit. A size of 4 starting at 10 reads entries 10, 11, 12, 13 and 10 again, giving 5 points
    // and 4 segments.
    for (int k = 0; k <= sizes[l] && start + (k % sizes[l]) < nodes.getNum(); ++k) {
      const int node = nodes[start + k % sizes[l]];
      if (node < 0 || node >= numNodes)
        break;
      const SbVec3f p = mesh->getNodeCoord(node);
      limit.push_back({p[0], p[1], z ? z[node] : 0.0f});
    }
    if (limit.size() >= 2)
      limits.push_back(limit);
  }
  return limits;
}

// Builds one polyline per entry and copies the points, so the Line objects may go away once it
// returns. An empty list is allowed and gives a group that draws nothing. The group comes back
// with no reference held; the caller hands it to a part.
SoGroup* PoMeshContouring::lineGroup(const std::vector<const Line*>& lines) const
{
  SoGroup* group = new SoGroup;
  const int coloured = m_effectiveColoring != COLOR_INHERITED && m_resolvedDataMapping;
  SoCoordinate3* coordinate = new SoCoordinate3;
  SoLineSet* lineSet = new SoLineSet;
  std::vector<SbVec3f> points;
  std::vector<int32_t> counts;
  for (const Line* line : lines) {
    for (const Ppoint3& p : line->points)
      points.emplace_back(p.x, p.y, p.z);
    counts.push_back(int32_t(line->points.size()));
  }
  coordinate->point.setValues(0, int(points.size()), points.data());
  lineSet->numVertices.setValues(0, int(counts.size()), counts.data());
  // setValues does not shorten a field, and numVertices starts with one entry meaning "the
  // remaining vertices". With an empty list, setNum(0) is what removes that entry.
  lineSet->numVertices.setNum(int(counts.size()));
  if (coloured) {
    SoMaterial* material = new SoMaterial;
    const int withTransparency = m_resolvedDataMapping->isTransparencyEnabled();
    const int n = int(lines.size());
    material->diffuseColor.setNum(n);
    if (withTransparency)
      material->transparency.setNum(n);
    for (int k = 0; k < n; ++k) {
      SbColor color;
      float transparency = 0.0f;
      // Material k belongs to polyline k: this loop and the vertex counts walk lines in the same
      // order. Changing one order without the other would colour the wrong lines.
      getMappedColor(lines[size_t(k)]->value, color, withTransparency ? &transparency : nullptr);
      material->diffuseColor.set1Value(k, color);
      if (withTransparency)
        material->transparency.set1Value(k, transparency);
    }
    SoMaterialBinding* binding = new SoMaterialBinding;
    // For a line set, PER_FACE takes one material per polyline, not per segment, which matches the
    // n materials filled above.
    binding->value.setValue(SoMaterialBinding::PER_FACE);
    group->addChild(material);
    group->addChild(binding);
  }
  group->addChild(coordinate);
  group->addChild(lineSet);
  return group;
}

// ---------------------------------------------------------------------------------------------
// Annotations

namespace {

float length2D(const Ppoint3& a, const Ppoint3& b)
{
  return std::hypot(b.x - a.x, b.y - a.y);
}

Plimit boxOf(const Ppoint* corners, int n)
{
  // Reads corners[0] before anything else, so there must be at least one corner. The overload for
  // a vector of points has the same precondition.
  Plimit box{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
  pcomputePolygonBBox2D(corners, n, &box);
  return box;
}

Plimit boxOf(const std::vector<Ppoint3>& points)
{
  Plimit box{points[0].x, points[0].x, points[0].y, points[0].y};
  const Ppoint_list3 list{int(points.size()), const_cast<Ppoint3*>(points.data())};
  pcomputePolygonBBox2D(&list, &box);
  return box;
}

// Makes a view, not a copy: the list points into the vector and is valid only while that vector is
// neither resized nor destroyed. The const_cast is there because the list type holds a non-const
// pointer.
Ppoint_list3 listOf(const std::vector<Ppoint3>& points)
{
  return {int(points.size()), const_cast<Ppoint3*>(points.data())};
}

} // namespace

namespace {

/// The segments of the mesh limits in buckets of a regular grid over their box, so that a text
/// box is tested against the few segments near it rather than every boundary segment.
class LimitSegments {
public:
  // Works in two passes: the first finds the bounds and counts the finite points, the second files
  // the segments. The buckets keep pointers into limits, so the vectors must outlive this object
  // and stay unchanged.
  explicit LimitSegments(const std::vector<std::vector<Ppoint3>>& limits)
  {
    size_t count = 0;
    bool first = true;
    for (const std::vector<Ppoint3>& limit : limits)
      for (const Ppoint3& p : limit) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
          continue;
        if (first) {
          m_box = {p.x, p.x, p.y, p.y};
          first = false;
        }
        m_box = {std::min(m_box.xmin, p.x), std::max(m_box.xmax, p.x), std::min(m_box.ymin, p.y),
                 std::max(m_box.ymax, p.y)};
        ++count;
      }
    // Without a finite point there is no grid. m_buckets stays empty, and crosses then answers
    // FALSE at once.
    if (first)
      return;
    // Aims at about four points per bucket, between 1 and 256 buckets a side. For 400 points,
    // sqrt(400 / 4) = 10 gives a 10 by 10 grid; the cap is reached at 262144 points.
    m_size = std::max(1, std::min(256, int(std::sqrt(double(count) / 4.0))));
    m_buckets.resize(size_t(m_size) * size_t(m_size));
    for (const std::vector<Ppoint3>& limit : limits)
      for (size_t k = 0; k + 1 < limit.size(); ++k) {
        const Ppoint3& a = limit[k];
        const Ppoint3& b = limit[k + 1];
        int i0, i1, j0, j1;
        if (!range({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)}, i0, i1, j0, j1))
          continue;
        // A segment is filed in every bucket its bounding box covers, so a query finds it
        // whichever of them it looks at. Storing the address of its first point is enough, since
        // the second point follows it in the vector; crosses relies on this when it passes a
        // polyline of 2 points.
        for (int i = i0; i <= i1; ++i)
          for (int j = j0; j <= j1; ++j)
            m_buckets[size_t(i) * size_t(m_size) + size_t(j)].push_back(&a);
      }
  }

  /// TRUE when a limit segment meets a side of the quadrilateral `corners` (bounding box `box`).
  int crosses(const Ppoint* corners, const Plimit& box) const
  {
    int i0, i1, j0, j1;
    if (m_buckets.empty() || !range(box, i0, i1, j0, j1))
      return FALSE;
    // A segment lying in several buckets can be tested more than once, which costs time but cannot
    // change a yes or no answer.
    for (int i = i0; i <= i1; ++i)
      for (int j = j0; j <= j1; ++j)
        for (const Ppoint3* segment : m_buckets[size_t(i) * size_t(m_size) + size_t(j)])
          if (pintersParaPolyline2D(corners, segment, 2))
            return TRUE;
    return FALSE;
  }

private:
  // The buckets a box covers; false when it misses the grid (or is no number).
  bool range(const Plimit& box, int& i0, int& i1, int& j0, int& j1) const
  {
    // Written as the negation of an overlap so that a NaN in the box, for which each comparison is
    // false, is rejected here instead of reaching the conversion to int.
    if (!(box.xmax >= m_box.xmin && box.xmin <= m_box.xmax && box.ymax >= m_box.ymin && box.ymin <= m_box.ymax))
      return false;
    const float w = (m_box.xmax - m_box.xmin) / float(m_size);
    const float h = (m_box.ymax - m_box.ymin) / float(m_size);
    // Clamping puts values on or beyond the edge in the outermost bucket. With bounds 0 to 10 and
    // 5 buckets, 10 / 2 gives 5, clamped to 4. When the limits have no extent along an axis, the
    // step is zero and cell 0 serves for everything.
    auto cell = [this](float v, float min, float step) {
      if (!(step > 0.0f))
        return 0;
      return std::max(0, std::min(m_size - 1, int((v - min) / step)));
    };
    i0 = cell(box.xmin, m_box.xmin, w);
    i1 = cell(box.xmax, m_box.xmin, w);
    j0 = cell(box.ymin, m_box.ymin, h);
    j1 = cell(box.ymax, m_box.ymin, h);
    return true;
  }

  Plimit m_box{0, 0, 0, 0};
  int m_size = 0;
  std::vector<std::vector<const Ppoint3*>> m_buckets;
};

} // namespace

/// One placed annotation: its test box (after the 3D tilt), its value and the 2D bounding box
/// of the test box before the tilt.
struct PoMeshContouring::Annotation {
  Ppoint3 corners[4];
  float value;
  Plimit box;
};

/// The annotation pass of one rebuild: places the texts of the major lines and builds the
/// parts majorContourLine, annotText and, as asked, minorContourLine and the boxes.
class PoMeshContouring::AnnotationPass {
public:
  AnnotationPass(PoMeshContouring& kit, int is3D, int isNormalised, const SoMFVec2f& clip)
    : m_kit(kit), m_is3D(is3D), m_isNormalised(isNormalised), m_clip(clip)
  {
  }

  void run(const std::vector<const Line*>& major, const std::vector<const Line*>& minorToCut,
           const std::vector<Line>& all, const std::vector<std::vector<Ppoint3>>& limits);

private:
  float referenceSize() const;
  /// The segment index reached from point `from` after walking `distance` along the line, and
  /// the length walked.
  static int walk(const std::vector<Ppoint3>& points, int from, float distance, float& walked);
  int candidateDirection(const Line& line, int k, const Ppoint3& centre, float halfWidth, SbVec2f& u, Ppoint3& p1,
                         Ppoint3& p2) const;
  int fitsClip(const Ppoint* test, const Plimit& testBox) const;
  int crossesLimit(const Ppoint* test, const Plimit& testBox) const;
  int overlapsAnnotation(const Plimit& testBox) const;
  int crossesNeighbour(const Line& line, const Plimit& testBox, const Ppoint* test);
  void annotateLine(const Line& line);
  void tilt(const Line& line, const Ppoint3& c, const Ppoint3& p1, const Ppoint3& p2, int tangential, Ppoint3* text,
            Ppoint3* test) const;
  void drawAnnotation(const char* text, const Ppoint3& c, const Ppoint3* corners);
  SoGroup* cutLines(const std::vector<const Line*>& lines);

  PoMeshContouring& m_kit;
  int m_is3D;
  int m_isNormalised;
  // Held by reference: the field in drawContourLines must live as long as the pass, and its points
  // are already in the scaled space when they are read.
  const SoMFVec2f& m_clip;
  int m_hasClip = FALSE;
  Plimit m_clipBox{0, 0, 0, 0};
  std::unique_ptr<LimitSegments> m_limitSegments;
  const std::vector<Line>* m_all = nullptr;
  // The lines a text must not cross: the major ones for CROSS_MINOR_CONTOUR, the whole set for
  // DONT_CROSS_CONTOUR, and none otherwise. The two tables below run parallel to it and cache each
  // line's bounds, computed at the first need.
  std::vector<const Line*> m_scanned;
  std::vector<Plimit> m_scannedBoxes;
  std::vector<char> m_isScannedBoxKnown;
  std::vector<Annotation> m_annotations;
  std::vector<const Line*> m_majorDrawn;
  PiNumericFormat m_numbers;
  PiText m_text;
  SoGroup* m_textGroup = nullptr;
  SoCoordinate3* m_background = nullptr;
  SoCoordinate3* m_border = nullptr;
  float m_gap = 0.0f;
  float m_fontSize = 0.0f;
  // Distance along a line at which the search for its first text starts. It carries over from line
  // to line, so successive lines get their first texts at shifted places.
  float m_stagger = 0.0f;
};

// Gives the length that annotGap and annotFontSize are fractions of, in the same space as the
// lines. A clipping polygon takes precedence over the domain, and without either the fractions are
// plain lengths. For a size of 100, the default font fraction 0.04 gives a height of 4.
float PoMeshContouring::AnnotationPass::referenceSize() const
{
  if (m_hasClip)
    return std::max(m_clipBox.xmax - m_clipBox.xmin, m_clipBox.ymax - m_clipBox.ymin);
  const PbDomain* domain = m_kit.getDomain();
  if (!domain)
    return 1.0f;
  const float dx = domain->getDeltaX(), dy = domain->getDeltaY(), dz = domain->getDeltaZ();
  // Without scaling, the extents that matter are equal within the tolerance of drawContourLines,
  // so dx stands for them all.
  if (!m_isNormalised)
    return dx;
  switch (domain->getTransformType()) {
  case PbDomain::TRANSFORM_01: return 1.0f;
  case PbDomain::SCALE_X_FIXED: return dx;
  case PbDomain::SCALE_Y_FIXED: return dy;
  case PbDomain::SCALE_Z_FIXED: return dz;
  default:
    if (dx > dy && dx > dz)
      return dx;
    if (dy > dx && dy > dz)
      return dy;
    return dz;
  }
}

// Advances by whole segments, so the walk may overshoot. On six points spaced 1 apart, a distance
// of 2.5 from point 0 ends at segment 3 with 3 walked. The result never passes the last segment,
// so k and k + 1 stay valid; walked < distance on return tells the caller that the line ran out.
int PoMeshContouring::AnnotationPass::walk(const std::vector<Ppoint3>& points, int from, float distance, float& walked)
{
  walked = 0.0f;
  int k = from;
  const int last = int(points.size()) - 2;
  while (walked < distance && k < last) {
    walked += length2D(points[size_t(k)], points[size_t(k) + 1]);
    ++k;
  }
  return k;
}

int PoMeshContouring::AnnotationPass::candidateDirection(const Line& line, int k, const Ppoint3& centre,
                                                         float halfWidth, SbVec2f& u, Ppoint3& p1, Ppoint3& p2) const
{
  // The two fixed paths leave p1 and p2 as the caller set them, equal to the centre. tilt
  // therefore finds the slope another way for them.
  switch (m_kit.annotPath.getValue()) {
  case HORIZONTAL_PATH: u.setValue(1.0f, 0.0f); return TRUE;
  case VERTICAL_PATH: u.setValue(0.0f, -1.0f); return TRUE;
  default: break;
  }
  const Ppoint_list3 list = listOf(line.points);
  // The tangent is the chord between the two points where the line leaves a sphere of half the
  // text width around the centre, so the text follows the line over its own length rather than one
  // short segment. If they are not found, the place is refused.
  if (!ppolylineIntersSphere3D(&list, k, &centre, halfWidth * halfWidth, &p1, &p2))
    return FALSE;
  u.setValue(p2.x - p1.x, p2.y - p1.y);
  if (u.normalize() == 0.0f)
    return FALSE;
  // Turns the direction towards +x so that the text does not run right to left: (-0.8, 0.6)
  // becomes (0.8, -0.6). An exactly vertical direction is kept as it is.
  if (u[0] < 0.0f)
    u = -u;
  return TRUE;
}

int PoMeshContouring::AnnotationPass::fitsClip(const Ppoint* test, const Plimit& testBox) const
{
  if (!m_hasClip)
    return TRUE;
  if (!pintersBBox2D(&m_clipBox, &testBox))
    return FALSE;
  // Parity rule: a corner whose scan line gives an even count is outside the polygon. One such
  // corner is enough to refuse the place.
  for (int c = 0; c < 4; ++c)
    if (pscanLine2D(&test[c], &m_clip) % 2 == 0)
      return FALSE;
  return TRUE;
}

int PoMeshContouring::AnnotationPass::crossesLimit(const Ppoint* test, const Plimit& testBox) const
{
  return m_limitSegments->crosses(test, testBox);
}

int PoMeshContouring::AnnotationPass::overlapsAnnotation(const Plimit& testBox) const
{
  // Bounding boxes only, as placed: a few thousand texts at most on a readable map.
  for (const Annotation& placed : m_annotations)
    if (pintersBBox2D(&placed.box, &testBox))
      return TRUE;
  return FALSE;
}

// Checks the line's own value and the values next to it in the list, not each scanned line. For
// CROSS_MINOR_CONTOUR the neighbours are one period away, since m_scanned then holds major lines.
// With 10 values, period 3 and firstMajor 1, index 3 looks at 6 and 0, and index 9 at 0 (wrapped)
// and 6.
int PoMeshContouring::AnnotationPass::crossesNeighbour(const Line& line, const Plimit& testBox, const Ppoint* test)
{
  const int status = m_kit.annotCrossStatus.getValue();
  if (status != CROSS_MINOR_CONTOUR && status != DONT_CROSS_CONTOUR)
    return FALSE;
  const std::vector<float>& iso = m_kit.m_isovalues;
  const int n = int(iso.size());
  const int i = line.isoIndex;
  const int step = status == DONT_CROSS_CONTOUR ? 1 : m_kit.period();
  // Lines keep their list positions, so none lies beyond the list: the neighbours wrap round.
  const int above = i + step <= n - 1 ? i + step : (status == DONT_CROSS_CONTOUR ? (i + 1) % n : 0);
  const int lowest = status == DONT_CROSS_CONTOUR ? 0 : std::max(0, int(m_kit.firstMajor.getValue()) - 1);
  const int below = i - step >= lowest ? i - step : n - 1;
  const float values[3] = {line.value, iso[size_t(above)], iso[size_t(below)]};
  for (size_t k = 0; k < m_scanned.size(); ++k) {
    const Line* other = m_scanned[k];
    // The line itself is recognised by address, which works because major and the full set refer
    // to the same Line objects. Another piece with the same value is still tested.
    if (other == &line || (other->value != values[0] && other->value != values[1] && other->value != values[2]))
      continue;
    if (!m_isScannedBoxKnown[k]) {
      m_scannedBoxes[k] = boxOf(other->points);
      m_isScannedBoxKnown[k] = 1;
    }
    if (pintersBBox2D(&m_scannedBoxes[k], &testBox) &&
        pintersParaPolyline2D(test, other->points.data(), int(other->points.size())))
      return TRUE;
  }
  return FALSE;
}

// Turns both boxes about the centre c so that they lie along the slope of the line. They arrive
// flat, with z at 0, and take the height of c after the turn. In 2D the direction f stays zero, so
// the rotation is the identity and z remains 0.
void PoMeshContouring::AnnotationPass::tilt(const Line& line, const Ppoint3& c, const Ppoint3& p1, const Ppoint3& p2,
                                            int tangential, Ppoint3* text, Ppoint3* test) const
{
  SbVec3f f(0.0f, 0.0f, 0.0f);
  if (m_is3D) {
    Ppoint3 first = p1, second = p2;
    if (!tangential) {
      // The line's first and last crossings of the text box outline.
      Ppoint3 outline[5];
      for (int k = 0; k < 4; ++k)
        outline[k] = text[k];
      outline[4] = text[0];
      const Ppoint_list3 a = listOf(line.points);
      const Ppoint_list3 b{5, outline};
      int capacity = 8;
      // The buffers and their capacity are passed by address, so the call may put other blocks in
      // their place. That is why they come from malloc and why the variables are freed as they
      // stand after the call.
      Ppoint_list3 found{0, static_cast<Ppoint3*>(std::malloc(sizeof(Ppoint3) * 8))};
      int* segA = static_cast<int*>(std::malloc(sizeof(int) * 8));
      int* segB = static_cast<int*>(std::malloc(sizeof(int) * 8));
      pintersPolygons2D(&a, &b, &capacity, &found, &segA, &segB);
      if (found.num_points >= 2) {
        first = found.points[0];
        second = found.points[found.num_points - 1];
      } else {
        // With fewer than two crossings there is no slope to measure. Equal points make f zero,
        // and the boxes stay level.
        first = second = c;
      }
      std::free(found.points);
      std::free(segA);
      std::free(segB);
    }
    f.setValue(first.x - second.x, first.y - second.y, first.z - second.z);
    if (f.normalize() > 0.0f && f[0] < 0.0f)
      f = -f;
  }
  // The axis is horizontal and perpendicular to the line's plan direction, and the turn lifts that
  // direction by asin(f[2]). For f = (0.8, 0, 0.6), a corner 10 to the right of c moves to 8 right
  // and 6 up. A vertical f leaves no axis and gives no turn.
  const SbVec3f axis(-f[1], f[0], 0.0f);
  const int turns = m_is3D && axis.length() > 0.0f && std::fabs(f[2]) > 0.0f;
  // Rounding can leave f[2] slightly beyond 1 after normalising; the clamp keeps asin from
  // returning NaN.
  const SbRotation rotation =
    turns ? SbRotation(axis, -std::asin(std::max(-1.0f, std::min(1.0f, f[2])))) : SbRotation::identity();
  for (Ppoint3* corners : {text, test})
    for (int k = 0; k < 4; ++k) {
      SbVec3f v(corners[k].x - c.x, corners[k].y - c.y, 0.0f);
      rotation.multVec(v, v);
      corners[k] = m_is3D ? Ppoint3{v[0] + c.x, v[1] + c.y, v[2] + c.z} : Ppoint3{v[0] + c.x, v[1] + c.y, 0.0f};
    }
}

void PoMeshContouring::AnnotationPass::drawAnnotation(const char* text, const Ppoint3& c, const Ppoint3* corners)
{
  if (m_kit.annotIsBackground.getValue()) {
    for (int k = 0; k < 4; ++k)
      m_background->point.set1Value(m_background->point.getNum(), corners[k].x, corners[k].y, corners[k].z);
    // Traces the closed outline as one polyline of 8 vertices with repeated corners. run gives
    // each outline a count of 8 and each background face a count of 4, so those numbers and the
    // points appended here must change together.
    const int order[8] = {0, 1, 1, 2, 2, 3, 3, 0};
    for (int k : order)
      m_border->point.set1Value(m_border->point.getNum(), corners[k].x, corners[k].y, corners[k].z);
  }
  m_text.setOrigin(c.x, c.y, c.z);
  m_text.setString(text);
  m_text.build();
}

// Tries the midpoints of successive segments until a text fits, then walks on by m_gap and tries
// again. Each text placed joins m_annotations at once, so it blocks later texts of this line as
// well as those of later lines.
void PoMeshContouring::AnnotationPass::annotateLine(const Line& line)
{
  char text[PiNumericFormat::MAX_STRING_SIZE];
  m_numbers.getString(line.value, text);
  float w = 0.0f, h = 0.0f;
  m_text.getStringSizes(text, w, h);
  // A background needs room around the text. The width is widened first because it uses the
  // original height: 10 by 2 becomes 11 by 3.
  if (m_kit.annotIsBackground.getValue()) {
    w += 0.5f * h;
    h *= 1.5f;
  }
  const std::vector<Ppoint3>& points = line.points;
  const int numSegments = int(points.size()) - 1;
  const Plimit lineBox = boxOf(points);
  const float diagonal2 = (lineBox.xmax - lineBox.xmin) * (lineBox.xmax - lineBox.xmin) +
                          (lineBox.ymax - lineBox.ymin) * (lineBox.ymax - lineBox.ymin);
  // Skips lines too small for their text. An 11 by 3 box needs a squared diagonal above 1.5 * 130
  // = 195, so the line's bounds must measure about 14 across. The negated comparison also turns
  // away NaN sizes.
  if (numSegments < 1 || !(1.5f * (w * w + h * h) < diagonal2))
    return;

  float walked = 0.0f;
  int start = walk(points, 0, m_stagger, walked);
  // The line is shorter than the stagger, so the search begins at its start and the stagger starts
  // over for the lines that follow.
  if (walked < m_stagger) {
    start = 0;
    m_stagger = 0.0f;
  }
  // Half sizes of the text box, and a margin of a tenth of the half width. The test box carries
  // this margin on all four sides; it is used for the collision tests and the cuts, while the text
  // box itself gives the drawn background.
  const float a = 0.5f * w, b = 0.5f * h, margin = 0.1f * a;
  int isFirst = TRUE;
  int k = start;
  for (;;) {
    int isDone = FALSE;
    const Ppoint3& q0 = points[size_t(k)];
    const Ppoint3& q1 = points[size_t(k) + 1];
    const Ppoint3 c{0.5f * (q0.x + q1.x), 0.5f * (q0.y + q1.y), 0.5f * (q0.z + q1.z)};
    SbVec2f u;
    Ppoint3 p1 = c, p2 = c;
    if (candidateDirection(line, k, c, a, u, p1, p2)) {
      const SbVec2f nrm(-u[1], u[0]);
      auto corners = [&](float ha, float hb, Ppoint* out) {
        const SbVec2f cc(c.x, c.y);
        const SbVec2f pts[4] = {cc - ha * u - hb * nrm, cc - ha * u + hb * nrm, cc + ha * u + hb * nrm,
                                cc + ha * u - hb * nrm};
        for (int m = 0; m < 4; ++m)
          out[m] = {pts[m][0], pts[m][1]};
      };
      Ppoint textBox[4], testBox[4];
      corners(a, b, textBox);
      corners(a + margin, b + margin, testBox);
      const Plimit testLimit = boxOf(testBox, 4);
      // The tests run on the flat boxes, before tilt. The box stored with the annotation is also
      // the flat one, so overlapsAnnotation compares like with like.
      if (fitsClip(testBox, testLimit) && !crossesLimit(testBox, testLimit) && !overlapsAnnotation(testLimit) &&
          !crossesNeighbour(line, testLimit, testBox)) {
        Ppoint3 text3[4], test3[4];
        for (int m = 0; m < 4; ++m) {
          text3[m] = {textBox[m].x, textBox[m].y, 0.0f};
          test3[m] = {testBox[m].x, testBox[m].y, 0.0f};
        }
        tilt(line, c, p1, p2, m_kit.annotPath.getValue() == TANGENTIAL_PATH, text3, test3);
        // Corner 0 to 3 runs along the reading direction and corner 0 to 1 along the text's
        // height. Taking both from the tilted box puts the characters in the same plane as the
        // background.
        const SbVec3f directions[2] = {
          SbVec3f(text3[3].x - text3[0].x, text3[3].y - text3[0].y, text3[3].z - text3[0].z),
          SbVec3f(text3[1].x - text3[0].x, text3[1].y - text3[0].y, text3[1].z - text3[0].z)};
        m_text.setDirectionVectors(directions);
        Annotation placed;
        std::copy(test3, test3 + 4, placed.corners);
        placed.value = line.value;
        placed.box = testLimit;
        m_annotations.push_back(placed);
        // The stagger moves once per annotated line, however many texts it gets. For a width of 10
        // and a gap of 40, successive lines start at 0, 15 and 30; the next step, 45, exceeds the
        // gap and returns to 0.
        if (isFirst) {
          isFirst = FALSE;
          m_stagger += 1.5f * w;
          if (m_stagger > m_gap)
            m_stagger = 0.0f;
        }
        drawAnnotation(text, c, text3);
        // A place before start is reached only after wrapping round the end, while looking for the
        // first text. One text is then enough. Otherwise the walk goes on, and ends when less than
        // a gap of line remains.
        if (k < start) {
          isDone = TRUE;
        } else {
          k = walk(points, k, m_gap, walked);
          isDone = walked < m_gap;
        }
      }
    }
    if (isDone)
      break;
    // Moving at least one segment ensures progress even when the gap is 0 and walk returns the
    // same k; texts are then kept apart by overlapsAnnotation alone.
    k = (k + 1) % numSegments;
    // The search stops after a full turn without a text, or on wrapping past the end once a text
    // has been placed.
    if (k == start || (!isFirst && k < start))
      break;
  }
}

namespace {

// A piece of a contour line as it is being cut, with the bounds of each run of its segments: a
// box that is far from most of a long line looks at the runs near it only.
class LinePiece {
public:
  explicit LinePiece(std::vector<Ppoint3> points) : m_points(std::move(points))
  {
    const size_t n = m_points.size();
    m_runs.reserve(n / c_run + 1);
    for (size_t first = 0; first + 1 < n; first += c_run) {
      // Neighbouring runs share their boundary point, so each segment lies wholly within one run.
      // For 70 points, the runs cover points 0 to 32, 32 to 64 and 64 to 69.
      const size_t last = std::min(first + c_run, n - 1);
      Plimit run{m_points[first].x, m_points[first].x, m_points[first].y, m_points[first].y};
      bool isNumber = true;
      for (size_t i = first; i <= last; ++i) {
        const Ppoint3& p = m_points[i];
        isNumber = isNumber && !std::isnan(p.x) && !std::isnan(p.y);
        run = {std::min(run.xmin, p.x), std::max(run.xmax, p.x), std::min(run.ymin, p.y), std::max(run.ymax, p.y)};
      }
      // A NaN keeps the run near every box: its segments are then looked at one by one.
      m_runs.push_back(isNumber ? run : Plimit{NAN, NAN, NAN, NAN});
      // The first run replaces the initial NaN bounds instead of being united with them, because
      // unite keeps a NaN for good.
      m_all = m_runs.size() == 1 ? m_runs.back() : unite(m_all, m_runs.back());
    }
  }

  std::vector<Ppoint3>& points() { return m_points; }

  /// False when the two ends of every segment lie beyond one side of the box's bounds: the
  /// piece then meets no side of the box.
  bool mayMeet(const Plimit& box) const
  {
    if (areApart(m_all, box))
      return false;
    for (size_t r = 0; r < m_runs.size(); ++r) {
      if (areApart(m_runs[r], box))
        continue;
      const size_t last = std::min((r + 1) * c_run, m_points.size() - 1);
      for (size_t i = r * c_run; i < last; ++i) {
        const Ppoint3& a = m_points[i];
        const Ppoint3& b = m_points[i + 1];
        if (!((a.x < box.xmin && b.x < box.xmin) || (a.x > box.xmax && b.x > box.xmax) ||
              (a.y < box.ymin && b.y < box.ymin) || (a.y > box.ymax && b.y > box.ymax)))
          return true;
      }
    }
    return false;
  }

private:
  static bool areApart(const Plimit& a, const Plimit& b)
  {
    return a.xmax < b.xmin || a.xmin > b.xmax || a.ymax < b.ymin || a.ymin > b.ymax;
  }
  // Bounds holding both; a NaN stays.
  static Plimit unite(const Plimit& a, const Plimit& b)
  {
    if (std::isnan(a.xmin) || std::isnan(b.xmin))
      return {NAN, NAN, NAN, NAN};
    return {std::min(a.xmin, b.xmin), std::max(a.xmax, b.xmax), std::min(a.ymin, b.ymin), std::max(a.ymax, b.ymax)};
  }

  static constexpr size_t c_run = 32; // segments
  std::vector<Ppoint3> m_points;
  std::vector<Plimit> m_runs;
  Plimit m_all{NAN, NAN, NAN, NAN};
};

} // namespace

SoGroup* PoMeshContouring::AnnotationPass::cutLines(const std::vector<const Line*>& lines)
{
  // The pieces of every line outside the test boxes that concern it (all in 2D, those of its
  // own value in 3D). The pieces are held in growing tables, whatever their number. A piece that
  // cannot meet a box is kept as it is, as cutting would keep it.
  std::vector<Plimit> bounds;
  bounds.reserve(m_annotations.size());
  for (const Annotation& placed : m_annotations) {
    // Corners with a NaN (never crossed) are left out; with four, no comparison holds.
    Plimit box{NAN, NAN, NAN, NAN};
    // fmin and fmax ignore a NaN when the other operand is a number, so the NaN start values give
    // way to the first usable corner.
    for (const Ppoint3& corner : placed.corners)
      box = {std::fmin(box.xmin, corner.x), std::fmax(box.xmax, corner.x), std::fmin(box.ymin, corner.y),
             std::fmax(box.ymax, corner.y)};
    bounds.push_back(box);
  }
  // Each piece meets the boxes after the one that made it; the pieces of one cut are taken in
  // their order, each with all its boxes before the next, which keeps the pieces in the order a
  // cut of the whole line by one box after the other gives.
  struct Pending {
    LinePiece piece;
    size_t nextBox;
  };
  std::vector<Line> pieces;
  std::vector<Pending> pending;
  std::vector<std::vector<Ppoint3>> parts;
  for (const Line* line : lines) {
    pending.push_back({LinePiece(line->points), 0});
    while (!pending.empty()) {
      Pending top = std::move(pending.back());
      pending.pop_back();
      bool isLeft = true;
      for (size_t a = top.nextBox; a < m_annotations.size() && isLeft; ++a) {
        const Annotation& placed = m_annotations[a];
        if (m_is3D && placed.value != line->value)
          continue;
        // A line of a single point is no piece once a box concerns it.
        if (top.piece.points().size() < 2) {
          isLeft = false;
          break;
        }
        if (!top.piece.mayMeet(bounds[a]))
          continue;
        // The fifth corner repeats the first to close the polygon, as pdiffPolygons2D is given a
        // plain point list.
        Ppoint3 polygon[5] = {placed.corners[0], placed.corners[1], placed.corners[2], placed.corners[3],
                              placed.corners[0]};
        const Ppoint_list3 box{5, polygon};
        const Ppoint_list3 list = listOf(top.piece.points());
        Ppoint_list_list3 outside{0, nullptr};
        pdiffPolygons2D(&list, &box, &outside);
        if (outside.num_point_lists == 1 && outside.point_lists[0].num_points == list.num_points &&
            std::memcmp(outside.point_lists[0].points, list.points, sizeof(Ppoint3) * size_t(list.num_points)) == 0) {
          // Left whole (crossings that come to nothing, or none): it goes on to the next box.
          std::free(outside.point_lists[0].points);
          std::free(outside.point_lists);
          continue;
        }
        parts.clear();
        // Each point list returned is owned here: its points are copied out when there are at
        // least two, then freed in either case, and the array of lists is freed last.
        for (int p = 0; p < outside.num_point_lists; ++p) {
          const Ppoint_list3& part = outside.point_lists[p];
          if (part.num_points >= 2)
            parts.emplace_back(part.points, part.points + part.num_points);
          std::free(part.points);
        }
        std::free(outside.point_lists);
        // The parts are pushed last to first because pending is a stack: the first part is then
        // taken next and finishes with its remaining boxes before the second. They resume at a +
        // 1, having just been cut by box a.
        for (size_t k = parts.size(); k-- > 0;)
          pending.push_back({LinePiece(std::move(parts[k])), a + 1});
        isLeft = false;
      }
      if (isLeft)
        pieces.push_back({std::move(top.piece.points()), line->value, line->isoIndex});
    }
  }
  // Addresses are taken only once pieces is complete, since growing the vector would move the
  // lines. lineGroup copies the points, so these local vectors can end with the function.
  std::vector<const Line*> drawn;
  for (const Line& piece : pieces)
    drawn.push_back(&piece);
  return m_kit.lineGroup(drawn);
}

void PoMeshContouring::AnnotationPass::run(const std::vector<const Line*>& major,
                                           const std::vector<const Line*>& minorToCut, const std::vector<Line>& all,
                                           const std::vector<std::vector<Ppoint3>>& limits)
{
  m_limitSegments.reset(new LimitSegments(limits));
  m_all = &all;
  m_hasClip = m_clip.getNum() > 2;
  if (m_hasClip)
    pcomputePolygonBBox2D(&m_clip, &m_clipBox);

  const std::vector<float>& iso = m_kit.m_isovalues;
  const int n = int(iso.size());
  // The format gets the first value, the last value and the mean step: eleven values from 0 to 10
  // give a step of 1. A single value has no spacing, so 1 stands in for it.
  if (n > 1)
    m_numbers.setFormat(m_kit.m_resolvedFormat, iso[0], iso[size_t(n) - 1],
                        (iso[size_t(n) - 1] - iso[0]) / float(n - 1), 1);
  else if (n == 1)
    m_numbers.setFormat(m_kit.m_resolvedFormat, iso[0], iso[0], 1.0f, 1);

  m_background = new SoCoordinate3;
  // A new SoCoordinate3 already holds one point at the origin. It is removed because
  // drawAnnotation appends at getNum(), and the extra point would shift every box by one vertex.
  m_background->point.setNum(0);
  m_border = new SoCoordinate3;
  m_border->point.setNum(0);
  // These references keep the two nodes alive while they are filled. They join the scene only when
  // backgrounds are shown; otherwise the unref at the end deletes them.
  m_background->ref();
  m_border->ref();

  const float size = referenceSize();
  const float requestedFont = m_kit.annotFontSize.getValue();
  // Zero or less (and a value that is no number) means the default fraction.
  m_fontSize = (requestedFont > 0.0f ? requestedFont : 0.04f) * size;
  m_gap = m_kit.annotGap.getValue() * size;
  if (!std::isfinite(m_gap) || m_gap < 0.0f)
    m_gap = 0.0f;
  m_stagger = 0.0f;

  const int status = m_kit.annotCrossStatus.getValue();
  if (status == CROSS_MINOR_CONTOUR)
    m_scanned = major;
  else if (status == DONT_CROSS_CONTOUR)
    for (const Line& line : all)
      m_scanned.push_back(&line);
  // The caches are sized after m_scanned is filled, as they are indexed by the same k.
  m_scannedBoxes.assign(m_scanned.size(), Plimit{0, 0, 0, 0});
  m_isScannedBoxKnown.assign(m_scanned.size(), 0);

  m_textGroup = new SoGroup;
  m_textGroup->ref();
  // The text is fully set up before the first annotateLine, which measures strings with these
  // settings and builds them into m_textGroup.
  m_text.setPath(PiText::PATH_RIGHT);
  m_text.setAlignment(PiText::CENTER, PiText::HALF);
  m_text.setTextAttributes(m_kit.m_resolvedTextAttr);
  m_text.setFontSize(m_fontSize);
  m_text.setGroup(m_textGroup);

  // Places are given first come, first served in list order, so a line handled early can take the
  // room of a later one.
  for (const Line* line : major)
    annotateLine(*line);

  // A visible background rules out cutting. drawContourLines uses the same condition to decide
  // whether to leave the minor lines to this pass, so the two must stay in agreement.
  const int cuts = m_kit.annotIsContourClip.getValue() && !m_kit.annotIsBackground.getValue();
  if (cuts) {
    // Cutting follows the placement of all the texts, because a line may also be interrupted by
    // texts that belong to lines after it.
    m_kit.setAnyPart("majorContourLine", cutLines(major));
    if (!minorToCut.empty())
      m_kit.setAnyPart("minorContourLine", cutLines(minorToCut));
  } else {
    m_kit.setAnyPart("majorContourLine", m_kit.lineGroup(major));
  }
  if (m_kit.annotIsBackground.getValue()) {
    const int count = int(m_annotations.size());
    SoGroup* background = new SoGroup;
    background->addChild(m_background);
    SoFaceSet* faces = new SoFaceSet;
    // Sets the count explicitly even when no text was placed: the default entry of numVertices
    // would otherwise remain and ask for the remaining vertices.
    faces->numVertices.setNum(count);
    for (int k = 0; k < count; ++k)
      faces->numVertices.set1Value(k, 4);
    background->addChild(faces);
    m_kit.setAnyPart("annotBackground", background);
    SoGroup* border = new SoGroup;
    border->addChild(m_border);
    SoLineSet* lines = new SoLineSet;
    lines->numVertices.setNum(count);
    for (int k = 0; k < count; ++k)
      lines->numVertices.set1Value(k, 8);
    border->addChild(lines);
    m_kit.setAnyPart("annotBackgroundBorder", border);
  }
  SoFont* font = new SoFont;
  font->name.setValue(tessaro::rebuildcontext::fontNameForCoin(m_kit.m_resolvedTextAttr->getFontName()));
  // The same m_fontSize that m_text measured with; another size here would make the drawn texts
  // disagree with their boxes and cuts.
  font->size.setValue(m_fontSize);
  m_kit.setAnyPart("annotTextApp.font", font);
  m_kit.setAnyPart("annotText", m_textGroup);
  // Drops the local reference without deleting, leaving the group to the part that now holds it.
  m_textGroup->unrefNoDelete();
  m_background->unref();
  m_border->unref();
}

// ---------------------------------------------------------------------------------------------
// Lines

void PoMeshContouring::drawContourLines(std::vector<Line>& lines, std::vector<std::vector<Ppoint3>>& limits, int is3D)
{
  if (lines.empty())
    return;
  // Works on a copy because the polygon may be scaled below; writing to the field itself would
  // alter the user's data and scale it again at the next rebuild.
  SoMFVec2f clip;
  clip.setValues(0, annotClippingPolygon.getNum(), annotClippingPolygon.getValues(0));

  // With annotations, lengths are measured as the domain shows them: the geometry is scaled
  // into the domain's display space and the part `transform` takes it back.
  int isNormalised = FALSE;
  const PbDomain* domain = annotIsVisible.getValue() ? getDomain() : nullptr;
  if (domain) {
    const float dx = domain->getDeltaX(), dy = domain->getDeltaY(), dz = domain->getDeltaZ();
    // Scaling is needed only when the domain's extents differ, for instance 100 by 10; the depth
    // counts in 3D alone. Without annotations domain is null, so lines then keep their own
    // coordinates.
    isNormalised = std::fabs(dx - dy) >= 1e-20f || (is3D && std::fabs(dx - dz) >= 1e-20f);
  }
  if (isNormalised) {
    float xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
    domain->getDomain(xmin, ymin, zmin, xmax, ymax, zmax);
    const SbVec3f offset =
      domain->getTransformType() == PbDomain::TRANSFORM_01 ? SbVec3f(xmin, ymin, zmin) : SbVec3f(0, 0, 0);
    SoTransform* domainTransform = domain->getTransform();
    // The node may come back with no reference held. The ref and unref pair disposes of it in that
    // case, and the scale is copied out in between.
    domainTransform->ref();
    SbVec3f scale = domainTransform->scaleFactor.getValue();
    domainTransform->unref();
    // Zero and non-finite factors become 1, since a zero would flatten the geometry and has no
    // inverse for scaleBack below.
    for (int k = 0; k < 3; ++k)
      if (!(scale[k] != 0.0f) || !std::isfinite(scale[k]))
        scale[k] = 1.0f;
    auto normalise = [&](Ppoint3& p) {
      p = {(p.x - offset[0]) * scale[0], (p.y - offset[1]) * scale[1], (p.z - offset[2]) * scale[2]};
    };
    // Lines, boundary and clipping polygon all go through the same mapping, so the collision tests
    // compare points of one space.
    for (Line& line : lines)
      for (Ppoint3& p : line.points)
        normalise(p);
    for (std::vector<Ppoint3>& limit : limits)
      for (Ppoint3& p : limit)
        normalise(p);
    if (clip.getNum() > 2)
      for (int k = 0; k < clip.getNum(); ++k) {
        const SbVec2f p = clip[k];
        clip.set1Value(k, (p[0] - offset[0]) * scale[0], (p[1] - offset[1]) * scale[1]);
      }
    // Undoes normalise by translating first and scaling second. With offset 20 and scale 0.01, x =
    // 70 was stored as 0.5; adding 0.2 gives 0.7, and multiplying by 100 gives 70 again.
    SbMatrix back, scaleBack;
    back.setTranslate(SbVec3f(offset[0] * scale[0], offset[1] * scale[1], offset[2] * scale[2]));
    scaleBack.setScale(SbVec3f(1.0f / scale[0], 1.0f / scale[1], 1.0f / scale[2]));
    back.multRight(scaleBack);
    SoMatrixTransform* matrix = new SoMatrixTransform;
    matrix->matrix.setValue(back);
    setAnyPart("transform", matrix);
  }

  std::vector<const Line*> major, minor;
  // From here on lines must not grow or shrink, as both tables and the annotation pass keep
  // pointers to its elements.
  for (const Line& line : lines)
    (isMajor(line) ? major : minor).push_back(&line);

  const int annotates = annotIsVisible.getValue();
  const int cutsMinor = annotates && annotIsContourClip.getValue() && !annotIsBackground.getValue();
  std::vector<const Line*> minorToCut;
  if (period() > 1 && !minor.empty()) {
    if (cutsMinor) {
      minorToCut = minor;
      // An empty group for now: the minor lines can be cut only after the texts are placed, and
      // run then replaces this part.
      setAnyPart("minorContourLine", lineGroup({}));
    } else {
      setAnyPart("minorContourLine", lineGroup(minor));
    }
  }
  if (!annotates) {
    if (!major.empty())
      setAnyPart("majorContourLine", lineGroup(major));
    return;
  }
  AnnotationPass pass(*this, is3D, isNormalised, clip);
  // Passes the full set of lines besides the two tables, because DONT_CROSS_CONTOUR also tests
  // texts against minor lines that are not to be cut.
  pass.run(major, minorToCut, lines, limits);
}
