#pragma once
// Where a car's tuning is saved: a key-value store with int, float and string values. The game
// adapts its preferences store to this interface, so the car package needs no store of its own.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TuningStorage {
public:
    virtual ~TuningStorage() = default;
    virtual bool hasKey(std::string_view key) const = 0;
    /// The value under key, or fallback when the key is absent or holds another type.
    virtual std::int32_t getInt(std::string_view key, std::int32_t fallback) const = 0;
    virtual float getFloat(std::string_view key, float fallback) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
};

}  // namespace engine
