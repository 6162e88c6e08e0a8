#pragma once
// Window tests run under a display (scripts/test makes one with Xvfb when it can) and skip
// with the reason when there is none.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Window.h"
#include "tests/support/TempDir.h"

/// Skips the test when no window can be opened here.
#define SKIP_WITHOUT_DISPLAY()                                                               \
    do {                                                                                     \
        if (const std::string problem = engine::Window::displayProblem(); !problem.empty()) \
            GTEST_SKIP() << "needs a display: " << problem;                                  \
    } while (0)

/// Keeps window settings written by a test out of the real configuration folder.
struct ConfigHome {
    kerbside::test::TempDir dir;
    ConfigHome() { setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1); }
};
