// The chart geometry of 1D meshes: the polylines that the chart nodekits draw from the current
// 1D mesh (PbMesh1D::getXYGeometry, its filtered and threshold-cut variants) and the colour
// rules they share. Members of PbMesh1D because they read the protected abscissas.
#include <Tessaro/mesh/PbMesh1D.h>

#include "ChartNodeValues.h"
#include "internal/NodeLabel.h"

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/charts/PoChart.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/helpers/PiCubicSpline.h>
#include <Tessaro/helpers/PiNumericFormat.h>
#include <Tessaro/properties/PoCoordinateListFilter.h>
#include <Tessaro/properties/PoIndexListFilter.h>
#include <Tessaro/properties/PoPeriodFilter.h>
#include <Tessaro/properties/PoPeriodIndexFilter.h>

#include <Inventor/SbBox2f.h>
#include <Inventor/nodes/SoMaterial.h>

#include <climits>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

// What a chart-geometry call colours with, read from the chart and the state at its start and
// handed to the colour rules.
struct PbChartColoring {
  PoChart::ColorSource source = PoChart::COLOR_SOURCE_INHERITED;
  int binding = PoChart::INHERITED;
  const PbDataMapping* mapping = nullptr;
  bool perPart() const { return binding == PoChart::PER_PART; }
};

