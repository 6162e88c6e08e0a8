#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CompoundContacts.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Broadphase groups. Static solids meet dynamic bodies and body-borne triggers; kinematic
// bodies meet dynamic bodies and static triggers. Triggers never meet triggers, so a car with
// a sensor trigger enters a checkpoint once, through its solid shape.
constexpr int groupStatic = 1;
constexpr int groupKinematic = 2;
constexpr int groupDynamic = 4;
constexpr int groupTrigger = 8;
constexpr int groupBodyTrigger = 16;
constexpr int maskStatic = groupDynamic | groupBodyTrigger;
constexpr int maskKinematic = groupDynamic | groupTrigger;
constexpr int maskDynamic = groupStatic | groupKinematic | groupDynamic | groupTrigger | groupBodyTrigger;
constexpr int maskTrigger = groupKinematic | groupDynamic;
constexpr int maskBodyTrigger = groupStatic | groupDynamic;

// Below these speeds for two seconds a body falls asleep (m/s and rad/s).
constexpr float sleepLinearSpeed = 0.1f;
constexpr float sleepAngularSpeed = 0.1f;
// How far (metres) a fast body may go into the surface its sweep stops it at.
constexpr float sweepPenetration = 0.05f;
// Rays and sweeps longer than this many metres are cut to it.
constexpr float maxQueryDistance = 1.0e6f;

std::vector<std::pair<const World*, PhysicsWorld*>>& registry() {
    static std::vector<std::pair<const World*, PhysicsWorld*>> worlds;
    return worlds;
}

void hashBytes(std::uint64_t& h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

btTransform makeTransform(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

glm::mat4 localMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

/// The transform from a collider's object to its body's object (the body's scale included,
/// its pose not), and the rotation part of it.
struct Chain {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

Chain chainToBody(const Transform& collider, const Transform& body) {
    Chain c;
    for (const Transform* t = &collider; t && t != &body; t = t->parent()) {
        c.matrix = localMatrix(*t) * c.matrix;
        c.rotation = t->localRotation() * c.rotation;
    }
    c.matrix = glm::scale(glm::mat4(1.0f), body.lossyScale()) * c.matrix;
    return c;
}

/// A contact between two entries, by serial (a < b).
struct Pair {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool trigger = false;
    friend auto operator<=>(const Pair&, const Pair&) = default;
};

/// Who hears about a contact on one side, and who they are to the other side.
struct Side {
    Ref<GameObject> reported;  // the body's object, or a static collider's own object
    Ref<GameObject> receivers[2];
};

enum class Event { TriggerEnter, TriggerExit, CollisionEnter };

bool isTrigger(const Entry& e) { return !e.isBody && static_cast<const ColliderEntry&>(e).component->isTrigger(); }

/// The body an entry moves with, if any.
const BodyEntry* bodyOf(const Entry& e) {
    return e.isBody ? &static_cast<const BodyEntry&>(e) : static_cast<const ColliderEntry&>(e).owner;
}

Side sideOf(const Entry& e) {
    Side s;
    if (e.isBody) {
        GameObject& object = static_cast<const BodyEntry&>(e).component->gameObject();
        s.reported = object;
        s.receivers[0] = object;
        return s;
    }
    const auto& ce = static_cast<const ColliderEntry&>(e);
    GameObject& own = ce.component->gameObject();
    s.receivers[0] = own;
    if (ce.owner) {
        GameObject& bodyObject = ce.owner->component->gameObject();
        s.reported = bodyObject;
        if (&bodyObject != &own) s.receivers[1] = bodyObject;
    } else {
        s.reported = own;
    }
    return s;
}

/// Queries see solid shapes only, and not the ignored body.
bool acceptsHit(const btCollisionObject* object, const RigidBody* ignore) {
    const auto* e = static_cast<const Entry*>(object->getUserPointer());
    if (!e || isTrigger(*e)) return false;
    if (!e->isBody) return true;
    const auto& b = static_cast<const BodyEntry&>(*e);
    return b.component != ignore && !b.parts.empty();
}

void fillHit(const btCollisionObject* object, RaycastHit& hit) {
    const auto* e = static_cast<const Entry*>(object->getUserPointer());
    if (e->isBody) {
        hit.body = static_cast<const BodyEntry*>(e)->component;
        hit.object = &hit.body->gameObject();
    } else {
        hit.body = nullptr;
        hit.object = &static_cast<const ColliderEntry*>(e)->component->gameObject();
    }
}

struct RayFilter final : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, const RigidBody* ignoreBody)
        : ClosestRayResultCallback(from, to), ignore(ignoreBody) {
        // Bullet's default ray test against convex shapes is off by centimetres on large boxes
        // (a ground slab): enough to make wheel suspension jitter. GJK is exact.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return acceptsHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), ignore);
    }
    const RigidBody* ignore;
};

/// The closest solid hit along a ray, over the broadphase's tree. Boxes (the streets, blocks and
/// ramps' bases, and most wheel rays' ground) are met in closed form, exactly and at a fraction
/// of GJK's cost; other shapes take Bullet's own test of one object (GJK for convex shapes, the
/// triangle ray test for meshes).
struct ClosestRay final : btBroadphaseRayCallback {
    ClosestRay(const btVector3& rayFrom, const btVector3& rayTo, const RigidBody* ignore)
        : from(rayFrom), to(rayTo), result(rayFrom, rayTo, ignore) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0.0f) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE || !hitBox(*object, static_cast<const btBoxShape&>(*shape)))
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), object, shape,
                                            object->getWorldTransform(), result);
        return true;
    }

    /// The slab test in the box's own frame. False when the ray starts inside the box, which
    /// the general test answers.
    bool hitBox(const btCollisionObject& object, const btBoxShape& box) {
        const btTransform toLocal = object.getWorldTransform().inverse();
        const btVector3 start = toLocal * from;
        const btVector3 move = toLocal * to - start;
        const btVector3 half = box.getHalfExtentsWithMargin();
        btScalar enter = 0.0f, leave = 1.0f;
        int axis = -1;
        btScalar side = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (move[i] == 0.0f) {
                if (start[i] < -half[i] || start[i] > half[i]) return true;  // parallel and outside: no hit
                continue;
            }
            btScalar nearest = (-half[i] - start[i]) / move[i];
            btScalar farthest = (half[i] - start[i]) / move[i];
            btScalar face = -1.0f;
            if (nearest > farthest) {
                std::swap(nearest, farthest);
                face = 1.0f;
            }
            if (nearest > enter) {
                enter = nearest;
                axis = i;
                side = face;
            }
            leave = std::min(leave, farthest);
            if (enter > leave) return true;  // misses
        }
        if (axis < 0) return false;  // starts inside
        if (enter < result.m_closestHitFraction) {
            btVector3 normal(0.0f, 0.0f, 0.0f);
            normal[axis] = side;
            btCollisionWorld::LocalRayResult hit(&object, nullptr, object.getWorldTransform().getBasis() * normal, enter);
            result.addSingleResult(hit, true);
        }
        return true;
    }

    btVector3 from, to;
    RayFilter result;
};

