/*
 * Turns activation changes into lifecycle callbacks and hands sequences and delayed calls to the
 * world. Both setEnabled and the owning object reach activate and deactivate, where
 * onEnableCalled_ keeps onEnable and onDisable paired. Behaviour runs these base steps first, then
 * joins or leaves the world's update list.
 */
#include "engine/core/Component.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/ComponentClasses.h"

namespace engine {

Component::~Component() {
    if (owner_) owner_->world().killSequences(*this);
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_ && owner_->activeInHierarchy()) {
        if (enabled) activate();
        else deactivate();
    }
}

// onEnableCalled_ is still false during the first awake and already true inside onEnable, so
// startSequence refuses a sequence from awake and accepts one from onEnable.
bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && onEnableCalled_; }

void Component::activate() {
    if (!awoken_) {
        // Set before the call, so that an awake which toggles enabled can't run awake again.
        awoken_ = true;
        awake();
    }
    // Tested after awake, which may have disabled the component or deactivated its object.
    if (enabled_ && !onEnableCalled_ && owner_->activeInHierarchy()) {
        onEnableCalled_ = true;
        onEnable();
    }
}

void Component::deactivate() {
    if (!onEnableCalled_) return;
    onEnableCalled_ = false;
    onDisable();
}

void Component::startSequence(Sequence sequence) {
    Sequence::Handle handle = sequence.release();
    if (!handle) return;
    if (!isActiveAndEnabled()) {
        // release() left the sequence without its handle, so a refused start must destroy it here.
        handle.destroy();
        Log::warning("a sequence can't start on the inactive object '" + owner_->name() + "'");
        return;
    }
    world().scheduleSequence(*this, handle);
}

void Component::stopAllSequences() { world().killSequences(*this); }

void Component::invoke(std::string_view method, float delaySeconds) {
    const ComponentClasses* classes = ComponentClasses::installed();
    const std::string_view className = classes ? classes->className(*this) : std::string_view{};
    const NamedMethod* m = classes ? classes->findMethod(*this, method) : nullptr;
    if (!m || !m->call0) {
        Log::error(std::string(className.empty() ? "an unregistered class" : className) + " has no method '" +
                   std::string(method) + "' without arguments to invoke");
        return;
    }
    world().scheduleCall(*this, *m, delaySeconds);
}

void Component::cancelInvoke(std::string_view method) { world().cancelCalls(*this, method); }

bool Component::isInvoking(std::string_view method) const { return world().hasPendingCall(*this, method); }

void Behaviour::activate() {
    Component::activate();
    // onEnable may have disabled the component again; an index of 0 or more means it is already
    // listed.
    if (onEnableCalled_ && updateIndex_ < 0) {
        world().addToUpdateList(*this);
        if (!started_) world().pendingStarts_.emplace_back(this);
    }
}

void Behaviour::deactivate() {
    Component::deactivate();
    if (updateIndex_ >= 0) world().removeFromUpdateList(*this);
}

}  // namespace engine
