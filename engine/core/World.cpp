/*
 * Owns the objects, scenes, delayed calls and sequences of a running game and drives them frame by
 * frame. frame() advances the clocks, then runs fixed steps, starts and updates, delayed calls,
 * sequences, the systems' frame end, queued destroys and last a requested scene switch. Game code
 * may add or remove entries while the update, call and sequence lists are walked, so those are
 * walked by index up to a count taken beforehand, removed entries are blanked, and the gaps are
 * closed after the walk. Objects are freed in deleteObjects(), once their components have been
 * told.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/InputGate.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/core/ComponentClasses.h"
#include "engine/core/RefContext.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Comparisons of game time allow for the rounding of summed frame times.
constexpr double timeEpsilon = 1e-6;

// The FNV-1a step: xor a byte in, then multiply modulo 2^64, so the same bytes in another order
// give another hash.
void hashBytes(std::uint64_t& h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

// Depth first, a parent before its children. The shared go flag ends the whole walk, not just this
// branch, and the child count is read anew each round because fn may change the list.
void visit(GameObject& o, const std::function<bool(GameObject&)>& fn, bool& go) {
    if (!go) return;
    go = fn(o);
    for (std::size_t i = 0; go && i < o.transform().children().size(); ++i)
        visit(o.transform().children()[i]->gameObject(), fn, go);
}

}  // namespace

// An activated scene without a name exists from the start, so that createObject() has a home
// before anything is loaded. The persistent scene is a member and not in scenes_, which keeps it
// out of the scene switch.
World::World() {
    persistent_.name = "DontDestroyOnLoad";
    persistent_.activated = true;
    auto scene = std::make_unique<Scene>();
    scene->activated = true;
    activeScene_ = scene.get();
    scenes_.push_back(std::move(scene));
}

World::~World() {
    // Objects go first so that their components can still reach the world.
    destroyAll();
    // Deleting the components has ended their sequences; this frees frames still held, as a
    // coroutine handle does not free its frame by itself.
    for (SequenceSlot& s : sequences_)
        if (s.handle) s.handle.destroy();
}

// ---------------------------------------------------------------------------------------
// Frame loop

void World::frame(float realSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = realSeconds;
    unscaledTime_ += realSeconds;
    // The cap applies before the time scale: with a cap of 0.1, a 0.5 s hitch at scale 0.5
    // advances game time by 0.05 s. The unscaled clock takes the full 0.5 s.
    deltaTime_ = std::min(realSeconds, maxFrameSeconds) * timeScale_;
    time_ += deltaTime_;

    runFixedSteps();
    runStartsAndUpdates();
    runDelayedCalls();
    runSequences();
    forEachSystem([this](System& s) { s.frameEnd(deltaTime_); });
    runDestroys();
    // The switch comes last, when no list of the old scene is being walked. The member is emptied
    // before the call, so a switch requested by the loader itself is kept for the next frame.
    if (pendingSwitch_) {
        auto loader = std::move(pendingSwitch_);
        pendingSwitch_ = nullptr;
        loader(*this);
    }
}

// An unchanged state is dropped before the gate is asked, and a refusal by the gate leaves the
// state as it was, with no handler called.
void World::setApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    if (const auto pass = InputGate::admit([paused] { return std::string(paused ? "pause on" : "pause off"); }); !pass) return;
    applicationPaused_ = paused;
    // Collected first: a handler may activate, create or destroy objects.
    std::vector<Ref<Component>> listeners;
    forEachObject([&listeners](GameObject& o) {
        for (const auto& c : o.components())
            if (c->isActiveAndEnabled()) listeners.emplace_back(c.get());
        return true;
    });
    // Checked again, because an earlier handler in this loop may have disabled or destroyed the
    // component since it was collected.
    for (const Ref<Component>& c : listeners)
        if (c && c->isActiveAndEnabled()) c->onApplicationPause(paused);
}

void World::runFixedSteps() {
    accumulator_ += deltaTime_;
    const float frameDelta = deltaTime_;
    deltaTime_ = fixedDeltaTime_;  // game code reads the step length inside fixedUpdate
    inFixedStep_ = true;
    int steps = 0;
    while (accumulator_ + timeEpsilon >= fixedDeltaTime_ && steps < maxStepsPerFrame) {
        // Behaviours added during a step wait for the next one; those removed leave a null, hence
        // the test below.
        const std::size_t n = updateList_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = updateList_[i];
            if (b && b->started_) b->fixedUpdate();
        }
        forEachSystem([this](System& s) { s.fixedStep(fixedDeltaTime_); });
        accumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    // Past the step cap the backlog is dropped rather than carried into a spiral.
    if (steps == maxStepsPerFrame) accumulator_ = std::min(accumulator_, static_cast<double>(fixedDeltaTime_) * 0.999);
    // timeEpsilon lets a step run slightly early, which can leave a tiny negative rest.
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    inFixedStep_ = false;
    // Updates, which run after this, must see the frame's own length again.
    deltaTime_ = frameDelta;
    compactUpdateList();
}

void World::runStartsAndUpdates() {
    // The size is read each round, so a behaviour queued by another's start() is started in the
    // same frame. One that has left the update list in the meantime is passed over. Fixed steps
    // have already run by now, so a behaviour started here gets its first fixedUpdate in a later
    // frame.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i].get();
        if (b && !b->started_ && b->updateIndex_ >= 0) {
            // Set before the call, so that a second entry for the same behaviour does not start it
            // again.
            b->started_ = true;
            b->start();
        }
    }
    pendingStarts_.clear();
    // Counted after the starts: what they added is updated in this frame, what an update() adds
    // waits for the next.
    const std::size_t n = updateList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = updateList_[i];
        if (b && b->started_) b->update();
    }
    compactUpdateList();
}

void World::addToUpdateList(Behaviour& b) {
    b.updateIndex_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&b);
}

// The behaviour must be in the list, as its index is used unchecked. The slot is blanked rather
// than erased because a loop may be walking the list right now.
void World::removeFromUpdateList(Behaviour& b) {
    updateList_[static_cast<std::size_t>(b.updateIndex_)] = nullptr;
    b.updateIndex_ = -1;
    updateListHasGaps_ = true;
}

// Keeps the order of the rest and renumbers it: in [A, null, C], C moves from index 2 to 1. It
// must not run inside a walk, where it would shift entries under the loop.
void World::compactUpdateList() {
    if (!updateListHasGaps_) return;
    std::erase(updateList_, nullptr);
    for (std::size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateIndex_ = static_cast<int>(i);
    updateListHasGaps_ = false;
}

// ---------------------------------------------------------------------------------------
// Delayed calls and sequences

void World::scheduleCall(Component& owner, const NamedMethod& method, float delaySeconds) {
    // A negative delay counts as zero. Just the address of method is kept, so it has to outlive
    // the call.
    delayedCalls_.push_back({Ref<Component>(owner), &method, time_ + std::max(0.0f, delaySeconds)});
}

// Entries are blanked, not erased, since a delayed call may cancel others while runDelayedCalls()
// is going through the list.
void World::cancelCalls(const Component& owner, std::string_view method) {
    for (DelayedCall& c : delayedCalls_)
        if (c.method && c.target.get() == &owner && c.method->name == method) c.method = nullptr;
}

bool World::hasPendingCall(const Component& owner, std::string_view method) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& c) {
        return c.method && c.target.get() == &owner && c.method->name == method;
    });
}

// Due calls run in the order they were scheduled, not by due time. Calls scheduled from inside one
// wait for the next frame, even with no delay.
void World::runDelayedCalls() {
    const std::size_t n = delayedCalls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        DelayedCall& c = delayedCalls_[i];
        if (!c.method || time_ + timeEpsilon < c.dueTime) continue;
        // Cleared before the call, so that the method no longer counts as pending while it runs
        // and may schedule itself again. The entry is not touched after the call, as a new one may
        // have moved the vector's storage.
        const NamedMethod* method = std::exchange(c.method, nullptr);
        if (Component* target = c.target.get()) method->call0(*target);
    }
    // This also drops calls that are not yet due but whose component is gone.
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return !c.method || !c.target; });
}

// Runs the sequence at once up to its first wait. The slot is added before that, so that
// killSequences() can find it if the first step deactivates its own component.
void World::scheduleSequence(Component& owner, Sequence::Handle handle) {
    const std::size_t index = sequences_.size();
    sequences_.push_back({handle, &owner, true, false});
    handle.resume();
    // Looked up by index after the step, because a sequence started inside it can move the
    // vector's storage.
    SequenceSlot& slot = sequences_[index];
    slot.running = false;
    if (slot.killed || handle.done()) {
        handle.destroy();
        slot.handle = {};
    }
}

void World::killSequences(const Component& owner) {
    for (SequenceSlot& s : sequences_) {
        if (!s.handle || s.owner != &owner) continue;
        // A coroutine may be destroyed only while suspended, so one that ends itself is just
        // marked here and its frame is freed by whoever resumed it.
        if (s.running) {
            s.killed = true;  // destroyed once its current step returns
        } else {
            s.handle.destroy();
            s.handle = {};
        }
    }
}

int World::runningSequenceCount() const {
    return static_cast<int>(std::count_if(sequences_.begin(), sequences_.end(),
                                          [](const SequenceSlot& s) { return s.handle && !s.killed; }));
}

// A wait ends when both its frame and its time have come. seconds(0.5) begun at time 2.0 in frame
// 100 wakes at time 2.5, but not before frame 101; with time frozen it stays asleep.
void World::runSequences() {
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Sequence::Handle h = sequences_[i].handle;
        if (!h || sequences_[i].killed) continue;
        const auto& p = h.promise();
        if (frameCount_ < p.wakeFrame || time_ + timeEpsilon < p.wakeTime) continue;
        sequences_[i].running = true;
        h.resume();
        SequenceSlot& slot = sequences_[i];
        slot.running = false;
        if (slot.killed || h.done()) {
            h.destroy();
            slot.handle = {};
        }
    }
    std::erase_if(sequences_, [](const SequenceSlot& s) { return !s.handle; });
}

// ---------------------------------------------------------------------------------------
// Scenes

Scene& World::createScene(std::string name, int buildIndex) {
    // The scene starts out not activated, so objects made in it stay inactive until
    // switchToScene(). It is held by pointer, which keeps the returned reference valid when more
    // scenes are added.
    auto scene = std::make_unique<Scene>();
    scene->name = std::move(name);
    scene->buildIndex = buildIndex;
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    return ref;
}

// The scene passed in must not be the active one, which is deleted here. Objects are picked by
// their scene_ field, so those moved to the persistent scene survive together with their delayed
// calls.
void World::switchToScene(Scene& scene) {
    forEachSystem([](System& s) { s.beforeSceneChange(); });
    Scene* old = activeScene_;
    // Disable first, then destroy, as an unload does.
    for (std::size_t i = 0; i < old->roots.size(); ++i) {
        GameObject& root = *old->roots[i];
        if (root.activeInHierarchy_) root.propagateActive(false);
    }
    deleteObjects([old](const GameObject& o) { return o.scene_ == old; });
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return !c.target; });
    std::erase_if(scenes_, [old](const std::unique_ptr<Scene>& s) { return s.get() == old; });
    activeScene_ = &scene;
    scene.activated = true;
    // A copy: a root that moves itself to the surviving objects during its awake must not
    // make the next root be skipped.
    const std::vector<Ref<GameObject>> roots(scene.roots.begin(), scene.roots.end());
    // An earlier root's awake may have destroyed this one, activated it or given it a parent; in
    // those cases it is not activated from here.
    for (const Ref<GameObject>& ref : roots) {
        GameObject* root = ref.get();
        if (root && root->activeSelf_ && !root->activeInHierarchy_ && !root->transform_->parent_) root->propagateActive(true);
    }
}

// Both scenes are disabled completely before the first deletion, so disable handlers can still
// reach other objects. Delayed calls are cleared last, which also covers those scheduled by such
// handlers.
void World::destroyAll() {
    for (Scene* scene : {activeScene_, &persistent_})
        for (std::size_t i = 0; i < scene->roots.size(); ++i)
            if (scene->roots[i]->activeInHierarchy_) scene->roots[i]->propagateActive(false);
    deleteObjects([](const GameObject&) { return true; });
    delayedCalls_.clear();
}

// For a scene that was filled but not switched to; a request for the active one is ignored. The
// reference is dead afterwards.
void World::discardScene(Scene& scene) {
    if (&scene == activeScene_) return;
    deleteObjects([&scene](const GameObject& o) { return o.scene_ == &scene; });
    std::erase_if(scenes_, [&scene](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

// There is one slot: a later request in the same frame replaces the earlier one.
void World::requestSceneSwitch(std::function<void(World&)> loader) { pendingSwitch_ = std::move(loader); }

// ---------------------------------------------------------------------------------------
// Objects

GameObject& World::createObject(std::string name, GameObject* parent, Scene* scene) {
    // A parent decides the scene even when another one is passed in.
    Scene& home = parent ? parent->scene() : scene ? *scene : *activeScene_;
    objects_.push_back(std::make_unique<GameObject>(*this, home, std::move(name)));
    ++objectsCreated_;
    GameObject& o = *objects_.back();
    if (parent) {
        o.transform_->parent_ = parent->transform_.get();
        parent->transform_->children_.push_back(o.transform_.get());
    } else {
        home.roots.push_back(&o);
    }
    const bool parentActive = parent ? parent->activeInHierarchy_ : home.activated;
    if (parentActive) o.propagateActive(true);
    return o;
}

// Queues the object; it stays alive and reachable until runDestroys() at the end of the frame. The
// flag keeps it from being queued twice.
void World::destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingDestroys_.emplace_back(&object);
}

// A component may be queued twice: the first round deletes it and the second finds its reference
// empty.
void World::destroy(Component& component) { pendingComponentDestroys_.emplace_back(&component); }

// Components go before objects, and one queued by an onDestroy() during the loop is still served
// by it.
void World::runDestroys() {
    for (std::size_t i = 0; i < pendingComponentDestroys_.size(); ++i)
        if (Component* c = pendingComponentDestroys_[i].get()) destroyNow(*c);
    pendingComponentDestroys_.clear();
    // The objects destroyed in a frame go in one pass over the world, not one pass each.
    // Destroys requested while they go are served in another round of the same frame.
    while (!pendingDestroys_.empty()) {
        std::vector<Ref<GameObject>> batch;
        batch.swap(pendingDestroys_);
        std::unordered_set<const GameObject*> doomed;
        for (const Ref<GameObject>& ref : batch)
            if (GameObject* o = ref.get()) detachForDestroy(*o, doomed);
        if (!doomed.empty()) deleteObjects([&doomed](const GameObject& o) { return doomed.contains(&o); });
    }
}

// The sequences end first, then the component is deactivated and told, and erasing it from its
// owner frees it. The reference must not be used after this.
void World::destroyNow(Component& component) {
    GameObject& owner = component.gameObject();
    killSequences(component);
    component.deactivate();
    component.onDestroy();
    std::erase_if(owner.components_, [&component](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

// Adds the object's whole subtree to doomed. If a parent and its child are both queued and the
// parent comes first, the child is already in the set and is skipped; if the child comes first, it
// is cut off and the parent brings the rest.
void World::detachForDestroy(GameObject& object, std::unordered_set<const GameObject*>& doomed) {
    if (object.activeInHierarchy_) object.propagateActive(false);
    const Ref<GameObject> self(object);
    if (!self || doomed.contains(&object)) return;
    // Take the subtree out of the hierarchy; the caller deletes it.
    if (Transform* parent = object.transform_->parent_) std::erase(parent->children_, object.transform_.get());
    else removeRoot(object);
    object.transform_->parent_ = nullptr;
    std::vector<GameObject*> subtree;
    forEachInSubtree(object, subtree);
    doomed.insert(subtree.begin(), subtree.end());
}

void World::forEachInSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform_->children_) forEachInSubtree(c->gameObject(), out);
}

// The first pass ends sequences and tells components while the doomed objects are all still whole.
// A surviving parent's child list is not mended here, so callers pass whole subtrees or detach
// them first.
void World::deleteObjects(const std::function<bool(const GameObject&)>& doomed) {
    for (const auto& o : objects_)
        if (doomed(*o))
            for (const auto& c : o->components_) {
                killSequences(*c);
                if (c->awoken_) c->onDestroy();  // never-awoken components were never alive to the game
            }
    // Detach doomed objects from their scene's roots before deleting them: one pass over each
    // scene's roots, so tearing down a scene of many roots stays linear.
    std::vector<std::unique_ptr<GameObject>> dying;
    std::unordered_set<const GameObject*> dyingRoots;
    for (auto& o : objects_)
        if (o && doomed(*o)) {
            if (!o->transform_->parent_) dyingRoots.insert(o.get());
            // Moving the pointer out leaves a null in objects_, erased below in one go.
            dying.push_back(std::move(o));
        }
    auto isDying = [&dyingRoots](const GameObject* root) { return dyingRoots.contains(root); };
    if (!dyingRoots.empty()) {
        for (const auto& scene : scenes_) std::erase_if(scene->roots, isDying);
        std::erase_if(persistent_.roots, isDying);
    }
    std::erase(objects_, nullptr);
    // Components are destroyed before any of the dying objects, so their destructors can still
    // reach owners and each other's objects. The objects themselves go when dying leaves scope.
    for (auto& o : dying) o->components_.clear();
}

void World::removeRoot(GameObject& object) { std::erase(object.scene_->roots, &object); }

// Moves the whole tree the object belongs to, from its topmost parent down. Each object's scene_
// has to change as well, because switchToScene() picks what to delete by that field.
void World::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->transform_->parent_) root = &root->transform_->parent_->gameObject();
    if (root->scene_ == &persistent_) return;
    removeRoot(*root);
    persistent_.roots.push_back(root);
    std::vector<GameObject*> subtree;
    forEachInSubtree(*root, subtree);
    for (GameObject* o : subtree) o->scene_ = &persistent_;
}

namespace {

// Maps objects of an original tree to "#k", k being the object's place in depth-first
// order, so that references inside the tree point into the copy.
class CopyContext final : public RefContext {
public:
    CopyContext(const std::vector<const GameObject*>& originals, const std::vector<GameObject*>& copies, World& world)
        : originals_(originals), copies_(copies), world_(world) {}
    // "#3" gives the copy at index 3, which stands for the original at the same index. Other paths
    // are looked up in the world, so references out of the tree keep their target.
    GameObject* resolve(std::string_view path, std::string& error) const override {
        if (!path.empty() && path[0] == '#') return copies_[std::stoul(std::string(path.substr(1)))];
        GameObject* o = world_.findByPath(path);
        if (!o) error = "no object at path '" + std::string(path) + "'";
        return o;
    }
    std::string pathOf(const GameObject& object) const override {
        auto it = std::find(originals_.begin(), originals_.end(), &object);
        if (it != originals_.end()) return "#" + std::to_string(it - originals_.begin());
        return World::pathOf(object);
    }

private:
    const std::vector<const GameObject*>& originals_;
    const std::vector<GameObject*>& copies_;
    World& world_;
};

}  // namespace

// Works in stages: build the object tree, copy component fields, link the copy to its parent or
// scene, and activate it last.
GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
    std::vector<const GameObject*> originals;
    std::vector<GameObject*> copies;
    Scene& home = parent ? parent->scene() : *activeScene_;
    const ComponentClasses* classes = ComponentClasses::installed();
    std::vector<std::pair<const Component*, Component*>> componentCopies;  // original, copy
    // Build the copy detached and inactive, so that no callback sees a half-made tree.
    std::function<GameObject*(const GameObject&, GameObject*)> copyTree = [&](const GameObject& from, GameObject* to) {
        objects_.push_back(std::make_unique<GameObject>(*this, home, from.name_));
        ++objectsCreated_;
        GameObject& o = *objects_.back();
        o.tag_ = from.tag_;
        o.activeSelf_ = from.activeSelf_;
        o.transform_->localPosition_ = from.transform_->localPosition_;
        o.transform_->localRotation_ = from.transform_->localRotation_;
        o.transform_->localScale_ = from.transform_->localScale_;
        // The local pose was written straight into the fields, so the change has to be announced
        // here.
        o.transform_->touch();
        if (to) {
            o.transform_->parent_ = to->transform_.get();
            to->transform_->children_.push_back(o.transform_.get());
        }
        // Both lists grow together, parents before children; CopyContext relies on equal indexes.
        originals.push_back(&from);
        copies.push_back(&o);
        for (const auto& c : from.components_) {
            Component* copy = classes ? classes->addSameClass(*c, o) : nullptr;
            if (!copy) {
                Log::error("instantiate: a component of '" + from.name_ + "' has no registered class and is not copied");
                continue;
            }
            copy->enabled_ = c->enabled_;
            componentCopies.emplace_back(c.get(), copy);
        }
        for (const Transform* child : from.transform_->children_) copyTree(child->gameObject(), &o);
        return &o;
    };
    // The copy is not linked to parent yet, so an object can be instantiated under itself without
    // the walk running into its own copy.
    GameObject* root = copyTree(original, nullptr);

    const CopyContext context(originals, copies, *this);
    // Fields wait until the whole tree exists, because a reference may point to an object copied
    // later. A field error is logged and the copying goes on.
    for (const auto& [from, to] : componentCopies) {
        std::string error;
        if (!classes->copyFields(*from, *to, context, error))
            Log::error("instantiate: " + error + " of '" + from->owner_->name_ + "'");
    }

    if (parent) {
        root->transform_->parent_ = parent->transform_.get();
        parent->transform_->children_.push_back(root->transform_.get());
        root->transform_->touch();  // its world pose now comes through the parent
    } else {
        home.roots.push_back(root);
    }
    const bool parentActive = parent ? parent->activeInHierarchy_ : home.activated;
    if (parentActive && root->activeSelf_) root->propagateActive(true);
    return root;
}

// Visits the persistent scene and then the active one, inactive objects included; scenes not
// switched to are left out.
void World::forEachObject(const std::function<bool(GameObject&)>& fn) const {
    bool go = true;
    for (const Scene* scene : {&persistent_, static_cast<const Scene*>(activeScene_)})
        for (std::size_t i = 0; go && i < scene->roots.size(); ++i) visit(*scene->roots[i], fn, go);
}

// Returns active objects only. A name containing a slash is taken as a path from a root, with one
// leading slash dropped: "/Level/Door" becomes "Level/Door". A plain name is searched at any
// depth.
GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* o = findByPath(nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath);
        if (!o || !o->activeInHierarchy()) return nullptr;
        return o;
    }
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.name() == nameOrPath) found = &o;
        return found == nullptr;
    });
    return found;
}

// Finds inactive objects too and looks in the active scene first. Each root with the right name is
// tried, so "Level/Door" is found even if the first root called Level has no Door.
GameObject* World::findByPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const Scene* scene : {static_cast<const Scene*>(activeScene_), &persistent_})
        for (GameObject* root : scene->roots)
            if (root->name() == rootName)
                if (Transform* t = root->transform().find(rest)) return &t->gameObject();
    return nullptr;
}

std::string World::pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* p = object.transform().parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
}

// ---------------------------------------------------------------------------------------
// Systems and state

template <class Fn>
void World::forEachSystem(Fn&& fn) {
    // By index: a system may add another while it runs.
    for (std::size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
}

// Adding a system twice has no effect, so it is called once per round. The world keeps a bare
// pointer: the system has to be removed before it is destroyed.
void World::addSystem(System& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void World::removeSystem(System& system) { std::erase(systems_, &system); }

// Floats are hashed by their bytes, so a difference in the last bit, or 0.0 against -0.0, changes
// the result. The order of objects and systems counts as well.
std::uint64_t World::stateHash() const {
    std::uint64_t h = 1469598103934665603ull;
    forEachObject([&h](GameObject& o) {
        hashBytes(h, o.name().data(), o.name().size());
        const bool flags[2] = {o.activeSelf(), o.activeInHierarchy()};
        hashBytes(h, flags, sizeof flags);
        const glm::vec3 p = o.transform().localPosition();
        const glm::quat q = o.transform().localRotation();
        hashBytes(h, &p, sizeof p);
        hashBytes(h, &q, sizeof q);
        return true;
    });
    // Values are only written out here, so resolve() has nothing to do. References are hashed as
    // paths, since addresses differ from run to run.
    struct NoRefs final : RefContext {
        GameObject* resolve(std::string_view, std::string&) const override { return nullptr; }
        std::string pathOf(const GameObject& o) const override { return World::pathOf(o); }
    } refs;
    if (const ComponentClasses* classes = ComponentClasses::installed()) {
        const std::string values = classes->classWideValues(refs);
        hashBytes(h, values.data(), values.size());
    }
    for (const System* s : systems_) s->hashState(h);
    hashBytes(h, &time_, sizeof time_);
    return h;
}

}  // namespace engine