struct SweepFilter final : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& from, const btVector3& to, const RigidBody* ignoreBody)
        : ClosestConvexResultCallback(from, to), ignore(ignoreBody) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return acceptsHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), ignore);
    }
    const RigidBody* ignore;
};

/// Bullet's contact hook, for triangle meshes: contacts on an edge between two triangles take
/// the normal of the surface, so that bodies slide and rest smoothly across it.
bool smoothInternalEdges(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA, int indexA,
                         const btCollisionObjectWrapper* b, int partB, int indexB) {
    btAdjustInternalEdgeContacts(point, b, a, partB, indexB);
    btAdjustInternalEdgeContacts(point, a, b, partA, indexA);
    return true;
}

/// The first surface a fast body's shape meets along its step, ignoring the body itself,
/// triggers and what its filter excludes. Surfaces it touches at the start and surfaces it
/// slides along are the contact solver's business, not a reason to stop the body.
struct SweepStop final : btCollisionWorld::ClosestConvexResultCallback {
    SweepStop(const btRigidBody& moving, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me(&moving), direction((to - from).normalized()) {
        m_collisionFilterGroup = moving.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = moving.getBroadphaseHandle()->m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != me && other->hasContactResponse() && ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction < 1.0e-4f) return 1.0f;
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                          result.m_hitNormalLocal;
        // The normal's sign differs between shape kinds; only the angle of approach counts.
        if (std::abs(normal.normalized().dot(direction)) < 0.2f) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const btCollisionObject* me;
    btVector3 direction;
};

/// Bullet's own continuous collision skips bodies whose shape is not convex, and every body
/// here is a compound. This world sweeps the convex parts of each fast body itself (keeping
/// their rotation): a body that would move further in a step than its motion threshold stops
/// where one of its parts first meets a surface, and the next step's contacts take over.
class SweepingDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar timeStep) override {
        btTransform predicted;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody& body = *m_nonStaticRigidBodies[i];
            body.setHitFraction(1.0f);
            if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
            body.predictIntegratedTransform(timeStep, predicted);
            const btScalar motion = (predicted.getOrigin() - body.getWorldTransform().getOrigin()).length2();
            if (body.getCcdSquareMotionThreshold() != 0.0f && body.getCcdSquareMotionThreshold() < motion) {
                // Stopping a hair into the surface, not at it, gives the next step a contact
                // to resolve; stopping exactly at it would leave the body hovering there.
                const btScalar reach = std::sqrt(motion);
                const btScalar fraction = firstHit(body, predicted.getOrigin()) + sweepPenetration / reach;
                if (fraction < 1.0f) {
                    body.predictIntegratedTransform(timeStep * fraction, predicted);
                    body.setHitFraction(0.0f);
                }
            }
            body.proceedToTransform(predicted);
        }
    }

