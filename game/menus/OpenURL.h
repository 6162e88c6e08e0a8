#pragma once
// A link for controls: opens the address the scene gives the control's binding in the
// system's browser or store app.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class OpenURL : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<OpenURL>& c);

    /// Hands URL to the application's address opener (which refuses and logs what is not a
    /// web or store address).
    void OpenTab(std::string URL);
};

}  // namespace game
