/*
 * Turns a parsed JSON scene file, with the template files it names, into objects of a new scene.
 * Building runs in two passes: buildObject creates objects and components recursively and queues
 * their field values, then applyFields writes the queue once the whole tree exists, so a reference
 * can name an object written later in the file. Faults do not stop the walk; they gather in one
 * error list, and SceneLoader::build discards the scene if that list grew. The queue points into
 * the parsed documents, so these live as long as the Builder.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <unordered_set>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int maxTemplateDepth = 16;  // deeper nesting can only be an include cycle
constexpr int maxNesting = 128;       // objects inside objects, templates included
constexpr std::size_t maxObjects = 100'000;  // per scene file: bounds templates that fan out

// Keys accepted on an object or a template instance. A key that buildObject learns to read must be
// added here too, or it is reported as unknown and the scene is refused.
const std::vector<std::string> objectKeys = {"name", "tag", "active", "position", "rotation",
                                             "scale", "components", "children", "template", "overrides"};

// Resolves references of one file: "./" paths from the file's own root, others from the
// scene root (then the objects that survive loads).
class FileRefs final : public RefContext {
public:
    // fileRoot is null for text written in the scene file itself, and the template's root object
    // for text written in a template.
    FileRefs(const Scene& scene, const Scene& persistent, GameObject* fileRoot)
        : scene_(scene), persistent_(persistent), fileRoot_(fileRoot) {}

    // With a file root, "./Body" is searched below that root. Without one the "./" is dropped and
    // the rest is looked up like a plain path. error is written only when nothing is found.
    GameObject* resolve(std::string_view path, std::string& error) const override {
        GameObject* found = nullptr;
        if (path.starts_with("./")) {
            const std::string_view rest = path.substr(2);
            if (fileRoot_) {
                Transform* t = fileRoot_->transform().find(rest);
                found = t ? &t->gameObject() : nullptr;
            } else {
                found = fromRoots(rest);
            }
        } else {
            found = fromRoots(path);
        }
        if (!found) error = "no object at path '" + std::string(path) + "'";
        return found;
    }
    std::string pathOf(const GameObject& object) const override { return World::pathOf(object); }

private:
    // Splits off the first name and matches it against root objects: "Canvas/StuntPanel" looks for
    // a root "Canvas" and asks it for "StuntPanel", while "Canvas" alone leaves rest empty. The
    // scene being built is searched before the persistent one, so its objects win on equal names.
    // A root that has the name but not the rest does not end the search.
    GameObject* fromRoots(std::string_view path) const {
        const auto slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (const Scene* s : {&scene_, &persistent_})
            for (GameObject* root : s->roots)
                if (root->name() == first)
                    if (Transform* t = root->transform().find(rest)) return &t->gameObject();
        return nullptr;
    }
    const Scene& scene_;
    const Scene& persistent_;
    GameObject* fileRoot_;
};

// A field value waiting for applyFields. The file and where strings are kept so that a fault found
// in the second pass still names the place the value was written.
struct PendingField {
    Component* component;
    const FieldDesc* field;
    // Points into a document owned by Builder::docs_, not a copy.
    const Json* value;
    std::string file;
    std::string where;
    // Root for "./" references in this value, or null when it was written in the scene file.
    GameObject* fileRoot;
};

std::string lineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Holds the state of one load: documents, caches, reported faults and queued fields. Call
// buildScene first and applyFields after it, on the same Builder.
class Builder {
public:
    Builder(World& world, Scene& scene, const fs::path& templateRoot, std::vector<std::string>& errors)
        : world_(world), scene_(scene), templateRoot_(templateRoot), errors_(errors) {}

    const Json* readFile(const fs::path& file, const std::string& includer, const std::string& where) {
        // Each file is read and parsed once per load, however many instances it has.
        const auto cached = parsed_.find(file);
        // A failed read is cached as null, so a broken template is neither opened nor reported
        // again for later instances.
        if (cached != parsed_.end()) return cached->second;
        const Json* doc = parse(file, includer, where);
        parsed_.emplace(file, doc);
        return doc;
    }

    // Reads and parses one file, returning null after reporting a fault. An empty includer marks
    // the scene file, whose absence is reported against itself; a missing template is reported at
    // the place that names it.
    const Json* parse(const fs::path& file, const std::string& includer, const std::string& where) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            if (includer.empty()) fault(file.string(), "", fs::exists(file) ? "cannot read the file" : "not found");
            else fault(includer, where, "template file '" + file.string() + "' not found");
            return nullptr;
        }
        // The whole text is kept in memory because lineAndColumn needs it to place a parse error.
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        std::unique_ptr<Json> doc;
        try {
            doc = std::make_unique<Json>(Json::parse(text));
        } catch (const Json::parse_error& e) {
            // The parser's byte position counts from 1, so one is taken off to get an offset; 0
            // stays 0. This handler must stand before the one for Json::exception, which is the
            // base class and would catch parse errors as well.
            fault(file.string(), lineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1), "malformed JSON: " + std::string(e.what()));
            return nullptr;
        } catch (const Json::exception& e) {  // a number out of range, for one
            fault(file.string(), "", "malformed JSON: " + std::string(e.what()));
            return nullptr;
        }
        docs_.push_back(std::move(doc));
        return docs_.back().get();
    }

    // Creates the root objects. They start with no parent, no file root and template depth 0,
    // which is how buildObject knows that they come from the scene file. An unknown top-level key
    // is reported but the objects are still built, so their faults show up in the same run.
    void buildScene(const Json& doc, const std::string& file) {
        if (!doc.is_object()) return fault(file, "", "expected an object with \"objects\"");
        for (const auto& [key, value] : doc.items())
            if (key != "objects") fault(file, "/" + key, "unknown key '" + key + "'");
        const auto it = doc.find("objects");
        if (it == doc.end() || !it->is_array()) return fault(file, "/objects", "expected an array of objects");
        for (std::size_t i = 0; i < it->size(); ++i)
            buildObject((*it)[i], file, "/objects/" + std::to_string(i), nullptr, nullptr, 0);
    }

    // Second pass: writes the queued values in queue order. A template's own values are queued
    // before the overrides of its instance, so when both set one field the override is written
    // last and stays. References resolve against final names, since renamed instances have their
    // new name by now.
    void applyFields() {
        for (const PendingField& p : pending_) {
            const FileRefs refs(scene_, world_.persistentScene(), p.fileRoot);
            std::string error;
            if (!p.field->set(*p.component, *p.value, refs, error)) fault(p.file, p.where, error);
        }
    }

private:
    void fault(const std::string& file, const std::string& where, const std::string& reason) {
        // A template's fault is the same for every instance of it: report it once.
        std::string message = file + ": " + (where.empty() ? "/" : where) + ": " + reason;
        // The set takes a copy, which leaves message intact to be moved into the error list.
        if (reported_.insert(message).second) errors_.push_back(std::move(message));
    }

    /// The template file a scene names, confined to the scene folder (resolved once a name).
    std::optional<fs::path> templatePath(const std::string& name, const std::string& file, const std::string& where) {
        auto known = templatePaths_.find(name);
        if (known == templatePaths_.end()) {
            // The canonical scene folder is worked out at the first template and reused for the
            // rest of the load.
            if (sceneFolder_.empty()) sceneFolder_ = fs::weakly_canonical(templateRoot_);
            const fs::path path = fs::weakly_canonical(templateRoot_ / name);
            // The folder must be a leading run of whole path elements. With the folder
            // /game/scenes, the name "../scenes2/A.json" becomes /game/scenes2/A.json, where
            // "scenes2" differs from "scenes", so it counts as outside; a plain text prefix test
            // would have accepted it.
            const bool inside = !fs::path(name).is_absolute() &&
                                std::mismatch(sceneFolder_.begin(), sceneFolder_.end(), path.begin(), path.end()).first ==
                                    sceneFolder_.end();
            known = templatePaths_.emplace(name, inside ? std::optional(templateRoot_ / name) : std::nullopt).first;
        }
        if (!known->second) fault(file, where, "template '" + name + "' is outside the scene folder");
        return known->second;
    }

    // Reads an optional key through the codec of its type. Both a missing key and a bad value
    // return false, but only the bad value is reported, so callers can apply out just when the
    // result is true. The resolver passed in has no file root.
    template <class T>
    bool readValue(const Json& j, const std::string& key, T& out, const std::string& file, const std::string& where) {
        const auto it = j.find(key);
        if (it == j.end()) return false;
        const FileRefs none(scene_, world_.persistentScene(), nullptr);
        std::string error;
        if (!Codec<T>::read(*it, out, none, error)) {
            fault(file, where + "/" + key, error);
            return false;
        }
        return true;
    }

    /// Name, tag, active flag and pose, where given.
    void applyProperties(GameObject& o, const Json& j, const std::string& file, const std::string& where) {
        std::string text;
        if (readValue(j, "name", text, file, where)) o.setName(text);
        if (readValue(j, "tag", text, file, where)) o.setTag(text);
        bool active = true;
        if (readValue(j, "active", active, file, where)) o.setActive(active);
        glm::vec3 v;
        if (readValue(j, "position", v, file, where)) o.transform().setLocalPosition(v);
        if (readValue(j, "rotation", v, file, where)) o.transform().setLocalEulerAngles(v);
        if (readValue(j, "scale", v, file, where)) o.transform().setLocalScale(v);
    }

    // Checks the field names against the class now and leaves the values for applyFields, because
    // a value may refer to an object that is not built yet.
    void queueFields(Component& c, const ClassDesc& desc, const Json& fields, const std::string& file,
                     const std::string& where, GameObject* fileRoot) {
        if (!fields.is_object()) return fault(file, where, "expected an object of field values");
        for (const auto& [name, value] : fields.items()) {
            const FieldDesc* f = desc.findField(name);
            if (!f) {
                fault(file, where + "/" + name, desc.name + " has no field '" + name + "'");
                continue;
            }
            pending_.push_back({&c, f, &value, file, where + "/" + name, fileRoot});
        }
    }

    // Adds the listed components in order. A faulty entry is reported and skipped so that the
    // remaining entries are still checked.
    void buildComponents(GameObject& o, const Json& list, const std::string& file, const std::string& where,
                         GameObject* fileRoot) {
        if (!list.is_array()) return fault(file, where, "expected an array of components");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            const std::string at = where + "/" + std::to_string(i);
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                fault(file, at, "expected an object with a \"type\"");
                continue;
            }
            for (const auto& [key, value] : entry.items())
                if (key != "type" && key != "enabled" && key != "fields") fault(file, at + "/" + key, "unknown key '" + key + "'");
            const std::string type = entry["type"].get<std::string>();
            const ClassDesc* desc = ClassRegistry::instance().find(type);
            // A registered class without addTo cannot be created here and gets the same fault as
            // an unknown name.
            if (!desc || !desc->addTo) {
                fault(file, at + "/type", "unknown component class '" + type + "'");
                continue;
            }
            Component& c = desc->addTo(o);
            bool enabled = true;
            if (readValue(entry, "enabled", enabled, file, at)) c.setEnabled(enabled);
            if (const auto f = entry.find("fields"); f != entry.end()) queueFields(c, *desc, *f, file, at + "/fields", fileRoot);
        }
    }

    void buildChildren(GameObject& o, const Json& list, const std::string& file, const std::string& where,
                       GameObject* fileRoot, int depth) {
        if (!list.is_array()) return fault(file, where, "expected an array of objects");
        for (std::size_t i = 0; i < list.size(); ++i)
            buildObject(list[i], file, where + "/" + std::to_string(i), &o, fileRoot, depth);
    }

    // Changes objects inside a built instance. It runs after the instance's extra components are
    // added and before its extra children are, so paths are searched in the template's own tree.
    // fileRoot belongs to the file that holds the override, so "./" in an overriding value does
    // not start at the template's root.
    void applyOverrides(GameObject& instance, const Json& list, const std::string& file, const std::string& where,
                        GameObject* fileRoot) {
        if (!list.is_array()) return fault(file, where, "expected an array of overrides");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& o = list[i];
            const std::string at = where + "/" + std::to_string(i);
            if (!o.is_object()) {
                fault(file, at, "expected an object");
                continue;
            }
            for (const auto& [key, value] : o.items())
                if (key != "path" && key != "component" && key != "fields" && key != "active" && key != "enabled")
                    fault(file, at + "/" + key, "unknown key '" + key + "'");
            std::string path;
            readValue(o, "path", path, file, at);
            Transform* target = instance.transform().find(path);
            if (!target) {
                fault(file, at + "/path", "the template has no object at '" + path + "'");
                continue;
            }
            bool active = true;
            if (readValue(o, "active", active, file, at)) target->gameObject().setActive(active);
            // An entry without a component ends here, having switched the object's active flag at
            // most.
            if (!o.contains("component")) continue;
            std::string type;
            readValue(o, "component", type, file, at);
            const ClassDesc* desc = ClassRegistry::instance().find(type);
            Component* component = nullptr;
            // Components are matched by their registered class descriptor, so the name must be
            // that of the exact class.
            for (const auto& c : target->gameObject().components())
                if (desc && ClassRegistry::instance().of(*c) == desc) component = c.get();
            if (!component) {
                fault(file, at + "/component", "'" + path + "' has no component '" + type + "'");
                continue;
            }
            bool enabled = true;
            if (readValue(o, "enabled", enabled, file, at)) component->setEnabled(enabled);
            if (const auto f = o.find("fields"); f != o.end()) queueFields(*component, *desc, *f, file, at + "/fields", fileRoot);
        }
    }

    // Builds one object or template instance with everything below it, and returns null after a
    // fault that leaves no object. file and where locate the JSON text for messages, fileRoot is
    // the base of its "./" references, and depth counts the template files entered so far.
    GameObject* buildObject(const Json& j, const std::string& file, const std::string& where, GameObject* parent,
                            GameObject* fileRoot, int depth) {
        if (!j.is_object()) {
            fault(file, where, "expected an object");
            return nullptr;
        }
        // The 100,000th object is still created. The next request finds the count equal to the
        // limit, reports it and raises the count to 100,001, so later requests return without
        // another message.
        if (objectCount_ >= maxObjects) {
            if (objectCount_++ == maxObjects)  // said once: the build stops growing here
                fault(file, where, "more than " + std::to_string(maxObjects) + " objects in one scene (templates included)");
            return nullptr;
        }
        // The parent's chain is counted, itself included: a root object sees 0, an object with 127
        // ancestors is built and one with 128 is refused. Without this bound, deeply nested input
        // could exhaust the call stack.
        if (nestingOf(parent) >= maxNesting) {
            fault(file, where, "objects nested more than " + std::to_string(maxNesting) + " deep");
            return nullptr;
        }
        for (const auto& [key, value] : j.items())
            if (std::find(objectKeys.begin(), objectKeys.end(), key) == objectKeys.end())
                fault(file, where + "/" + key, "unknown key '" + key + "'");

        GameObject* o = nullptr;
        if (const auto t = j.find("template"); t != j.end()) {
            if (!t->is_string()) {
                fault(file, where + "/template", "expected a file name");
                return nullptr;
            }
            // The scene file is depth 0 and each template adds one, so 16 files can nest and a
            // seventeenth is refused. This ends a template that includes itself through its
            // children.
            if (depth >= maxTemplateDepth) {
                fault(file, where + "/template", "templates nested too deep (an include cycle?)");
                return nullptr;
            }
            const std::optional<fs::path> templateFile = templatePath(t->get<std::string>(), file, where + "/template");
            if (!templateFile) return nullptr;
            const Json* doc = readFile(*templateFile, file, where + "/template");
            if (!doc) return nullptr;
            // A template's root must be a real object; instances of other templates may appear
            // among its children.
            if (doc->contains("template")) {
                fault(templateFile->string(), "/template", "a template file holds an object, not an instance");
                return nullptr;
            }
            // A null file root and a raised depth make the template's first object its own root
            // for "./" paths. The JSON path starts empty again, because messages now refer to the
            // template file. The parent stays that of the instance, so nesting counts across
            // files.
            o = buildObject(*doc, templateFile->string(), "", parent, nullptr, depth + 1);
            if (!o) return nullptr;
            // The template has already applied its own properties, so only keys present on the
            // instance replace them.
            applyProperties(*o, j, file, where);
            // These components are written in the including file, so they get its file root.
            if (const auto c = j.find("components"); c != j.end()) buildComponents(*o, *c, file, where + "/components", fileRoot);
            if (const auto ov = j.find("overrides"); ov != j.end()) applyOverrides(*o, *ov, file, where + "/overrides", fileRoot);
        } else {
            if (j.contains("overrides")) fault(file, where + "/overrides", "overrides apply to template instances only");
            // The object goes by the name "GameObject" until applyProperties finds a name in the
            // JSON.
            o = &world_.createObject("GameObject", parent, &scene_);
            // Counted only here, so an instance adds the objects its template creates and nothing
            // for itself.
            ++objectCount_;
            applyProperties(*o, j, file, where);
            // The root of a template file is the root its "./" references start from.
            GameObject* root = fileRoot ? fileRoot : (depth > 0 ? o : nullptr);
            if (const auto c = j.find("components"); c != j.end()) buildComponents(*o, *c, file, where + "/components", root);
            if (const auto ch = j.find("children"); ch != j.end())
                buildChildren(*o, *ch, file, where + "/children", root, depth);
            return o;
        }
        // Children added to an instance belong to the including file, hence its file root and its
        // unchanged depth.
        if (const auto ch = j.find("children"); ch != j.end()) buildChildren(*o, *ch, file, where + "/children", fileRoot, depth);
        return o;
    }

    World& world_;
    Scene& scene_;
    const fs::path& templateRoot_;
    std::vector<std::string>& errors_;
    // Number of objects from o up to its root, o included; 0 for null.
    static int nestingOf(const GameObject* o) {
        int n = 0;
        for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) ++n;
        return n;
    }

    // Owns the parsed documents. Each sits in its own allocation, so pointers into it stay valid
    // when the vector grows.
    std::vector<std::unique_ptr<Json>> docs_;
    // Borrowed pointers into docs_; null records a file that failed to load.
    std::map<fs::path, const Json*> parsed_;
    // An empty optional records a name found to be outside the scene folder.
    std::map<std::string, std::optional<fs::path>, std::less<>> templatePaths_;
    fs::path sceneFolder_;
    std::unordered_set<std::string> reported_;
    std::size_t objectCount_ = 0;
    std::vector<PendingField> pending_;
};

}  // namespace

// The scene is created before the file is read, so even a missing file ends in the discard below.
Scene* SceneLoader::build(World& world, const std::filesystem::path& file, const std::string& sceneName,
                          int buildIndex, std::vector<std::string>& errors) const {
    // The caller's list may already hold messages, so success is judged by growth and not by
    // emptiness.
    const std::size_t before = errors.size();
    Scene& scene = world.createScene(sceneName, buildIndex);
    Builder builder(world, scene, templateRoot_, errors);
    if (const Json* doc = builder.readFile(file, "", "")) {
        builder.buildScene(*doc, file.string());
        // Must run while builder is alive, since the queued values point into its documents.
        builder.applyFields();
    }
    if (errors.size() != before) {
        world.discardScene(scene);
        return nullptr;
    }
    return &scene;
}

}  // namespace engine