private:
    /// The fraction of the move to the target origin at which a part first hits, or 1.
    btScalar firstHit(const btRigidBody& body, const btVector3& target) {
        const btTransform& from = body.getWorldTransform();
        const btVector3 move = target - from.getOrigin();
        btScalar first = 1.0f;
        const auto sweep = [&](const btConvexShape& shape, const btTransform& start) {
            btTransform end = start;
            end.setOrigin(start.getOrigin() + move);
            SweepStop stop(body, start.getOrigin(), end.getOrigin());
            convexSweepTest(&shape, start, end, stop);
            if (stop.hasHit()) first = std::min(first, stop.m_closestHitFraction);
        };
        const btCollisionShape& shape = *body.getCollisionShape();
        if (shape.isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int c = 0; c < compound.getNumChildShapes(); ++c)
                if (compound.getChildShape(c)->isConvex())
                    sweep(*static_cast<const btConvexShape*>(compound.getChildShape(c)),
                          from * compound.getChildTransform(c));
        } else if (shape.isConvex()) {
            sweep(static_cast<const btConvexShape&>(shape), from);
        }
        return first;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& owner, World& w) : self(owner), world(w) {
        // Several contact points per new touch, not one, so that a box landing or sliding on
        // a triangle road stands on its face instead of rocking on one point and sinking.
        configuration.setConvexConvexMultipointIterations();
        configuration.setPlaneConvexMultipointIterations();
        dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Only moving objects need their bounds refreshed each step; a static collider that
        // game code moves gets its bounds refreshed where the move is noticed (beforeStep).
        dynamics.setForceUpdateAllAabbs(false);
        // The tree of static bounds is rebuilt when a scene's worth of colliders settles into it
        // (settleStatics), not improved by passes every step.
        broadphase.m_fupdates = 0;
    }
    ~Impl();

    PhysicsWorld& self;
    World& world;
    bool registered = false;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    CompoundContacts compoundContacts{dispatcher};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SweepingDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

    std::uint64_t nextSerial = 1;
    std::vector<std::unique_ptr<BodyEntry>> bodies;        // in the order they entered
    std::vector<std::unique_ptr<ColliderEntry>> colliders; // in the order they entered
    // Placed entries only. A collider coming back takes a new serial: its old node is reused.
    std::pmr::unsynchronized_pool_resource serialNodes;
    std::pmr::unordered_map<std::uint64_t, Entry*> bySerial{&serialNodes};
    std::vector<ColliderEntry*> pending;
    std::vector<ColliderEntry*> placing;  // the pending list being placed, kept for its memory
    std::vector<ColliderEntry*> moved;  // Own colliders whose transforms moved since the last step
    bool rebuildStaticTree = false;     // a batch of colliders was placed: rebuild once they settle
    std::vector<Pair> touching;  // the pairs touching after the last step, sorted
    // Reused every step, so lasting contacts allocate nothing.
    std::vector<Pair> touchingNow;
    std::vector<std::pair<Pair, Event>> events;

    // Membership ----------------------------------------------------------------------
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb);
    void addCollider(Collider& c);
    void disableCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderShapeChanged(Collider& c);
    void colliderRoleChanged(Collider& c);

    // Placement -----------------------------------------------------------------------
    void flush();
    void rebuildBody(BodyEntry& b);
    void placeCollider(ColliderEntry& ce);
    void unplaceCollider(ColliderEntry& ce, bool requeue = true);
    void placeOwn(ColliderEntry& ce);
    void keepAside(ColliderEntry& ce);
    bool bringBack(ColliderEntry& ce);
    void dropKept(ColliderEntry& ce);
    void removeOwnObject(ColliderEntry& ce);
    void syncOwn(ColliderEntry& ce);
    BodyEntry* findOwner(const Collider& c) const;
    void assignSerial(Entry& e);
    void dropPairs(std::uint64_t serial);
    btTransform bodyPose(const BodyEntry& b) const;
    btTransform childPose(const ColliderEntry& part, const Chain& chain, const BodyEntry& b) const;

    // Stepping ------------------------------------------------------------------------
    void beforeStep(float dt);
    /// Checks a query's ray (direction normalised, length capped) and brings the world up to
    /// date for it; false for a ray that can find nothing.
    bool queryEnds(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, btVector3& from,
                   btVector3& to, float& distance);
    void settleStatics();
    void afterStep();
    void dispatchContacts();
    Entry* find(std::uint64_t serial) const {
        auto it = bySerial.find(serial);
        return it == bySerial.end() ? nullptr : it->second;
    }
};

PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        if (b->inWorld) dynamics.removeRigidBody(b->body.get());
    for (auto& c : colliders) removeOwnObject(*c);
}

void PhysicsWorld::Impl::assignSerial(Entry& e) {
    if (e.serial) bySerial.erase(e.serial);
    e.serial = nextSerial++;
    bySerial[e.serial] = &e;
}

void PhysicsWorld::Impl::dropPairs(std::uint64_t serial) {
    std::erase_if(touching, [serial](const Pair& p) { return p.a == serial || p.b == serial; });
}

BodyEntry* PhysicsWorld::Impl::findOwner(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* rb = dynamic_cast<RigidBody*>(component.get()); rb && rb->entry_) return rb->entry_;
    return nullptr;
}

btTransform PhysicsWorld::Impl::bodyPose(const BodyEntry& b) const {
    const Transform& t = b.component->transform();
    const glm::quat rotation = t.rotation();
    return makeTransform(t.position() + rotation * b.component->centerOfMass(), rotation);
}

btTransform PhysicsWorld::Impl::childPose(const ColliderEntry& part, const Chain& chain, const BodyEntry& b) const {
    const glm::vec3 origin = glm::vec3(chain.matrix * glm::vec4(part.component->center(), 1.0f));
    return makeTransform(origin - b.component->centerOfMass(), chain.rotation);
}

