/*
 * Keeps each pose relative to the parent and works out world poses on demand. A setter changes the
 * local pose and calls touch(), which takes a new stamp and marks the subtree stale; the next
 * world read runs refresh(), which updates stale parents first and caches matrix, rotation and
 * stamp. The scheme rests on one rule: below a stale transform everything is stale too.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

glm::mat4 localMatrix(const glm::vec3& p, const glm::quat& r, const glm::vec3& s) {
    return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
}

// fmod keeps the sign, so -90 stays -90 and then becomes 270, while 725 becomes 5. A tiny negative
// such as -0.0001 would give 359.9999 and is turned into 0.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 359.9995f) d = 0.0f;  // keep 360 - epsilon from showing as 360
    return d;
}

}  // namespace

ObjectId Transform::objectId() const { return owner_.objectId(); }

// The request is ignored when nothing would change or when it would close a loop in the hierarchy.
// The world pose is read before the links change, as it depends on the old parent.
void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    if (parent_) std::erase(parent_->children_, this);
    else owner_.world().removeRoot(owner_);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        owner_.scene_ = parent_->owner_.scene_;
    } else {
        owner_.scene_->roots.push_back(&owner_);
    }
    if (keepWorldPose) {
        // These setters convert through the new parent, so the link must be in place already.
        // Scale is divided per axis: a world scale of 6 under a parent of scale 2 gives a local 3.
        setPosition(worldPos);
        setRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScale_ = worldScale / parentScale;
    }
    touch();
    const bool parentActive = parent_ ? parent_->owner_.activeInHierarchy() : owner_.scene_->activated;
    const bool nowActive = parentActive && owner_.activeSelf();
    if (nowActive != owner_.activeInHierarchy()) owner_.propagateActive(nowActive);
}

Transform* Transform::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

// An empty path gives this transform itself, which World::findByPath relies on for a bare root
// name. The first child with a matching name is followed without going back: with two children A,
// "A/B" looks for B in the first alone.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : at->children_)
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

int Transform::siblingIndex() const {
    if (parent_) {
        const auto& list = parent_->children_;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    const auto& roots = owner_.scene().roots;
    return static_cast<int>(std::find(roots.begin(), roots.end(), &owner_) - roots.begin());
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// The flag is set before the watches are told, so that one reading the pose inside its call gets
// the new values and is told of the next change.
void Transform::invalidate() {
    stale_ = true;
    for (TransformWatch* w = watches_; w; w = w->nextWatch_) w->worldPoseChanged();
    for (Transform* c : children_)
        if (!c->stale_) c->invalidate();
}

// The stamp is the larger of the transform's own and its parent's: own 12 under a parent at 15
// gives 15, so a change higher up shows here too.
void Transform::refresh() const {
    const glm::mat4 local = localMatrix(localPosition_, localRotation_, localScale_);
    if (parent_) {
        const Transform& p = *parent_;
        if (p.stale_) p.refresh();
        world_ = p.world_ * local;
        worldRotation_ = p.worldRotation_ * localRotation_;
        worldStamp_ = std::max(stamp_, p.worldStamp_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldStamp_ = stamp_;
    }
    inverseStale_ = true;
    stale_ = false;
}

void Transform::addWatch(TransformWatch& watch) {
    watch.nextWatch_ = watches_;
    watches_ = &watch;
    if (stale_) refresh();  // so that the next change is told
}

void Transform::removeWatch(TransformWatch& watch) {
    for (TransformWatch** at = &watches_; *at; at = &(*at)->nextWatch_)
        if (*at == &watch) {
            *at = watch.nextWatch_;
            watch.nextWatch_ = nullptr;
            return;
        }
}

// Once this pose is fresh the parent's is as well, so its matrix can be read directly.
glm::vec3 Transform::position() const {
    if (stale_) refresh();
    return parent_ ? glm::vec3(parent_->world_ * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    touch();
}

glm::quat Transform::rotation() const {
    if (stale_) refresh();
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    touch();
}

// Turning (0,0,1) by 90 degrees about Y through the origin gives (1,0,0). The axis may have any
// length but zero.
void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f));
}

// The inverse has its own flag: it is computed when first asked for and then serves further points
// until the pose changes.
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    if (stale_) refresh();
    if (inverseStale_) {
        inverseWorld_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return glm::vec3(inverseWorld_ * glm::vec4(world, 1.0f));
}

std::uint64_t Transform::hierarchyStamp() const {
    if (stale_) refresh();
    return worldStamp_;
}

glm::quat Transform::quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Z first, then X, then Y: q = qy * qx * qz.
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 Transform::eulerFromQuat(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

}  // namespace engine
