#ifndef TESSARO_PIMARCHINGWEDGECASE_H
#define TESSARO_PIMARCHINGWEDGECASE_H

#include <Tessaro/mesh/PiMarchingCase.h>

/// Marching case of the wedge: 6 nodes, 9 edges, quarter turns getRotY (end over end) and
/// getRotZ (a third of a turn about the prism axis); getRotX returns null.
class PiMarchingWedgeCase : public PiMarchingCase {
public:
  PiMarchingWedgeCase(unsigned char baseNumber, unsigned char caseId) : PiMarchingCase(baseNumber, caseId) {}

  PiMarchingCase* getRotX(int turns) const override;
  PiMarchingCase* getRotY(int turns) const override;
  PiMarchingCase* getRotZ(int turns) const override;
  PiMarchingCase* getReverse() const override;
  int getEdgeNode0(int edge) const override;
  int getEdgeNode1(int edge) const override;

  static const int c_EdgeNod0[9];
  static const int c_EdgeNod1[9];
  static const int c_NodeRotY[6];
  static const int c_EdgeRotY[9];
  static const int c_NodeRotZ[6];
  static const int c_EdgeRotZ[9];

protected:
  int getNumNodes() const override { return 6; }
  unsigned char getRevertId() const override { return static_cast<unsigned char>(~getId() & 0x3F); }
};

#endif