// Bodies ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::addBody(RigidBody& rb) {
    auto entry = std::make_unique<BodyEntry>();
    BodyEntry& b = *entry;
    b.isBody = true;
    b.component = &rb;
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &b.empty);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(static_cast<Entry*>(&b));
    b.body->setWorldTransform(bodyPose(b));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->setSleepingThresholds(sleepLinearSpeed, sleepAngularSpeed);
    assignSerial(b);
    rb.physics_ = &self;
    rb.entry_ = &b;
    bodies.push_back(std::move(entry));
    // Colliders below that were placed before this body existed now belong to it.
    std::vector<Collider*> below;
    rb.gameObject().getComponentsInChildren(below);
    for (Collider* c : below)
        if (c->entry_ && c->entry_->role != Role::Pending) unplaceCollider(*c->entry_);
}

void PhysicsWorld::Impl::removeBody(RigidBody& rb) {
    BodyEntry* b = rb.entry_;
    if (b->inWorld) dynamics.removeRigidBody(b->body.get());
    b->inWorld = false;
    dropPairs(b->serial);
    bySerial.erase(b->serial);
    for (auto& ce : colliders)
        if (ce->owner == b) unplaceCollider(*ce);
    rb.entry_ = nullptr;
    rb.physics_ = nullptr;
    std::erase_if(bodies, [b](const std::unique_ptr<BodyEntry>& e) { return e.get() == b; });
}

void PhysicsWorld::Impl::rebuildBody(BodyEntry& b) {
    RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (b.inWorld) dynamics.removeRigidBody(&body);
    b.inWorld = false;

    const Transform& t = rb.transform();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    for (ColliderEntry* part : b.parts) {
        const Chain chain = chainToBody(part->component->transform(), t);
        part->partChain = chain.matrix;
        compound->addChildShape(childPose(*part, chain, b), part->shape->shape.get());
    }
    const bool solid = !b.parts.empty();
    body.setCollisionShape(solid ? static_cast<btCollisionShape*>(compound.get()) : &b.empty);
    b.compound = std::move(compound);

    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic()) {
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (solid) b.compound->calculateLocalInertia(rb.mass(), inertia);
        else inertia = btVector3(1.0f, 1.0f, 1.0f) * (rb.mass() / 6.0f);  // a one-metre cube's
        body.setMassProps(rb.mass(), inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    if (rb.useGravity()) body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);

    // Continuous collision: a body that moves more than a quarter of its smallest extent in a
    // step is swept (see SweepingDynamicsWorld), so that it stops at thin walls and ground.
    float threshold = 0.0f;
    if (solid && !rb.isKinematic()) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = hi - lo;
        threshold = 0.25f * std::min({extent.x(), extent.y(), extent.z()});
    }
    body.setCcdMotionThreshold(threshold);
    body.setCcdSweptSphereRadius(threshold);

    body.setWorldTransform(bodyPose(b));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    b.syncedPosition = t.position();
    b.syncedRotation = t.rotation();

    int group = rb.isKinematic() ? groupKinematic : groupDynamic;
    int mask = rb.isKinematic() ? maskKinematic : maskDynamic;
    if (!solid) group = mask = 0;  // nothing to touch: it only moves
    dynamics.addRigidBody(&body, group, mask);
    body.setGravity(rb.useGravity() ? dynamics.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
    b.inWorld = true;
    b.dirty = false;
}

// Colliders -------------------------------------------------------------------------------

void PhysicsWorld::Impl::addCollider(Collider& c) {
    if (ColliderEntry* ce = c.entry_) {  // enabled again
        ce->role = Role::Pending;
        pending.push_back(ce);
        // Entries stay in the order they entered.
        const auto at =
            std::find_if(colliders.begin(), colliders.end(), [ce](const std::unique_ptr<ColliderEntry>& e) { return e.get() == ce; });
        std::rotate(at, at + 1, colliders.end());
        return;
    }
    auto entry = std::make_unique<ColliderEntry>();
    entry->component = &c;
    c.entry_ = entry.get();
    c.physics_ = &self;
    pending.push_back(entry.get());
    colliders.push_back(std::move(entry));
}

void PhysicsWorld::Impl::disableCollider(Collider& c) {
    ColliderEntry& ce = *c.entry_;
    if (ce.role == Role::Own && !ce.owner) {
        keepAside(ce);
    } else {
        BodyEntry* owner = ce.role == Role::Part ? ce.owner : nullptr;
        unplaceCollider(ce, false);
        if (owner) rebuildBody(*owner);  // a disabled part stops colliding at once
    }
    ce.role = Role::Off;
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    ColliderEntry* ce = c.entry_;
    BodyEntry* owner = ce->role == Role::Part ? ce->owner : nullptr;
    unplaceCollider(*ce, false);
    c.entry_ = nullptr;
    c.physics_ = nullptr;
    std::erase_if(colliders, [ce](const std::unique_ptr<ColliderEntry>& e) { return e.get() == ce; });
    if (owner) rebuildBody(*owner);  // a disabled part stops colliding at once
}

