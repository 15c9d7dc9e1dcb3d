// tessaro-order-sweep: for every library kit and view class, and every library kit of the scenes,
// sequences of 3 to 8 steps drawn from a seed (renders, bounding boxes, writes whole and of paths,
// copies, read-backs, part edits, connections from a twin, odd field values, actions from rebuild
// callbacks); after each, the kit must write the same bytes twice in both forms, read back to a kit
// that writes them again, and copy to a kit that writes them.
//
//   tessaro-order-sweep [--seeds FIRST:LAST] [--only TEXT] [--no-render] [--drop I,J...] [--trace]
//                       [scene.iv...]
//
// --seeds FIRST:LAST  the seeds to run (0:9 by default)
// --only TEXT         only the subjects whose name holds TEXT ("PoAxis", "examples/x.iv#3")
// --no-render         bounding boxes instead of renders (no GL; faster)
// --drop I,J          leaves out the steps at these indexes (from 0), to narrow a failure down
// --trace             prints the steps of every failing sequence
//
// Prints one line for every failing sequence ("FAIL seed subject: what") and a summary; stderr
// names each sequence before it runs, so a crash names its own. Exit status 1 when any fails. Run it
// with COIN_FORCE_FREETYPE_OFF=1, as the tests run.
#include "OrderSequences.h"
#include "TessaroTest.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

void quiet(const SoError*, void*) {}

} // namespace

int main(int argc, char** argv)
{
  uint32_t first = 0, last = 9;
  std::string only;
  bool render = true, trace = false;
  std::set<size_t> drop;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seeds" && i + 1 < argc) {
      const std::string range = argv[++i];
      const size_t colon = range.find(':');
      first = uint32_t(std::strtoul(range.c_str(), nullptr, 10));
      last = colon == std::string::npos ? first : uint32_t(std::strtoul(range.c_str() + colon + 1, nullptr, 10));
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--no-render") {
      render = false;
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--drop" && i + 1 < argc) {
      std::stringstream list(argv[++i]);
      std::string index;
      while (std::getline(list, index, ','))
        drop.insert(size_t(std::strtoul(index.c_str(), nullptr, 10)));
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "usage: tessaro-order-sweep [--seeds FIRST:LAST] [--only TEXT] [--no-render] "
                           "[--drop I,J] [--trace] [scene.iv...]\n");
      return 2;
    } else {
      files.push_back(arg);
    }
  }
  tessaroTestInit();
  // Values that a kit refuses are warned of; only the results count here.
  PoDebugError::setHandlerCallback(&quiet, nullptr);
  SoDebugError::setHandlerCallback(&quiet, nullptr);
  SoReadError::setHandlerCallback(&quiet, nullptr);

  std::vector<OrderSubject> subjects = orderClassSubjects();
  for (const OrderSubject& subject : orderSceneSubjects(files))
    subjects.push_back(subject);

  int runs = 0, failures = 0;
  for (uint32_t seed = first; seed <= last; ++seed) {
    for (const OrderSubject& subject : subjects) {
      if (!only.empty() && subject.name.find(only) == std::string::npos)
        continue;
      std::vector<OrderStep> steps;
      const std::vector<OrderStep> drawn = orderSteps(seed, subject.name);
      for (size_t i = 0; i < drawn.size(); ++i)
        if (!drop.count(i))
          steps.push_back(drawn[i]);
      std::fprintf(stderr, "RUN %u %s\n", seed, subject.name.c_str());
      std::string steps_text;
      const std::string failure = runOrderSequence(subject, steps, render, &steps_text);
      ++runs;
      if (!failure.empty()) {
        ++failures;
        std::printf("FAIL %u %s: %s\n", seed, subject.name.c_str(), failure.c_str());
        if (trace)
          std::printf("%s", steps_text.c_str());
        std::fflush(stdout);
      }
    }
  }
  std::printf("%d sequences, %d failed\n", runs, failures);
  return failures ? 1 : 0;
}
