#pragma once
// Marks a full-screen image (the checkpoint flash) that the window draws as a fade over the
// whole view instead of as a widget: from the image's colour when the object turns active,
// fading out over fadeSeconds of game time, gone when the object turns inactive.
#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class ScreenFade final : public Behaviour {
public:
    static void describe(ClassInfo<ScreenFade>& c);

    float fadeSeconds = 0.3f;

    /// 0..1: how much of the image's colour shows now.
    float strength() const;

    void onEnable() override;

private:
    double shownAt_ = 0.0;
};

}  // namespace engine