void PhysicsWorld::Impl::placeCollider(ColliderEntry& ce) {
    Collider& c = *ce.component;
    BodyEntry* owner = findOwner(c);
    if (ce.object) {  // kept while it was off
        if (!owner && bringBack(ce)) return;
        dropKept(ce);
    }
    const bool part = owner && !c.isTrigger();
    ce.shapeScale = c.transform().lossyScale();
    ce.shape = c.createShape(ce.shapeScale, part);
    if (!ce.shape) {
        ce.role = Role::Unusable;
        return;
    }
    ce.owner = owner;
    if (part) {
        ce.role = Role::Part;
        owner->parts.push_back(&ce);
        owner->dirty = true;
        return;
    }
    ce.role = Role::Own;
    assignSerial(ce);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, ce.shape->shape.get());
    ce.object = std::make_unique<btRigidBody>(info);
    ce.object->setUserPointer(static_cast<Entry*>(&ce));
    placeOwn(ce);
}

/// Puts an Own entry's collision object into the world at its object's pose. A static one goes
/// into the broadphase only, where contacts and queries find it: Bullet's list of collision
/// objects is walked several times a step (bounds, activation, islands), and a static collider
/// needs none of it.
void PhysicsWorld::Impl::placeOwn(ColliderEntry& ce) {
    const Collider& c = *ce.component;
    btRigidBody& object = *ce.object;
    int flags = object.getCollisionFlags();
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (ce.shape->edges) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (ce.owner) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object.forceActivationState(DISABLE_DEACTIVATION);
    }
    object.setCollisionFlags(flags);
    Transform& t = c.transform();
    ce.movedList = &moved;
    t.addWatch(ce);
    ce.syncedPosition = t.transformPoint(c.center());
    ce.syncedRotation = t.rotation();
    object.setWorldTransform(makeTransform(ce.syncedPosition, ce.syncedRotation));
    object.setInterpolationWorldTransform(object.getWorldTransform());
    const int group = ce.owner ? groupBodyTrigger : c.isTrigger() ? groupTrigger : groupStatic;
    const int mask = ce.owner ? maskBodyTrigger : c.isTrigger() ? maskTrigger : maskStatic;
    if (ce.owner) {
        dynamics.addRigidBody(&object, group, mask);
    } else {
        object.setActivationState(ISLAND_SLEEPING);  // as Bullet puts its own static objects
        btVector3 lo, hi;
        ce.shape->shape->getAabb(object.getWorldTransform(), lo, hi);
        object.setBroadphaseHandle(
            broadphase.createProxy(lo, hi, ce.shape->shape->getShapeType(), &object, group, mask, &dispatcher));
    }
    ce.inWorld = true;
}

/// Takes a static collider out of every contact and query, keeping its collision object in the
/// broadphase (which allocates for every object that enters it) where it meets nothing. As when
/// an object leaves the broadphase, its pairs end and Bullet's pass over stale pairs is due.
void PhysicsWorld::Impl::keepAside(ColliderEntry& ce) {
    ce.component->transform().removeWatch(ce);
    if (ce.queued) std::erase(moved, &ce);
    ce.queued = false;
    btBroadphaseProxy* proxy = ce.object->getBroadphaseHandle();
    btOverlappingPairCache& pairs = *broadphase.getOverlappingPairCache();
    pairs.cleanProxyFromPairs(proxy, &dispatcher);
    pairs.removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    broadphase.m_needcleanup = true;
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    ce.object->setUserPointer(nullptr);  // queries skip it
    dropPairs(ce.serial);
    bySerial.erase(ce.serial);
    ce.serial = 0;
}

/// Places a kept collider again, as entering the broadphase anew would: a new identity there,
/// and the pairs it overlaps now. A change of its shape or trigger switch while it was off
/// dropped what it kept; false when it moved or was scaled meanwhile.
bool PhysicsWorld::Impl::bringBack(ColliderEntry& ce) {
    const Collider& c = *ce.component;
    Transform& t = c.transform();
    if (t.lossyScale() != ce.shapeScale || t.transformPoint(c.center()) != ce.syncedPosition || t.rotation() != ce.syncedRotation)
        return false;
    auto* proxy = static_cast<btDbvtProxy*>(ce.object->getBroadphaseHandle());
    btVector3 lo, hi;
    ce.shape->shape->getAabb(ce.object->getWorldTransform(), lo, hi);
    if (lo != proxy->m_aabbMin || hi != proxy->m_aabbMax) return false;  // bounds grown by a move
    ce.role = Role::Own;
    assignSerial(ce);
    ce.object->setUserPointer(static_cast<Entry*>(&ce));
    t.addWatch(ce);
    proxy->m_collisionFilterGroup = c.isTrigger() ? groupTrigger : groupStatic;
    proxy->m_collisionFilterMask = c.isTrigger() ? maskTrigger : maskStatic;
    proxy->m_uniqueId = ++broadphase.m_gid;
    struct PairUp final : btDbvt::ICollide {
        btDbvtBroadphase* broadphase;
        btDbvtProxy* proxy;
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btDbvtProxy*>(leaf->data);
            if (other == proxy) return;
            broadphase->getOverlappingPairCache()->addOverlappingPair(proxy, other);
            ++broadphase->m_newpairs;
        }
    } pairUp;
    pairUp.broadphase = &broadphase;
    pairUp.proxy = proxy;
    const btDbvtVolume bounds = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    for (btDbvt& tree : broadphase.m_sets) tree.collideTV(tree.m_root, bounds, pairUp);
    return true;
}

