/*
 * Lists single-field changes for the kits of a scene, and replays one of them on a newly read
 * scene before or after a first build. changesOf walks a scene, asks changedValue for a different
 * value in file text and records the kit by its place in the walk. changedScene repeats the walk
 * on its own scene to find that kit, sets the field from the text and traverses the scene. Both
 * depend on libraryKits giving the same order for the same scene.
 */
#include "FieldChanges.h"

#include "RenderHelper.h"
#include "SceneText.h"

#include "headless/HeadlessRender.h"

#include <Tessaro/base/PoBase.h>
#include <Tessaro/views/PoBaseView.h>

#include <Inventor/SoDB.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/fields/SoFields.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

namespace {

// walk casts what passes here to SoBaseKit, so a type added to this test must derive from it.
bool isLibraryKit(const SoNode* node)
{
  return node->isOfType(PoBase::getClassTypeId()) || node->isOfType(PoBaseView::getClassTypeId());
}

void walk(SoNode* node, std::set<SoNode*>& seen, std::vector<SoBaseKit*>& kits)
{
  // The insert is also the visited test: a node with two parents is listed once, at the place
  // where it is first met.
  if (!node || !seen.insert(node).second)
    return;
  // A kit is listed before the kits inside it. FieldChange::kit is an index into this order, so
  // changing the order invalidates recorded changes.
  if (isLibraryKit(node))
    kits.push_back(static_cast<SoBaseKit*>(node));
  if (SoChildList* children = node->getChildren())
    for (int i = 0; i < children->getLength(); ++i)
      walk((*children)[i], seen, kits);
}

std::string number(double v)
{
  // Nine significant digits are enough for a float to come back unchanged from its text.
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

// A changed number: half as large again, or a small one for zero.
std::string changedFloat(double v)
{
  // 2 becomes 3 and -1 becomes -1.5; zero needs its own case because scaling would leave it at
  // zero.
  return number(v != 0.0 ? v * 1.5 : 0.25);
}

template <class T>
std::string vector(const T& v, int n, bool colour)
{
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i)
      text += " ";
    // A colour takes its complement, which stays a colour.
    text += colour ? number(1.0 - v[i]) : changedFloat(v[i]);
  }
  return text;
}

// Takes the name after the current one and wraps at the end: with three names and the last one
// set, (2 + 1) % 3 gives the first. A single name leaves nothing to change to, and the empty
// result says so.
std::string changedEnum(const SoField* field, int value)
{
  int numEnums = 0;
  SbName name;
  if (field->isOfType(SoSFEnum::getClassTypeId()))
    numEnums = static_cast<const SoSFEnum*>(field)->getNumEnums();
  else
    numEnums = static_cast<const SoMFEnum*>(field)->getNumEnums();
  // An enumeration without names (a number field in the file form) takes the next number.
  if (numEnums < 2)
    return numEnums == 0 ? number(value + 1) : "";
  // A value that matches no name leaves this at 0, so the second name is taken. changedFirst
  // passes -1 for an empty list.
  int at = 0;
  for (int i = 0; i < numEnums; ++i) {
    // The call also overwrites `name`; only the number counts in this loop, and the call after it
    // fills in the name that is returned.
    const int v = field->isOfType(SoSFEnum::getClassTypeId()) ? static_cast<const SoSFEnum*>(field)->getEnum(i, name)
                                                              : static_cast<const SoMFEnum*>(field)->getEnum(i, name);
    if (v == value)
      at = i;
  }
  if (field->isOfType(SoSFEnum::getClassTypeId()))
    static_cast<const SoSFEnum*>(field)->getEnum((at + 1) % numEnums, name);
  else
    static_cast<const SoMFEnum*>(field)->getEnum((at + 1) % numEnums, name);
  return name.getString();
}

// Quotes and backslashes get a backslash in front, so that the field's parser reads the result as
// one string: a"b is written as "a\"b".
std::string quoted(const SbString& s)
{
  std::string text = "\"";
  for (const char* c = s.getString(); *c; ++c) {
    if (*c == '"' || *c == '\\')
      text += '\\';
    text += *c;
  }
  return text + "\"";
}

// The result always has its quotes, so it is never the empty string that means there is no change.
std::string changedText(const SbString& s)
{
  return quoted(s.getLength() == 0 ? SbString("Changed") : s + "2");
}

