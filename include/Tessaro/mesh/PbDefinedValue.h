#ifndef TESSARO_PBDEFINEDVALUE_H
#define TESSARO_PBDEFINEDVALUE_H

/// What the application tells the fault re-triangulation (`PbMesh2D::getFaultMesh`) about its
/// data: which node values may be used to evaluate the nodes the faults add, and the value given
/// where no usable node is near. The application derives from it; the library has no
/// implementation of its own.
class PbDefinedValue {
public:
  /// Non-zero when `value`, the value of the first values set at node `nodeIndex` of the result
  /// mesh (the source node's index less the nodes removed before it), may be used. The third
  /// argument is always -1.
  virtual int isDefined(float value, int nodeIndex, int) = 0;
  /// The value of set `setIndex` for a node none of whose neighbours is usable.
  virtual float getDefaultValue(int setIndex) = 0;

  /// Virtual, so that an application object deleted through this class is destroyed whole.
  virtual ~PbDefinedValue();
};

#endif
