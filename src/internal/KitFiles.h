#ifndef TESSARO_INTERNAL_KITFILES_H
#define TESSARO_INTERNAL_KITFILES_H
// Kits in scene files, for what Coin's kit write leaves out: a part that the constructor fills and
// the application emptied, which a read would fill again, and a kit that a field connection
// reaches before the scene does, which Coin writes without its fields; and for what it leaves
// behind: the marks of what a file leaves out, and the count of a kit that a write never wrote.
// The library's kits and views share these.

#include "internal/FieldConnections.h"

#include <Inventor/SbBasic.h>

#include <functional>
#include <vector>

class SoBaseKit;
class SoInput;
class SoNode;
class SoNotList;
class SoOutput;
class SoSFNode;

namespace tessaro::kitfiles {

/// Whether a kit held in a part has anything to write once its own marks are set: what Coin asks
/// of a kit part marked default before it writes the part all the same. The marks are put back.
bool hasFieldsToWrite(SoBaseKit* kit);

/// Whether a new kit of the kit's class holds in `part` a kit with something to write, which a
/// read gives the part when the file leaves it out.
bool newKitHasFieldsToWriteIn(const SoBaseKit* kit, const SoSFNode* part);

/// Whether the node in the part bears a name, or is held by more than the kit's own references
/// (another kit's part, a group, the application): what a file must keep of a node that has
/// nothing else to write.
bool isNamedOrShared(const SoBaseKit* kit, const SoSFNode* part);

/// One reference to the kit in the counting stage of a write: `count(isFromField)` counts it as
/// the kit's addWriteReference does. Coin's kit marks what it leaves out and counts its fields
/// and parts only when the first reference of a write comes from the scene: a kit that a field
/// connection reaches first was counted without them, and written at the connection as a header
/// alone (a text file read its values back as defaults, a binary file did not read). A reference
/// from a connection to a kit that the write has not counted yet is therefore held back and
/// counted after the kit's first reference from the scene, so that Coin writes the kit whole
/// wherever it meets it first. When the scene never reaches the kit, it stays out of the file, as
/// Coin leaves out a connection from any node that the file holds nowhere else.
void countReference(SoBaseKit* kit, SoOutput* out, SbBool isFromField, const std::function<void(SbBool)>& count);

/// The writing stage of a kit's write, while it lives. Coin writes a kit again from inside its
/// own write when one of its fields is connected from another, or when a node field below it
/// holds the kit: it applies a write action to the kit there, which gives a USE. Such an inner
/// write must leave the stand-ins and default marks of the outer one as they are.
class OwnWrite {
public:
  /// `kit` may be null (not the writing stage): the scope then marks nothing.
  explicit OwnWrite(const SoBaseKit* kit);
  ~OwnWrite();
  OwnWrite(const OwnWrite&) = delete;
  OwnWrite& operator=(const OwnWrite&) = delete;

