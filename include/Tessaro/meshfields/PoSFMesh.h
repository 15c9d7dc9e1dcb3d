#ifndef TESSARO_POSFMESH_H
#define TESSARO_POSFMESH_H

#include <Inventor/SbString.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/fields/SoSField.h>

#include <Tessaro/properties/PoMeshProperty.h>

class PbMesh;
class SoInput;
class SoOutput;

/// Abstract single-value mesh field: the base of the fields that hold a whole mesh.
///
/// A concrete field `PoSF<mesh class>` holds one mesh by value, created empty in copy mode, so
/// every array handed to it is copied. In scene files it writes the mesh's geometry followed by
/// the data-set block that this class reads and writes: the counts of strings, values and
/// vectors sets, then each set with its name and data. The text form labels every item with a
/// `#` comment and carries the binding of each values set in its comment; the binary form holds
/// the same items with no comment or spacing. An older text block without strings sets and
/// names is read as well.
///
/// Reading is all or nothing: the concrete fields read into a fresh mesh and assign it to the
/// held one only when the whole value has been read and checked, so a malformed value leaves the
/// mesh as it was and the reader reports the fault through SoReadError. A read replaces the
/// mesh, sets included.
///
/// Sets are written in the order the mesh keeps them. The text comment of each set carries its
/// real index, and the reader gives the set that index again. A binary block whose values sets
/// are all per node and whose sets of each kind are indexed 0 to n-1 has exactly the plain
/// form; any other mesh is written in a binary form that starts with -1 in place of the
/// strings count and carries each set's index (and each values set's binding) before its name.
///
/// Every change made through the field (`setValue`, `operator=`, `copyFrom`, `setGeometry`, the
/// adders) marks it changed, which notifies the node holding it and gives that node a new
/// identity. `initClasses` registers this class and the fifteen concrete fields at start-up.
class PoSFMesh : public SoSField {
public:
  static void initClass();
  /// Registers PoSFMesh and then the fifteen concrete mesh fields.
  static void initClasses();
  static SoType getClassTypeId();
  virtual SoType getTypeId() const;

  virtual ~PoSFMesh();

  /// Adds or replaces the values set `index` of the held mesh, one value per node.
  void addValuesSet(int index, const float* values, const SbString& name);
  /// Adds or replaces the values set `index` with the given binding (one value per cell or per
  /// node).
  void addValuesSet(int index, const float* values, PoMeshProperty::DataBinding binding, const SbString& name);
  /// Adds or replaces the strings set `index` (one string per node).
  void addStringsSet(int index, const SbString* strings, const SbString& name);
  /// Adds or replaces the vectors set `index` (one vector per node).
  void addVecsSet(int index, const SbVec3f* vectors, const SbString& name);

  /// Largest number of nodes a scene file may make a mesh build without listing a value for
  /// each of them: the nodes of a regular grid or regular 1D mesh, and those of a parallel or
  /// polar grid given by its axes alone (a 2D grid with a z per node lists its nodes and is not
  /// bounded by this). A file declaring more is refused with a read error naming both numbers.
  /// The default, `DEFAULT_MAX_GENERATED_NODES` (2^24, a 4096 x 4096 grid), keeps a small file
  /// from costing minutes and gigabytes. Until the application calls `setMaxGeneratedNodes`,
  /// the environment variable TESSARO_MAX_GENERATED_NODES (a count) replaces the default. A
  /// negative value hands the bound back to the environment and the default; the bound never
  /// goes above 2^28, the largest count the file form accepts.
  static void setMaxGeneratedNodes(int maxNodes);
  static int getMaxGeneratedNodes();
  static constexpr int DEFAULT_MAX_GENERATED_NODES = 1 << 24;

protected:
  PoSFMesh();

  /// Reads a data-set block into the held mesh, sized by its node and cell counts; the mesh is
  /// changed only when the whole block reads. The held mesh must be in copy mode, since the
  /// block's arrays are freed after the read.
  virtual SbBool readValue(SoInput* in);
  /// Writes the data-set block of the held mesh.
  virtual void writeValue(SoOutput* out) const;

  /// The held mesh.
  virtual PbMesh* getMesh() const = 0;

