#pragma once
// Drives an object's animation states. Headless, it keeps the named boolean parameters the
// game sets and reads back; a parameter never set reads false.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class Animator final : public Component {
public:
    static void describe(ClassInfo<Animator>& c);

    void setBool(std::string_view parameter, bool value);
    bool getBool(std::string_view parameter) const;

private:
    std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace engine
