#pragma once
// A component that runs every frame: start once before its first update (after every awake of
// the same scene load), update each frame, fixedUpdate each physics step.
#include "engine/core/Component.h"

namespace engine {

class Behaviour : public Component {
public:
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}

protected:
    void activate() override;
    void deactivate() override;

private:
    friend class World;
    bool started_ = false;
    int updateIndex_ = -1;  // place in the world's update list while active and enabled
};

}  // namespace engine
