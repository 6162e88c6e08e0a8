#pragma once
// A folder of its own under the system's temporary folder, removed with everything in it.
// Header-only, so that test programs which only start the game as a process can use it too.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

class TemporaryFolder {
public:
    /// Makes <temp>/<prefix>-XXXXXX; path() is empty when it cannot be made.
    explicit TemporaryFolder(std::string_view prefix) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / prefix).string() + "-XXXXXX";
        if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
