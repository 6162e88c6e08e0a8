#include "engine/physics/CompoundContacts.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

namespace engine::physics_detail {

/// Bullet's compound algorithm, made to serve one pair after another: begin() and end() do
/// what its constructor and destructor do, except that its arrays keep their memory.
class CompoundContacts::Algorithm final : public btCompoundCollisionAlgorithm {
public:
    Algorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
              bool swapped)
        : btCompoundCollisionAlgorithm(info, a, b, swapped) {}

    void begin(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
               bool swapped) {
        m_dispatcher = info.m_dispatcher1;
        m_isSwapped = swapped;
        m_sharedManifold = info.m_manifold;
        m_ownsManifold = false;
        const auto* compound = static_cast<const btCompoundShape*>((swapped ? b : a)->getCollisionShape());
        m_compoundShapeRevision = compound->getUpdateRevision();
        preallocateChildAlgorithms(a, b);
    }

    void end() {
        removeChildAlgorithms();
        m_childCollisionAlgorithms.resize(0);
    }
};

/// What the pair holds, in the dispatcher's pool like any algorithm: Bullet destroys it when
/// the pair ends, and it gives its algorithm back.
class CompoundContacts::PairAlgorithm final : public btCollisionAlgorithm {
public:
    PairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, Algorithm& algorithm, CompoundContacts& owner)
        : btCollisionAlgorithm(info), algorithm_(algorithm), owner_(owner) {}
    ~PairAlgorithm() override { owner_.giveBack(algorithm_); }
    PairAlgorithm(const PairAlgorithm&) = delete;
    PairAlgorithm& operator=(const PairAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo& info,
                          btManifoldResult* result) override {
        algorithm_.processCollision(a, b, info, result);
    }
    btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                   btManifoldResult* result) override {
        return algorithm_.calculateTimeOfImpact(a, b, info, result);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override { algorithm_.getAllContactManifolds(manifolds); }

private:
    Algorithm& algorithm_;
    CompoundContacts& owner_;
};

CompoundContacts::CompoundContacts(btCollisionDispatcher& dispatcher) {
    compoundFirst_.owner = this;
    compoundSecond_.owner = this;
    compoundSecond_.m_swapped = true;
    // Bullet's default for a compound against anything but another compound is its compound
    // algorithm, the compound being either object of the pair.
    for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other) {
        if (other == COMPOUND_SHAPE_PROXYTYPE) continue;
        dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, &compoundFirst_);
        dispatcher.registerCollisionCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, &compoundSecond_);
    }
}

CompoundContacts::~CompoundContacts() = default;

btCollisionAlgorithm* CompoundContacts::Create::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                         const btCollisionObjectWrapper* a,
                                                                         const btCollisionObjectWrapper* b) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PairAlgorithm));
    return new (memory) PairAlgorithm(info, owner->take(info, a, b, m_swapped), *owner);
}

CompoundContacts::Algorithm& CompoundContacts::take(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                                                    const btCollisionObjectWrapper* b, bool swapped) {
    if (spare_.empty()) {
        all_.push_back(std::make_unique<Algorithm>(info, a, b, swapped));
        spare_.reserve(all_.size());  // so that giving it back never allocates
        return *all_.back();
    }
    Algorithm& algorithm = *spare_.back();
    spare_.pop_back();
    algorithm.begin(info, a, b, swapped);
    return algorithm;
}

void CompoundContacts::giveBack(Algorithm& algorithm) {
    algorithm.end();
    spare_.push_back(&algorithm);
}

}  // namespace engine::physics_detail
