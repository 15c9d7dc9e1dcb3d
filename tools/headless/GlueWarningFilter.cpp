/*
 * Puts a handler in front of Coin's C-level one that swallows a single message by its text and
 * passes the rest to the saved handler, or to stderr when there was none.
 */
#include "headless/GlueWarningFilter.h"

#include <Inventor/C/base/string.h>
#include <Inventor/C/errors/debugerror.h>

#include <cstdio>
#include <cstring>

namespace headless {

namespace {

cc_debugerror_cb* previousHandler = nullptr;
void* previousData = nullptr;

void filterHandler(const cc_debugerror* error, void*)
{
  const char* text = cc_string_get_text(cc_error_get_debug_string(&error->super));
  if (text && std::strstr(text, "glxglue_isdirect"))
    return;
  if (previousHandler)
    previousHandler(error, previousData);
  else
    std::fprintf(stderr, "%s\n", text ? text : "");
}

} // namespace

void installGlueWarningFilter()
{
  // A second install would save filterHandler as its own predecessor, and the next message passed
  // on would recurse without end.
  if (cc_debugerror_get_handler_callback() == filterHandler)
    return;
  previousHandler = cc_debugerror_get_handler_callback();
  previousData = cc_debugerror_get_handler_data();
  cc_debugerror_set_handler_callback(filterHandler, nullptr);
}

} // namespace headless
