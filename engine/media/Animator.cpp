/*
 * Stores named booleans in a map whose transparent comparison lets lookups take a string_view, so
 * a std::string is built only when a name is first set.
 */
#include "engine/media/Animator.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

void Animator::describe(ClassInfo<Animator>&) {}

void Animator::setBool(std::string_view parameter, bool value) {
    if (auto it = bools_.find(parameter); it != bools_.end()) it->second = value;
    else bools_.emplace(std::string(parameter), value);
}

bool Animator::getBool(std::string_view parameter) const {
    auto it = bools_.find(parameter);
    return it != bools_.end() && it->second;
}

}  // namespace engine
