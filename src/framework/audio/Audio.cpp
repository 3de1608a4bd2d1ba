/*
 * Runs one playback from creation to silence. The constructor attaches a source at volume 0 and
 * calls Play; from then on Update must run every frame, since it alone advances the fade and makes
 * the source audible. Play and Stop set a target and restart the fade from the current volume, so
 * reversing a fade midway makes no jump. A stop takes effect in the Update that finds the volume
 * at 0.
 */
#include "framework/audio/Audio.h"

#include <algorithm>

#include "framework/audio/AudioManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace MirelSDK::Audio {

Audio::Audio(AudioType type, std::shared_ptr<engine::AudioClip> clip, bool loop, bool persist, float volume,
             float fadeInValue, float fadeOutValue, engine::Ref<engine::Transform> sourceTransform)
    : targetVolume(volume),
      initTargetVolume(volume),
      audioType(type),
      initClip(std::move(clip)),
      sourceTransform(sourceTransform ? sourceTransform : AudioManager::hostObject()->GetTransform()),
      audioID(audioCounter++),
      loop(loop),
      persist(persist),
      fadeInSeconds(fadeInValue),
      fadeOutSeconds(fadeOutValue) {
    CreateAudiosource();
    Play();
}

std::shared_ptr<engine::AudioClip> Audio::clip() const {
    return audioSource ? audioSource->Clip() : initClip;
}

void Audio::CreateAudiosource() {
    audioSource = sourceTransform->GetSceneObject()->AddComponent<engine::AudioSource>();
    audioSource->SetClip(initClip);
    audioSource->SetLoop(loop);
    audioSource->SetVolume(0);
    // A source placed on another transform is fully spatial; one on the host object keeps its
    // default blend.
    if (sourceTransform != AudioManager::hostObject()->GetTransform()) audioSource->SetSpatialBlend(1);
}

void Audio::Play(float newVolume) {
    if (!audioSource) CreateAudiosource();
    audioSource->Play();
    playing = true;
    targetVolume = newVolume;
    fadeInterpolater = 0;
    onFadeStartVolume = volume;
}

void Audio::Stop() {
    fadeInterpolater = 0;
    onFadeStartVolume = volume;
    targetVolume = 0;
    stopping = true;
}

void Audio::Pause() {
    if (audioSource) audioSource->Pause();
    paused = true;
}

void Audio::Resume() {
    if (audioSource) audioSource->UnPause();
    paused = false;
}

void Audio::SetPitch(float pitch) {
    if (audioSource) audioSource->SetPitch(pitch);
}

void Audio::Update() {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr) return;
    // Lets AudioManager::OnSceneLoaded tell music that has already had a frame from music started
    // just before the load.
    activated = true;
    FadeStep();
    const float typeVolume = audioType == AudioType::Music ? AudioManager::globalMusicVolume()
                                                           : AudioManager::globalSoundsVolume();
    source->SetVolume(volume * typeVolume * AudioManager::globalVolume());
    if (volume == 0 && stopping) {
        source->Stop();
        stopping = false;
        playing = false;
        paused = false;
    }
    // Without focus the flag keeps its value, so a source silenced in the background is not taken
    // for ended and removed.
    if (source->IsPlaying() != playing && engine::Application::IsFocused()) playing = source->IsPlaying();
}

void Audio::FadeStep() {
    if (volume != targetVolume) {
        fadeInterpolater += engine::Time::unscaledDeltaTime();
        const float duration = tempFadeSeconds != -1
                                   ? tempFadeSeconds
                                   : (volume < targetVolume ? fadeInSeconds : fadeOutSeconds);
        // Fading from 0 to 0.8 over 2 s, after 0.5 s the fraction is 0.25 and the volume 0.2. A
        // duration of 0 jumps straight to the target.
        const float fraction = duration > 0 ? std::clamp(fadeInterpolater / duration, 0.0f, 1.0f) : 1.0f;
        // The end of a fade lands on the target exactly, so a stop always reaches 0.
        volume =
            fraction >= 1 ? targetVolume : onFadeStartVolume + (targetVolume - onFadeStartVolume) * fraction;
    }
    // A temporary duration serves one fade; -1 brings back the entry's own times.
    if (volume == targetVolume) tempFadeSeconds = -1;
}

}  // namespace MirelSDK::Audio
