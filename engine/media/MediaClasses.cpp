/*
 * Ties each media component class to the name by which the class registry knows it.
 */
#include "engine/media/MediaClasses.h"

#include "engine/media/Animator.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/CarModel.h"
#include "engine/media/ColorCorrection.h"
#include "engine/media/Light.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/media/ScreenFade.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void registerMediaClasses() {
    ClassRegistry& registry = ClassRegistry::instance();
    registry.add<AudioSource>("AudioSource");
    registry.add<AudioListener>("AudioListener");
    // The one entry here whose registered name differs from its C++ class. The string is the name
    // the registry is given, so renaming the class must not change it.
    registry.add<Renderer>("MeshRenderer");
    registry.add<Camera>("Camera");
    registry.add<ColorCorrection>("ColorCorrection");
    registry.add<ParticleSystem>("ParticleSystem");
    registry.add<Animator>("Animator");
    registry.add<CarModel>("CarModel");
    registry.add<Light>("Light");
    registry.add<ScreenFade>("ScreenFade");
}

}  // namespace engine