namespace {

// Nodes with a non-finite abscissa or ordinate that the last chart-geometry call met.
thread_local int t_nonFiniteNodes = 0;

bool isFinitePoint(float x, float y)
{
  return std::isfinite(x) && std::isfinite(y);
}

// Spline points per interval of a SMOOTH curve.
const int kPointsPerInterval = 10;

// A period filter making more lines than this is cut short (and reported): a tiny period over a
// wide curve would otherwise exhaust time and memory.
const long long kMaxSampleLines = 100000;

// The six fields of a material, as bits of a mask.
enum FieldBit : unsigned {
  AMBIENT = 1u,
  DIFFUSE = 2u,
  SPECULAR = 4u,
  EMISSIVE = 8u,
  SHININESS = 16u,
  TRANSPARENCY = 32u
};

// Calls f(field of a, same field of b, its bit) for the six fields.
template <class A, class B, class F>
void forEachField(A* a, B* b, F f)
{
  f(a->ambientColor, b->ambientColor, AMBIENT);
  f(a->diffuseColor, b->diffuseColor, DIFFUSE);
  f(a->specularColor, b->specularColor, SPECULAR);
  f(a->emissiveColor, b->emissiveColor, EMISSIVE);
  f(a->shininess, b->shininess, SHININESS);
  f(a->transparency, b->transparency, TRANSPARENCY);
}

// Value i of a non-empty field; an index past the end reads the last value.
template <class Field>
auto valueAt(const Field& field, int i)
{
  const int n = field.getNum();
  return field[i < n ? i : n - 1];
}

// Writes value i; values skipped on the way (a colour the mapping did not give) repeat the last
// one, so that no value is ever left undefined.
template <class Field, class Value>
void writeValue(Field& field, int i, const Value& value)
{
  const int n = field.getNum();
  if (i > n) {
    const Value fill = n > 0 ? Value(field[n - 1]) : value;
    for (int k = n; k < i; ++k)
      field.set1Value(k, fill);
  }
  field.set1Value(i, value);
}

// Exactly `count` values: the last one repeated, or the surplus dropped.
template <class Field>
void resizeField(Field& field, int count)
{
  const int n = field.getNum();
  if (count < n)
    field.setNum(count);
  else if (count > n && n > 0) {
    const auto last = valueAt(field, n - 1); // a copy: writing may move the field's values
    writeValue(field, count - 1, last);
  }
}

SbColor mix(const SbColor& a, const SbColor& b, float t)
{
  return pinterpolateColors(a, b, t);
}

float mix(float a, float b, float t)
{
  return a + (b - a) * t;
}

// The fields of a material that hold one value per vertex.
unsigned perVertexFields(const SoMaterial* material)
{
  unsigned mask = 0;
  if (material)
    forEachField(material, material, [&](const auto& field, const auto&, unsigned bit) {
      if (field.getNum() > 1)
        mask |= bit;
    });
  return mask;
}

// Copies vertex `from` of `source` to vertex `to` of `result`, for every field of `source` that
// holds more than one value.
void copyVertexColors(const SoMaterial* source, int from, SoMaterial* result, int to)
{
  if (!source || !result)
    return;
  forEachField(result, source, [&](auto& out, const auto& in, unsigned) {
    if (in.getNum() > 1)
      writeValue(out, to, valueAt(in, from));
  });
}

// Gives the per-vertex fields exactly one value per point; a material of no point is dropped.
void finishMaterial(SoMaterial*& material, unsigned perVertex, int numPoints)
{
  if (!material)
    return;
  if (numPoints <= 0) {
    material->ref();
    material->unref();
    material = nullptr;
    return;
  }
  forEachField(material, material, [&](auto& field, const auto&, unsigned bit) {
    if (perVertex & bit)
      resizeField(field, numPoints);
  });
}

// A new material holding the first value of each field of `source` (an empty field leaves the
// default); `perVertex` gets the bits of the fields that hold more than one value.
SoMaterial* firstValuesOf(const SoMaterial* source, unsigned& perVertex)
{
  auto* result = new SoMaterial;
  forEachField(result, source, [&](auto& out, const auto& in, unsigned bit) {
    if (in.getNum() > 0)
      out.setValue(in[0]);
    if (in.getNum() > 1)
      perVertex |= bit;
  });
  return result;
}

// Colour set-up of every chart-geometry call: fills `coloring` and makes the result material,
// null when the chart takes the inherited material. `source` is the chart's material
// (COLOR_SOURCE_MATERIAL), `colorValues` the colour set (COLOR_SOURCE_VALUES); `perVertex` names
// the fields of the result that will hold one value per vertex.
SoMaterial* setUpColors(const PoChart* chart, SoState* state, const PbMesh* mesh, PbChartColoring& coloring,
                        const SoMaterial*& source, const float*& colorValues, unsigned& perVertex)
{
  source = nullptr;
  colorValues = nullptr;
  perVertex = 0;
  coloring = PbChartColoring();
  coloring.source = chart->getColorSource();
  coloring.binding = chart->colorBinding.getValue();
  if (coloring.source == PoChart::COLOR_SOURCE_INHERITED || coloring.binding == PoChart::INHERITED)
    return nullptr;

  if (coloring.source == PoChart::COLOR_SOURCE_MATERIAL) {
    const SoNode* node = chart->material.getValue();
    if (!node || !node->isOfType(SoMaterial::getClassTypeId()))
      return nullptr;
    source = static_cast<const SoMaterial*>(node);
    return firstValuesOf(source, perVertex);
  }

  coloring.mapping = state ? PoDataMappingElement::get(state) : nullptr;
  colorValues = chartNodeValues(mesh, chart->colorValuesIndex.getValue());
  if (!coloring.mapping || !colorValues)
    return nullptr;
  perVertex = DIFFUSE | (coloring.mapping->isTransparencyEnabled() ? TRANSPARENCY : 0u);
  return new SoMaterial;
}

// Vertices the polyline of an interpretation can have, for n nodes.
long long polylineCapacity(int interpretation, long long n)
{
  if (n <= 0)
    return 0;
  switch (interpretation) {
  case PoMesh1DHints::SMOOTH: return (n - 1) * kPointsPerInterval + 1;
  case PoMesh1DHints::STAIRS_X:
  case PoMesh1DHints::STAIRS_Y: return 2 * n - 1;
  case PoMesh1DHints::STAIRS_2X:
  case PoMesh1DHints::STAIRS_2Y: return 4 * n - 3;
  case PoMesh1DHints::HISTO_X:
  case PoMesh1DHints::HISTO_Y: return 2 * n;
  default: return n;
  }
}

// The SMOOTH polyline of nodes some of which are not finite: vertex kPointsPerInterval * i is
// node i, each run of finite nodes is splined on its own (a run whose spline gives its input
// back is joined by straight segments), and every vertex of an interval with a non-finite end
// is NaN.
void splineRuns(const std::vector<SbVec2f>& nodes, float* x, float* y)
{
  const int n = int(nodes.size());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int capacity = (n - 1) * kPointsPerInterval + 1;
  for (int v = 0; v < capacity; ++v)
    x[v] = y[v] = nan;
  int begin = 0;
  while (begin < n) {
    if (!isFinitePoint(nodes[size_t(begin)][0], nodes[size_t(begin)][1])) {
      ++begin;
      continue;
    }
    int end = begin + 1;
    while (end < n && isFinitePoint(nodes[size_t(end)][0], nodes[size_t(end)][1]))
      ++end;
    const int length = end - begin;
    const int first = begin * kPointsPerInterval;
    const int expected = (length - 1) * kPointsPerInterval + 1;
    PiCubicSpline spline;
    spline.setValues(length, nodes.data() + begin, kPointsPerInterval);
    int splineCount = 0;
    const SbVec3f* spline3 = spline.getPoints(splineCount);
    if (spline3 && splineCount == expected) {
      for (int v = 0; v < splineCount; ++v) {
        x[first + v] = spline3[v][0];
        y[first + v] = spline3[v][1];
      }
    } else {
      for (int i = begin; i < end; ++i)
        for (int k = 0; k < (i + 1 < end ? kPointsPerInterval : 1); ++k) {
          const float t = float(k) / kPointsPerInterval;
          const SbVec2f& a = nodes[size_t(i)];
          const SbVec2f& b = nodes[size_t(i + 1 < end ? i + 1 : i)];
          x[i * kPointsPerInterval + k] = a[0] + (b[0] - a[0]) * t;
          y[i * kPointsPerInterval + k] = a[1] + (b[1] - a[1]) * t;
        }
    }
    begin = end;
  }
}

// A new array of `count` entries, never an exception; null reported when memory runs out.
template <class T>
T* newArray(long long count, const char* method)
{
  T* array = count >= 0 && count <= INT_MAX ? new (std::nothrow) T[size_t(count)]() : nullptr;
  if (!array)
    PoDebugError::post(method, "no memory for %lld vertices; the chart is left empty", count);
  return array;
}

template <class T>
T* copyArray(const std::vector<T>& values)
{
  T* array = new (std::nothrow) T[values.size()];
  if (array)
    std::copy(values.begin(), values.end(), array);
  return array;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Colour rules

void PbMesh1D::setMaterialAtVertex(const PbChartColoring& coloring, const SoMaterial* source, const float* colorValues,
                                   int node, int vertex, SoMaterial* result)
{
  if (!result)
    return;
  if (coloring.source == PoChart::COLOR_SOURCE_VALUES) {
    const PbDataMapping* mapping = coloring.mapping;
    if (!mapping || !colorValues)
      return;
    // A threshold without a colour gives none: the vertex keeps the colour it has.
    if (mapping->isTransparencyEnabled()) {
      float transparency = 0.0f;
      const SbColor* color = mapping->getRGBColor(colorValues[node], transparency);
      if (!color)
        return;
      writeValue(result->diffuseColor, vertex, *color);
      writeValue(result->transparency, vertex, transparency);
    } else {
      const SbColor* color = mapping->getRGBColor(colorValues[node]);
      if (!color)
        return;
      writeValue(result->diffuseColor, vertex, *color);
    }
  } else if (coloring.source == PoChart::COLOR_SOURCE_MATERIAL && source) {
    // Several values in a field of the chart's material cycle over the nodes.
    forEachField(result, source, [&](auto& out, const auto& in, unsigned) {
      if (in.getNum() > 1)
        writeValue(out, vertex, in[node % in.getNum()]);
    });
  }
}

void PbMesh1D::setMaterialInterVertex(const PbChartColoring& coloring, const float* x, const float* y, int start,
                                      int count, SoMaterial* material)
{
  if (!material || count < 3)
    return;
  const int end = start + count - 1;
  if (coloring.perPart()) {
    forEachField(material, material, [&](auto& field, const auto&, unsigned) {
      if (field.getNum() > 1) {
        const auto first = valueAt(field, start);
        for (int k = start + 1; k < end; ++k)
          writeValue(field, k, first);
      }
    });
    return;
  }
  std::vector<float> length(size_t(count - 1));
  float total = 0.0f;
  for (int j = start; j < end; ++j) {
    length[size_t(j - start)] = std::hypot(x[j + 1] - x[j], y[j + 1] - y[j]);
    total += length[size_t(j - start)];
  }
  // A stretch of no length has no arc-length fraction: its inner vertices take the start colours.
  float run = 0.0f;
  for (int k = start + 1; k < end; ++k) {
    run += length[size_t(k - 1 - start)];
    // A stretch touching a non-finite vertex is not drawn: its colours need only stay finite.
    const float t = total > 0.0f && std::isfinite(total) ? run / total : 0.0f;
    interpolateMaterial(material, start, end, t, material, k);
  }
}

void PbMesh1D::interpolateMaterial(SoMaterial* source, int a, int b, float t, SoMaterial* result, int index)
{
  if (!source || !result)
    return;
  forEachField(result, source, [&](auto& out, const auto& in, unsigned) {
    if (in.getNum() > 1)
      writeValue(out, index, mix(valueAt(in, a), valueAt(in, b), t));
  });
}

int PbMesh1D::isBBoxCurveThresholdInter(const SbBox2f& box, int orientation, float threshold)
{
  if (box.isEmpty())
    return FALSE;
  const SbVec2f& lo = box.getMin();
  const SbVec2f& hi = box.getMax();
  const int axis = orientation == 0 ? 0 : 1;
  return lo[axis] < threshold && threshold < hi[axis];
}

// ---------------------------------------------------------------------------------------------
// The polyline

// The polyline that getXYGeometry writes: its points, the vertex of each node, and the colours
// at the vertices.
struct PbMesh1D::Polyline {
  const float* ordinates;
  int numNodes;
  float* x;
  float* y;
  int* nodeVertex; ///< null when not asked for
  const PbChartColoring& coloring;
  const SoMaterial* source;
  const float* colorValues;
  SoMaterial* material;
  int count = 0;

  // Node `node` lies at `vertex`: its vertex and its colour.
  void placeNode(int node, int vertex)
  {
    setMaterialAtVertex(coloring, source, colorValues, node, vertex, material);
    if (nodeVertex)
      nodeVertex[node] = vertex;
  }

  // Colours the vertices between `start` and the last of `num` vertices from those two.
  void colorBetween(int start, int num) { setMaterialInterVertex(coloring, x, y, start, num, material); }

  // Appends a point unless it repeats the last one exactly.
  void appendNew(float px, float py)
  {
    if (count > 0 && x[count - 1] == px && y[count - 1] == py)
      return;
    x[count] = px;
    y[count] = py;
    ++count;
  }

  // The points of one stair or histogram step from (x0, y0) to (x1, y1).
  void appendStep(int interpretation, float x0, float y0, float x1, float y1)
  {
    const float xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    switch (interpretation) {
    case PoMesh1DHints::STAIRS_X:
      appendNew(x1, y0);
      appendNew(x1, y1);
      break;
    case PoMesh1DHints::STAIRS_Y:
      appendNew(x0, y1);
      appendNew(x1, y1);
      break;
    case PoMesh1DHints::STAIRS_2X:
      appendNew(x0, ym);
      appendNew(xm, ym);
      appendNew(xm, y1);
      appendNew(x1, y1);
      break;
    case PoMesh1DHints::STAIRS_2Y:
      appendNew(xm, y0);
      appendNew(xm, ym);
      appendNew(x1, ym);
      appendNew(x1, y1);
      break;
    case PoMesh1DHints::HISTO_X:
      appendNew(x0, ym);
      appendNew(x1, ym);
      break;
    default: // HISTO_Y
      appendNew(xm, y0);
      appendNew(xm, y1);
      break;
    }
  }
};

void PbMesh1D::getXYGeometry(const PoChart* chart, const SoState* constState, int& numPoints, float*& x, float*& y,
                             SoMaterial*& material, int withNodeVertices, int*& nodeVertex) const
{
  static const char* const kMethod = "PbMesh1D::getXYGeometry";
  SoState* state = const_cast<SoState*>(constState);
  const int n = getNumNodes() > 0 ? getNumNodes() : 0;
  const float* ordinates = chart ? chartNodeValues(this, chart->yValuesIndex.getValue()) : nullptr;
  const int interpretation = state ? int(PoMesh1DHintsElement::get(state)) : int(PoMesh1DHints::AS_IS);

  numPoints = 0;
  material = nullptr;
  t_nonFiniteNodes = 0;
  nodeVertex = withNodeVertices ? newArray<int>(n, kMethod) : nullptr;
  const long long capacity = ordinates ? polylineCapacity(interpretation, n) : 0;
  x = newArray<float>(capacity, kMethod);
  y = newArray<float>(capacity, kMethod);
  if (!ordinates || n == 0 || !x || !y || (withNodeVertices && !nodeVertex))
    return;

  const SoMaterial* source = nullptr;
  const float* colorValues = nullptr;
  unsigned perVertex = 0;
  PbChartColoring coloring;
  material = setUpColors(chart, state, this, coloring, source, colorValues, perVertex);
  for (int i = 0; i < n; ++i)
    if (!isFinitePoint(getXCoord(i), ordinates[i]))
      ++t_nonFiniteNodes;

  Polyline line{ordinates, n, x, y, nodeVertex, coloring, source, colorValues, material};
  switch (interpretation) {
  case PoMesh1DHints::SMOOTH: writeSmooth(line, capacity); break;
  case PoMesh1DHints::STAIRS_X:
  case PoMesh1DHints::STAIRS_Y:
  case PoMesh1DHints::STAIRS_2X:
  case PoMesh1DHints::STAIRS_2Y:
  case PoMesh1DHints::HISTO_X:
  case PoMesh1DHints::HISTO_Y: writeSteps(line, interpretation); break;
  default: writeAsIs(line); break;
  }

  numPoints = line.count;
  finishMaterial(material, perVertex, numPoints);
}

void PbMesh1D::writeAsIs(Polyline& line) const
{
  for (int i = 0; i < line.numNodes; ++i) {
    line.x[i] = getXCoord(i);
    line.y[i] = line.ordinates[i];
    line.placeNode(i, i);
  }
  line.count = line.numNodes;
}

void PbMesh1D::writeSmooth(Polyline& line, long long capacity) const
{
  const int n = line.numNodes;
  std::vector<SbVec2f> points(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    points[size_t(i)].setValue(getXCoord(i), line.ordinates[i]);
  if (t_nonFiniteNodes > 0) {
    // One spline per run of finite nodes, each at the vertices it has in the whole spline;
    // the intervals touching a non-finite node stay non-finite, and the curve is cut there.
    splineRuns(points, line.x, line.y);
    line.count = int(capacity);
  } else {
    PiCubicSpline spline;
    spline.setValues(n, points.data(), kPointsPerInterval);
    int splineCount = 0;
    const SbVec3f* spline3 = spline.getPoints(splineCount);
    // The spline gives its input back for degenerate closed input: nodes then stay as they are.
    if (!spline3 || splineCount != capacity) {
      writeAsIs(line);
      return;
    }
    for (int v = 0; v < splineCount; ++v) {
      line.x[v] = spline3[v][0];
      line.y[v] = spline3[v][1];
    }
    line.count = splineCount;
  }
  for (int i = 0; i < n; ++i) {
    const int vertex = kPointsPerInterval * i;
    line.placeNode(i, vertex);
    if (i > 0)
      line.colorBetween(vertex - kPointsPerInterval, kPointsPerInterval + 1);
  }
}

void PbMesh1D::writeSteps(Polyline& line, int interpretation) const
{
  const int n = line.numNodes;
  const float* ordinates = line.ordinates;
  const bool histogram = interpretation == PoMesh1DHints::HISTO_X || interpretation == PoMesh1DHints::HISTO_Y;
  line.appendNew(getXCoord(0), ordinates[0]);
  line.placeNode(0, 0);
  // One step per node from node 1 (stairs) or per interval (histograms).
  const int firstStep = histogram ? 0 : 1;
  const int endStep = histogram ? n - 1 : n;
  for (int i = firstStep; i < endStep; ++i) {
    const int before = line.count - 1;
    // The step's two nodes: i - 1 and i for the stairs, i and i + 1 for the histograms.
    const int p = histogram ? i : i - 1;
    const int q = p + 1;
    line.appendStep(interpretation, getXCoord(p), ordinates[p], getXCoord(q), ordinates[q]);
    // The node of the step gets the last vertex and its colour first: the interpolation
    // below needs that colour at the end of its stretch.
    const int last = line.count - 1;
    line.placeNode(i, last);
    if (last - before > 1)
      line.colorBetween(before, last - before + 1);
  }
  if (histogram) {
    line.appendNew(getXCoord(n - 1), ordinates[n - 1]);
    line.placeNode(n - 1, line.count - 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Filtered polyline

void PbMesh1D::getFilteredXYGeometry(const PoChart* chart, const SoState* state, int& numPoints, float*& x, float*& y,
                                     SoMaterial*& material, float*& z, float*& w) const
{
  SoState* writableState = const_cast<SoState*>(state);
  const PoMesh1DFilter* filter = writableState ? PoMesh1DFilterElement::get(writableState) : nullptr;
  if (filter && (filter->isOfType(PoPeriodFilter::getClassTypeId()) ||
                 filter->isOfType(PoCoordinateListFilter::getClassTypeId())))
    sampleXYGeometry(chart, state, filter, numPoints, x, y, material, z, w);
  else
    selectXYGeometry(chart, state, filter, numPoints, x, y, material, z, w);
}

void PbMesh1D::getFilteredXYGeometry(const PoChart* chart, const SoState* state, int& numPoints, float*& x, float*& y,
                                     SoMaterial*& material, float*& z) const
{
  float* w = nullptr;
  getFilteredXYGeometry(chart, state, numPoints, x, y, material, z, w);
}

void PbMesh1D::getFilteredXYGeometry(const PoChart* chart, const SoState* state, int& numPoints, float*& x, float*& y,
                                     SoMaterial*& material) const
{
  float* z = nullptr;
  float* w = nullptr;
  getFilteredXYGeometry(chart, state, numPoints, x, y, material, z, w);
}

// Node selections (no filter, or a filter that keeps nodes): the hints do not apply.
void PbMesh1D::selectXYGeometry(const PoChart* chart, const SoState* constState, const PoMesh1DFilter* filter,
                                int& numPoints, float*& x, float*& y, SoMaterial*& material, float*& z, float*& w) const
{
  static const char* const kMethod = "PbMesh1D::getFilteredXYGeometry";
  SoState* state = const_cast<SoState*>(constState);
  const float* zNodes = z;
  const float* wNodes = w;
  const int n = getNumNodes() > 0 ? getNumNodes() : 0;
  const float* ordinates = chart ? chartNodeValues(this, chart->yValuesIndex.getValue()) : nullptr;

  std::vector<int> nodes;
  if (ordinates && n > 0) {
    if (filter && filter->isOfType(PoPeriodIndexFilter::getClassTypeId())) {
      const int period = static_cast<const PoPeriodIndexFilter*>(filter)->period.getValue();
      if (period < 1)
        PoDebugError::postWarning(kMethod, "period %d of %s selects no node; it must be 1 or more", period,
                                  tessaro::nodelabel::of(filter));
      else
        for (long long k = 0; k < n; k += period)
          nodes.push_back(int(k));
    } else if (filter && filter->isOfType(PoIndexListFilter::getClassTypeId())) {
      const SoMFInt32& index = static_cast<const PoIndexListFilter*>(filter)->index;
      for (int i = 0; i < index.getNum(); ++i)
        if (index[i] >= 0 && index[i] < n)
          nodes.push_back(index[i]);
    } else {
      for (int k = 0; k < n; ++k)
        nodes.push_back(k);
    }
  }

  const int count = int(nodes.size());
  numPoints = 0;
  material = nullptr;
  t_nonFiniteNodes = 0;
  x = newArray<float>(count, kMethod);
  y = newArray<float>(count, kMethod);
  z = zNodes ? newArray<float>(count, kMethod) : nullptr;
  w = wNodes ? newArray<float>(count, kMethod) : nullptr;
  if (count == 0 || !x || !y || (zNodes && !z) || (wNodes && !w))
    return;

  const SoMaterial* source = nullptr;
  const float* colorValues = nullptr;
  unsigned perVertex = 0;
  PbChartColoring coloring;
  material = setUpColors(chart, state, this, coloring, source, colorValues, perVertex);
  for (int j = 0; j < count; ++j) {
    const int k = nodes[size_t(j)];
    x[j] = getXCoord(k);
    y[j] = ordinates[k];
    if (!isFinitePoint(x[j], y[j]))
      ++t_nonFiniteNodes;
    setMaterialAtVertex(coloring, source, colorValues, k, j, material);
    if (zNodes)
      z[j] = zNodes[k];
    if (wNodes)
      w[j] = wNodes[k];
  }
  numPoints = count;
  finishMaterial(material, perVertex, numPoints);
}

// Line samplings: the points where lines across one axis cross the reshaped polyline.
void PbMesh1D::sampleXYGeometry(const PoChart* chart, const SoState* constState, const PoMesh1DFilter* filter,
                                int& numPoints, float*& x, float*& y, SoMaterial*& material, float*& z, float*& w) const
{
  static const char* const kMethod = "PbMesh1D::getFilteredXYGeometry";
  SoState* state = const_cast<SoState*>(constState);
  const float* zNodes = z;
  const float* wNodes = w;
  const int n = getNumNodes();
  numPoints = 0;
  material = nullptr;

  int m = 0;
  float* px = nullptr;
  float* py = nullptr;
  SoMaterial* polylineMaterial = nullptr;
  int* nodeVertex = nullptr;
  getXYGeometry(chart, state, m, px, py, polylineMaterial, zNodes || wNodes, nodeVertex);
  if (polylineMaterial)
    polylineMaterial->ref();

  const bool isPeriod = filter->isOfType(PoPeriodFilter::getClassTypeId());
  const int axis = isPeriod ? static_cast<const PoPeriodFilter*>(filter)->axis.getValue()
                            : static_cast<const PoCoordinateListFilter*>(filter)->axis.getValue();
  const float* along = axis == PoPeriodFilter::Y ? py : px;

  // The lines, in the order they are examined.
  // Non-finite vertices (of non-finite nodes) bound nothing and are crossed by no line.
  std::vector<float> lines;
  float lo = 0.0f, hi = -1.0f;
  for (int i = 0; i < m; ++i) {
    if (!isFinitePoint(px[i], py[i]))
      continue;
    if (lo > hi)
      lo = hi = along[i];
    lo = std::min(lo, along[i]);
    hi = std::max(hi, along[i]);
  }
  if (m >= 2 && lo <= hi) {
    if (isPeriod) {
      const float period = static_cast<const PoPeriodFilter*>(filter)->period.getValue();
      if (!(period > 0.0f) || !std::isfinite(period)) {
        PoDebugError::postWarning(kMethod, "period %g of %s selects no point; it must be above 0", period,
                                  tessaro::nodelabel::of(filter));
      } else {
        for (float c = lo; c <= hi;) {
          if (static_cast<long long>(lines.size()) >= kMaxSampleLines) {
            PoDebugError::postWarning(kMethod, "period %g of %s makes more than %lld lines; the rest are left out",
                                      period, tessaro::nodelabel::of(filter), kMaxSampleLines);
            break;
          }
          lines.push_back(c);
          const float next = c + period;
          if (!(next > c)) {
            PoDebugError::postWarning(kMethod, "period %g of %s is too small to advance from %g; sampling stops",
                                      period, tessaro::nodelabel::of(filter), c);
            break;
          }
          c = next;
        }
      }
    } else {
      const SoMFFloat& coord = static_cast<const PoCoordinateListFilter*>(filter)->coord;
      for (int i = 0; i < coord.getNum(); ++i)
        if (coord[i] >= lo && coord[i] <= hi)
          lines.push_back(coord[i]);
    }
  }

  const SoMaterial* unusedSource = nullptr;
  const float* unusedValues = nullptr;
  unsigned unusedMask = 0;
  PbChartColoring coloring;
  if (!lines.empty() && polylineMaterial)
    material = setUpColors(chart, state, this, coloring, unusedSource, unusedValues, unusedMask);
  const unsigned perVertex = perVertexFields(polylineMaterial);
  const bool perPart = coloring.perPart();
  const bool needFraction = zNodes || wNodes || (material && !perPart);

  std::vector<float> outX, outY, outZ, outW;
  for (const float c : lines) {
    int k = 0; // the node whose stretch holds the segment
    for (int s = 0; s + 1 < m; ++s) {
      if (nodeVertex)
        while (k + 2 < n && nodeVertex[k + 1] <= s)
          ++k;
      const float a0 = along[s], a1 = along[s + 1];
      // A line through a vertex counts once, at the segment that starts there.
      if (!((c - a0) * (c - a1) <= 0.0f) || c == a1 || !isFinitePoint(px[s], py[s]) ||
          !isFinitePoint(px[s + 1], py[s + 1]))
        continue;
      float cx = c, cy = c;
      if (axis == PoPeriodFilter::Y)
        pcalculateXInterpolation(px[s], py[s], px[s + 1], py[s + 1], c, cx);
      else
        pcalculateYInterpolation(px[s], py[s], px[s + 1], py[s + 1], c, cy);
      float t = 0.0f;
      if (needFraction) {
        const float length = std::hypot(px[s + 1] - px[s], py[s + 1] - py[s]);
        t = length > 0.0f ? std::hypot(cx - px[s], cy - py[s]) / length : 0.0f;
      }
      const int j = int(outX.size());
      outX.push_back(cx);
      outY.push_back(cy);
      if (zNodes)
        outZ.push_back(zNodes[k] + (zNodes[k + 1] - zNodes[k]) * t);
      if (wNodes)
        outW.push_back(wNodes[k] + (wNodes[k + 1] - wNodes[k]) * t);
      if (perPart)
        copyVertexColors(polylineMaterial, s, material, j);
      else
        interpolateMaterial(polylineMaterial, s, s + 1, t, material, j);
    }
  }

  delete[] px;
  delete[] py;
  delete[] nodeVertex;
  if (polylineMaterial)
    polylineMaterial->unref();

  x = copyArray(outX);
  y = copyArray(outY);
  z = zNodes ? copyArray(outZ) : nullptr;
  w = wNodes ? copyArray(outW) : nullptr;
  const bool complete = x && y && (!zNodes || z) && (!wNodes || w);
  if (!complete)
    PoDebugError::post(kMethod, "no memory for %d points; the chart is left empty", int(outX.size()));
  numPoints = complete ? int(outX.size()) : 0;
  finishMaterial(material, perVertex, numPoints);
}

// ---------------------------------------------------------------------------------------------
// Threshold cut

void PbMesh1D::getGeometryInterThreshold(const PoChart* chart, const SoState* state, int orientation, float threshold,
                                         int& numPoints, float*& x, float*& y, SoMaterial*& material,
                                         int withNodeVertices, int*& nodeVertex, int& numCrossings,
                                         int*& crossingVertex) const
{
  static const char* const kMethod = "PbMesh1D::getGeometryInterThreshold";
  numCrossings = 0;
  crossingVertex = nullptr;
  getXYGeometry(chart, state, numPoints, x, y, material, withNodeVertices, nodeVertex);
  const int m = numPoints;
  SbBox2f box;
  for (int i = 0; i < m; ++i)
    if (isFinitePoint(x[i], y[i]))
      box.extendBy(SbVec2f(x[i], y[i]));
  if (!isBBoxCurveThresholdInter(box, orientation, threshold))
    return;

  float* cutX = newArray<float>(2LL * m, kMethod);
  float* cutY = newArray<float>(2LL * m, kMethod);
  int* crossings = newArray<int>(m, kMethod);
  if (!cutX || !cutY || !crossings) {
    delete[] cutX;
    delete[] cutY;
    delete[] crossings;
    return; // the polyline stays uncut
  }

  SoMaterial* cut = nullptr;
  unsigned perVertex = 0;
  if (material) {
    material->ref();
    cut = firstValuesOf(material, perVertex);
  }

  // A crossing's colours: those of the vertex after it (per part) or interpolated from it.
  const bool perPart = material && chart->colorBinding.getValue() == PoChart::PER_PART;
  std::vector<int> newIndex(size_t(m), 0);
  int count = 0;
  auto copyVertex = [&](int v) {
    cutX[count] = x[v];
    cutY[count] = y[v];
    copyVertexColors(material, v, cut, count);
    newIndex[size_t(v)] = count;
    ++count;
  };
  const float* across = orientation == 0 ? x : y;
  copyVertex(0);
  for (int v = 1; v < m; ++v) {
    if ((across[v - 1] - threshold) * (across[v] - threshold) < 0.0f && isFinitePoint(x[v - 1], y[v - 1]) &&
        isFinitePoint(x[v], y[v])) {
      float cx = threshold, cy = threshold;
      if (orientation != 0)
        pcalculateXInterpolation(x[v], y[v], x[v - 1], y[v - 1], threshold, cx);
      else
        pcalculateYInterpolation(x[v], y[v], x[v - 1], y[v - 1], threshold, cy);
      cutX[count] = cx;
      cutY[count] = cy;
      if (perPart) {
        copyVertexColors(material, v, cut, count);
      } else if (cut) {
        const float length = std::hypot(x[v] - x[v - 1], y[v] - y[v - 1]);
        const float t = length > 0.0f ? std::hypot(x[v] - cx, y[v] - cy) / length : 0.0f;
        interpolateMaterial(material, v, v - 1, t, cut, count);
      }
      crossings[numCrossings++] = count;
      ++count;
    }
    copyVertex(v);
  }

  delete[] x;
  delete[] y;
  x = cutX;
  y = cutY;
  numPoints = count;
  if (material)
    material->unref();
  material = cut;
  finishMaterial(material, perVertex, numPoints);
  crossingVertex = crossings;
  if (nodeVertex) {
    const int n = getNumNodes();
    for (int i = 0; i < n; ++i)
      if (nodeVertex[i] >= 0 && nodeVertex[i] < m)
        nodeVertex[i] = newIndex[size_t(nodeVertex[i])];
  }
}

int chartNonFiniteNodes()
{
  return t_nonFiniteNodes;
}
