#ifndef TESSARO_PIMARCHINGPYRACASE_H
#define TESSARO_PIMARCHINGPYRACASE_H

#include <Tessaro/mesh/PiMarchingCase.h>

/// Marching case of the pyramid: 5 nodes, 8 edges, quarter turns about its axis (getRotX);
/// getRotY and getRotZ return null.
class PiMarchingPyraCase : public PiMarchingCase {
public:
  PiMarchingPyraCase(unsigned char baseNumber, unsigned char caseId) : PiMarchingCase(baseNumber, caseId) {}

  PiMarchingCase* getRotX(int turns) const override;
  PiMarchingCase* getRotY(int turns) const override;
  PiMarchingCase* getRotZ(int turns) const override;
  PiMarchingCase* getReverse() const override;
  int getEdgeNode0(int edge) const override;
  int getEdgeNode1(int edge) const override;

  static const int c_EdgeNod0[8];
  static const int c_EdgeNod1[8];
  static const int c_NodeRot0[5];
  static const int c_EdgeRot0[8];

protected:
  int getNumNodes() const override { return 5; }
  unsigned char getRevertId() const override { return static_cast<unsigned char>(~getId() & 0x1F); }
};

#endif
