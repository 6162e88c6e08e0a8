#pragma once
// A line or block of text drawn in its rectangle.
#include <string>

#include "engine/reflect/Codec.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// Where the text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Alignments are stored as their number, 0 (UpperLeft) .. 8 (LowerRight); others are refused.
template <>
struct Codec<TextAlignment> {
    static const char* typeName() { return "alignment"; }
    static bool read(const Json& j, TextAlignment& out, const RefContext&, std::string& error);
    static Json write(TextAlignment a, const RefContext&) { return static_cast<int>(a); }
};

class Text : public Graphic {
public:
    static void describe(ClassInfo<Text>& c);

    std::string text;
    /// Font size in canvas units.
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
};

}  // namespace engine