/// Destroys what an entry kept (or holds) of its own collision object and shape.
void PhysicsWorld::Impl::dropKept(ColliderEntry& ce) {
    removeOwnObject(ce);
    ce.object.reset();
    ce.shape.reset();
}

void PhysicsWorld::Impl::removeOwnObject(ColliderEntry& ce) {
    if (!ce.inWorld) return;
    ce.inWorld = false;
    ce.component->transform().removeWatch(ce);
    if (ce.queued) std::erase(moved, &ce);
    ce.queued = false;
    btRigidBody& object = *ce.object;
    if (ce.owner) {
        dynamics.removeRigidBody(&object);
        return;
    }
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    object.setBroadphaseHandle(nullptr);
}

/// Brings an Own collider that moved to its object's pose.
void PhysicsWorld::Impl::syncOwn(ColliderEntry& ce) {
    const Transform& t = ce.component->transform();
    const glm::vec3 position = t.transformPoint(ce.component->center());
    const glm::quat rotation = t.rotation();
    if (position == ce.syncedPosition && rotation == ce.syncedRotation) return;
    ce.syncedPosition = position;
    ce.syncedRotation = rotation;
    ce.object->setWorldTransform(makeTransform(position, rotation));
    if (!ce.owner) {
        ce.object->setInterpolationWorldTransform(ce.object->getWorldTransform());
        dynamics.updateSingleAabb(ce.object.get());
    }
}

/// Takes a collider out of the world, and back to the pending list when requeue.
void PhysicsWorld::Impl::unplaceCollider(ColliderEntry& ce, bool requeue) {
    if (ce.role == Role::Part) {
        std::erase(ce.owner->parts, &ce);
        ce.owner->dirty = true;
        // A body left with no solid shape has left the world as far as contacts go.
        if (ce.owner->parts.empty()) dropPairs(ce.owner->serial);
    } else if (ce.role == Role::Own) {
        dropPairs(ce.serial);
        bySerial.erase(ce.serial);
        ce.serial = 0;
    }
    dropKept(ce);
    ce.owner = nullptr;
    if (ce.role == Role::Off) return;  // stays off
    if (ce.role == Role::Pending) std::erase(pending, &ce);
    if (requeue) pending.push_back(&ce);
    ce.role = Role::Pending;
}

void PhysicsWorld::Impl::colliderShapeChanged(Collider& c) {
    ColliderEntry& ce = *c.entry_;
    switch (ce.role) {
        case Role::Pending:
        case Role::Off:
            dropKept(ce);  // made anew when placed
            return;
        case Role::Unusable:
            unplaceCollider(ce);
            return;
        case Role::Part: {
            BodyEntry& owner = *ce.owner;
            auto shape = c.createShape(c.transform().lossyScale(), true);
            if (shape) {
                ce.shape = std::move(shape);
            } else {
                std::erase(owner.parts, &ce);
                ce.role = Role::Unusable;
                ce.owner = nullptr;
                ce.shape.reset();
            }
            rebuildBody(owner);  // the compound must not keep the old shape
            return;
        }
        case Role::Own: {
            auto shape = c.createShape(c.transform().lossyScale(), false);
            removeOwnObject(ce);
            if (!shape) {
                dropPairs(ce.serial);
                bySerial.erase(ce.serial);
                ce.serial = 0;
                ce.object.reset();
                ce.shape.reset();
                ce.owner = nullptr;
                ce.role = Role::Unusable;
                return;
            }
            // Same entry, same serial: what it overlaps stays overlapped, with no new events.
            ce.object->setCollisionShape(shape->shape.get());
            ce.shape = std::move(shape);
            placeOwn(ce);
            return;
        }
    }
}

void PhysicsWorld::Impl::colliderRoleChanged(Collider& c) {
    ColliderEntry& ce = *c.entry_;
    BodyEntry* owner = ce.role == Role::Part ? ce.owner : nullptr;
    unplaceCollider(ce);
    if (owner) rebuildBody(*owner);
}

void PhysicsWorld::Impl::flush() {
    if (!pending.empty()) {
        const auto proxies = [this] { return broadphase.m_sets[0].m_leaves + broadphase.m_sets[1].m_leaves; };
        const int before = proxies();
        placing.swap(pending);
        for (ColliderEntry* ce : placing) placeCollider(*ce);
        placing.clear();
        // A scene loading, not a pickup coming back.
        if (4 * (proxies() - before) >= proxies()) rebuildStaticTree = true;
    }
    for (auto& b : bodies)
        if (b->dirty) rebuildBody(*b);
}

// Stepping --------------------------------------------------------------------------------

