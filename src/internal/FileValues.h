#ifndef TESSARO_INTERNAL_FILEVALUES_H
#define TESSARO_INTERNAL_FILEVALUES_H
// Field values that Coin writes to a file but cannot read back. Coin writes a non-finite float
// as "nan" or "inf" (the text form refuses the file, the binary form reads 0 with an error), an
// enumeration value outside its enumeration as an empty name and a null node as NULL, and
// refuses all three in either form, losing the whole file. The library's nodes write what Coin
// reads instead.

#include <vector>

class SoField;
class SoFieldContainer;
class SoInput;
class SoNode;
class SoOutput;

namespace tessaro::filevalues {

/// True when Coin reads the field's value back from a file of the given form: every float
/// finite, an enumeration's value among its names (a bit mask's bits among its names), and an
/// enumeration without names in the text form only (Coin writes it to a binary file as a number
/// and reads a name there).
bool isStorable(const SoField* field, bool binary);

/// While it lives, the written fields of the container that no file of the output's form can
/// hold are marked as holding their defaults, so that the file leaves them out and a read gives
/// their defaults; their marks are put back at its end. Made around each stage of a write.
class LeaveOutUnstorable {
public:
  LeaveOutUnstorable(SoFieldContainer* container, const SoOutput* out);
  ~LeaveOutUnstorable();
  LeaveOutUnstorable(const LeaveOutUnstorable&) = delete;
  LeaveOutUnstorable& operator=(const LeaveOutUnstorable&) = delete;

  /// Whether it marked any field.
  bool leavesOut() const { return !m_marked.empty(); }

private:
  std::vector<SoField*> m_marked;
};

/// In the counting stage of a write (so that what it puts in is counted), without notifying: an
/// entry of the container's multiple node fields that Coin cannot write so that it reads back gets
/// a stand-in, an Info node whose text starts with "@Tessaro ", which draws nothing and which Coin
/// reads: a null entry "@Tessaro null" (Coin writes NULL and refuses it), an entry that repeats an
/// earlier one "@Tessaro repeats <index of the first>" (Coin writes a node met twice as "USE name"
/// with the list's comma straight after the name, which its text reader takes as part of the
/// name), and an Info node of the application's whose text a read would take for a stand-in (it
/// starts with the mark or is "NULL") "@Tessaro text <its text>". In a text file, an entry that
/// the scene holds elsewhere too goes into a group after an Info node "@Tessaro entry", where its
/// USE has no comma after it.
void substituteListEntries(SoFieldContainer* container, const SoOutput* out);

/// In the writing stage, before the container writes its fields: the groups of the entries that
/// the file does not hold yet are taken out again, so that such an entry is written in the list
/// itself.
void keepNeededWrappers(SoFieldContainer* container, SoOutput* out);

/// Puts the entries back after the write, without notifying.
void restoreListEntries(SoFieldContainer* container);

/// After a read, without notifying: every stand-in of a multiple node field becomes what it
/// stands for again, a repeat the very node of the entry it names and a group the entry it holds. An Info node holding
/// "NULL" alone, the null stand-in of files written before the mark, is read as null too. A repeat that names no
/// earlier node of its list is read as null with a read error on `in` (when given).
void readStandIns(SoFieldContainer* container, SoInput* in);

} // namespace tessaro::filevalues

#endif
