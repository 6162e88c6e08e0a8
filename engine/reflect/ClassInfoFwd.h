#pragma once
// The parameter of a component's describe(), declared for component headers: only the source
// file that defines describe() needs the whole registry (engine/reflect/ClassRegistry.h).
namespace engine {

template <class T>
class ClassInfo;

}  // namespace engine
