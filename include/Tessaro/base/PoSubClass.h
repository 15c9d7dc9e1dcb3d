#ifndef TESSARO_POSUBCLASS_H
#define TESSARO_POSUBCLASS_H

// Class-declaration macros of the library's nodes, nodekits and elements.
//
// Every node class keeps, besides its registered type, its field descriptions (created by its
// first instance), the parent's field-data pointer, a first-instance flag, and a class lock
// (SbThreadRWMutex, created by initClass) that guards the field data and the catalog. Nodekit
// classes add their catalog and the parent's catalog pointer. These statics are public so that
// applications and tests can inspect them:
//
//   classTypeId, fieldData, parentFieldData, firstInstance, classMutex          (all nodes)
//   nodekitCatalog, parentNodekitCatalogPtr                                     (nodekits)
//   classTypeId, classStackIndex (protected)                                    (elements)
//
// Fields, enumeration values and catalog entries are declared once, by the first instance of a
// class, each under the class lock; later instances only bind their fields.
//
// While a node is being read, getFieldData() answers a copy of the class's field data that the
// node alone reads through: a file's field descriptions that name a field the class lacks add it
// to that copy, and the node is refused (the readInstance of PoNode, PoBase and PoBaseView).
//
// Declaring a property node (header, then source):
//
//   class PoMyHints : public PoNode {
//     PO_NODE_HEADER(PoMyHints);
//   public:
//     enum Style { PLAIN = 0, FANCY = 1 };
//     SoSFEnum style;
//     static void initClass();             // PO_NODE_INIT_CLASS(PoMyHints, PoNode, "PoNode");
//     PoMyHints();                         // see the constructor below
//     virtual void doAction(SoAction* action);
//   protected:
//     virtual ~PoMyHints();
//   };
//
//   PO_NODE_SOURCE(PoMyHints);
//   void PoMyHints::initClass() { PO_NODE_INIT_CLASS(PoMyHints, PoNode, "PoNode"); }
//   PoMyHints::PoMyHints()
//   {
//     PO_NODE_CONSTRUCTOR(PoMyHints);
//     PO_ADD_FIELD(style, (PLAIN));
//     PO_DEFINE_ENUM_VALUE(Style, PLAIN);
//     PO_DEFINE_ENUM_VALUE(Style, FANCY);
//     PO_SET_ENUM_TYPE(style, Style);
//   }
//
// Declaring a nodekit works the same with the KIT macros; parts are declared with
// PO_KIT_CATALOG_ENTRY_HEADER in the class and PO_ADD_PART in the constructor, which ends with
// PO_KIT_INIT_INSTANCE():
//
//   class PoMyKit : public PoBase {
//     PO_KIT_HEADER(PoMyKit);
//     PO_KIT_CATALOG_ENTRY_HEADER(lines);
//   public: ...
//   };
//
//   PO_KIT_SOURCE(PoMyKit);
//   void PoMyKit::initClass() { PO_KIT_INIT_CLASS(PoMyKit, PoBase, "PoBase"); }
//   PoMyKit::PoMyKit()
//   {
//     PO_KIT_CONSTRUCTOR(PoMyKit);
//     PO_ADD_FIELD(width, (1.0f));
//     PO_ADD_PART(lines, SoGroup, "alternateRep", "");   // "" appends as last child
//     PO_KIT_INIT_INSTANCE();
//   }
//
// Abstract classes (no creator) use the _ABSTRACT_ forms of HEADER, SOURCE and INIT_CLASS.
// Concrete classes get a private static creator `createInstance(SoType* type)`: it constructs an
// instance with the default constructor and, when `type` is given, the instance reports that
// type from getTypeId(). The type system calls it through `createInstanceNoArg()`.
//
// The classes that derive directly from a scene-graph class (PoNode, PoBase, PoBaseView) carry
// that own type: they put PO_OWN_TYPE_MEMBER() in their class body once.
//
// Header macros leave the access at `private:`; write an access specifier after them.
//
// Elements: PO_ELEMENT_HEADER(C) in the class, PO_ELEMENT_SOURCE(C) in the source (it defines
// the constructor, the destructor and the creator), PO_ELEMENT_INIT_CLASS(C) in initClass. They
// register under SoReplacedElement with a stack index of their own and are enabled in the
// callback, render, get-matrix, search, bounding-box, write, handle-event, pick and
// primitive-count actions.

