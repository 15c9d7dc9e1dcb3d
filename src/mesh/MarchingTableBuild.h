#ifndef TESSARO_MARCHINGTABLEBUILD_H
#define TESSARO_MARCHINGTABLEBUILD_H

// Internal: the load-time build of a marching-case table from its base cases.

#include <Tessaro/mesh/PiMarchingCase.h>
#include <cstdio>
#include <vector>

namespace tessaro_marching {

// Empties a cell class's lookup table and its count of registrations.
template <int Size>
void resetTable(PiMarchingCase* (&lookup)[Size], int& count)
{
  for (PiMarchingCase*& entry : lookup)
    entry = nullptr;
  count = 0;
}

// Stores `entry` at its case id and counts the attempt. A slot already set (or an id beyond the
// table) keeps what it holds, and `duplicate` is printed with the count before this attempt and
// the id.
template <int Size>
PiMarchingCase* addCase(PiMarchingCase* (&lookup)[Size], int& count, const char* duplicate, PiMarchingCase* entry)
{
  const int id = entry->getId();
  if (id >= Size || lookup[id])
    printf(duplicate, count, id);
  else
    lookup[id] = entry;
  ++count;
  return entry;
}

// Registers `entry`, then its complement, through `addOne`.
inline PiMarchingCase* addWithComplement(PiMarchingCase* entry, PiMarchingCase* (*addOne)(PiMarchingCase*))
{
  addOne(entry);
  addOne(entry->getReverse());
  return entry;
}

// One base case: its surface in strip order, its optional quadrangles and the turned versions
// registered with it, as space-separated words of X, Y and Z (one quarter turn each, applied
// from left to right); "-" stands for the base case itself.
struct BaseCase {
  int number;
  int id;
  std::vector<int> strip;
  std::vector<int> optQuads;
  const char* turns;
};

// Creates every base case with `create`, and registers it and its turned versions, each with
// its complement, through `addBoth`, in the order of the table.
template <class CaseClass>
void buildTable(const std::vector<BaseCase>& bases, PiMarchingCase* (*addBoth)(PiMarchingCase*))
{
  for (const BaseCase& base : bases) {
    CaseClass* baseCase = new CaseClass(static_cast<unsigned char>(base.number), static_cast<unsigned char>(base.id));
    baseCase->setEdges(static_cast<int>(base.strip.size()), base.strip.data());
    baseCase->setOptQuads(static_cast<int>(base.optQuads.size()), base.optQuads.data());

    bool baseRegistered = false;
    for (const char* word = base.turns; *word;) {
      while (*word == ' ')
        ++word;
      if (!*word)
        break;
      if (*word == '-') {
        addBoth(baseCase);
        baseRegistered = true;
        ++word;
        continue;
      }
      PiMarchingCase* current = baseCase;
      for (; *word && *word != ' '; ++word) {
        PiMarchingCase* next = nullptr;
        switch (*word) {
        case 'X': next = current->getRotX(1); break;
        case 'Y': next = current->getRotY(1); break;
        case 'Z': next = current->getRotZ(1); break;
        default: break;
        }
        if (current != baseCase)
          delete current;
        current = next;
        if (!current)
          break;
      }
      while (*word && *word != ' ')
        ++word;
      if (current)
        addBoth(current);
    }
    if (!baseRegistered)
      delete baseCase;
  }
}

} // namespace tessaro_marching

#endif
