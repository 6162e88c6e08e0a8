/*
 * Turns a colour into text for the progress store and back. encodeColor lays out a code byte and
 * four floats and passes them to toBase64; decodeColor takes the reverse path through fromBase64
 * and getFloat and answers each failure with the default colour. The offsets 1, 5, 9 and 13 must
 * stay equal in both directions, or colours already stored would be read wrongly.
 */
#include "game/state/ColorCodec.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace game {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t floatArrayCode = 0;
// 1 + 4 * 4 = 17 bytes, which toBase64 turns into (17 + 2) / 3 * 4 = 24 characters.
constexpr std::size_t encodedBytes = 1 + 4 * sizeof(float);

std::string toBase64(const std::uint8_t* bytes, std::size_t size) {
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t left = size - i;
        // Missing bytes count as zero bits. For 17 bytes the last round has i = 15 and left = 2,
        // so the text ends in a single '='.
        const std::uint32_t chunk = std::uint32_t{bytes[i]} << 16 | (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (left > 2 ? std::uint32_t{bytes[i + 2]} : 0);
        text += alphabet[chunk >> 18 & 63];
        text += alphabet[chunk >> 12 & 63];
        text += left > 1 ? alphabet[chunk >> 6 & 63] : '=';
        text += left > 2 ? alphabet[chunk & 63] : '=';
    }
    return text;
}

// Strict standard Base64: whole groups of four, padding only at the very end.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t chunk = 0;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const std::size_t digit = alphabet.find(text[i]);
        // '=' is not in the alphabet, so one that was not counted as padding, such as a third at
        // the end, is refused here.
        if (digit == std::string_view::npos) return std::nullopt;
        chunk = chunk << 6 | static_cast<std::uint32_t>(digit);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(chunk >> 16));
            bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
            bytes.push_back(static_cast<std::uint8_t>(chunk));
            chunk = 0;
        }
    }
    // Two leftover digits hold 12 bits, so the byte is found after dropping 4; three digits hold
    // 18 bits, giving bytes at shifts 10 and 2.
    if (padding == 2) bytes.push_back(static_cast<std::uint8_t>(chunk >> 4));
    if (padding == 1) {
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 10));
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 2));
    }
    return bytes;
}

void putFloat(std::uint8_t* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Shifting fixes the byte order whatever the machine's own: 1.0f has the bits 0x3F800000 and
    // is written 00 00 80 3F.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

float getFloat(const std::uint8_t* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t{in[i]} << (8 * i);
    return std::bit_cast<float>(bits);
}

}  // namespace

std::string encodeColor(const engine::Color& color) {
    std::array<std::uint8_t, encodedBytes> bytes{};
    bytes[0] = floatArrayCode;
    putFloat(&bytes[1], color.r);
    putFloat(&bytes[5], color.g);
    putFloat(&bytes[9], color.b);
    putFloat(&bytes[13], color.a);
    return toBase64(bytes.data(), bytes.size());
}

engine::Color decodeColor(std::string_view text) {
    const auto bytes = fromBase64(text);
    // The size test must precede the read of byte 0. Further whole floats are accepted and
    // ignored: 21 bytes pass, 18 do not.
    if (!bytes || bytes->size() < encodedBytes || (*bytes)[0] != floatArrayCode ||
        (bytes->size() - 1) % sizeof(float) != 0) {
        return {};
    }
    const engine::Color color{getFloat(&(*bytes)[1]), getFloat(&(*bytes)[5]), getFloat(&(*bytes)[9]),
                              getFloat(&(*bytes)[13])};
    if (!std::isfinite(color.r) || !std::isfinite(color.g) || !std::isfinite(color.b) || !std::isfinite(color.a)) {
        return {};
    }
    return color;
}

engine::Color readColor(const engine::PrefsStore& store, std::string_view key) {
    return decodeColor(store.getString(key));
}

bool writeColor(engine::PrefsStore& store, std::string_view key, const engine::Color& color) {
    return store.setString(key, encodeColor(color));
}

}  // namespace game