// The changed value of a single-value field as file text; empty when there is none.
std::string changedSingle(const SoField* f)
{
  // isOfType accepts derived types too, so a bit mask field, which derives from SoSFEnum, is also
  // handled here.
  if (f->isOfType(SoSFEnum::getClassTypeId()))
    return changedEnum(f, static_cast<const SoSFEnum*>(f)->getValue());
  if (f->isOfType(SoSFBool::getClassTypeId()))
    return static_cast<const SoSFBool*>(f)->getValue() ? "FALSE" : "TRUE";
  if (f->isOfType(SoSFFloat::getClassTypeId()))
    return changedFloat(static_cast<const SoSFFloat*>(f)->getValue());
  if (f->isOfType(SoSFDouble::getClassTypeId()))
    return changedFloat(static_cast<const SoSFDouble*>(f)->getValue());
  if (f->isOfType(SoSFInt32::getClassTypeId()))
    return number(static_cast<const SoSFInt32*>(f)->getValue() + 1);
  if (f->isOfType(SoSFUInt32::getClassTypeId()))
    return number(static_cast<const SoSFUInt32*>(f)->getValue() + 1);
  if (f->isOfType(SoSFShort::getClassTypeId()))
    return number(static_cast<const SoSFShort*>(f)->getValue() + 1);
  if (f->isOfType(SoSFUShort::getClassTypeId()))
    return number(static_cast<const SoSFUShort*>(f)->getValue() + 1);
  if (f->isOfType(SoSFColor::getClassTypeId()))
    return vector(static_cast<const SoSFColor*>(f)->getValue(), 3, true);
  if (f->isOfType(SoSFVec2f::getClassTypeId()))
    return vector(static_cast<const SoSFVec2f*>(f)->getValue(), 2, false);
  if (f->isOfType(SoSFVec3f::getClassTypeId()))
    return vector(static_cast<const SoSFVec3f*>(f)->getValue(), 3, false);
  if (f->isOfType(SoSFVec4f::getClassTypeId()))
    return vector(static_cast<const SoSFVec4f*>(f)->getValue(), 4, false);
  if (f->isOfType(SoSFString::getClassTypeId()))
    return changedText(static_cast<const SoSFString*>(f)->getValue());
  if (f->isOfType(SoSFName::getClassTypeId()))
    return changedText(static_cast<const SoSFName*>(f)->getValue().getString());
  // The rotation is combined with a turn of 0.5 about y, and vector then changes the axis as well.
  // The identity gives the axis (0, 1, 0) and so about "0.25 1.5 0.25 0.5".
  if (f->isOfType(SoSFRotation::getClassTypeId())) {
    SbVec3f axis;
    float angle = 0;
    (static_cast<const SoSFRotation*>(f)->getValue() * SbRotation(SbVec3f(0, 1, 0), 0.5f)).getValue(axis, angle);
    return vector(axis, 3, false) + " " + number(angle);
  }
  // A node field (a chart's material) takes another material.
  if (f->isOfType(SoSFNode::getClassTypeId()))
    return static_cast<const SoSFNode*>(f)->getValue() ? "Material { diffuseColor 0 0.5 1 }"
                                                       : "Material { diffuseColor 1 0.5 0 }";
  if (f->isOfType(SoSFMatrix::getClassTypeId())) {
    SbMatrix scale;
    scale.setScale(1.5f);
    // The scale stands on the right, so it applies after the field's own matrix. The identity
    // becomes 1.5 in the first three places of the diagonal and keeps 1 in the last.
    const SbMatrix m = static_cast<const SoSFMatrix*>(f)->getValue() * scale;
    std::string text;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        text += (i || j ? " " : "") + number(m[i][j]);
    return text;
  }
  if (f->isOfType(SoSFPlane::getClassTypeId())) {
    const SbPlane& p = static_cast<const SoSFPlane*>(f)->getValue();
    // The same normal, moved along it.
    const SbVec3f& n = p.getNormal();
    return number(n[0]) + " " + number(n[1]) + " " + number(n[2]) + " " + changedFloat(p.getDistanceFromOrigin());
  }
  // A type without a branch above ends here, and changesOf reports it through `skipped`.
  return "";
}

