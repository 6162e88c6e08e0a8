#pragma once
// The command line of the kerbside executable.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool automation = false;      // serve the JSON-RPC driver on stdin / stdout
    std::string scene;            // empty: build index 0
    std::optional<double> seconds;  // headless run length; empty: until quit
    std::uint32_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    std::string root;             // folder holding scenes/ and settings/
    std::optional<std::string> dataDir;  // where the progress store lives (--data-dir)
    bool memoryStore = false;     // keep progress in memory only (in-process tests)
    std::string screenshot;       // window mode: write this PNG after `frames` frames, then quit
    int frames = 30;              // frames rendered before the screenshot, at the fixed step
    std::string windowSize;       // window mode: "WxH", overriding the remembered size
    bool viewFromAbove = false;   // window mode: the main camera looks down on the player car
    std::optional<int> automationPort;  // window mode: serve the automation driver on 127.0.0.1:N
    std::string record;           // write a replay of the run to this file (--record)
};

}  // namespace app
