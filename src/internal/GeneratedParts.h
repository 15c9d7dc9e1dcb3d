#ifndef TESSARO_INTERNAL_GENERATEDPARTS_H
#define TESSARO_INTERNAL_GENERATEDPARTS_H
// What a rebuild that draws less than the one before takes out again, so that the kit holds what
// a new kit given the same fields holds: a kit's parts must not keep anything of an earlier build.

class SoBaseKit;

namespace tessaro::generatedparts {

/// Empties `part` of the appearance kit that the kit's part `appearance` holds (the font a build
/// put there while the texts showed), then takes out the appearance kit itself when that leaves
/// it holding nothing, unnamed, in a part that a new kit of the class leaves empty: the build made
/// it for the node, and a new kit that never drew has none (an empty appearance kit in a part the
/// constructor fills is the application's, and stays). Makes no part; both parts must be public.
void clearAppearancePart(SoBaseKit& kit, const char* appearance, const char* part);

/// clearAppearancePart for a node that a build makes where the application set none, unnamed
/// and with every field at its default: any other node there is the application's, and stays.
void clearMadeAppearancePart(SoBaseKit& kit, const char* appearance, const char* part);

} // namespace tessaro::generatedparts

#endif
