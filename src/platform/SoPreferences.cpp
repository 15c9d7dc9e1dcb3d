/*
 * Reads settings from environment variables, as raw text or as a boolean.
 */
#include <Tessaro/platform/SoPreferences.h>

#include <cstdlib>
#include <strings.h>

const char* SoPreferences::getValue(const char* name)
{
  if (!name)
    return nullptr;
  return std::getenv(name);
}

SbBool SoPreferences::getBool(const char* name, SbBool defaultValue)
{
  // Words match in any letter case, so "yes" gives TRUE. An unset variable or other text, such as
  // "2", gives defaultValue.
  const char* value = getValue(name);
  if (!value)
    return defaultValue;
  static const char* const trueWords[] = {"1", "TRUE", "YES", "ON"};
  static const char* const falseWords[] = {"0", "FALSE", "NO", "OFF"};
  for (const char* word : trueWords)
    if (strcasecmp(value, word) == 0)
      return TRUE;
  for (const char* word : falseWords)
    if (strcasecmp(value, word) == 0)
      return FALSE;
  return defaultValue;
}
