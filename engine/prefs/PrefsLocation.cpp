/*
 * Picks the path of the progress file from an option or the environment and opens a store there.
 * Finding the path is kept apart from opening it, and the environment is passed in as a function,
 * so the order of choices can be tried without touching the real environment or the disk.
 */
#include "engine/prefs/PrefsLocation.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* fileName = "progress.db";

const char* nonEmpty(const EnvLookup& env, const char* name) {
    const char* value = env(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> resolvePrefsPath(const std::optional<std::filesystem::path>& dataDir,
                                                      const EnvLookup& env) {
    namespace fs = std::filesystem;
    if (dataDir && !dataDir->empty()) return *dataDir / fileName;
    if (const char* dir = nonEmpty(env, "KERBSIDE_DATA_DIR")) return fs::path(dir) / fileName;
    // A relative XDG_DATA_HOME is passed over and the search goes on to HOME, so the file does not
    // depend on the working directory.
    if (const char* xdg = nonEmpty(env, "XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "kerbside" / fileName;
    }
    if (const char* home = nonEmpty(env, "HOME")) return fs::path(home) / ".local/share/kerbside" / fileName;
    return std::nullopt;
}

std::unique_ptr<PrefsStore> openProgressStore(const std::optional<std::filesystem::path>& dataDir) {
    if (const auto file = resolvePrefsPath(dataDir)) return std::make_unique<PrefsStore>(*file);
    Log::error(
        "progress store: no location (no --data-dir, KERBSIDE_DATA_DIR, XDG_DATA_HOME or HOME); running on an "
        "in-memory store, progress made now will not be kept");
    // The caller gets a usable store on both paths and never a null pointer.
    return std::make_unique<PrefsStore>();
}

}  // namespace engine
