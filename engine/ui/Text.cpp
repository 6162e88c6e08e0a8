/*
 * Reads an alignment from its stored number and describes a text's fields; a refused number leaves
 * the target untouched and puts the reason in error.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

bool Codec<TextAlignment>::read(const Json& j, TextAlignment& out, const RefContext&, std::string& error) {
    if (!j.is_number_integer()) return error = "expected an alignment number 0..8", false;
    // Held in 64 bits until checked, so a number too large for int is refused rather than
    // narrowed.
    const auto v = j.get<std::int64_t>();
    if (v < 0 || v > static_cast<int>(TextAlignment::LowerRight))
        return error = "alignment " + std::to_string(v) + " is not in 0..8", false;
    out = static_cast<TextAlignment>(v);
    return true;
}

void Text::describe(ClassInfo<Text>& c) {
    Graphic::describeGraphic(c);
    c.field("text", &Text::text);
    c.field("fontSize", &Text::fontSize);
    c.field("alignment", &Text::alignment);
}

}  // namespace engine
