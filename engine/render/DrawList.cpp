/*
 * Turns the objects of a world into batches of instances ready for drawing. build() walks the
 * objects, picks meshes and materials for renderers, bare colliders and cars, and addItem() files
 * each piece under a batch with the same mesh, material, colour source and shadow flag. Once the
 * batches are complete, build() creates their GL buffers. After that update() recomputes matrices
 * for pieces that moved, appeared or vanished, and upload() refills the affected buffers. Items
 * and batches refer to each other by index, so they are cleared and rebuilt together, and a GL
 * context must be current for all but stale().
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/CarModel.h"
#include "engine/media/Renderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Hash.h"

namespace engine {

namespace {

// Gloss, emission and texture are set only when given; otherwise the material is left without
// those properties.
std::shared_ptr<Material> makeMaterial(const char* name, Color color, float gloss = 0.0f, float emission = 0.0f,
                                       const char* texture = nullptr) {
    auto m = std::make_shared<Material>(name);
    m->setColor(color);
    if (gloss > 0.0f) m->setFloat("_Glossiness", gloss);
    if (emission > 0.0f) m->setFloat("_Emission", emission);
    if (texture) m->setTexture("_MainTex", texture);
    return m;
}

// The product applies right to left: scale, then rotation, then translation, so position is not
// affected by the other two.
glm::mat4 trs(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

// The size is a full extent, not a half one: callers pass box sizes and sphere diameters. The
// quaternion is the identity, w first.
glm::mat4 placed(const glm::vec3& centre, const glm::vec3& size) { return trs(centre, glm::quat(1, 0, 0, 0), size); }

bool insideCar(const GameObject& object) {
    // The walk starts at the object itself, so a collider on the car's root counts as inside it
    // too.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().getComponent<CarController>()) return true;
    return false;
}

/// A hash of a position in 0..1, for the tint variety of repeated objects.
float positionHash(const glm::vec3& p) {
    // Going through a signed integer keeps negative coordinates defined; a negative float cast
    // straight to unsigned is not. With the factors below a cell is 1/7 by 1/3 by 1/5 units, so x
    // = 0.5 gives 3.5 and lands in cell 3.
    auto cell = [](float v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(v))); };
    const std::uint32_t h = cell(p.x * 7.0f) * 73856093u ^ cell(p.y * 3.0f) * 19349663u ^ cell(p.z * 5.0f) * 83492791u;
    return unitHash(h);
}

}  // namespace

BuiltInMaterials::BuiltInMaterials()
    : solid(makeMaterial("Default", {0.72f, 0.72f, 0.7f, 1.0f}, 0.05f, 0.0f, "concrete")),
      trigger(makeMaterial("Trigger", {0.6f, 0.85f, 1.0f, 0.18f}, 0.0f, 0.4f)),
      paint(makeMaterial("Paint", {0.75f, 0.1f, 0.08f, 1.0f}, 0.7f)),
      glass(makeMaterial("Glass", {0.08f, 0.1f, 0.14f, 1.0f}, 0.9f)),
      tyre(makeMaterial("Tyre", {0.06f, 0.06f, 0.06f, 1.0f}, 0.05f)),
      rim(makeMaterial("Rim", {0.8f, 0.8f, 0.82f, 1.0f}, 0.8f)),
      trim(makeMaterial("Trim", {0.12f, 0.12f, 0.13f, 1.0f}, 0.2f)),
      headlight(makeMaterial("Headlight", {1.0f, 0.97f, 0.85f, 1.0f}, 0.5f, 1.2f)),
      tailLight(makeMaterial("TailLight", {100.0f / 255.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 1.5f)) {}

// These four shapes stay out of ownMeshes_, so clear() leaves them alone and every rebuild reuses
// them.
DrawList::DrawList(const BuiltInMaterials& materials)
    : builtIn_(materials),
      box_(std::make_unique<GpuMesh>(MeshData::box())),
      cylinder_(std::make_unique<GpuMesh>(MeshData::cylinder())),
      sphere_(std::make_unique<GpuMesh>(MeshData::sphere())),
      plane_(std::make_unique<GpuMesh>(MeshData::plane())) {}

DrawList::~DrawList() { clear(); }

void DrawList::clear() {
    for (Batch& b : batches_) {
        // The GL names have to be deleted before batches_ is emptied, since they are recorded
        // there.
        glDeleteVertexArrays(1, &b.vertexArray);
        glDeleteBuffers(1, &b.instanceBuffer);
    }
    batches_.clear();
    items_.clear();
    ownMeshes_.clear();
}

// Empty geometry gives null, which addItem() ignores. Every call makes a new mesh, so two equal
// hulls or capsules never share a batch. Holding them by unique_ptr keeps the returned address
// valid while the vector grows.
const GpuMesh* DrawList::ownMesh(const MeshData& data) {
    if (data.vertices.empty()) return nullptr;
    ownMeshes_.push_back(std::make_unique<GpuMesh>(data));
    return ownMeshes_.back().get();
}

void DrawList::build(World& world) {
    clear();
    // stale() compares against this count to notice objects created after the build.
    objectsCreated_ = world.objectsCreated();
    world.forEachObject([this](GameObject& o) {
        if (auto* car = o.getComponent<CarController>()) addCar(*car);
        // A Renderer takes precedence over a collider's own look. A collider without one is still
        // drawn, except within a car, where the shapes from addCar() stand in for it.
        Renderer* renderer = o.getComponent<Renderer>();
        if (renderer) {
            addRenderer(*renderer);
        } else if (auto* collider = o.getComponent<Collider>(); collider && !insideCar(o)) {
            addCollider(*collider, collider->isTrigger() ? builtIn_.trigger : builtIn_.solid, nullptr);
        }
        return true;
    });
    // The largest batch sets the size of scratch_, so upload() can pack any batch without a bounds
    // check.
    std::size_t largest = 0;
    for (Batch& b : batches_) {
        largest = std::max(largest, b.items.size());
        glGenVertexArrays(1, &b.vertexArray);
        glGenBuffers(1, &b.instanceBuffer);
        glBindVertexArray(b.vertexArray);
        b.mesh->bindAttributes();
        // glVertexAttribPointer captures whichever buffer is bound at the call, so the instance
        // buffer must be bound after the mesh attributes and before the pointers below.
        glBindBuffer(GL_ARRAY_BUFFER, b.instanceBuffer);
        // Space is reserved for every item of the batch, visible or not; upload() fills only the
        // front part.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.items.size() * sizeof(Instance)), nullptr, GL_DYNAMIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        // A mat4 attribute takes four consecutive locations, one vec4 each: column 2 goes to
        // location 5, 32 bytes into the matrix. The divisor of 1 advances it once per instance
        // instead of once per vertex.
        for (int column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(3 + column);
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(Instance, model) + sizeof(glm::vec4) * column));
            glVertexAttribDivisor(3 + column, 1);
        }
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, tint)));
        glVertexAttribDivisor(7, 1);
    }
    glBindVertexArray(0);
    scratch_.resize(largest);
    // Has to follow the resize, because upload() writes through scratch_.
    update();
    // Bounds of what shows now, for a view of a scene without a camera.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Item& item : items_)
        if (item.active) {
            // Column 3 holds the translation, so the bounds cover the origins of the pieces and
            // not their extents.
            const glm::vec3 p(item.world[3]);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    // With nothing active lo stays above hi and bounds_ keeps its earlier value. Otherwise xyz is
    // the centre and w the radius: origins (0,0,0) and (12,0,16) give centre (6,0,8) and radius
    // 10, while a single piece gets the minimum of 5.
    if (lo.x <= hi.x) bounds_ = glm::vec4((lo + hi) * 0.5f, std::max(5.0f, glm::length(hi - lo) * 0.5f));
}

bool DrawList::stale(const World& world) const {
    if (world.objectsCreated() != objectsCreated_) return true;
    // Items without a live renderer are passed over; if they had one at build time, update() hides
    // them. The cast holds because addItem() stores nothing but a Renderer in that reference.
    for (const Item& item : items_)
        if (auto* renderer = static_cast<const Renderer*>(item.renderer.get()))
            if (renderer->sharedMaterial() != item.material) return true;
    return false;
}

void DrawList::addItem(GameObject& object, const GpuMesh* mesh, const std::shared_ptr<Material>& material,
                       const glm::mat4& local, Renderer* renderer, ColorSource source, bool castsShadows) {
    if (!mesh) return;
    // A null material falls back to the solid one. This binds a reference and copies no pointer;
    // the batch takes its own share below.
    const std::shared_ptr<Material>& m = material ? material : builtIn_.solid;
    auto it = std::find_if(batches_.begin(), batches_.end(), [&](const Batch& b) {
        return b.mesh == mesh && b.material == m && b.colorSource == source && b.castsShadows == castsShadows;
    });
    if (it == batches_.end()) {
        Batch batch;
        batch.mesh = mesh;
        batch.material = m;
        batch.colorSource = source;
        batch.castsShadows = castsShadows;
        batches_.push_back(std::move(batch));
        // push_back may move the batches, so the iterator is taken afresh.
        it = batches_.end() - 1;
    }
    Item item;
    item.object = Ref<GameObject>(object);
    if (renderer) {
        item.renderer = Ref<Component>(*renderer);
        item.hasRenderer = true;
        // This is what the renderer reports, possibly null, and not the fallback m. Storing m
        // would make stale() return true on every call for a renderer without a material.
        item.material = renderer->sharedMaterial();
    }
    item.local = local;
    // Darkens by a share of the hash: variety 0.3 and hash 0.5 give a grey of 0.85. The position
    // is sampled once here, so an object that moves keeps its tint.
    if (const float variety = m->getFloat("_TintVariety"); variety > 0.0f)
        item.tint = glm::vec4(glm::vec3(1.0f - variety * positionHash(object.transform().position())), 1.0f);
    item.batch = static_cast<int>(it - batches_.begin());
    // The index is taken before the item is appended, so size() is exactly the slot the item will
    // get.
    it->items.push_back(static_cast<int>(items_.size()));
    items_.push_back(item);
}

void DrawList::addRenderer(Renderer& renderer) {
    const std::shared_ptr<Material> material = renderer.sharedMaterials().empty() ? nullptr : renderer.sharedMaterials().front();
    GameObject& o = renderer.gameObject();
    const std::string& mesh = renderer.mesh;
    const glm::mat4 local = placed(renderer.center, renderer.size);
    // Without a mesh name the renderer borrows the shape of the object's collider; with no
    // collider either, nothing is drawn.
    if (mesh.empty()) {
        if (auto* collider = o.getComponent<Collider>()) addCollider(*collider, material, &renderer);
    } else if (mesh == "box") {
        addItem(o, box_.get(), material, local, &renderer, ColorSource::Main, renderer.castShadows);
    } else if (mesh == "cylinder") {
        addItem(o, cylinder_.get(), material, local, &renderer, ColorSource::Main, renderer.castShadows);
    } else if (mesh == "sphere") {
        addItem(o, sphere_.get(), material, local, &renderer, ColorSource::Main, renderer.castShadows);
    } else if (mesh == "plane") {
        addItem(o, plane_.get(), material, local, &renderer, ColorSource::Main, renderer.castShadows);
    } else if (mesh == "hull") {
        // The vertices are used as given: centre and size have no effect on a hull.
        addItem(o, ownMesh(MeshData::hull(renderer.vertices)), material, glm::mat4(1.0f), &renderer, ColorSource::Main,
                renderer.castShadows);
    } else {
        Log::warning(World::pathOf(o) + ": MeshRenderer mesh \"" + mesh + "\" is not a built-in shape; not drawn");
    }
}

void DrawList::addCollider(Collider& collider, const std::shared_ptr<Material>& material, Renderer* renderer) {
    GameObject& o = collider.gameObject();
    // The renderer's centre shifts the collider's shape, but its size is not applied. Triggers
    // cast no shadow whatever the renderer says.
    const glm::vec3 c = collider.center() + (renderer ? renderer->center : glm::vec3(0.0f));
    const bool shadows = !collider.isTrigger() && (!renderer || renderer->castShadows);
    if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
        addItem(o, box_.get(), material, placed(c, box->size()), renderer, ColorSource::Main, shadows);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
        addItem(o, sphere_.get(), material, placed(c, glm::vec3(sphere->radius() * 2.0f)), renderer, ColorSource::Main, shadows);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&collider)) {
        // The capsule mesh runs along y; direction 0 and 2 turn it onto x or z.
        const glm::quat turn = capsule->direction() == 0   ? glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))
                               : capsule->direction() == 2 ? glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))
                                                           : glm::quat(1, 0, 0, 0);
        addItem(o, ownMesh(MeshData::capsule(capsule->radius(), capsule->height())), material, trs(c, turn, glm::vec3(1.0f)),
                renderer, ColorSource::Main, shadows);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&collider)) {
        // A mesh collider without triangles has only points to offer, so it is drawn as a hull
        // even when not marked convex.
        const MeshData data = mesh->convex() || mesh->triangles().empty() ? MeshData::hull(mesh->vertices())
                                                                          : MeshData::triangles(mesh->vertices(), mesh->triangles());
        addItem(o, ownMesh(data), material, placed(c, glm::vec3(1.0f)), renderer, ColorSource::Main, shadows);
    }
}

void DrawList::addCar(CarController& car) {
    GameObject& root = car.gameObject();
    // Proportions: the car's own model, or those of an everyday hatchback.
    struct {
        float length = 4.2f, width = 1.8f, bodyHeight = 0.62f, bodyBottom = -0.25f, noseDrop = 0.2f, tailDrop = 0.05f;
        float cabinLength = 2.0f, cabinHeight = 0.5f, cabinOffset = -0.2f, roofLength = 1.3f;
        bool spoiler = false;
    } s;
    std::shared_ptr<Material> paint = builtIn_.paint, rim = builtIn_.rim, tail = builtIn_.tailLight;
    if (const CarModel* m = root.getComponent<CarModel>()) {
        // The values are matched by position, so their order must follow the struct's declaration.
        s = {m->length, m->width, m->bodyHeight, m->bodyBottom, m->noseDrop, m->tailDrop,
             m->cabinLength, m->cabinHeight, m->cabinOffset, m->roofLength, m->spoiler};
        if (m->bodyMaterial) paint = m->bodyMaterial;
        if (m->wheelMaterial) rim = m->wheelMaterial;
        if (m->tailLightMaterial) tail = m->tailLightMaterial;
    }
    // Car space has x across, y up and z forward, with the length and width centred on the origin.
    // The defaults give hl 2.1, hw 0.9, y0 -0.25 and y1 0.37.
    const float hl = s.length * 0.5f, hw = s.width * 0.5f, y0 = s.bodyBottom, y1 = s.bodyBottom + s.bodyHeight;
    const float shoulder = y0 + s.bodyHeight * 0.55f;
    const float cabinFront = s.cabinOffset + s.cabinLength * 0.5f, cabinBack = s.cabinOffset - s.cabinLength * 0.5f;
    std::vector<glm::vec3> body;
    // Eight points a side outline the hull. It is widest and longest at the shoulder and draws in
    // towards the floor and the deck.
    for (const float x : {-1.0f, 1.0f}) {
        body.push_back({x * (hw - 0.06f), y0, hl - 0.12f});
        body.push_back({x * (hw - 0.06f), y0, -hl + 0.1f});
        body.push_back({x * hw, shoulder, hl});
        body.push_back({x * hw, shoulder, -hl});
        body.push_back({x * (hw - 0.07f), y1 - s.noseDrop, hl - 0.22f});
        body.push_back({x * (hw - 0.07f), y1 - s.tailDrop, -hl + 0.12f});
        // The clamps keep the top edge inside the body when the cabin is nearly as long as the
        // car. With the defaults the edge runs from 0.85 to -1.25 and neither clamp acts.
        body.push_back({x * (hw - 0.04f), y1, std::min(cabinFront + 0.05f, hl - 0.3f)});
        body.push_back({x * (hw - 0.04f), y1, std::max(cabinBack - 0.05f, -hl + 0.2f)});
    }
    addItem(root, ownMesh(MeshData::hull(body)), paint, glm::mat4(1.0f));
    const float roofCentre = s.cabinOffset - (s.cabinLength - s.roofLength) * 0.12f, roofY = y1 + s.cabinHeight;
    std::vector<glm::vec3> cabin;
    for (const float x : {-1.0f, 1.0f}) {
        // The base sits 0.02 below the deck so that no gap shows between glass and body.
        cabin.push_back({x * (hw - 0.1f), y1 - 0.02f, cabinFront});
        cabin.push_back({x * (hw - 0.1f), y1 - 0.02f, cabinBack});
        cabin.push_back({x * (hw - 0.2f), roofY, roofCentre + s.roofLength * 0.5f});
        cabin.push_back({x * (hw - 0.2f), roofY, roofCentre - s.roofLength * 0.5f});
    }
    addItem(root, ownMesh(MeshData::hull(cabin)), builtIn_.glass, glm::mat4(1.0f));
    // The panel is centred on the top of the glass, so half its thickness stands above it, and it
    // is 0.01 wider on each side; the two surfaces do not coincide.
    addItem(root, box_.get(), paint, placed({0, roofY, roofCentre}, {s.width - 0.38f, 0.06f, s.roofLength - 0.02f}));
    // Pillars in the paint between the windows, so the cabin reads as one.
    for (const float x : {-1.0f, 1.0f})
        addItem(root, box_.get(), paint,
                placed({x * (hw - 0.14f), (y1 + roofY) * 0.5f, s.cabinOffset - (s.cabinLength - s.roofLength) * 0.06f},
                       {0.07f, s.cabinHeight, 0.12f}));
    // Each bumper is 0.16 deep and centred 0.04 inside the end, so it stands out 0.04 beyond the
    // body.
    for (const float z : {hl - 0.04f, -hl + 0.04f})
        addItem(root, box_.get(), builtIn_.trim, placed({0, y0 + 0.1f, z}, {s.width * 0.97f, 0.16f, 0.16f}));
    for (const float x : {-1.0f, 1.0f}) {
        // Lamps protrude 0.03 from the ends. Passing false for shadows also puts them in batches
        // apart from shadow-casting boxes of the same material.
        addItem(root, box_.get(), builtIn_.headlight, placed({x * (hw - 0.3f), shoulder + 0.04f, hl - 0.01f}, {0.34f, 0.11f, 0.08f}),
                nullptr, ColorSource::Main, false);
        addItem(root, box_.get(), tail, placed({x * (hw - 0.26f), shoulder + 0.06f, -hl + 0.01f}, {0.38f, 0.12f, 0.08f}),
                nullptr, ColorSource::Main, false);
    }
    if (s.spoiler) {
        addItem(root, box_.get(), paint, placed({0, y1 - s.tailDrop + 0.24f, -hl + 0.22f}, {s.width * 0.92f, 0.05f, 0.32f}));
        // The struts reach from 0.01 below the tail deck to 0.23 above it, which is inside the
        // wing, whose underside is at 0.215.
        for (const float x : {-1.0f, 1.0f})
            addItem(root, box_.get(), builtIn_.trim, placed({x * (hw - 0.35f), y1 - s.tailDrop + 0.11f, -hl + 0.25f}, {0.05f, 0.24f, 0.1f}));
    }
    // Wheels follow their model objects, which the car turns and steers.
    const glm::quat axle = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    for (CarWheel* wheel : car.wheels()) {
        if (!wheel) continue;
        // A wheel without a model object is drawn on its own object instead.
        GameObject& w = wheel->model.get() ? *wheel->model.get() : wheel->gameObject();
        const float d = wheel->radius * 2.0f;
        // The axle rotation turns the cylinder's y axis onto x, so the middle scale value is the
        // tyre's width.
        addItem(w, cylinder_.get(), builtIn_.tyre, trs({}, axle, {d, 0.26f, d}));
        // Rim and spokes are each slightly wider than the part before, 0.26, 0.275 and 0.285, so
        // they show on the wheel's faces rather than lie in the same plane.
        addItem(w, cylinder_.get(), rim, trs({}, axle, {d * 0.62f, 0.275f, d * 0.62f}), nullptr, ColorSource::Rim);
        addItem(w, box_.get(), builtIn_.trim, placed({}, {0.285f, d * 0.58f, 0.07f}), nullptr, ColorSource::Main, false);
        addItem(w, box_.get(), builtIn_.trim, placed({}, {0.285f, 0.07f, d * 0.58f}), nullptr, ColorSource::Main, false);
    }
}

void DrawList::update() {
    for (Item& item : items_) {
        GameObject* o = item.object.get();
        const Component* renderer = item.renderer.get();
        // hasRenderer tells a piece that never had a renderer, which needs only an active object,
        // from one whose renderer is gone, which must be hidden.
        const bool active = o && o->activeInHierarchy() && (!item.hasRenderer || (renderer && renderer->enabled()));
        // Skips pieces that stay hidden and visible ones whose stamp is unchanged. A piece that
        // reappears always passes, so movement while it was hidden is picked up.
        if (active == item.active && (!active || o->transform().hierarchyStamp() == item.stamp)) continue;
        item.active = active;
        batches_[item.batch].dirty = true;
        // A piece that has just been hidden needs no matrix, but its batch is already marked so
        // that upload() drops it.
        if (!active) continue;
        const Transform& t = o->transform();
        item.stamp = t.hierarchyStamp();
        // The local matrix applies first and places the shape within the object. The rest comes
        // from separate position, rotation and scale, so it carries no shear from parents.
        item.world = trs(t.position(), t.rotation(), t.lossyScale()) * item.local;
    }
    for (Batch& b : batches_)
        if (b.dirty) upload(b);
}

// Packs the active items at the front in batch order. If the second of three is hidden, the others
// take slots 0 and 1 and count is 2; the third slot keeps old data that lies beyond count.
void DrawList::upload(Batch& batch) {
    GLsizei n = 0;
    for (const int i : batch.items)
        if (items_[i].active) scratch_[n++] = Instance{items_[i].world, items_[i].tint};
    batch.count = n;
    batch.dirty = false;
    // The count is already 0 by now, so the buffer's old contents can stay.
    if (n == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(Instance)), scratch_.data());
}

}  // namespace engine
