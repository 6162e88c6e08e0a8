#pragma once
// The process-wide set of shared materials by name. A scene that names a material gets the
// one shared instance, so tints applied in one scene are still on the material in the next,
// as on a phone. Materials come from materials files (loadFile) or are made on their first
// reference with no properties set (white, every float 0, every offset 0).
//
// Materials file: {"materials": [{"name": "CarBody", "colors": {"_Color": [1, 0, 0, 1]}}, ...]}
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/Material.h"

namespace engine {

class MaterialLibrary {
public:
    static MaterialLibrary& instance();

    /// The shared material of that name, made (with no properties set) on its first reference.
    std::shared_ptr<Material> get(std::string_view name);
    /// The shared material of that name, or nullptr when nothing defined or referenced it.
    std::shared_ptr<Material> find(std::string_view name) const;

    /// Defines the materials of a materials file; a name already known has its properties
    /// replaced in place, so renderers that share it see the new values. All or nothing: on
    /// any fault nothing changes and errors gets one line per fault naming the file and the
    /// JSON path.
    bool loadFile(const std::filesystem::path& file, std::vector<std::string>& errors);
    /// The same for a parsed document; source names it in the error lines.
    bool loadJson(const Json& document, std::string_view source, std::vector<std::string>& errors);

    /// Releases the materials nothing but the library holds any longer (what a scene left
    /// behind once its objects are gone), tints and all: a later reference makes a fresh one,
    /// as its materials file defines it. Returns how many were released.
    std::size_t unloadUnused();

    /// Forgets every material and definition (renderers still holding one keep it, unshared
    /// from now on).
    void clear() {
        materials_.clear();
        definitions_.clear();
    }

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
    std::map<std::string, Material, std::less<>> definitions_;  // as the materials files give them
};

}  // namespace engine
