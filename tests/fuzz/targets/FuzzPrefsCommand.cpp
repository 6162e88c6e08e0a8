// Fuzz target: the words of a `kerbside prefs ...` command line (separated by newlines) run on
// an in-memory store; whatever the words, the command answers with an exit code.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsCommand.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::istringstream words(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string word; std::getline(words, word);) args.push_back(word);
    engine::PrefsStore store;
    std::ostringstream out, err;
    const int code = engine::runPrefsCommand(args, store, out, err);
    if (code < 0 || code > 2 || (code != 0 && err.str().empty())) std::abort();
    return 0;
}
