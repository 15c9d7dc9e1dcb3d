#include <Tessaro/base/PoSubClass.h>
#include <Tessaro/base/PoDebugError.h>

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>

#include <new>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace {

// Element memory is kept by size, in steps of 8 bytes, up to a few hundred blocks a size: what
// a state or two give back and the next takes. Kept blocks are poisoned in sanitizer builds, so
// that a use after delete is still reported.
constexpr size_t c_elementSizeStep = 8;
constexpr size_t c_elementSizes = 32;
constexpr size_t c_keptElementsPerSize = 512;

struct ElementMemory {
  std::vector<void*> kept[c_elementSizes];
  ~ElementMemory()
  {
    for (size_t i = 0; i < c_elementSizes; ++i)
      for (void* block : kept[i]) {
        ASAN_UNPOISON_MEMORY_REGION(block, i * c_elementSizeStep);
        ::operator delete(block);
      }
  }
};

// Per thread (Coin builds states on its one thread); after the thread's end has freed the
// memory, elements still deleted go to the heap.
thread_local ElementMemory* t_elementMemory = nullptr;
thread_local bool t_elementMemoryClosed = false;

struct ElementMemoryEnd {
  ~ElementMemoryEnd()
  {
    delete t_elementMemory;
    t_elementMemory = nullptr;
    t_elementMemoryClosed = true;
  }
};
thread_local ElementMemoryEnd t_elementMemoryEnd;

ElementMemory* elementMemory()
{
  if (!t_elementMemory && !t_elementMemoryClosed) {
    (void)&t_elementMemoryEnd;
    t_elementMemory = new ElementMemory;
  }
  return t_elementMemory;
}

// The size step of a block of a library element class, 0 for a size kept on the heap.
size_t elementSizeIndex(size_t size, size_t classSize)
{
  const size_t index = (size + c_elementSizeStep - 1) / c_elementSizeStep;
  return size == classSize && index < c_elementSizes ? index : 0;
}

} // namespace

void* poNewElement(size_t size, size_t classSize)
{
  const size_t index = elementSizeIndex(size, classSize);
  if (index == 0)
    return ::operator new(size);
  if (ElementMemory* memory = elementMemory(); memory && !memory->kept[index].empty()) {
    void* block = memory->kept[index].back();
    memory->kept[index].pop_back();
    ASAN_UNPOISON_MEMORY_REGION(block, index * c_elementSizeStep);
    return block;
  }
  const size_t blockSize = index * c_elementSizeStep;
  return ::operator new(blockSize);
}

void poDeleteElement(void* element, size_t size, size_t classSize)
{
  if (!element)
    return;
  const size_t index = elementSizeIndex(size, classSize);
  ElementMemory* memory = index ? elementMemory() : nullptr;
  if (!memory || memory->kept[index].size() >= c_keptElementsPerSize) {
    ::operator delete(element);
    return;
  }
  ASAN_POISON_MEMORY_REGION(element, index * c_elementSizeStep);
  memory->kept[index].push_back(element);
}

void poEnableElementInActions(SoType type, int stackIndex)
{
  SoCallbackAction::enableElement(type, stackIndex);
  SoGLRenderAction::enableElement(type, stackIndex);
  SoGetMatrixAction::enableElement(type, stackIndex);
  SoSearchAction::enableElement(type, stackIndex);
  SoGetBoundingBoxAction::enableElement(type, stackIndex);
  SoWriteAction::enableElement(type, stackIndex);
  SoHandleEventAction::enableElement(type, stackIndex);
  SoPickAction::enableElement(type, stackIndex);
  SoGetPrimitiveCountAction::enableElement(type, stackIndex);
}

void poReportMissingParent(const char* className, const char* parentName)
{
  PoDebugError::post("initClass", "%s: parent type \"%s\" is not registered; %s is not registered",
                     className ? className : "", parentName ? parentName : "", className ? className : "");
}
