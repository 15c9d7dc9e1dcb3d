#ifndef TESSARO_PIMARCHINGTETRACASE_H
#define TESSARO_PIMARCHINGTETRACASE_H

#include <Tessaro/mesh/PiMarchingCase.h>

/// Marching case of the tetrahedron: 4 nodes, 6 edges, turns getRotX, getRotY and getRotZ;
/// it has no optional quadrangles.
class PiMarchingTetraCase : public PiMarchingCase {
public:
  PiMarchingTetraCase(unsigned char baseNumber, unsigned char caseId) : PiMarchingCase(baseNumber, caseId) {}

  PiMarchingCase* getRotX(int turns) const override;
  PiMarchingCase* getRotY(int turns) const override;
  PiMarchingCase* getRotZ(int turns) const override;
  PiMarchingCase* getReverse() const override;
  int getEdgeNode0(int edge) const override;
  int getEdgeNode1(int edge) const override;

  static const int c_EdgeNod0[6];
  static const int c_EdgeNod1[6];
  static const int c_NodeRot0[4];
  static const int c_EdgeRot0[6];
  static const int c_NodeRot1[4];
  static const int c_EdgeRot1[6];
  static const int c_NodeRot2[4];
  static const int c_EdgeRot2[6];

protected:
  int getNumNodes() const override { return 4; }
  unsigned char getRevertId() const override { return static_cast<unsigned char>(~getId() & 0x0F); }

private:
  /// A tetrahedron case has no optional quadrangles.
  void revertOptQuad() override {}
};

#endif
