#ifndef TESSARO_SOPREFERENCES_H
#define TESSARO_SOPREFERENCES_H

#include <Inventor/SbBasic.h>

/// Settings taken from the process environment, read afresh at every call.
class SoPreferences {
public:
  /// The text of the setting, or null when it is not set. The pointer stays valid until the
  /// environment changes.
  static const char* getValue(const char* name);

  /// The setting as a boolean: "1", "TRUE", "YES", "ON" give TRUE and "0", "FALSE", "NO",
  /// "OFF" give FALSE, in any letter case; an unset setting or any other text gives
  /// `defaultValue`.
  static SbBool getBool(const char* name, SbBool defaultValue);

  SoPreferences() = delete;
};

#endif
