// What a user does with a scene file, applied to a scene read from outside input: a save and a
// load in both file forms, then a bounding box, an off-screen render, a pick at the middle of the
// view and a conversion to VRML 2 written out (when not too large). Shared by the scene fuzz
// target and by the test that replays its findings.
#ifndef TESSARO_FUZZ_SCENE_ACTIONS_H
#define TESSARO_FUZZ_SCENE_ACTIONS_H

#include "headless/HeadlessContext.h"
#include "headless/HeadlessRender.h"

#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Converted graphs beyond this many nodes are not written (every example and seed converts to
// fewer than 2500, all but the regressions of the kits' bounds). Coin writes every node below a
// VRML group by an apply of its own, which builds a traversal state each time: in a fresh
// sanitizer process, the thousands of nodes of a blinker of thousands of frames take seconds
// there and show nothing of the conversion that a smaller graph does not.
const int c_maxWrittenNodes = 4000;

// Counts the nodes of `node`'s graph, through the children lists (shared nodes once per
// parent), until past `most`.
inline int countNodes(SoNode* node, int most)
{
  int count = 1;
  if (const SoChildList* children = node->getChildren())
    for (int i = 0; i < children->getLength() && count <= most; ++i)
      count += countNodes((*children)[i], most - count);
  return count;
}

// The memory of a write: Coin asks for a little more each time it runs out, and a write of a long
// text would then copy the whole buffer at every step. The block grows by doubling and keeps its
// capacity before the data; a request that fits is answered with the same block.
inline void* growWriteBuffer(void* data, size_t size)
{
  const size_t header = 2 * sizeof(size_t); // keeps the data aligned as malloc's
  auto* block = data ? reinterpret_cast<size_t*>(static_cast<char*>(data) - header) : nullptr;
  const size_t capacity = block ? block[0] : 0;
  if (block && size <= capacity)
    return data;
  const size_t grown = size > 2 * capacity ? size : 2 * capacity;
  block = static_cast<size_t*>(std::realloc(block, grown + header));
  if (!block)
    return nullptr;
  block[0] = grown;
  return reinterpret_cast<char*>(block) + header;
}

inline void freeWriteBuffer(void* data)
{
  if (data)
    std::free(static_cast<char*>(data) - 2 * sizeof(size_t));
}

// Applies the actions to `scene` (referenced by the caller). The GL context is made once, small,
// and kept: rendering is there to reach the GL code, not to look at the picture.
inline void applySceneActions(SoNode* scene)
{
  const int size = 32;
  const SbViewportRegion viewport(size, size);
  SoGetBoundingBoxAction bbox(viewport);
  bbox.apply(scene);

  static headless::HeadlessContext* context = new headless::HeadlessContext(size, size);
  SoSeparator* root = headless::addCameraAndLight(scene, size, size);
  root->ref();
  if (context->isValid())
    headless::render(*context, root);
  SoRayPickAction pick(viewport);
  pick.setPoint(SbVec2s(size / 2, size / 2));
  pick.setPickAll(TRUE);
  pick.apply(root);
  root->unref();

  PoToVRML2Action toVRML2;
  toVRML2.apply(scene);
  if (SoVRMLGroup* converted = toVRML2.getVRML2SceneGraph()) {
    converted->ref();
    if (countNodes(converted, c_maxWrittenNodes) > c_maxWrittenNodes) {
      converted->unref();
      return;
    }
    // Nothing reads the text back: it goes to a sink that keeps nothing, rather than to a buffer
    // grown (and copied) step by step to the megabytes a kit's many frames come to.
    static std::FILE* sink = [] {
      std::FILE* file = std::fopen("/dev/null", "w");
      if (file)
        std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
      return file;
    }();
    SoOutput out;
    if (sink)
      out.setFilePointer(sink);
    else
      out.setBuffer(growWriteBuffer(nullptr, 1024), 1024, &growWriteBuffer);
    out.setHeaderString("#VRML V2.0 utf8");
    SoWriteAction write(&out);
    write.apply(converted);
    void* buffer = nullptr;
    size_t written = 0;
    if (!sink && out.getBuffer(buffer, written))
      freeWriteBuffer(buffer);
    converted->unref();
  }
}

// What a write action writes for `node` in memory, in the binary form when asked.
inline std::string writeToMemory(SoNode* node, bool binary)
{
  SoOutput out;
  out.setBinary(binary ? TRUE : FALSE);
  out.setBuffer(growWriteBuffer(nullptr, 1024), 1024, &growWriteBuffer);
  SoWriteAction write(&out);
  write.apply(node);
  void* buffer = nullptr;
  size_t size = 0;
  std::string bytes;
  if (out.getBuffer(buffer, size)) {
    bytes.assign(static_cast<const char*>(buffer), size);
    freeWriteBuffer(buffer);
  }
  return bytes;
}

// The scene read from `bytes` (referenced), null when they do not read.
inline SoSeparator* readFromMemory(const std::string& bytes)
{
  SoInput in;
  in.setBuffer(bytes.data(), bytes.size());
  SoSeparator* scene = SoDB::readAll(&in);
  if (scene)
    scene->ref();
  return scene;
}

// The scene as a user's save and load give it back: written as text, read, written in the binary
// form, read (what the library writes in place of what Coin cannot write or read back is met by
// the reads). Returns the last scene read (referenced; `scene` itself, referenced once more, when
// the text written does not read).
inline SoSeparator* writeAndReadBack(SoSeparator* scene)
{
  SoSeparator* last = scene;
  last->ref();
  for (const bool binary : {false, true}) {
    SoSeparator* read = readFromMemory(writeToMemory(last, binary));
    if (!read)
      break;
    last->unref();
    last = read;
  }
  return last;
}

// Everything above: the scene (referenced by the caller) written and read back, a bounding box
// of the scene itself after the writes (which must leave it whole), and the actions on the scene
// read back.
inline void applyFileAndSceneActions(SoSeparator* scene)
{
  SoSeparator* back = writeAndReadBack(scene);
  SoGetBoundingBoxAction bbox(SbViewportRegion(32, 32));
  bbox.apply(scene);
  applySceneActions(back);
  back->unref();
}

} // namespace fuzz

#endif
