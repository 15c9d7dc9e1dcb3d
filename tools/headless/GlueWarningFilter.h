#ifndef TESSARO_HEADLESS_GLUEWARNINGFILTER_H
#define TESSARO_HEADLESS_GLUEWARNINGFILTER_H

namespace headless {

// Drops Coin's "glxglue_isdirect" warning: without a GLX context Coin cannot ask whether
// rendering is direct, warns, and carries on as direct, which is right for OSMesa.
//
// The filter sits at Coin's C level, where the GL glue posts, in front of the handler that
// forwards to SoDebugError; so every other message still reaches the SoDebugError handler, and
// code that replaces and restores that handler (message-capturing tests) never meets the
// filter. Call after SoDB::init, which installs the C-level handler; later calls do nothing.
void installGlueWarningFilter();

} // namespace headless

#endif
