/*
 * Keeps a mixer voice for each playing audio source, matched again at every frame end. Voices that
 * no longer fit their source are stopped first, then missing ones are started and volume, pitch
 * and pause are passed on. Clips are synthesised once per name and cached.
 */
#include "engine/desktop/SoundBridge.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/media/AudioListener.h"

namespace engine {

SoundBridge::SoundBridge(World& world, AudioMixer& mixer) : world_(world), mixer_(mixer) { world_.addSystem(*this); }

// Uses both references, so the world and the mixer must outlive the bridge.
SoundBridge::~SoundBridge() {
    world_.removeSystem(*this);
    for (const Playing& p : playing_) mixer_.stop(p.voice);
}

std::shared_ptr<const SynthClip> SoundBridge::clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) it = clips_.emplace(name, std::make_shared<SynthClip>(synthesiseClip(name, AudioMixer::sampleRate))).first;
    return it->second;
}

void SoundBridge::frameEnd(float) {
    // Voices whose source stopped, restarted, went away or was disabled end.
    std::erase_if(playing_, [this](const Playing& p) {
        AudioSource* s = p.source.get();
        // A changed playCount means the source was started again: the old voice ends here and the
        // loop below starts a new one in the same frame.
        const bool keep = s && s->isActiveAndEnabled() && s->isPlaying() && s->playCount() == p.playCount;
        if (!keep) mixer_.stop(p.voice);
        return !keep;
    });
    const bool paused = AudioListener::paused();
    for (AudioSource* s : AudioSource::enabledSources()) {
        if (!s->isPlaying() || s->clip.empty()) continue;
        auto it = std::find_if(playing_.begin(), playing_.end(), [s](const Playing& p) { return p.source.get() == s; });
        if (it == playing_.end()) {
            const auto c = clip(s->clip);
            const std::uint32_t voice = mixer_.start(c, s->time(), s->loop || c->loops);
            // Without a voice nothing is recorded, so the source is tried again next frame.
            if (voice == 0) continue;
            playing_.push_back({s, voice, s->playCount()});
            it = playing_.end() - 1;
        }
        mixer_.set(it->voice, s->effectiveVolume(), s->pitch(), paused);
    }
}

void SoundBridge::beforeSceneChange() {
    for (const Playing& p : playing_) mixer_.stop(p.voice);
    playing_.clear();
}

}  // namespace engine