#include <Inventor/SoDB.h>
#include <Inventor/SoType.h>
#include <Inventor/elements/SoReplacedElement.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoNode.h>

#include <Tessaro/platform/SbThreadAutoWriteLock.h>

/// Enables an element in the nine actions that carry the library's elements.
void poEnableElementInActions(SoType type, int stackIndex);

/// Memory of an element instance, and its return. Coin builds a traversal state, with an instance of
/// every enabled element, for each apply: a write of a VRML 2 graph applies once per node. The
/// memory of the library's elements is kept for the next state instead of going back to the heap
/// each time. Sizes other than `classSize` (a subclass of another library) use the heap.
void* poNewElement(size_t size, size_t classSize);
void poDeleteElement(void* element, size_t size, size_t classSize);

/// Reports a class registered before its parent (a start-up ordering fault).
void poReportMissingParent(const char* className, const char* parentName);

/// While the node's readInstance runs, the copy of its class's field data that it reads through
/// (so that the fields a file describes land there, never in the class); null otherwise. Every
/// getFieldData() of these macros asks it first.
const SoFieldData* poFieldDataBeingRead(const SoFieldContainer* node);

// ---------------------------------------------------------------------------------------------
// Node classes

#define PO_OWN_TYPE_MEMBER()                                                                                           \
protected:                                                                                                             \
  SoType poOwnType = SoType::badType()

#define PO_NODE_ABSTRACT_HEADER(_class_)                                                                               \
public:                                                                                                                \
  static SoType getClassTypeId(void);                                                                                  \
  virtual SoType getTypeId(void) const;                                                                                \
  static SoType classTypeId;                                                                                           \
  static SoFieldData* fieldData;                                                                                       \
  static const SoFieldData** parentFieldData;                                                                          \
  static int firstInstance;                                                                                            \
  static SbThreadRWMutex* classMutex;                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
  static const SoFieldData** getFieldDataPtr(void);                                                                    \
  virtual const SoFieldData* getFieldData(void) const;                                                                 \
                                                                                                                       \
private:                                                                                                               \
  typedef int poDeclarationEnd_##_class_

#define PO_NODE_HEADER(_class_)                                                                                        \
  PO_NODE_ABSTRACT_HEADER(_class_);                                                                                    \
                                                                                                                       \
private:                                                                                                               \
  static void* createInstance(SoType* type);                                                                           \
  static void* createInstanceNoArg(void)

#define PO_NODE_ABSTRACT_SOURCE(_class_)                                                                               \
  SoType _class_::classTypeId STATIC_SOTYPE_INIT;                                                                      \
  SoFieldData* _class_::fieldData = nullptr;                                                                           \
  const SoFieldData** _class_::parentFieldData = nullptr;                                                              \
  int _class_::firstInstance = 1;                                                                                      \
  SbThreadRWMutex* _class_::classMutex = nullptr;                                                                      \
  SoType _class_::getClassTypeId(void)                                                                                 \
  {                                                                                                                    \
    return _class_::classTypeId;                                                                                       \
  }                                                                                                                    \
  SoType _class_::getTypeId(void) const                                                                                \
  {                                                                                                                    \
    return this->poOwnType.isBad() ? _class_::classTypeId : this->poOwnType;                                           \
  }                                                                                                                    \
  const SoFieldData** _class_::getFieldDataPtr(void)                                                                   \
  {                                                                                                                    \
    {                                                                                                                  \
      SbThreadAutoWriteLock poClassLock(_class_::classMutex);                                                          \
    }                                                                                                                  \
    return const_cast<const SoFieldData**>(&_class_::fieldData);                                                       \
  }                                                                                                                    \
  const SoFieldData* _class_::getFieldData(void) const                                                                 \
  {                                                                                                                    \
    if (const SoFieldData* poBeingRead = poFieldDataBeingRead(this))                                                   \
      return poBeingRead;                                                                                              \
    SbThreadAutoWriteLock poClassLock(_class_::classMutex);                                                            \
    return _class_::fieldData;                                                                                         \
  }                                                                                                                    \
  typedef int poSourceEnd_##_class_

