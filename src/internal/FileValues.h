#ifndef TESSARO_INTERNAL_FILEVALUES_H
#define TESSARO_INTERNAL_FILEVALUES_H
// Field values that Coin writes to a file but cannot read back. Coin writes a non-finite float
// as "nan" or "inf" (the text form refuses the file, the binary form reads 0 with an error; a
// number past the float range reads 0 too), an enumeration without names as a number, which its
// binary reader takes for the length of a name, an enumeration value outside its names as an
// empty name and a null node as NULL, and refuses these in either form, losing the whole file.
// The library's nodes write what Coin reads instead: stand-ins that a read of the library's
// turns back into the values, or, for what nothing stands in for, the field's default.

#include <functional>
#include <memory>
#include <vector>

class SoField;
class SoFieldContainer;
class SoInput;
class SoNode;
class SoOutput;
class SoSFEnum;

namespace tessaro::filevalues {

/// True when Coin reads the field's value back from a file of the given form: every float
/// finite, an enumeration's value among its names (a bit mask's bits among its names), and an
/// enumeration without names in the text form only (Coin writes it to a binary file as a number
/// and reads a name there).
bool isStorable(const SoField* field, bool binary);

/// The stand-ins of the values that no file of a form holds: non-finite floats (in fields of
/// floats, vectors, colours, matrices and planes, single or multiple), the number of an
/// enumeration that none of its names has and, in binary files, the number of an enumeration
/// without names. Such a field is written with placeholders that Coin
/// reads, connected from an Info node that is written at the connection and holds
/// "@Tessaro values <number of values>" followed by pairs: a finite number P and a value, for
/// "every float of the field that reads as P holds the value", or "#<index>" and a value, for the
/// float at that index (a plane's four floats: normal, then distance; Coin scales the normal it
/// reads). Values are the words of the mesh file form (nan, -nan, inf, -inf: a NaN comes back as
/// the quiet NaN of its sign) or decimals that read back as the same float, and an enumeration's
/// numbers are whole numbers. A placeholder is a whole number at least 1 away from every finite
/// value of the field, so that the text form's rounding never makes a value read as one, and the
/// stand-in stays a few words long however large the field (Coin's binary reader refuses a text
/// of more than 10,240 bytes); an enumeration's placeholder is the number of its first name, or 0
/// without names, the only number its binary reader takes then (as an empty name).
///
/// A field that the application connected keeps its connection in the file, with placeholders
/// for such values (for an enumeration, a name of it); a read takes its value from the
/// connection. So does a field of one of Coin's nodes or engines fed by such a field, which Coin
/// writes with the value its connection gives it: in a text file it is written as its
/// connection alone, which Coin's reader evaluates; a binary file, where Coin writes every value
/// of its nodes, holds placeholders, which the read keeps until the feeding field changes.

/// The counting stage of a write of the container, after Coin's counting (which marks the fields
/// the write leaves out): the fields that need stand-ins get their Info nodes, counted as written
/// in this write. Counted again in the same write (a node met twice), it keeps what it counted.
/// Once the file is to hold the container, the fields of Coin's nodes and engines that those
/// fields feed are given what Coin reads (above), quietly, until the container's last write in
/// this output (StorableValues), or its next count or end when no write stage follows.
void countValueStandIns(SoFieldContainer* container, SoOutput* out);

/// After a successful read of the container: every field connected from a stand-in holds the
/// values it names and is disconnected, quietly; a stand-in that does not fit its field (not a
/// field of numbers, another number of values, a word that is no value, an index out of range)
/// leaves the field as Coin read it, disconnected, with a read error on `in`. A field of numbers
/// or an enumeration connected from another field takes that field's value, which the
/// placeholders stood for. An enumeration without names that Coin's binary reader gave the empty
/// name (how it reads 0) has no names again, as its class made it.
void readValueStandIns(SoFieldContainer* container, SoInput* in);

/// Lets go of the container's stand-ins; called when it is destroyed.
void dropValueStandIns(const SoFieldContainer* container);

/// While it lives, in the writing stage of a write of the container, the written fields that no
/// file of the output's form can hold hold what Coin reads instead: placeholders connected from
/// their counted stand-ins (see above), placeholders alone where the application's connection
/// is written, and otherwise their default marks, so that the file leaves them out and a read
/// gives their defaults (a rotation). An enumeration without names is written as a number even
/// where a connection gave it Coin's mark of an enumeration whose names are all its values (Coin
/// would write nothing, or an empty name). It puts back values, connections, marks and
/// notification at its end, unchanged as far as sensors can tell, and, at the container's last
/// write in the output, those of the fields it feeds. Made around each stage of a write (the
/// counting stage leaves the fields as they are).
class StorableValues {
public:
  StorableValues(SoFieldContainer* container, const SoOutput* out);
  ~StorableValues();
  StorableValues(const StorableValues&) = delete;
  StorableValues& operator=(const StorableValues&) = delete;

private:
  struct Changed;
  SoFieldContainer* m_container = nullptr; // in the writing stage
  std::vector<Changed> m_changed;
  std::vector<SoSFEnum*> m_namesOnly;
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
