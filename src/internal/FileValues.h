#ifndef TESSARO_INTERNAL_FILEVALUES_H
#define TESSARO_INTERNAL_FILEVALUES_H
// Field values that Coin writes to a file but cannot read back. Coin writes a non-finite float
// as "nan" or "inf" (the text form refuses the file, the binary form reads 0 with an error), an
// enumeration value outside its enumeration as an empty name and a null node as NULL, and
// refuses all three in either form, losing the whole file. The library's nodes write what Coin
// reads instead.

#include <functional>
#include <memory>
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

/// The stand-ins of a container's multiple node fields in files. An entry that Coin cannot write
/// so that it reads back is written as an Info node whose text starts with "@Tessaro ", which
/// draws nothing and which Coin reads: a null entry as "@Tessaro null" (Coin writes NULL and
/// refuses it), an entry that repeats an earlier one as "@Tessaro repeats <index of the first>"
/// (Coin writes a node met twice as "USE name" with the list's comma straight after the name,
/// which its text reader takes as part of the name). Some entries are written inside a group
/// after an Info node "@Tessaro entry", whose second child a read takes as it is: in a text file
/// an entry that the file holds before the list (its USE has no comma after it there), and in
/// both forms an entry that a read would otherwise take for a stand-in (an Info node whose text
/// is "NULL" or starts with the mark, a group like this one).
///
/// The lists hold the application's entries except while the container's fields are counted
/// and while they are written: a write that counts the container but never writes it (a write
/// action applied to a path that passes by it) leaves them as they were. The stand-ins live
/// here from the counting stage to the next write's, since the output may look them up until
/// its write ends; a kit keeps one of these, made when first needed.
class ListStandIns {
public:
  ListStandIns() = default;
  ~ListStandIns();
  ListStandIns(const ListStandIns&) = delete;
  ListStandIns& operator=(const ListStandIns&) = delete;

  /// The counting stage of a write of the container: `count` counts its fields with the
  /// stand-ins in its lists, which then hold the entries again. `kept` is made when needed.
  static void count(std::unique_ptr<ListStandIns>& kept, SoFieldContainer* container, const SoOutput* out,
                    const std::function<void()>& count);

  /// The writing stage: `write` writes the fields with the stand-ins counted in this write in the
  /// lists, but for the groups of the entries that the file does not hold yet and that a read takes
  /// as they are; the lists then hold the entries again, unchanged as far as sensors can tell.
  static void write(ListStandIns* kept, SoFieldContainer* container, SoOutput* out, const std::function<void()>& write);

  /// After a read, without notifying: every stand-in of a multiple node field becomes what it
  /// stands for again, a repeat the very node of the entry it names and a group the entry it
  /// holds, taken as it is. An Info node holding "NULL" alone, the null stand-in of files written
  /// before the mark, is read as null too, and one holding "@Tessaro text <text>", how files
  /// written before the groups escaped an Info node of the application's, holds <text> again. A
  /// node that the file holds elsewhere before the list is no stand-in; one that the list holds
  /// more than once is read once. A repeat that names no earlier node of its list is read as null
  /// with a read error on `in` (when given). The stand-ins taken out are held in `kept` (made when
  /// needed), since the rest of the file may name them, and keep their children: a group that
  /// the file names again after the list is the group it read, whole.
  static void read(std::unique_ptr<ListStandIns>& kept, SoFieldContainer* container, SoInput* in);

private:
  struct Written {
    int field;     // index among the container's fields
    int index;     // of the entry in the list
    SoNode* node;  // the stand-in, held
    SoNode* entry; // what it stands for, in the list between the stages
    bool optional; // a group that a text file needs only when it holds the entry already
    bool isIn;     // whether the list holds the stand-in now
  };

  bool madeInThisWrite(SoFieldContainer* container) const;
  void dropUnusedRead();
  void putIn(SoFieldContainer* container, const SoOutput* out);
  void takeOut(SoFieldContainer* container);
  void dropWritten();

  std::vector<Written> m_written;
  bool m_isIn = false;
  std::vector<SoNode*> m_read;
};

} // namespace tessaro::filevalues

#endif