// The same for the first value of a list field; `add` tells whether the list was empty.
std::string changedFirst(const SoField* f, bool& add)
{
  // The cast holds because changedValue sends only multiple-value fields here.
  const SoMField* list = static_cast<const SoMField*>(f);
  // An empty list has no value 0 to read, so each branch below starts from a default when this is
  // set.
  add = list->getNum() == 0;
  if (f->isOfType(SoMFEnum::getClassTypeId()))
    return changedEnum(f, add ? -1 : (*static_cast<const SoMFEnum*>(f))[0]);
  if (f->isOfType(SoMFBool::getClassTypeId()))
    return add || !(*static_cast<const SoMFBool*>(f))[0] ? "TRUE" : "FALSE";
  if (f->isOfType(SoMFFloat::getClassTypeId()))
    return changedFloat(add ? 0.0 : (*static_cast<const SoMFFloat*>(f))[0]);
  if (f->isOfType(SoMFDouble::getClassTypeId()))
    return changedFloat(add ? 0.0 : (*static_cast<const SoMFDouble*>(f))[0]);
  if (f->isOfType(SoMFInt32::getClassTypeId()))
    return number(add ? 1 : (*static_cast<const SoMFInt32*>(f))[0] + 1);
  if (f->isOfType(SoMFUInt32::getClassTypeId()))
    return number(add ? 1 : (*static_cast<const SoMFUInt32*>(f))[0] + 1);
  if (f->isOfType(SoMFShort::getClassTypeId()))
    return number(add ? 1 : (*static_cast<const SoMFShort*>(f))[0] + 1);
  if (f->isOfType(SoMFUShort::getClassTypeId()))
    return number(add ? 1 : (*static_cast<const SoMFUShort*>(f))[0] + 1);
  // The default red of an empty list becomes "0 1 1", its complement.
  if (f->isOfType(SoMFColor::getClassTypeId()))
    return vector(add ? SbColor(1, 0, 0) : (*static_cast<const SoMFColor*>(f))[0], 3, true);
  if (f->isOfType(SoMFVec2f::getClassTypeId()))
    return vector(add ? SbVec2f(0, 0) : (*static_cast<const SoMFVec2f*>(f))[0], 2, false);
  if (f->isOfType(SoMFVec3f::getClassTypeId()))
    return vector(add ? SbVec3f(0, 0, 0) : (*static_cast<const SoMFVec3f*>(f))[0], 3, false);
  if (f->isOfType(SoMFVec4f::getClassTypeId()))
    return vector(add ? SbVec4f(0, 0, 0, 0) : (*static_cast<const SoMFVec4f*>(f))[0], 4, false);
  if (f->isOfType(SoMFString::getClassTypeId()))
    return changedText(add ? SbString() : (*static_cast<const SoMFString*>(f))[0]);
  if (f->isOfType(SoMFName::getClassTypeId()))
    return changedText(add ? SbString() : SbString((*static_cast<const SoMFName*>(f))[0].getString()));
  return "";
}

// The change as the text of the whole field: a list keeps its other values.
std::string changedValue(const SoField* f)
{
  if (!f->isOfType(SoMField::getClassTypeId()))
    return changedSingle(f);
  // A list of nodes (bars, markers) becomes one other node.
  if (f->isOfType(SoMFNode::getClassTypeId()))
    return "[ Cube { width 0.4 height 1 depth 0.4 } ]";
  // Needed only for the call: the loop below starts at 1, so an empty list ends up with just the
  // new value, as in "[ 0.25 ]".
  bool add = false;
  const std::string first = changedFirst(f, add);
  if (first.empty())
    return "";
  const SoMField* list = static_cast<const SoMField*>(f);
  std::string text = "[ " + first;
  // The remaining values are copied as text, so a float list of 2 and 5 becomes "[ 3, 5 ]".
  for (int i = 1; i < list->getNum(); ++i) {
    SbString value;
    // get1 is not a const method, hence the cast; it only writes value i as file text.
    const_cast<SoMField*>(list)->get1(i, value);
    text += ", ";
    text += value.getString();
  }
  return text + " ]";
}

// The scene comes back with a reference that the caller must release, or as null when the file
// does not open or read.
SoSeparator* readFile(const std::string& file)
{
  SoInput in;
  // TRUE keeps a missing file from raising an error message; the caller sees null instead.
  if (!in.openFile(file.c_str(), TRUE))
    return nullptr;
  SoSeparator* scene = SoDB::readAll(&in);
  if (scene)
    scene->ref();
  return scene;
}

// Kept as two integers and multiplied before dividing, so a width of 160 gives exactly 120.
const int kAspectNum = 3, kAspectDen = 4;

std::vector<unsigned char> picture(SoNode* scene, int size)
{
  return tessaroRenderRGBA(scene, size, size * kAspectNum / kAspectDen);
}

