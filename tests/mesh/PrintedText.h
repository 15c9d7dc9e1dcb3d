/*
 * Collects printed output in a POSIX memory stream, so that tests can compare it without a
 * temporary file.
 */
#ifndef TESSARO_TESTS_PRINTEDTEXT_H
#define TESSARO_TESTS_PRINTEDTEXT_H

#include <cstdio>
#include <cstdlib>
#include <string>

// What `object.print(stream)` writes, as a string.
template <class Printable>
std::string printedText(const Printable& object)
{
  char* buffer = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  object.print(stream);
  // buffer and size are final only once the stream is closed.
  fclose(stream);
  std::string text(buffer, size);
  free(buffer);
  return text;
}

#endif
