#pragma once
// The window's sound: every enabled audio source of the world is mirrored, at the end of each
// frame, by a voice of the mixer playing its synthesised clip at the source's loudness and
// pitch, held while audio is paused. The sources keep the play state (as they do headless); the
// bridge only makes it heard.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/desktop/AudioMixer.h"
#include "engine/media/AudioSource.h"

namespace engine {

class World;

class SoundBridge final : public System {
public:
    SoundBridge(World& world, AudioMixer& mixer);
    ~SoundBridge() override;
    SoundBridge(const SoundBridge&) = delete;
    SoundBridge& operator=(const SoundBridge&) = delete;

    void frameEnd(float dt) override;
    void beforeSceneChange() override;

    /// Voices sounding for sources now.
    int voices() const { return static_cast<int>(playing_.size()); }
    /// The clip a name stands for, made on first use.
    std::shared_ptr<const SynthClip> clip(const std::string& name);

private:
    struct Playing {
        Ref<AudioSource> source;
        std::uint32_t voice = 0;
        std::uint32_t playCount = 0;
    };

    World& world_;
    AudioMixer& mixer_;
    std::map<std::string, std::shared_ptr<const SynthClip>, std::less<>> clips_;
    std::vector<Playing> playing_;
};

}  // namespace engine
