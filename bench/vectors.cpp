// Vector glyphs on the reference field (bench/inputs.h): the abc flow on a 100^3 grid (10^6
// vectors) drawn whole-field (LINE + CHEVRON) and glyph by glyph (the same look forced through
// PiArrow by a relative radius; one vector in 10 so that the scene stays in memory), and the
// glyphs of the default grid of a plane cut through the centre (35 x 35 points, each located
// with the previous point's cell as hint). Not run by CI.
#include "inputs.h"

#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>
#include <Tessaro/streamnodes/PoMesh3DVecCrossSection.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The field is x fastest; the grid's node (i, j, k) has k fastest: its axes are the field's z,
// y and x, and so are the vectors' components.
PbMesh3D* abcGrid()
{
  static std::unique_ptr<PbMesh3D> mesh;
  if (!mesh) {
    double lo = 0, hi = 0;
    const int n = 100;
    const std::vector<float> v = bench_inputs::genVectorField(true, n, lo, hi);
    mesh.reset(
      new PbRegularCartesianGrid3D(n, n, n, float(lo), float(lo), float(lo), float(hi), float(hi), float(hi), TRUE));
    std::vector<SbVec3f> vectors(size_t(n) * n * n);
    for (size_t p = 0; p < vectors.size(); ++p)
      vectors[p].setValue(v[3 * p + 2], v[3 * p + 1], v[3 * p]);
    mesh->addVecsSet(0, vectors.data(), "abc");
  }
  return mesh.get();
}

// Whole field: the body lines hold two points per glyph; glyph by glyph: one coordinate node
// per body.
double glyphCount(PoMesh3DVec* kit)
{
  auto* body = static_cast<SoGroup*>(kit->getPart("bodyGroup", FALSE));
  if (!body)
    return 0;
  int coordinates = 0;
  double points = 0;
  for (int c = 0; c < body->getNumChildren(); ++c)
    if (body->getChild(c)->isOfType(SoCoordinate3::getClassTypeId())) {
      ++coordinates;
      points += static_cast<SoCoordinate3*>(body->getChild(c))->point.getNum();
    }
  return coordinates == 1 ? points / 2.0 : coordinates;
}

void run(benchmark::State& state, PoMesh3DVec* kit)
{
  kit->ref();
  kit->setMesh(abcGrid());
  kit->vecsIndex = 0;
  kit->bodyLengthFactor = 0.05f;
  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  for (auto _ : state)
    kit->touchKit();
  const double glyphs = glyphCount(kit);
  state.counters["glyphs"] = glyphs;
  state.counters["glyphs/s"] = benchmark::Counter(glyphs * double(state.iterations()), benchmark::Counter::kIsRate);
  kit->unref();
}

void BM_Vec3DQuick(benchmark::State& state)
{
  PoTessaro::init();
  run(state, new PoMesh3DVec);
}

void BM_Vec3DElaboratedOneIn10(benchmark::State& state)
{
  PoTessaro::init();
  PoMesh3DVec* kit = new PoMesh3DVec;
  kit->density = 10;
  kit->bodyRadiusType = PoMesh3DVec::RELATIVE_RADIUS;
  run(state, kit);
}

void BM_Vec3DGridCrossSection(benchmark::State& state)
{
  PoTessaro::init();
  PoMesh3DVecGridCrossSection* kit = new PoMesh3DVecGridCrossSection;
  const SbBox3f box = abcGrid()->getBoundingBox();
  kit->plane = SbPlane(SbVec3f(1, 2, 3) / std::sqrt(14.0f), box.getCenter());
  run(state, kit);
}

} // namespace

BENCHMARK(BM_Vec3DQuick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vec3DElaboratedOneIn10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Vec3DGridCrossSection)->Unit(benchmark::kMillisecond);
