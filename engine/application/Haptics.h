#pragma once
// The device's vibration: the engine asks for a rumble of a strength for a while (a crash, a
// bomb, a landing), and whoever plays it (the window's gamepad) receives it. Whether the player
// wants vibration at all is the receiver's to decide. Process-wide, like the device.
#include <functional>

namespace engine {

class Haptics {
public:
    /// strength 0..1 (clamped), seconds > 0.
    using Receiver = std::function<void(float strength, float seconds)>;

    /// Asks for a rumble; counted, and passed to the receiver when one is set.
    static void vibrate(float strength, float seconds);
    /// Rumbles asked for since the start (tests read it).
    static int requests() { return requests_; }
    /// Sets (or, with nullptr, clears) the receiver.
    static void setReceiver(Receiver receiver) { receiver_ = std::move(receiver); }

private:
    static inline Receiver receiver_;
    static inline int requests_ = 0;
};

}  // namespace engine