  /// The field changed in place: no longer default, and its container is notified.
  void valueChangedBasic(SbBool resetDefault) { valueChanged(resetDefault); }

  /// Reads a data-set block for `mesh` and adds its sets; FALSE, with the reason posted as a
  /// read error naming `fieldName`, when the block is malformed (the mesh is then untouched).
  static SbBool readDataSetBlock(SoInput* in, PbMesh& mesh, const char* fieldName);
  static void writeDataSetBlock(SoOutput* out, const PbMesh& mesh);

  /// The frame of a concrete field's text value: a line break and one more indentation level
  /// before the geometry, one level less after the data-set block. Nothing in binary.
  static void beginValue(SoOutput* out);
  static void endValue(SoOutput* out);

private:
  static SoType classTypeId;
};

// Free functions of the mesh file form.
//
// In binary a list is its values one after another. In text each value is followed by a space
// (a vector is x, y and z each followed by a space); a full line (30 ints, 15 floats, 5 vectors
// or 8 strings) ends with a line break and the next line starts with the indentation, and a
// line break ends the list unless a full line has just ended it. A count of 0 or less writes
// nothing. The caller writes the indentation of the first line.
void writeListOfInts(SoOutput* out, int count, const int* values);
void writeListOfFloats(SoOutput* out, int count, const float* values);
void writeListOfSbVec3f(SoOutput* out, int count, const SbVec3f* vectors);
void writeListOfSbString(SoOutput* out, int count, const SbString* strings);
/// A space in text; nothing in binary.
void writeSpace(SoOutput* out);
/// A line break in text; nothing in binary.
void writeEndLine(SoOutput* out);
/// The text unchanged and a line break in text; nothing in binary.
void writeComment(SoOutput* out, const char* text);
/// In text: the next raw character, then the comment from the next `#` to the end of the line
/// (the line break is read and dropped). A `#` read as the first character starts the comment
/// itself. In binary: the empty string, nothing read.
SbString readCommentString(SoInput* in);

// ---------------------------------------------------------------------------------------------
// Declaration of a concrete mesh field (header, then source):
//
//   class PoSFMyMesh : public PoSFMesh {
//     PO_SFMESH_HEADER(PoSFMyMesh, PbMyMesh);
//   public:
//     void setGeometry(...);                  // forwards to the mesh, then valueChangedBasic
//   private:
//     static SbBool readGeometry(SoInput* in, PbMyMesh& mesh);
//     static void writeGeometry(SoOutput* out, const PbMyMesh& mesh);
//   };
//
//   PO_SFMESH_SOURCE(PoSFMyMesh, PbMyMesh, {TRUE});    // the mesh constructor arguments, braced
//
// The source macro builds the held mesh with the given constructor arguments and reads a value
// into a fresh mesh built the same way, assigning it only when geometry and block both read.

#define PO_SFMESH_HEADER(_class_, _meshclass_)                                                                         \
public:                                                                                                                \
  _class_();                                                                                                           \
  virtual ~_class_();                                                                                                  \
  static void initClass();                                                                                             \
  static SoType getClassTypeId();                                                                                      \
  virtual SoType getTypeId() const;                                                                                    \
  static void* createInstance(SoType* type);                                                                           \
  /** The held mesh, after evaluating a connected field that is out of date. */                                        \
  const _meshclass_& getValue() const                                                                                  \
  {                                                                                                                    \
    this->evaluate();                                                                                                  \
    return this->m_mesh;                                                                                               \
  }                                                                                                                    \
  /** Assigns the mesh (taking its copy flag, sets and geometry) and notifies. */                                      \
  void setValue(const _meshclass_& mesh);                                                                              \
  const _class_& operator=(const _class_& other);                                                                      \
  virtual void copyFrom(const SoField& field);                                                                         \
  /** Always 0: meshes do not compare by value. */                                                                     \
  int operator==(const _class_& other) const;                                                                          \
  int operator!=(const _class_& other) const                                                                           \
  {                                                                                                                    \
    return !operator==(other);                                                                                         \
  }                                                                                                                    \
  /** FALSE for another field type, else the comparison above (also FALSE). */                                         \
  virtual SbBool isSame(const SoField& field) const;                                                                   \
                                                                                                                       \
