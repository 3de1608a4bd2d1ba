#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace MirelSDK::Audio {

// One playing music or sound of AudioManager: its own audio source and its fade. Main thread only.
class Audio {
public:
    enum class AudioType : std::int32_t { Music = 0, Sound = 1 };

    // Ids of music and sounds alike; never reused within the process.
    static inline int audioCounter = 0;

    // Creates the source (on the host object when sourceTransform is missing) and starts playing,
    // fading in from 0.
    Audio(AudioType type, std::shared_ptr<engine::AudioClip> clip, bool loop, bool persist, float volume,
          float fadeInValue, float fadeOutValue, engine::Ref<engine::Transform> sourceTransform);
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The source's clip, or the clip given at creation when the source is missing.
    std::shared_ptr<engine::AudioClip> clip() const;

    void Play() { Play(initTargetVolume); }
    void Play(float volume);
    // Fades out; the source stops when the volume reaches 0.
    void Stop();
    void Pause();
    void Resume();
    void UnPause() { Resume(); }
    void SetPitch(float pitch);
    // One fade step on unscaled time; AudioManager calls it every frame.
    void Update();

    float volume = 0;
    float targetVolume = 0;
    float initTargetVolume = 0;
    float tempFadeSeconds = -1;
    float fadeInterpolater = 0;
    float onFadeStartVolume = 0;
    AudioType audioType;
    std::shared_ptr<engine::AudioClip> initClip;
    engine::Ref<engine::Transform> sourceTransform;
    int audioID;
    engine::Ref<engine::AudioSource> audioSource;
    bool loop;
    bool persist;
    float fadeInSeconds;
    float fadeOutSeconds;
    bool playing = false;
    bool paused = false;
    bool stopping = false;
    bool activated = false;

private:
    void CreateAudiosource();
    void FadeStep();
};

}  // namespace MirelSDK::Audio
