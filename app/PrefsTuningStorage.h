/*
 * Forwards each tuning read and write straight to the progress store under the same key, keeping
 * no copy, so the car package needs to know only the TuningStorage interface.
 */
#pragma once
// The car package saves tuning through this adapter into the progress store.
#include "engine/carphysics/TuningStorage.h"
#include "engine/prefs/PrefsStore.h"

namespace app {

class PrefsTuningStorage final : public engine::TuningStorage {
public:
    explicit PrefsTuningStorage(engine::PrefsStore& store) : store_(store) {}
    bool hasKey(std::string_view key) const override { return store_.hasKey(key); }
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override { return store_.getInt(key, fallback); }
    float getFloat(std::string_view key, float fallback) const override { return store_.getFloat(key, fallback); }
    std::string getString(std::string_view key, std::string_view fallback) const override {
        // Copies the text, so the caller's string does not depend on the store.
        return std::string(store_.getString(key, fallback));
    }
    void setInt(std::string_view key, std::int32_t value) override { store_.setInt(key, value); }
    void setFloat(std::string_view key, float value) override { store_.setFloat(key, value); }
    void setString(std::string_view key, std::string_view value) override { store_.setString(key, value); }

private:
    // Not owned: the store must outlive this adapter, which GameRuntime ensures by declaring its
    // store first.
    engine::PrefsStore& store_;
};

}  // namespace app
