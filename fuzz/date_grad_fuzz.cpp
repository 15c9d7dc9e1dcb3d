// Fuzz target of the two date-graduation languages of the time axis: the input (up to its first
// NUL) is parsed as a graduation representation, with the separator taken from the first byte,
// and as a duration list. Either parse must end with a result: accepted, or an error position
// within the text, and never an exit or output. Built only with -DTESSARO_BUILD_FUZZ=ON; with
// clang it is a libFuzzer target, otherwise a standalone program that runs the files named on
// its command line.

#include "FuzzSupport.h"

#include <Tessaro/axes/PoTimeAxis.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1)
    return 0;
  const char separator = char(data[0]);
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t length = std::string(text.c_str()).size();

  PoTimeAxis::Tdate_axis_rep rep{0, nullptr};
  const int repPos = PoTimeAxis::parseAxisRep(text.c_str(), separator, &rep);
  PoTimeAxis::freeDateAxisRep(&rep);
  PoTimeAxis::Tdate_list list{0, nullptr};
  const int listPos = PoTimeAxis::parseDateList(text.c_str(), &list);
  PoTimeAxis::freeDateList(&list);
  if (repPos < 0 || size_t(repPos) > length + 1 || listPos < 0 || size_t(listPos) > length + 1)
    std::abort();
  return 0;
}
