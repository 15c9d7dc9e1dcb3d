#ifndef TESSARO_TEST_FIELDCHANGES_H
#define TESSARO_TEST_FIELDCHANGES_H
// A field of a kit changed after the kit's first build against the same field set before it: a
// kit that keeps something of its earlier build draws another picture than a new kit given the
// value. The sweep tool tries every field of every library kit of the example scenes; the tests
// keep the changes that once differed.

#include <string>
#include <vector>

class SoBaseKit;
class SoNode;

// One change: a field of the `kit`th library kit of a scene (in the order of libraryKits), set to
// `value` as the file form writes it. The scene is the file `file`, or the file text `scene` when
// that is not empty.
struct FieldChange {
  std::string file;
  std::string scene;
  int kit = 0;
  std::string kitType;
  std::string field;
  std::string value;
};

// The library's kits (rebuildable kits and views) below `root`, the parts of kits included, each
// once, in the order of a walk through the children.
std::vector<SoBaseKit*> libraryKits(SoNode* root);

// One change for every field that is not a part of every library kit of the scene read from
// `file`: a different enumeration name, a flipped bool, a changed number or text, a first value
// changed or added in a list. `skipped` gets "Type kit.field" for each field whose type has no
// change here.
std::vector<FieldChange> changesOf(const std::string& file, SoNode* scene, std::vector<std::string>* skipped = nullptr);

// The scene with the change made after a first traversal (`afterBuild`) or before any: the scene
// written with the generated parts after a second one. With a `size`, the traversals are renders
// of size x (3/4 size) pixels and the last one's picture is kept; without (0), callback actions
// with the same view build the kits, many times faster. `ok` is false when the scene does not
// read, the kit is not found or the value does not parse; `replaced` tells that the first build
// of another kit replaced the kit (the generated axes of an axis box), which leaves no kit to
// change.
struct ChangedScene {
  bool ok = false;
  bool replaced = false;
  std::string written;
  std::vector<unsigned char> picture;
};
ChangedScene changedScene(const FieldChange& change, bool afterBuild, int size);

// "file kit#n Type.field = value", for messages.
std::string describe(const FieldChange& change);

#endif