void PhysicsWorld::Impl::beforeStep(float dt) {
    for (auto& entry : bodies) {
        BodyEntry& b = *entry;
        RigidBody& rb = *b.component;
        btRigidBody& body = *b.body;
        const Transform& t = rb.transform();
        // Parts whose objects moved relative to the body move in the compound.
        for (std::size_t i = 0; i < b.parts.size(); ++i) {
            ColliderEntry& part = *b.parts[i];
            const Chain chain = chainToBody(part.component->transform(), t);
            if (chain.matrix != part.partChain) {
                part.partChain = chain.matrix;
                b.compound->updateChildTransform(static_cast<int>(i), childPose(part, chain, b), true);
                body.activate();
            }
        }
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        if (rb.isKinematic()) {
            // Bullet derives the kinematic body's velocity from this move.
            body.setWorldTransform(bodyPose(b));
        } else if (position != b.syncedPosition || rotation != b.syncedRotation) {
            // Game code moved the object: the body jumps there, keeping its velocity.
            body.setWorldTransform(bodyPose(b));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate(true);
        }
        b.syncedPosition = position;
        b.syncedRotation = rotation;
        if (!rb.isKinematic() && body.isActive()) {
            const float linear = std::max(0.0f, 1.0f - rb.drag() * dt);
            const float angular = std::max(0.0f, 1.0f - rb.angularDrag() * dt);
            if (linear != 1.0f) body.setLinearVelocity(body.getLinearVelocity() * linear);
            if (angular != 1.0f) body.setAngularVelocity(body.getAngularVelocity() * angular);
        }
    }
    // Reading each one's pose makes its transform tell the next move again.
    for (ColliderEntry* ce : moved) {
        ce->queued = false;
        syncOwn(*ce);
    }
    moved.clear();
}

/// Bullet moves a collider's bounds into its tree of static bounds a couple of steps after the
/// collider is placed, inserting them one by one. Inserted that way, a scene's thousands of
/// statics make a tree that every ray and contact query walks deep into, and Bullet's own
/// remedy is a pass of improvement every step, forever. Here a batch is rebuilt top-down once
/// it has settled, and a few statics (a pickup coming back) just stay where they went in.
void PhysicsWorld::Impl::settleStatics() {
    if (broadphase.m_fixedleft == 0) return;  // nothing settled this step
    broadphase.m_fixedleft = 0;
    if (!rebuildStaticTree) return;
    broadphase.m_sets[1].optimizeTopDown();
    rebuildStaticTree = false;
}

void PhysicsWorld::Impl::afterStep() {
    for (auto& entry : bodies) {
        BodyEntry& b = *entry;
        RigidBody& rb = *b.component;
        if (rb.isKinematic() || !b.body->isActive()) continue;
        const btTransform& pose = b.body->getWorldTransform();
        const glm::quat rotation = glm::normalize(toGlm(pose.getRotation()));
        Transform& t = rb.transform();
        t.setPosition(toGlm(pose.getOrigin()) - rotation * rb.centerOfMass());
        t.setRotation(rotation);
        b.syncedPosition = t.position();
        b.syncedRotation = t.rotation();
    }
}

