#ifndef TESSARO_TEST_ORDERSEQUENCES_H
#define TESSARO_TEST_ORDERSEQUENCES_H
// Sequences of what an application does to a kit, in any order (renders, writes whole and of
// paths, copies, reads back, part edits, connections from a twin, odd field values, actions from
// rebuild callbacks), drawn from a seed so that a failure replays; after each sequence the kit
// must write the same bytes twice in both forms, read back, and copy to a kit that writes the same.
// The sweep tool (tools/order-sweep) runs many seeds; the tests run a small slice.

#include <Inventor/SoType.h>

#include <cstdint>
#include <string>
#include <vector>

// What the sequences are applied to: a new kit of a class, or the `kit`th library kit (in the
// order of libraryKits) of the scene read from `file`.
struct OrderSubject {
  SoType type;
  std::string file;
  int kit = -1;
  std::string name;
};

// A kit of every creatable library kit and view class.
std::vector<OrderSubject> orderClassSubjects();
// Every library kit of the scene files.
std::vector<OrderSubject> orderSceneSubjects(const std::vector<std::string>& files);

enum class OrderKind {
  Render,
  BoundingBox,
  Write,            // a: binary
  WritePathThrough, // a: binary
  WritePathBy,      // a: binary
  Copy,             // a: copyConnections; b: the copy replaces the kit
  ReadBack,         // a: binary; the read kit replaces the kit
  SetPart,          // a: part; b: null, a new node of the part's type, the twin's node
  GetPart,          // a: part (made when empty)
  ConnectField,     // a: field, from the twin's
  ConnectPart,      // a: part, from the twin's
  OddValue,         // a: field; b: which odd value; c: of the twin
  RebuildCallback,  // a: pre or post; b: text write, binary write, bounding box, render
  Count
};

struct OrderStep {
  OrderKind kind;
  uint32_t a = 0, b = 0, c = 0;
};

// 3 to 8 steps drawn from the seed and the subject's name.
std::vector<OrderStep> orderSteps(uint32_t seed, const std::string& subject);

std::string describe(const OrderStep& step);

// Applies the steps and checks the kit after them; "" when all holds, else what failed. `render`
// false makes the render steps bounding boxes (no GL). `trace`, when given, gets each step as it
// is applied, with what it touched.
std::string runOrderSequence(const OrderSubject& subject, const std::vector<OrderStep>& steps, bool render,
                             std::string* trace = nullptr);

#endif
