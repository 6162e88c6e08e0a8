#pragma once
// Everything the world shows, grouped by mesh and material into instanced batches. Built once
// per scene load (and when new objects appear); each frame only the instances whose object
// moved, appeared or vanished are rewritten, and only changed batches are uploaded. Nothing is
// allocated per frame.
//
// What is drawn: every MeshRenderer (its mesh, or its object's collider shape when it names
// none); every collider with no renderer on its object, outside cars (triggers translucent);
// and every car, from its CarModel (or default proportions) and its wheels.
#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/media/Material.h"
#include "engine/render/GpuMesh.h"

namespace engine {

class CarController;
class CarModel;
class Collider;
class GameObject;
class Renderer;
class World;

/// Materials the renderer supplies where scene data names none.
struct BuiltInMaterials {
    std::shared_ptr<Material> solid, trigger, paint, glass, tyre, rim, trim, headlight, tailLight;
    BuiltInMaterials();
};

class DrawList {
public:
    /// Which colour of the material a batch shows.
    enum class ColorSource { Main, Rim };

    struct Batch {
        const GpuMesh* mesh = nullptr;
        std::shared_ptr<Material> material;
        ColorSource colorSource = ColorSource::Main;
        bool castsShadows = true;
        GLuint vertexArray = 0;
        GLuint instanceBuffer = 0;
        GLsizei count = 0;        // instances to draw now
        std::vector<int> items;   // every item of this batch, drawn or not
        bool dirty = true;
    };

    explicit DrawList(const BuiltInMaterials& materials);
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    /// Collects every drawable of the world's loaded scenes, active or not.
    void build(World& world);
    /// True when the list no longer matches the world (new objects, a renderer's material
    /// swapped); the caller rebuilds.
    bool stale(const World& world) const;
    /// Follows the world: active flags and poses; uploads the batches that changed.
    void update();

    const std::vector<Batch>& batches() const { return batches_; }
    /// The world-space centre and radius of what is drawn now (for a camera-less view).
    glm::vec4 bounds() const { return bounds_; }

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 tint;
    };
    struct Item {
        Ref<GameObject> object;     // whose pose and active flag it follows
        Ref<Component> renderer;    // the renderer that must be enabled, if any
        bool hasRenderer = false;
        const Material* material = nullptr;  // the renderer's material when built
        glm::mat4 local{1.0f};      // the shape within the object
        glm::vec4 tint{1.0f};
        int batch = 0;
        bool active = false;
        std::uint64_t stamp = ~0ull;
        glm::mat4 world{1.0f};
    };

    void clear();
    void addRenderer(Renderer& renderer);
    void addCollider(Collider& collider, const std::shared_ptr<Material>& material, Renderer* renderer);
    void addCar(CarController& car);
    void addItem(GameObject& object, const GpuMesh* mesh, const std::shared_ptr<Material>& material,
                 const glm::mat4& local, Renderer* renderer = nullptr, ColorSource source = ColorSource::Main,
                 bool castsShadows = true);
    const GpuMesh* ownMesh(const MeshData& data);
    void upload(Batch& batch);

    const BuiltInMaterials& builtIn_;
    std::unique_ptr<GpuMesh> box_, cylinder_, sphere_, plane_;
    std::vector<std::unique_ptr<GpuMesh>> ownMeshes_;
    std::vector<Batch> batches_;
    std::vector<Item> items_;
    std::vector<Instance> scratch_;  // sized at build for the largest batch
    std::uint64_t objectsCreated_ = 0;
    glm::vec4 bounds_{0.0f, 0.0f, 0.0f, 50.0f};
};

}  // namespace engine
