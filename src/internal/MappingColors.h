#pragma once

#include <Inventor/SbColor.h>

class PbDataMapping;

// Colours of a data mapping on any thread. A mapping's computeColor writes into the mapping itself,
// so that only one thread at a time may ask it; the library's own mapping kinds compute the same
// colours into a buffer of the caller's, by the same code, when their colours come from their own
// data alone.
namespace tessaro::mappingcolors {

class Colors {
public:
  explicit Colors(const PbDataMapping* mapping);

  /// Whether of() may be asked on worker threads: not for a mapping class of the application's
  /// nor for colour or transparency functions of the application's, which may hand out a buffer
  /// of their own.
  bool onAnyThread() const { return m_kind != OTHER; }

  /// What the mapping's getRGBColor(value[, *transparency]) gives; a colour computed for this
  /// call is written to `result`. Null when the mapping gives no colour.
  const SbColor* of(float value, SbColor* result, float* transparency) const;

private:
  enum Kind { OTHER, LINEAR, NON_LINEAR, NON_LINEAR2 };
  const PbDataMapping* m_mapping;
  Kind m_kind = OTHER;
};

} // namespace tessaro::mappingcolors
