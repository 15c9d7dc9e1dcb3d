// FNV-1a over the bytes of what is fed in: output tests compare a build's whole result, bit for bit
// and in order, with the fingerprint recorded from an earlier build.
#ifndef TESSARO_TEST_FINGERPRINT_H
#define TESSARO_TEST_FINGERPRINT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

struct Fingerprint {
  std::uint64_t hash = 1469598103934665603ULL;
  void add(const void* data, std::size_t size)
  {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t k = 0; k < size; ++k)
      hash = (hash ^ bytes[k]) * 1099511628211ULL;
  }
  void add(int v) { add(&v, sizeof v); }
  void add(float v) { add(&v, sizeof v); }
  void add(const char* text) { add(text, std::strlen(text)); }
  // A multiple-value field: its count, then its values' bytes.
  template <class Field>
  void addField(const Field& field)
  {
    add(field.getNum());
    if (field.getNum() > 0)
      add(field.getValues(0), sizeof(*field.getValues(0)) * std::size_t(field.getNum()));
  }
  std::string text() const
  {
    std::ostringstream out;
    out << std::hex << std::setw(16) << std::setfill('0') << hash;
    return out.str();
  }
};

#endif
