#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
// Y is up, +Z forward, +X right; one unit is one metre. Euler angles are in degrees and
// compose Z first, then X, then Y.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

/// Told when the world pose of a transform it watches goes stale: the transform, one of its
/// parents, or its place in the hierarchy changed. It is told at the first such change after
/// the world pose was last read (position(), rotation(), transformPoint ...), so whoever is told
/// reads the pose to hear of the next change. A watch is removed before it or the transform goes.
class TransformWatch {
public:
    virtual void worldPoseChanged() = 0;

protected:
    ~TransformWatch() = default;

private:
    friend class Transform;
    TransformWatch* nextWatch_ = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    ObjectId objectId() const;

    // Hierarchy -------------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    /// Moves this transform under a new parent (nullptr: a root of its scene), appended last.
    /// keepWorldPose keeps where it stands in the world; otherwise its local pose is kept.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at an index in order, or nullptr when the index is out of range.
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// The descendant at a path of names joined with '/', or nullptr.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    bool isChildOf(const Transform& ancestor) const;

    // Local pose ------------------------------------------------------------------------
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        touch();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        touch();
    }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        touch();
    }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    // World pose ------------------------------------------------------------------------
    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

    /// Turns by Euler angles in degrees about the local axes.
    void rotate(const glm::vec3& degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }
    void translate(const glm::vec3& world) { setPosition(position() + world); }
    /// Turns the pose by degrees about a world axis through a world point (an orbit): the
    /// position swings round the point and the rotation turns with it.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    /// A number that grows whenever this transform or one of its parents changes pose, scale or
    /// parent: systems that mirror world poses (physics) compare it instead of recomputing them.
    std::uint64_t hierarchyStamp() const;

    /// Starts telling a watch when this transform's world pose goes stale (see TransformWatch).
    void addWatch(TransformWatch& watch);
    void removeWatch(TransformWatch& watch);

    /// Rotation from Euler angles in degrees (Z, then X, then Y).
    static glm::quat quatFromEuler(const glm::vec3& degrees);
    /// Euler angles in degrees, each in [0, 360), of a rotation.
    static glm::vec3 eulerFromQuat(const glm::quat& q);

private:
    friend class GameObject;
    friend class World;

    void touch() {
        stamp_ = ++changeCounter_;
        if (!stale_) invalidate();
    }
    /// Marks the cached world pose of this transform and of its subtree stale. A stale
    /// transform's subtree is always stale (reading a pose refreshes the parents first), so the
    /// walk stops at a transform that is stale already.
    void invalidate();
    /// Brings the cached world pose up to date, the parents' first.
    void refresh() const;
    const glm::mat4& worldMatrix() const {
        if (stale_) refresh();
        return world_;
    }

    static inline std::uint64_t changeCounter_ = 0;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::uint64_t stamp_ = 0;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    TransformWatch* watches_ = nullptr;

    // The world pose, computed from the parent's on first use after a change.
    mutable bool stale_ = true;
    mutable bool inverseStale_ = true;
    mutable std::uint64_t worldStamp_ = 0;  // hierarchyStamp()
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverseWorld_{1.0f};
};

}  // namespace engine
