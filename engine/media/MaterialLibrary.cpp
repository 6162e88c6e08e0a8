/*
 * Keeps two maps keyed by name: the shared instances handed to callers, and the definitions read
 * from materials files. A lookup tries the shared instances first and builds a new one from the
 * definition, or from the bare name, only when that misses. Loading parses a whole document into a
 * temporary list and touches the maps only once no fault was found. Because definitions are kept
 * apart from instances, a released material can be rebuilt later without its file.
 */
#include "engine/media/MaterialLibrary.h"

#include <fstream>
#include <set>

namespace engine {

MaterialLibrary& MaterialLibrary::instance() {
    static MaterialLibrary library;
    return library;
}

std::shared_ptr<Material> MaterialLibrary::get(std::string_view name) {
    if (auto found = find(name)) return found;
    const auto definition = definitions_.find(name);
    auto made = definition == definitions_.end() ? std::make_shared<Material>(std::string(name))
                                                 : std::make_shared<Material>(definition->second);
    materials_.emplace(std::string(name), made);
    return made;
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

std::size_t MaterialLibrary::unloadUnused() {
    // A count of 1 means the map's own pointer is the last one. definitions_ is left alone, so the
    // next get() of that name copies the definition again.
    return std::erase_if(materials_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

bool MaterialLibrary::loadFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file.string() + ": cannot open the materials file");
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // turns into an error line.
    Json document = Json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        errors.push_back(file.string() + ": not valid JSON");
        return false;
    }
    return loadJson(document, file.string(), errors);
}

bool MaterialLibrary::loadJson(const Json& document, std::string_view source, std::vector<std::string>& errors) {
    // The caller's list may already hold lines from earlier loads, so success is judged by growth:
    // entering with 2 lines and leaving with 2 is a clean load.
    const std::size_t faultsBefore = errors.size();
    const std::string where(source);
    const Json* list = document.is_object() && document.contains("materials") ? &document["materials"] : nullptr;
    if (!list || !list->is_array()) {
        errors.push_back(where + ": expected {\"materials\": [...]}");
        return false;
    }
    std::vector<Material> parsed;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = where + ": materials[" + std::to_string(i) + "]";
        const Json& entry = (*list)[i];
        if (!entry.is_object() || !entry.contains("name")) {
            errors.push_back(path + ": a material needs a name");
            continue;
        }
        Material m;
        std::string error;
        if (!Material::fromJson(entry, m, error)) {
            errors.push_back(path + "." + error);
            continue;
        }
        // Only repeats within this document are faults; a name known from an earlier load is
        // redefined below.
        if (!names.insert(m.name()).second) {
            errors.push_back(path + ".name: material '" + m.name() + "' is defined twice");
            continue;
        }
        parsed.push_back(std::move(m));
    }
    if (errors.size() != faultsBefore) return false;
    // Assigning through the shared pointer keeps the object's address, so existing holders see the
    // new values. The copy must come before the move into definitions_, which empties m.
    for (Material& m : parsed) {
        *get(m.name()) = m;
        definitions_.insert_or_assign(m.name(), std::move(m));
    }
    return true;
}

}  // namespace engine
