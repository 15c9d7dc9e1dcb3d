#include <Tessaro/meshalgo/PiTriangulate.h>

#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <string>

// The only file of the library that sees Triangle's declarations.
#include <triangle.h>

namespace {

// Where triexit returns to while a guarded call runs in this thread, and the status it brings.
thread_local std::jmp_buf* t_failureJump = nullptr;
thread_local int t_failureStatus = 0;

std::mutex& triangleMutex()
{
  static std::mutex mutex;
  return mutex;
}

// Only C frames of Triangle lie between the setjmp below and a longjmp from triexit.
int callTriangle(char* switches, triangulateio* in, triangulateio* out, triangulateio* vorout)
{
  std::jmp_buf jump;
  if (setjmp(jump) != 0) {
    t_failureJump = nullptr;
    return t_failureStatus != 0 ? t_failureStatus : -1;
  }
  t_failureJump = &jump;
  triangulate(switches, in, out, vorout);
  t_failureJump = nullptr;
  return 0;
}

void release(void* p)
{
  if (p)
    trifree(p);
}

// Frees every array that Triangle allocates into a record; holelist and regionlist are only
// copies of the input's pointers.
void releaseAll(triangulateio& io)
{
  release(io.pointlist);
  release(io.pointattributelist);
  release(io.pointmarkerlist);
  release(io.trianglelist);
  release(io.triangleattributelist);
  release(io.trianglearealist);
  release(io.neighborlist);
  release(io.segmentlist);
  release(io.segmentmarkerlist);
  release(io.edgelist);
  release(io.edgemarkerlist);
  release(io.normlist);
}

// Triangle does not survive some inputs at all: with every point equal it recurses until the
// stack overflows, and non-finite coordinates crash it. Such inputs are refused with the status
// Triangle gives for too few vertices.
bool isTriangulable(const PiTriangulateIO& in)
{
  if (in.numPoints < 0 || in.numSegments < 0 || in.numHoles < 0 || (in.numPoints > 0 && !in.points) ||
      (in.numSegments > 0 && !in.segments) || (in.numHoles > 0 && !in.holes))
    return false;
  for (int i = 0; i < 2 * in.numHoles; ++i)
    if (!std::isfinite(in.holes[i]))
      return false;
  bool allEqual = true;
  for (int i = 0; i < in.numPoints; ++i) {
    const double x = in.points[2 * i], y = in.points[2 * i + 1];
    if (!std::isfinite(x) || !std::isfinite(y))
      return false;
    allEqual = allEqual && x == in.points[0] && y == in.points[1];
  }
  // Fewer than three points reach Triangle, which fails through triexit itself.
  return !(allEqual && in.numPoints >= 3);
}

} // namespace

// Replaces Triangle's own triexit, which calls exit.
extern "C" __attribute__((visibility("default"))) void triexit(int status)
{
  if (std::jmp_buf* jump = t_failureJump) {
    t_failureJump = nullptr;
    t_failureStatus = status;
    std::longjmp(*jump, 1);
  }
  std::exit(status);
}

int PiTriangulate::triangulate(const char* switches, const PiTriangulateIO& in, PiTriangulateIO& out)
{
  out = PiTriangulateIO();
  if (!isTriangulable(in))
    return 1;
  triangulateio input{};
  input.pointlist = in.points;
  input.numberofpoints = in.numPoints;
  input.segmentlist = in.segments;
  input.numberofsegments = in.numSegments;
  input.holelist = in.holes;
  input.numberofholes = in.numHoles;
  input.trianglelist = in.triangles;
  input.numberoftriangles = in.numTriangles;
  input.numberofcorners = 3;
  triangulateio output{};
  triangulateio voronoi{};

  int status;
  try {
    std::string text(switches ? switches : "");
    std::lock_guard<std::mutex> lock(triangleMutex());
    status = callTriangle(&text[0], &input, &output, &voronoi);
  } catch (...) {
    return -1;
  }
  releaseAll(voronoi);
  if (status != 0) {
    releaseAll(output);
    return status;
  }
  out.points = output.pointlist;
  out.numPoints = output.pointlist ? output.numberofpoints : 0;
  out.segments = output.segmentlist;
  out.numSegments = output.segmentlist ? output.numberofsegments : 0;
  out.triangles = output.trianglelist;
  out.numTriangles = output.trianglelist ? output.numberoftriangles : 0;
  output.pointlist = nullptr;
  output.segmentlist = nullptr;
  output.trianglelist = nullptr;
  releaseAll(output);
  return 0;
}

void PiTriangulate::freeOutput(PiTriangulateIO& out)
{
  release(out.points);
  release(out.segments);
  release(out.triangles);
  out = PiTriangulateIO();
}

bool PiTriangulate::isFailureExitGuarded()
{
  return dlsym(RTLD_DEFAULT, "triexit") == reinterpret_cast<void*>(&triexit);
}
