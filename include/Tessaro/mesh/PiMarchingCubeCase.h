/*
 * Supplies the hexahedron's edge ends, quarter-turn permutations and eight-bit complement, while
 * the base class stores and transforms the polygons.
 */
#ifndef TESSARO_PIMARCHINGCUBECASE_H
#define TESSARO_PIMARCHINGCUBECASE_H

#include <Tessaro/mesh/PiMarchingCase.h>

/// Marching case of the hexahedron: 8 nodes, 12 edges, quarter turns about X, Y and Z.
class PiMarchingCubeCase : public PiMarchingCase {
public:
  PiMarchingCubeCase(unsigned char baseNumber, unsigned char caseId) : PiMarchingCase(baseNumber, caseId) {}

  PiMarchingCase* getRotX(int turns) const override;
  PiMarchingCase* getRotY(int turns) const override;
  PiMarchingCase* getRotZ(int turns) const override;
  PiMarchingCase* getReverse() const override;
  int getEdgeNode0(int edge) const override;
  int getEdgeNode1(int edge) const override;

  static const int c_EdgeNod0[12];
  static const int c_EdgeNod1[12];
  // A node table and its edge table must describe the same turn, or a turned case's polygons would
  // use edges that its id does not split.
  static const int c_NodeRotX[8];
  static const int c_EdgeRotX[12];
  static const int c_NodeRotY[8];
  static const int c_EdgeRotY[12];
  static const int c_NodeRotZ[8];
  static const int c_EdgeRotZ[12];

protected:
  int getNumNodes() const override { return 8; }
  // The operand of ~ is promoted to int, so the mask keeps just the eight node bits: id 0x01 gives
  // 0xFE.
  unsigned char getRevertId() const override { return static_cast<unsigned char>(~getId() & 0xFF); }
};

#endif
