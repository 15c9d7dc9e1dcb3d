#ifndef TESSARO_VALUESSETCHECK_H
#define TESSARO_VALUESSETCHECK_H
// A kit whose valuesIndex names a set its mesh does not hold draws as its class says (in the
// inherited colour, or no contour line), which reads as a plain grey or empty picture: the kit
// says why, once a build.

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/meshnodes/PoMesh.h>

#include "internal/NodeLabel.h"

#include <string>

namespace meshcheck {

/// The indices of the values sets of `mesh`, as "0, 2" ("none" without any).
inline std::string valuesSetIndices(const PbMesh& mesh)
{
  std::string list;
  const int count = mesh.getNumValuesSet();
  for (int index = 0, found = 0; index <= 32767 && found < count; ++index) {
    if (!mesh.getValuesSet(index))
      continue;
    list += (found++ ? ", " : "") + std::to_string(index);
  }
  return list.empty() ? "none" : list;
}

/// Whether `kit`'s valuesIndex names a set (anything but -1, its "none") that `mesh` does not
/// hold.
inline bool namesMissingSet(const PoMesh& kit, const PbMesh& mesh)
{
  const int index = kit.valuesIndex.getValue();
  return index != -1 && (index < 0 || index > 32767 || !mesh.getValuesSet(index));
}

/// Whether `kit` asks for colours by values (a colouring other than COLOR_INHERITED) while its
/// valuesIndex names a set `mesh` does not hold.
inline bool colouringSetMissing(const PoMesh& kit, const PbMesh* mesh)
{
  const int coloring = kit.coloringType.getValue();
  return mesh && coloring > PoMesh::COLOR_INHERITED && coloring <= PoMesh::COLOR_TEXTURE_CONTOURING &&
         namesMissingSet(kit, *mesh);
}

/// One warning from `method` when colouringSetMissing.
inline void warnMissingColouringSet(const char* method, const PoMesh& kit, const PbMesh* mesh)
{
  if (!colouringSetMissing(kit, mesh))
    return;
  PoDebugError::postWarning(method,
                            "%s: valuesIndex %d names no values set of the mesh (its sets: %s); drawn in the "
                            "inherited colour, as COLOR_INHERITED",
                            tessaro::nodelabel::of(&kit), int(kit.valuesIndex.getValue()),
                            valuesSetIndices(*mesh).c_str());
}

} // namespace meshcheck

#endif
