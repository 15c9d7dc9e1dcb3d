#ifndef TESSARO_POMESHPROBEPOINT_H
#define TESSARO_POMESHPROBEPOINT_H

#include <Tessaro/meshnodes/PoMesh.h>

#include <Inventor/SbBasic.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

class PbCell;

/// Tells the application, through four callbacks, which cell of the current mesh (of any
/// dimension) contains the probe position. It draws nothing: its rebuild is the probe, made by
/// the rebuild rules whenever `position` or `tolerance` changes or the mesh of the state is
/// another one. For one move the calls come in this order:
///   - change cell, when the position left the cell it was in (with the new cell, null outside
///     the mesh; outside the mesh every move calls it again);
///   - motion, on every probe, with the current cell;
///   - enter mesh or leave mesh, when the position went into or out of the mesh (leave with a
///     null cell; moving outside again calls no second leave).
/// No mesh, or an empty one, calls nothing.
///
/// The kit keeps the index of the current cell, never the mesh's reusable cell object, and
/// forgets it when the mesh is replaced, changed or destroyed; the inside state is kept, so that
/// enter and leave still alternate. A callback may set `position` (a snap, say) even under
/// update method 0: the new position is probed once more right after the callbacks, and a
/// position set during that second round is probed at the next change. A non-finite `position`
/// or a negative or non-finite `tolerance` is reported and probes nothing.
class PoMeshProbePoint : public PoMesh {
  typedef PoMesh inherited;
  PO_KIT_HEADER(PoMeshProbePoint);

public:
  /// Called with its user data, the probe and a cell (null outside the mesh).
  typedef void ProbeCB(void* userData, PoMeshProbePoint* probe, const PbCell* cell);

  /// Position probed, in the coordinates of the mesh; default (0, 0, 0).
  SoSFVec3f position;
  /// Tolerance of the cell search, in a cell's local coordinates: a cell holds the position when
  /// its local coordinates lie within [-tolerance, 1 + tolerance] (0.1 widens a cell by about a
  /// tenth of its size on each side); default 0, the cell itself.
  SoSFFloat tolerance;

  static void initClass();
  PoMeshProbePoint();

  /// Each replaces its callback and user data (null removes it); none triggers a probe.
  void setMotionCallback(ProbeCB* callback, void* userData);
  void setChangeCellCallback(ProbeCB* callback, void* userData);
  void setEnterMeshCallback(ProbeCB* callback, void* userData);
  void setLeaveMeshCallback(ProbeCB* callback, void* userData);

  void basicObjectChange(PbBase* obj) override;

protected:
  RebuildEnd buildParts() override;
  int isRebuildDeferred() override;
  ~PoMeshProbePoint() override;

private:
  struct Callback {
    ProbeCB* function = nullptr;
    void* data = nullptr;
    void call(PoMeshProbePoint* probe, const PbCell* cell) const
    {
      if (function)
        function(data, probe, cell);
    }
  };

  /// One probe of `position` in `mesh`, with its callbacks.
  void probe(const PbMesh* mesh);
  /// Forgets the current cell when `mesh` is not the mesh it was found in.
  void forgetCellOfAnotherMesh(const PbMesh* mesh);

  Callback m_motion;
  Callback m_changeCell;
  Callback m_enterMesh;
  Callback m_leaveMesh;

  /// Index of the current cell in the probed mesh; -1 for none.
  int m_cellIndex = -1;
  int m_isInsideMesh = 0;
  /// The mesh the current cell belongs to, and the node that put it into the state (0 for the
  /// kit's own mesh), so that another mesh at the same address is told apart.
  const PbMesh* m_probedMesh = nullptr;
  SbUniqueId m_probedMeshNodeId = 0;
  /// Callbacks are running: a rebuild asked from them (a position set under update method 0)
  /// is left to the running one, which probes a moved position once more.
  int m_isProbing = FALSE;
};

#endif
