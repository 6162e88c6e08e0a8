#pragma once
// Where the progress store lives on this machine.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/prefs/PrefsStore.h"

namespace engine {

/// Looks up an environment variable; nullptr when unset.
using EnvLookup = std::function<const char*(const char*)>;

/// The store file, first match wins: `dataDir`/progress.db (the --data-dir option), then
/// $KERBSIDE_DATA_DIR/progress.db, then $XDG_DATA_HOME/kerbside/progress.db (only an absolute
/// XDG_DATA_HOME counts, as the XDG rules say), then $HOME/.local/share/kerbside/progress.db.
/// Empty variables count as unset. nullopt when none of them gives a location.
std::optional<std::filesystem::path> resolvePrefsPath(const std::optional<std::filesystem::path>& dataDir,
                                                      const EnvLookup& env = [](const char* name) {
                                                          return static_cast<const char*>(std::getenv(name));
                                                      });

/// Resolves the location and opens the store there (creating the folder and logging where the
/// store is); with no location at all, logs it in one line and returns an in-memory store.
std::unique_ptr<PrefsStore> openProgressStore(const std::optional<std::filesystem::path>& dataDir);

}  // namespace engine