// Without a picture the kits build in a callback action, which has the view of a render (camera,
// viewport) and needs no GL context: many times faster.
const int kBuildSize = 160;

void build(SoNode* scene)
{
  const int width = kBuildSize, height = kBuildSize * kAspectNum / kAspectDen;
  // The caller must hold its own reference on `scene`, or releasing this root could delete it.
  SoSeparator* root = headless::addCameraAndLight(scene, width, height);
  root->ref();
  SoCallbackAction action(SbViewportRegion(width, height));
  action.apply(root);
  root->unref();
}

} // namespace

// The pointers carry no references, so they are good only while something else holds the kits;
// changedScene references the one it works on before building.
std::vector<SoBaseKit*> libraryKits(SoNode* root)
{
  std::set<SoNode*> seen;
  std::vector<SoBaseKit*> kits;
  walk(root, seen, kits);
  return kits;
}

// `file` is only copied into the changes; the fields and values come from `scene`, so the two must
// belong together for changedScene to find the kits again.
std::vector<FieldChange> changesOf(const std::string& file, SoNode* scene, std::vector<std::string>* skipped)
{
  std::vector<FieldChange> changes;
  const std::vector<SoBaseKit*> kits = libraryKits(scene);
  for (size_t k = 0; k < kits.size(); ++k) {
    SoBaseKit* kit = kits[k];
    const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
    SoFieldList fields;
    const int n = kit->getFields(fields);
    for (int i = 0; i < n; ++i) {
      SbName name;
      // The parts of a kit are fields as well. The catalog knows their names, and a name it does
      // not know is a plain field.
      if (!kit->getFieldName(fields[i], name) || catalog->getPartNumber(name) != SO_CATALOG_NAME_NOT_FOUND)
        continue;
      const std::string value = changedValue(fields[i]);
      if (value.empty()) {
        if (skipped)
          skipped->push_back(std::string(fields[i]->getTypeId().getName().getString()) + " " +
                             kit->getTypeId().getName().getString() + "." + name.getString());
        continue;
      }
      // The empty second member is the scene text, which makes changedScene read the file.
      changes.push_back({file, "", int(k), kit->getTypeId().getName().getString(), name.getString(), value});
    }
  }
  return changes;
}

ChangedScene changedScene(const FieldChange& change, bool afterBuild, int size)
{
  ChangedScene result;
  SoSeparator* scene = change.scene.empty() ? readFile(change.file) : readSceneText(change.scene);
  if (!scene)
    return result;
  // readFile has already taken a reference, while the scene read from text still needs one for the
  // unref at the end.
  if (!change.scene.empty())
    scene->ref();
  const std::vector<SoBaseKit*> kits = libraryKits(scene);
  // The index and the type name must both match, so a record that does not fit the scene gives no
  // kit and `ok` stays false.
  SoBaseKit* kit = change.kit < int(kits.size()) && kits[change.kit]->getTypeId().getName() == change.kitType.c_str()
                     ? kits[change.kit]
                     : nullptr;
  if (kit) {
    // This reference keeps the kit alive if the first build drops it from the scene, so its
    // pointer can still be compared with the new walk.
    kit->ref();
    if (afterBuild) {
      if (size > 0)
        picture(scene, size);
      else
        build(scene);
      // A kit that the build of another replaced (an axis box's axes) is no longer in the scene.
      const std::vector<SoBaseKit*> built = libraryKits(scene);
      result.replaced = std::find(built.begin(), built.end(), kit) == built.end();
    }
    SoField* field = kit->getField(change.field.c_str());
    // set parses the text and returns false when it does not fit the field. A replaced kit is not
    // touched, as its change would not show in the scene.
    result.ok = !result.replaced && field && field->set(change.value.c_str());
    if (result.ok) {
      if (size > 0)
        result.picture = picture(scene, size);
      else
        build(scene);
      // The write format is one setting for all of PoBase, so it is put back for whatever is
      // written next.
      const PoBase::NodeWriteFormat format = PoBase::getNodeWriteFormat();
      PoBase::setNodeWriteFormat(PoBase::PARTS_WRITE_FORMAT);
      result.written = writtenText(scene);
      PoBase::setNodeWriteFormat(format);
    }
    kit->unref();
  }
  scene->unref();
  return result;
}

std::string describe(const FieldChange& change)
{
  std::ostringstream out;
  out << change.file << " kit#" << change.kit << " " << change.kitType << "." << change.field << " = " << change.value;
  return out.str();
}
