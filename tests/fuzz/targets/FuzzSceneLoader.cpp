// Fuzz target: a scene file and a template it may include, built by the scene loader with
// every class of the game registered. Input: the scene file, then optionally "\n@@template\n"
// and the text of templates/Fuzz.json. The real templates sit beside it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

#include "app/ClassList.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;

namespace {
fs::path folder;  // a copy of the scene folder's templates, plus the fuzzed files
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setStderrEnabled(false);
    app::registerAllClasses();
    folder = fs::temp_directory_path() / ("kerbside-fuzz-scene-" + std::to_string(::getpid()));
    fs::create_directories(folder / "templates");
    fs::copy(fs::path(KERBSIDE_SOURCE_DIR) / "scenes" / "templates", folder / "templates",
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view separator = "\n@@template\n";
    const std::size_t split = input.find(separator);
    std::ofstream(folder / "Fuzz.json", std::ios::binary | std::ios::trunc) << input.substr(0, split);
    std::ofstream(folder / "templates" / "Fuzz.json", std::ios::binary | std::ios::trunc)
        << (split == std::string_view::npos ? std::string_view{} : input.substr(split + separator.size()));
    engine::World world;
    std::vector<std::string> errors;
    if (engine::Scene* scene = engine::SceneLoader(folder).build(world, folder / "Fuzz.json", "Fuzz", 1, errors))
        world.discardScene(*scene);
    return 0;
}
