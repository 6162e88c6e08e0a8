#pragma once
// Private to the physics library. Contacts between a body's compound shape and any other
// shape, found by Bullet's own compound algorithm, with one difference: the algorithm of a
// pair that ends is kept and serves the next pair that begins. Bullet makes a new one for every
// pair, whose arrays grow from nothing on the heap, so a car would allocate each time it came
// near another static collider or a pickup.
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine::physics_detail {

class CompoundContacts {
public:
    /// Serves the dispatcher's contact pairs of a compound and a shape that is not one. Must
    /// outlive every pair the dispatcher holds.
    explicit CompoundContacts(btCollisionDispatcher& dispatcher);
    ~CompoundContacts();
    CompoundContacts(const CompoundContacts&) = delete;
    CompoundContacts& operator=(const CompoundContacts&) = delete;

private:
    class Algorithm;
    class PairAlgorithm;
    struct Create final : btCollisionAlgorithmCreateFunc {
        CompoundContacts* owner = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

    Algorithm& take(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                    bool swapped);
    void giveBack(Algorithm& algorithm);

    Create compoundFirst_;
    Create compoundSecond_;
    std::vector<std::unique_ptr<Algorithm>> all_;
    std::vector<Algorithm*> spare_;  // serving no pair
};

}  // namespace engine::physics_detail