protected:                                                                                                             \
  virtual SbBool readValue(SoInput* in);                                                                               \
  virtual void writeValue(SoOutput* out) const;                                                                        \
  virtual PbMesh* getMesh() const;                                                                                     \
                                                                                                                       \
private:                                                                                                               \
  static void* createInstanceNoArg();                                                                                  \
  static SoType classTypeId;                                                                                           \
  _meshclass_ m_mesh;                                                                                                  \
  typedef int poSFMeshDeclarationEnd_##_class_

#define PO_SFMESH_SOURCE(_class_, _meshclass_, _meshargs_)                                                             \
  SoType _class_::classTypeId STATIC_SOTYPE_INIT;                                                                      \
  _class_::_class_() : m_mesh _meshargs_ {}                                                                            \
  _class_::~_class_() {}                                                                                               \
  void _class_::initClass()                                                                                            \
  {                                                                                                                    \
    if (_class_::classTypeId == SoType::badType())                                                                     \
      _class_::classTypeId =                                                                                           \
        SoType::createType(PoSFMesh::getClassTypeId(), SbName(#_class_), &_class_::createInstanceNoArg);               \
  }                                                                                                                    \
  SoType _class_::getClassTypeId()                                                                                     \
  {                                                                                                                    \
    return _class_::classTypeId;                                                                                       \
  }                                                                                                                    \
  SoType _class_::getTypeId() const                                                                                    \
  {                                                                                                                    \
    return _class_::classTypeId;                                                                                       \
  }                                                                                                                    \
  void* _class_::createInstance(SoType*)                                                                               \
  {                                                                                                                    \
    return new _class_;                                                                                                \
  }                                                                                                                    \
  void* _class_::createInstanceNoArg()                                                                                 \
  {                                                                                                                    \
    return _class_::createInstance(nullptr);                                                                           \
  }                                                                                                                    \
  void _class_::setValue(const _meshclass_& mesh)                                                                      \
  {                                                                                                                    \
    this->m_mesh = mesh;                                                                                               \
    this->valueChangedBasic(TRUE);                                                                                     \
  }                                                                                                                    \
  const _class_& _class_::operator=(const _class_& other)                                                              \
  {                                                                                                                    \
    this->setValue(other.getValue());                                                                                  \
    return *this;                                                                                                      \
  }                                                                                                                    \
  void _class_::copyFrom(const SoField& field)                                                                         \
  {                                                                                                                    \
    if (field.isOfType(_class_::getClassTypeId()))                                                                     \
      this->operator=(static_cast<const _class_&>(field));                                                             \
  }                                                                                                                    \
  int _class_::operator==(const _class_& other) const                                                                  \
  {                                                                                                                    \
    return this->getValue() == other.getValue();                                                                       \
  }                                                                                                                    \
  SbBool _class_::isSame(const SoField& field) const                                                                   \
  {                                                                                                                    \
    if (field.getTypeId() != this->getTypeId())                                                                        \
      return FALSE;                                                                                                    \
    return this->operator==(static_cast<const _class_&>(field));                                                       \
  }                                                                                                                    \
  SbBool _class_::readValue(SoInput* in)                                                                               \
  {                                                                                                                    \
    _meshclass_ mesh _meshargs_;                                                                                       \
    if (!_class_::readGeometry(in, mesh))                                                                              \
      return FALSE;                                                                                                    \
    if (!PoSFMesh::readDataSetBlock(in, mesh, #_class_))                                                               \
      return FALSE;                                                                                                    \
    this->m_mesh = mesh;                                                                                               \
    return TRUE;                                                                                                       \
  }                                                                                                                    \
  void _class_::writeValue(SoOutput* out) const                                                                        \
  {                                                                                                                    \
    PoSFMesh::beginValue(out);                                                                                         \
    _class_::writeGeometry(out, this->m_mesh);                                                                         \
    PoSFMesh::writeDataSetBlock(out, this->m_mesh);                                                                    \
    PoSFMesh::endValue(out);                                                                                           \
  }                                                                                                                    \
  PbMesh* _class_::getMesh() const                                                                                     \
  {                                                                                                                    \
    return const_cast<_meshclass_*>(&this->m_mesh);                                                                    \
  }                                                                                                                    \
  typedef int poSFMeshSourceEnd_##_class_

#endif
