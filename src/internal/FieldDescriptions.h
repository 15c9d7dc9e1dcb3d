#ifndef TESSARO_INTERNAL_FIELDDESCRIPTIONS_H
#define TESSARO_INTERNAL_FIELDDESCRIPTIONS_H
// The field descriptions a file gives for a node ("fields [ SFInt32 name, ... ]" in a text file,
// the descriptions after the control word in a binary one).
//
// Coin adds a described field that the node does not have to the field data of the node's
// class, placed at the distance that the new field has from the node being read: every node of
// the class made later has a field at an address that belongs to no object (writing, copying or
// reading such a node crashes), and a kit reader that then meets a value for the field crashes
// at once. The library's nodes refuse such a description before Coin reads it.

class SoFieldContainer;
class SoInput;

namespace tessaro::fielddescriptions {

/// Called first in a readInstance. False, with a read error, when the node's field descriptions
/// name a field that the container does not have; true otherwise, with the input as it was (what
/// was read is put back for Coin's reader, which also reports any other fault of the
/// descriptions).
bool namesOwnFieldsOnly(SoInput* in, const SoFieldContainer* container);

} // namespace tessaro::fielddescriptions

#endif
