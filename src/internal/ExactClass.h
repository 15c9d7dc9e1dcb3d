#pragma once

#include <typeinfo>

// Fast paths that stand in for virtual operations: they are taken for an object of exactly the
// class they were written for, never for a class derived from it, which may override what the
// fast path skips.
namespace tessaro::exactclass {

/// Whether `object` is of class T itself.
template <class T, class Object>
inline bool is(const Object& object)
{
  return typeid(object) == typeid(T);
}

/// Whether `object` is of one of the classes T itself.
template <class... T, class Object>
inline bool isAnyOf(const Object& object)
{
  const std::type_info& type = typeid(object);
  return ((type == typeid(T)) || ...);
}

/// `object` as a T when it is of class T itself, else null.
template <class T, class Object>
inline const T* as(const Object* object)
{
  return object && typeid(*object) == typeid(T) ? static_cast<const T*>(object) : nullptr;
}

/// The same for a mutable object.
template <class T, class Object>
inline T* as(Object* object)
{
  return object && typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
}

} // namespace tessaro::exactclass
