#pragma once
// Registration of the media components (audio, renderers, cameras, particles, animators).

namespace engine {

/// Adds AudioSource, AudioListener, MeshRenderer, Camera, ColorCorrection, ParticleSystem and
/// Animator to the class registry under the names scene files use. Safe to call more than once.
void registerMediaClasses();

}  // namespace engine