void PhysicsWorld::Impl::dispatchContacts() {
    std::vector<Pair>& now = touchingNow;
    now.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        bool touches = false;
        for (int k = 0; k < m->getNumContacts() && !touches; ++k)
            touches = m->getContactPoint(k).getDistance() <= PhysicsWorld::contactOffset;
        if (!touches) continue;
        const auto* a = static_cast<const Entry*>(m->getBody0()->getUserPointer());
        const auto* b = static_cast<const Entry*>(m->getBody1()->getUserPointer());
        if (!a || !b) continue;
        const BodyEntry* bodyA = bodyOf(*a);
        if (bodyA && bodyA == bodyOf(*b)) continue;  // a body's own triggers
        now.push_back(Pair{std::min(a->serial, b->serial), std::max(a->serial, b->serial), isTrigger(*a) || isTrigger(*b)});
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    events.clear();
    for (const Pair& p : touching)
        if (p.trigger && !std::binary_search(now.begin(), now.end(), p)) events.emplace_back(p, Event::TriggerExit);
    for (const Pair& p : now)
        if (!std::binary_search(touching.begin(), touching.end(), p))
            events.emplace_back(p, p.trigger ? Event::TriggerEnter : Event::CollisionEnter);
    std::swap(touching, now);

    // Callbacks may activate, create or destroy anything: each delivery looks its entries up
    // again, and entries that left the world meanwhile get nothing more.
    for (const auto& [pair, event] : events) {
        for (int side = 0; side < 2; ++side) {
            for (int r = 0; r < 2; ++r) {
                const Entry* mine = find(side == 0 ? pair.a : pair.b);
                const Entry* theirs = find(side == 0 ? pair.b : pair.a);
                if (!mine || !theirs) break;
                GameObject* receiver = sideOf(*mine).receivers[r].get();
                GameObject* reported = sideOf(*theirs).reported.get();
                if (!receiver || !reported) continue;
                switch (event) {
                    case Event::TriggerEnter: receiver->sendTriggerEnter(*reported); break;
                    case Event::TriggerExit: receiver->sendTriggerExit(*reported); break;
                    case Event::CollisionEnter: receiver->sendCollisionEnter(*reported); break;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// The public face

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(*this, world)) {
    if (of(world)) {
        Log::error("a world has one physics world: the second one stays out of it");
        return;
    }
    impl_->registered = true;
    gContactAddedCallback = smoothInternalEdges;
    registry().emplace_back(&world, this);
    world.addSystem(*this);
    // Take in what is already active.
    world.forEachObject([this](GameObject& o) {
        for (const auto& component : o.components()) {
            if (!component->isActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<RigidBody*>(component.get())) impl_->addBody(*rb);
            else if (auto* c = dynamic_cast<Collider*>(component.get())) impl_->addCollider(*c);
        }
        return true;
    });
}

PhysicsWorld::~PhysicsWorld() {
    if (!impl_->registered) return;
    for (auto& b : impl_->bodies) b->component->entry_ = nullptr, b->component->physics_ = nullptr;
    for (auto& c : impl_->colliders) c->component->entry_ = nullptr, c->component->physics_ = nullptr;
    std::erase_if(registry(), [this](const auto& p) { return p.second == this; });
    impl_->world.removeSystem(*this);
}

PhysicsWorld* PhysicsWorld::current() {
    if (registry().empty()) return nullptr;
    return of(World::current());
}

PhysicsWorld* PhysicsWorld::of(const World& world) {
    for (const auto& [w, physics] : registry())
        if (w == &world) return physics;
    return nullptr;
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->dynamics.getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    if (!finite(g)) {
        Log::warning("gravity must be finite; it stays as it was");
        return;
    }
    impl_->dynamics.setGravity(toBt(g));
}

void PhysicsWorld::fixedStep(float dt) {
    if (!impl_->registered || !(dt > 0.0f)) return;
    impl_->flush();
    impl_->beforeStep(dt);
    impl_->dynamics.stepSimulation(dt, 0, dt);
    impl_->settleStatics();
    impl_->afterStep();
    impl_->dispatchContacts();
}

void PhysicsWorld::hashState(std::uint64_t& hash) const {
    for (const auto& b : impl_->bodies) {
        if (!b->inWorld) continue;
        const btTransform& pose = b->body->getWorldTransform();
        const btQuaternion q = pose.getRotation();
        const float values[13] = {pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z(), q.x(), q.y(), q.z(), q.w(),
                                  b->body->getLinearVelocity().x(),  b->body->getLinearVelocity().y(),
                                  b->body->getLinearVelocity().z(),  b->body->getAngularVelocity().x(),
                                  b->body->getAngularVelocity().y(), b->body->getAngularVelocity().z()};
        hashBytes(hash, values, sizeof values);
    }
}

void PhysicsWorld::enter(RigidBody& rb) { impl_->addBody(rb); }
void PhysicsWorld::leave(RigidBody& rb) { impl_->removeBody(rb); }
void PhysicsWorld::settingsChanged(RigidBody& rb) { impl_->rebuildBody(*rb.entry_); }

void PhysicsWorld::moved(RigidBody& rb) {
    BodyEntry& b = *rb.entry_;
    if (b.dirty) return;  // placed from its transform when rebuilt
    b.body->setWorldTransform(impl_->bodyPose(b));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.syncedPosition = rb.transform().position();
    b.syncedRotation = rb.transform().rotation();
    if (b.inWorld) impl_->dynamics.updateSingleAabb(b.body.get());
}

void PhysicsWorld::enter(Collider& c) { impl_->addCollider(c); }
void PhysicsWorld::disable(Collider& c) { impl_->disableCollider(c); }
void PhysicsWorld::leave(Collider& c) { impl_->removeCollider(c); }
void PhysicsWorld::shapeChanged(Collider& c) { impl_->colliderShapeChanged(c); }
void PhysicsWorld::roleChanged(Collider& c) { impl_->colliderRoleChanged(c); }

bool PhysicsWorld::Impl::queryEnds(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    btVector3& from, btVector3& to, float& distance) {
    const float length = glm::length(direction);
    if (!registered || !finite(origin) || !(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f))
        return false;
    flush();
    distance = std::min(maxDistance, maxQueryDistance);
    from = toBt(origin);
    to = toBt(origin + direction / length * distance);
    return true;
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           const RigidBody* ignore) const {
    btVector3 from, to;
    float distance = 0.0f;
    if (!impl_->queryEnds(origin, direction, maxDistance, from, to, distance)) return false;
    ClosestRay ray(from, to, ignore);
    impl_->broadphase.rayTest(from, to, ray);
    const RayFilter& callback = ray.result;
    if (!callback.hasHit()) return false;
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * distance;
    fillHit(callback.m_collisionObject, hit);
    return true;
}

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              RaycastHit& hit, const RigidBody* ignore) const {
    if (!(radius > 0.0f)) return raycast(origin, direction, maxDistance, hit, ignore);
    btVector3 from, to;
    float distance = 0.0f;
    if (!impl_->queryEnds(origin, direction, maxDistance, from, to, distance)) return false;
    btSphereShape sphere(radius);
    SweepFilter callback(from, to, ignore);
    impl_->dynamics.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), callback);
    if (!callback.hasHit()) return false;
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(callback.m_hitNormalWorld));
    // Sweeps against triangle meshes report the normal along the motion: face it back.
    if (glm::dot(hit.normal, direction) > 0.0f) hit.normal = -hit.normal;
    hit.distance = callback.m_closestHitFraction * distance;
    fillHit(callback.m_hitCollisionObject, hit);
    return true;
}

}  // namespace engine
