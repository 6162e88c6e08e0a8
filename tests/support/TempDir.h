#pragma once
// A fresh folder for a test under the system's temporary folder, removed with everything in it.
#include <cstdlib>

#include "engine/core/TemporaryFolder.h"

namespace kerbside::test {

class TempDir : public engine::TemporaryFolder {
public:
    TempDir() : TemporaryFolder("kerbside-test") {
        if (path().empty()) std::abort();  // no test can go on without it
    }
};

}  // namespace kerbside::test