#define PO_NODE_SOURCE(_class_)                                                                                        \
  PO_NODE_ABSTRACT_SOURCE(_class_);                                                                                    \
  void* _class_::createInstance(SoType* type)                                                                          \
  {                                                                                                                    \
    _class_* instance = new _class_;                                                                                   \
    if (type)                                                                                                          \
      instance->poOwnType = *type;                                                                                     \
    return instance;                                                                                                   \
  }                                                                                                                    \
  void* _class_::createInstanceNoArg(void)                                                                             \
  {                                                                                                                    \
    return _class_::createInstance(nullptr);                                                                           \
  }                                                                                                                    \
  typedef int poCreatorEnd_##_class_

// Creates the class lock under the scene database lock, then registers the type under the class
// lock. A class is registered once; a parent that is not registered yet is reported and the
// class stays unregistered.
#define PRIVATE_PO_INIT_CLASS(_class_, _parentclass_, _parentname_, _creator_)                                         \
  do {                                                                                                                 \
    if (_class_::classTypeId != SoType::badType())                                                                     \
      break;                                                                                                           \
    SoDB::writelock();                                                                                                 \
    if (!_class_::classMutex)                                                                                          \
      _class_::classMutex = new SbThreadRWMutex;                                                                       \
    SoDB::writeunlock();                                                                                               \
    SbThreadAutoWriteLock poClassLock(_class_::classMutex);                                                            \
    const SoType poParentType = SoType::fromName(SbName(_parentname_));                                                \
    if (poParentType == SoType::badType()) {                                                                           \
      poReportMissingParent(#_class_, _parentname_);                                                                   \
      break;                                                                                                           \
    }                                                                                                                  \
    _class_::classTypeId =                                                                                             \
      SoType::createType(poParentType, SbName(#_class_), _creator_, uint16_t(SoNode::getNextActionMethodIndex()));     \
    SoNode::incNextActionMethodIndex();                                                                                \
    _class_::parentFieldData = _parentclass_::getFieldDataPtr();                                                       \
  } while (0)

#define PO_NODE_INIT_CLASS(_class_, _parentclass_, _parentname_)                                                       \
  PRIVATE_PO_INIT_CLASS(_class_, _parentclass_, _parentname_, &_class_::createInstanceNoArg)

#define PO_NODE_INIT_ABSTRACT_CLASS(_class_, _parentclass_, _parentname_)                                              \
  PRIVATE_PO_INIT_CLASS(_class_, _parentclass_, _parentname_, nullptr)

// First part of every constructor: field data of the class (a copy of the parent's) on the first
// instance, first-instance flag cleared on the later ones, not built in.
#define PO_NODE_CONSTRUCTOR(_class_)                                                                                   \
  do {                                                                                                                 \
    SbThreadAutoWriteLock poClassLock(_class_::classMutex);                                                            \
    if (_class_::fieldData)                                                                                            \
      _class_::firstInstance = 0;                                                                                      \
    else                                                                                                               \
      _class_::fieldData = new SoFieldData(                                                                            \
        (_class_::parentFieldData && *_class_::parentFieldData) ? *_class_::parentFieldData : nullptr);                \
    this->isBuiltIn = FALSE;                                                                                           \
  } while (0)

// Declares a field with its default value; the value is given in parentheses, as the
// arguments of the field's setValue: PO_ADD_FIELD(origin, (0.0f, 0.0f)).
#define PO_ADD_FIELD(_field_, _defaultval_)                                                                            \
  do {                                                                                                                 \
    SbThreadAutoWriteLock poClassLock(classMutex);                                                                     \
    this->_field_.setValue _defaultval_;                                                                               \
    this->_field_.setContainer(this);                                                                                  \
    if (firstInstance)                                                                                                 \
      fieldData->addField(this, #_field_, &this->_field_);                                                             \
  } while (0)

// Registers an enumeration value under its own name (the enumerator must be visible in the
// class), or under an explicit name.
#define PO_DEFINE_ENUM_NAMED_VALUE(_enumtype_, _valuename_, _value_)                                                   \
  do {                                                                                                                 \
    SbThreadAutoWriteLock poClassLock(classMutex);                                                                     \
    if (firstInstance)                                                                                                 \
      fieldData->addEnumValue(#_enumtype_, _valuename_, int(_value_));                                                 \
  } while (0)

#define PO_DEFINE_ENUM_VALUE(_enumtype_, _enumvalue_) PO_DEFINE_ENUM_NAMED_VALUE(_enumtype_, #_enumvalue_, _enumvalue_)

// Gives an SoSFEnum / SoMFEnum field the registered names of an enumeration, so that scene files
// write and read its values by name.
#define PO_SET_ENUM_TYPE(_field_, _enumtype_)                                                                          \
  do {                                                                                                                 \
    int poNum = 0;                                                                                                     \
    const int* poValues = nullptr;                                                                                     \
    const SbName* poNames = nullptr;                                                                                   \
    {                                                                                                                  \
      SbThreadAutoWriteLock poClassLock(classMutex);                                                                   \
      fieldData->getEnumData(#_enumtype_, poNum, poValues, poNames);                                                   \
    }                                                                                                                  \
    this->_field_.setEnums(poNum, poValues, poNames);                                                                  \
  } while (0)

// ---------------------------------------------------------------------------------------------
// Nodekit classes

#define PRIVATE_PO_KIT_HEADER(_class_)                                                                                 \
public:                                                                                                                \
  static const SoNodekitCatalog* getClassNodekitCatalog(void);                                                         \
  virtual const SoNodekitCatalog* getNodekitCatalog(void) const;                                                       \
  static SoNodekitCatalog* nodekitCatalog;                                                                             \
  static const SoNodekitCatalog** parentNodekitCatalogPtr;                                                             \
                                                                                                                       \
protected:                                                                                                             \
  static const SoNodekitCatalog** getClassNodekitCatalogPtr(void);                                                     \
                                                                                                                       \
private:                                                                                                               \
  typedef int poKitDeclarationEnd_##_class_

#define PO_KIT_ABSTRACT_HEADER(_class_)                                                                                \
  PO_NODE_ABSTRACT_HEADER(_class_);                                                                                    \
  PRIVATE_PO_KIT_HEADER(_class_)

#define PO_KIT_HEADER(_class_)                                                                                         \
  PO_NODE_HEADER(_class_);                                                                                             \
  PRIVATE_PO_KIT_HEADER(_class_)

// The node field of a part; declared protected, like the scene-graph library's kits.
#define PO_KIT_CATALOG_ENTRY_HEADER(_part_)                                                                            \
protected:                                                                                                             \
  SoSFNode _part_

#define PRIVATE_PO_KIT_SOURCE(_class_)                                                                                 \
  SoNodekitCatalog* _class_::nodekitCatalog = nullptr;                                                                 \
  const SoNodekitCatalog** _class_::parentNodekitCatalogPtr = nullptr;                                                 \
  const SoNodekitCatalog* _class_::getClassNodekitCatalog(void)                                                        \
  {                                                                                                                    \
    return _class_::nodekitCatalog;                                                                                    \
  }                                                                                                                    \
  const SoNodekitCatalog* _class_::getNodekitCatalog(void) const                                                       \
  {                                                                                                                    \
    return _class_::nodekitCatalog;                                                                                    \
  }                                                                                                                    \
  const SoNodekitCatalog** _class_::getClassNodekitCatalogPtr(void)                                                    \
  {                                                                                                                    \
    return const_cast<const SoNodekitCatalog**>(&_class_::nodekitCatalog);                                             \
  }                                                                                                                    \
  typedef int poKitSourceEnd_##_class_

#define PO_KIT_ABSTRACT_SOURCE(_class_)                                                                                \
  PO_NODE_ABSTRACT_SOURCE(_class_);                                                                                    \
  PRIVATE_PO_KIT_SOURCE(_class_)

#define PO_KIT_SOURCE(_class_)                                                                                         \
  PO_NODE_SOURCE(_class_);                                                                                             \
  PRIVATE_PO_KIT_SOURCE(_class_)

#define PO_KIT_INIT_CLASS(_class_, _parentclass_, _parentname_)                                                        \
  do {                                                                                                                 \
    PO_NODE_INIT_CLASS(_class_, _parentclass_, _parentname_);                                                          \
    _class_::parentNodekitCatalogPtr = _parentclass_::getClassNodekitCatalogPtr();                                     \
  } while (0)

#define PO_KIT_INIT_ABSTRACT_CLASS(_class_, _parentclass_, _parentname_)                                               \
  do {                                                                                                                 \
    PO_NODE_INIT_ABSTRACT_CLASS(_class_, _parentclass_, _parentname_);                                                 \
    _class_::parentNodekitCatalogPtr = _parentclass_::getClassNodekitCatalogPtr();                                     \
  } while (0)

// As PO_NODE_CONSTRUCTOR; the first instance also makes the class catalog, a clone of the
// parent's for this class's type (or an empty catalog when the parent has none).
#define PO_KIT_CONSTRUCTOR(_class_)                                                                                    \
  do {                                                                                                                 \
    PO_NODE_CONSTRUCTOR(_class_);                                                                                      \
    SbThreadAutoWriteLock poClassLock(_class_::classMutex);                                                            \
    if (_class_::firstInstance && !_class_::nodekitCatalog) {                                                          \
      const SoNodekitCatalog* poParentCatalog =                                                                        \
        _class_::parentNodekitCatalogPtr ? *_class_::parentNodekitCatalogPtr : nullptr;                                \
      _class_::nodekitCatalog = poParentCatalog ? poParentCatalog->clone(_class_::classTypeId) : new SoNodekitCatalog; \
    }                                                                                                                  \
  } while (0)

// Declares a part: its node field (null) and, on the first instance, its catalog entry (null by
// default, public, not a list). Parent and right sibling are part names given as strings:
// "this" for the kit itself, "" as right sibling to append the part as the last child.
#define PO_ADD_PART(_part_, _partclass_, _parent_, _rightsibling_)                                                     \
  do {                                                                                                                 \
    SbThreadAutoWriteLock poClassLock(classMutex);                                                                     \
    this->_part_.setValue(nullptr);                                                                                    \
    this->_part_.setContainer(this);                                                                                   \
    if (firstInstance) {                                                                                               \
      fieldData->addField(this, #_part_, &this->_part_);                                                               \
      if (!nodekitCatalog->addEntry(#_part_, _partclass_::getClassTypeId(), _partclass_::getClassTypeId(), TRUE,       \
                                    _parent_, _rightsibling_, FALSE, SoType::badType(), SoType::badType(), TRUE))      \
        this->catalogError();                                                                                          \
    }                                                                                                                  \
  } while (0)

// The same for a part the application does not reach by name (not public).
#define PO_ADD_HIDDEN_PART(_part_, _partclass_, _parent_, _rightsibling_)                                              \
  do {                                                                                                                 \
    SbThreadAutoWriteLock poClassLock(classMutex);                                                                     \
    this->_part_.setValue(nullptr);                                                                                    \
    this->_part_.setContainer(this);                                                                                   \
    if (firstInstance) {                                                                                               \
      fieldData->addField(this, #_part_, &this->_part_);                                                               \
      if (!nodekitCatalog->addEntry(#_part_, _partclass_::getClassTypeId(), _partclass_::getClassTypeId(), TRUE,       \
                                    _parent_, _rightsibling_, FALSE, SoType::badType(), SoType::badType(), FALSE))     \
        this->catalogError();                                                                                          \
    }                                                                                                                  \
  } while (0)

// Last step of every kit constructor: the parts list for this class's catalog and the parts
// that exist by default. (SoBaseKit::createNodekitPartsList is an empty stub in Coin.)
#define PO_KIT_INIT_INSTANCE()                                                                                         \
  do {                                                                                                                 \
    this->createFieldList();                                                                                           \
    this->createDefaultParts();                                                                                        \
  } while (0)

// ---------------------------------------------------------------------------------------------
// Element classes

#define PO_ELEMENT_HEADER(_class_)                                                                                     \
public:                                                                                                                \
  static SoType getClassTypeId(void);                                                                                  \
  static int getClassStackIndex(void);                                                                                 \
  static void* createInstance(void);                                                                                   \
  static void* operator new(size_t size)                                                                               \
  {                                                                                                                    \
    return poNewElement(size, sizeof(_class_));                                                                        \
  }                                                                                                                    \
  static void operator delete(void* element, size_t size)                                                              \
  {                                                                                                                    \
    poDeleteElement(element, size, sizeof(_class_));                                                                   \
  }                                                                                                                    \
                                                                                                                       \
protected:                                                                                                             \
  _class_();                                                                                                           \
  virtual ~_class_();                                                                                                  \
  static SoType classTypeId;                                                                                           \
  static int classStackIndex;                                                                                          \
                                                                                                                       \
private:                                                                                                               \
  typedef int poElementDeclarationEnd_##_class_

#define PO_ELEMENT_SOURCE(_class_)                                                                                     \
  SoType _class_::classTypeId STATIC_SOTYPE_INIT;                                                                      \
  int _class_::classStackIndex = -1;                                                                                   \
  SoType _class_::getClassTypeId(void)                                                                                 \
  {                                                                                                                    \
    return _class_::classTypeId;                                                                                       \
  }                                                                                                                    \
  int _class_::getClassStackIndex(void)                                                                                \
  {                                                                                                                    \
    return _class_::classStackIndex;                                                                                   \
  }                                                                                                                    \
  void* _class_::createInstance(void)                                                                                  \
  {                                                                                                                    \
    return new _class_;                                                                                                \
  }                                                                                                                    \
  _class_::_class_()                                                                                                   \
  {                                                                                                                    \
    this->setTypeId(_class_::classTypeId);                                                                             \
    this->setStackIndex(_class_::classStackIndex);                                                                     \
  }                                                                                                                    \
  _class_::~_class_() {}                                                                                               \
  typedef int poElementSourceEnd_##_class_

#define PO_ELEMENT_INIT_CLASS(_class_)                                                                                 \
  do {                                                                                                                 \
    if (_class_::classTypeId != SoType::badType())                                                                     \
      break;                                                                                                           \
    _class_::classTypeId =                                                                                             \
      SoType::createType(SoReplacedElement::getClassTypeId(), SbName(#_class_), &_class_::createInstance);             \
    _class_::classStackIndex = SoReplacedElement::getClassStackIndex() < 0                                             \
                                 ? _class_::createStackIndex(_class_::classTypeId)                                     \
                                 : SoReplacedElement::getClassStackIndex();                                            \
    poEnableElementInActions(_class_::classTypeId, _class_::classStackIndex);                                          \
  } while (0)

#endif