  /// Whether the kit's write was already running when this scope began.
  bool isInner() const { return m_inner; }

private:
  const SoBaseKit* m_kit = nullptr;
  bool m_inner = false;
};

/// The default marks of a write, held only while the write counts and writes the kit. Coin's kit
/// marks what a file leaves out (setDefaultOnNonWritingFields) when it counts the kit, and so marks
/// the kits its parts hold, and nothing put the marks back: a copy left out the parts so marked
/// (Coin's copy of the parts ended in a null read where such a part holds other parts), and the
/// next write of the kit, in the other form or of a path, began from them. Made around each
/// counting reference of the kit; at the first of a write, the marks of the kit and of every kit
/// its parts hold, as Coin's count leaves them, are kept for the writing stage and taken back.
///
/// Coin also keeps what it counted of a kit until it writes the kit, and a write that counts a kit
/// and never writes it (a write applied to a path that passes it by) made the next write skip the
/// kit's marks and the references of its fields and parts: nodes it shares written twice, a
/// warning "writeref < 0", a crash. At the first reference of the next write, the kit and the kits
/// its parts hold make Coin let go of such a count, so that the write counts them afresh.
class CountingMarks {
public:
  CountingMarks(SoBaseKit* kit, SoOutput* out);
  ~CountingMarks();
  CountingMarks(const CountingMarks&) = delete;
  CountingMarks& operator=(const CountingMarks&) = delete;

private:
  SoBaseKit* m_kit = nullptr;
};

/// Around the writing stage of the kit's own write (not a USE of it from inside): the marks that
/// this write's count kept are set again, on the kit and on the kits its parts held then, and taken
/// back at its end. A field changed since the count keeps what the change gave it.
class WritingMarks {
public:
  /// `kit` may be null (not the writing stage): the scope then does nothing.
  explicit WritingMarks(SoBaseKit* kit);
  ~WritingMarks();
  WritingMarks(const WritingMarks&) = delete;
  WritingMarks& operator=(const WritingMarks&) = delete;

private:
  struct Marked {
    SoField* field;
    SbBool before;
    SbBool counted;
  };
  SoBaseKit* m_kit = nullptr;
  std::vector<Marked> m_marked;
};

/// While it lives, the parts of the kit that the application connected are disconnected, quietly,
/// and keep the node the connection gave them. A file holds no connected part (a read refuses the
/// kit), and Coin wrote such a part as its name alone where the kit leaves the part out: a file
/// that did not read. Made around the kit's count and write; the connections come back at its end.
class UnconnectedParts {
public:
  explicit UnconnectedParts(SoBaseKit* kit);
  ~UnconnectedParts();
  UnconnectedParts(const UnconnectedParts&) = delete;
  UnconnectedParts& operator=(const UnconnectedParts&) = delete;

private:
  std::vector<tessaro::fieldconnections::TakenConnection> m_taken;
};

/// A part that the reader's constructor would fill and the application emptied is written as a
/// stand-in: a new node of the part's type named "Tessaro_null_part", which a read empties again.
/// Made at each counting reference of a write, before the kit's fields are counted, and kept until
/// the kit is written (releaseNullParts) or goes (forget). Coin can count a kit and then not write
/// it (a write applied to a path that passes by it): a later write takes over the stand-ins it
/// made, as Coin writes what it counted.
void keepNullPartStandIns(SoBaseKit* kit);

/// While it lives, the kit's stand-ins stand in its empty parts, in the counting stage and in the
/// writing stage of the output: only then, since Coin may count a kit it never writes. At the
/// first count they are marked as written, so that the kit's marks (setDefaultOnNonWritingFields)
/// decide which the file leaves out (those of the parts its builds make); the writing stage writes
/// those the count kept. Default marks are put back at its end.
class ShownNullParts {
public:
  ShownNullParts(SoBaseKit* kit, const SoOutput* out);
  ~ShownNullParts();
  ShownNullParts(const ShownNullParts&) = delete;
  ShownNullParts& operator=(const ShownNullParts&) = delete;

private:
  struct Shown {
    SoSFNode* part;
    SbBool wasDefault;
  };
  SoBaseKit* m_kit = nullptr;
  bool m_counting = false;
  std::vector<Shown> m_shown;
};

/// Whether the part holds the kit's stand-in now (from setDefaultOnNonWritingFields).
bool holdsNullPartStandIn(const SoBaseKit* kit, const SoSFNode* part);

/// Lets go of the kit's stand-ins once the kit is written: a later USE of it writes no part.
void releaseNullParts(const SoBaseKit* kit);

/// After a successful read: empties again every part that holds what a write puts in an emptied
/// part (a node of the part's type named so, with no child and every field at its default, in a
/// part that a new kit of the class fills). Any other node of that name is the application's.
void emptyNullPartStandIns(SoBaseKit* kit);

/// Whether every part that `name` gives a list index ("part[2]") is a list part, and every part
/// before a dot holds a kit. Coin's kits take an index on any other part for a list, and a part
/// that holds no kit for one, and crash; a file's part name may do either (a typo such as
/// "material[0]" or "shape.pp"). Names that cannot be checked without making parts are refused
/// too: a name after a list entry, or an index or a dot after a name that only a search of the
/// kits below finds, and "this" before or after a dot (catalog entry 0, the kit itself, which Coin's
/// kits take for a part there and crash on). A refused name is left unset, as Coin leaves a part
/// name it does not know.
bool isFollowablePartName(const SoBaseKit* kit, const char* name);

/// While the kit is being read, at each notification: a node that Coin has just read into one of
/// the kit's part fields is kept while the kit lives. Coin's reader holds no reference to a node
/// it names (DEF), while the kit may let go of the node before a later USE of that name in the
/// file: for a second value of the part, for Coin's refusal of a node of another type, or at its
/// own first build (a view's hidden background). A node that is not of the part's type is also
/// taken out of the field again, so that the kit's reader never meets it: Coin's kit reader
/// refuses such a node for a part that holds no other parts, but crashes on it for one that does
/// (a Callback where a Separator holds the parts below it). Where the part holds other parts, the
/// children the file gave its node are kept too: Coin's kit puts the parts there in their place.
/// Made within a KitRead of the kit.
void keepPartRead(SoBaseKit* kit, const SoNotList* list);

/// Lives while a kit's readInstance runs. The kit holds a reference to itself: a file may use the
/// kit inside one of its parts, where Coin's kit lets go of what the file gave the part (the
/// children of a part that holds others), and the kit, which nothing else holds while it is read,
/// would go with them in the middle of its read. It is let go at the end without being deleted:
/// Coin's reader then holds it as any node it read. Meanwhile keepPartRead tells the nodes of the
/// kit's own parts (those they held before the read) from the file's.
class KitRead {
public:
  explicit KitRead(SoBaseKit* kit);
  ~KitRead();
  KitRead(const KitRead&) = delete;
  KitRead& operator=(const KitRead&) = delete;

private:
  SoBaseKit* m_kit;
};

/// After a successful read: false, with a read error on `in`, when the file connected one of the
/// kit's parts (`titleSep Separator { } = SelectOne { ... } . output`). Coin's kit follows its
/// parts through their fields: a connection would change a part behind the kit's back, and a node
/// of another type would crash its next setPart. No kit of the library connects a part.
bool hasNoConnectedPart(SoBaseKit* kit, SoInput* in);

/// Everything kept for the kit, when it goes.
void forget(const SoBaseKit* kit);

} // namespace tessaro::kitfiles

#endif
