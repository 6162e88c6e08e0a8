#pragma once
// `kerbside prefs ...`: look into and edit the progress store from the command line, while the
// game is not running (a running game keeps its own copy and overwrites what it changes).
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace engine {

/// Runs one prefs subcommand; `args` are the words after "prefs":
///   dump                             every entry, one a line: KEY <tab> TYPE <tab> VALUE
///   get KEY                          TYPE <tab> VALUE of one key
///   set KEY int|float|string VALUE   stores the value (ints: 32-bit decimal; floats: finite)
///   erase                            deletes every key
/// String values are printed as JSON strings, floats in their shortest exact form.
/// Returns 0 on success, 1 when the store cannot do it (get of an absent key, the file refused
/// the change) and 2 for a bad command line (unknown subcommand, missing or extra words, bad
/// type, value that does not parse as the type); every failure writes one line to `err`.
int runPrefsCommand(const std::vector<std::string>& args, PrefsStore& store, std::ostream& out, std::ostream& err);

}  // namespace engine
