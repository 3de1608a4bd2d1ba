/*
 * Turns sound ids into clips through the installed loader and hands them to AudioManager, which
 * does the playing and holds the volumes and switches. Music clips stay in a pool after their
 * first load, while sounds go through the loader on each call. SetClipLoader has to run before
 * anything can be heard, since without a loader each uncached id yields no clip and the request is
 * dropped silently.
 */
#include "framework/AudioSubSystem.h"

#include <cmath>
#include <exception>
#include <string>

#include "framework/audio/AudioManager.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

using MirelSDK::Audio::AudioManager;

namespace {

void LogError(const char* operation, const std::exception& error) {
    engine::Log::Error(std::string("AudioSubSystem.") + operation + ": " + error.what());
}

}  // namespace

void AudioSubSystem::SetClipLoader(ClipLoader loader) {
    s_clipLoader = std::move(loader);
}

void AudioSubSystem::Init() {
    ApplySoundState();
}

// Leaves the music pool filled; ClearMusicPool is what drops it.
void AudioSubSystem::Release() {}

void AudioSubSystem::OnGameResReady() {
    PlayMusic(kBackgroundMusicId, 1, true, true, 1.5f, 1.5f, 1.5f);
}

void AudioSubSystem::ApplySoundState() {
    // Only the exact text "0" closes a channel.
    AudioManager::SoundClose(engine::Prefs::GetString("SoundState") == "0");
    AudioManager::MusicClose(engine::Prefs::GetString("MusicState") == "0");
}

bool AudioSubSystem::MusicClose() const {
    return AudioManager::MusicClose();
}
void AudioSubSystem::MusicClose(bool close) {
    AudioManager::MusicClose(close);
}
bool AudioSubSystem::SoundClose() const {
    return AudioManager::SoundClose();
}
void AudioSubSystem::SoundClose(bool close) {
    AudioManager::SoundClose(close);
}

void AudioSubSystem::SetMusicEnable(bool on) {
    // Enabling sets the global volume to full, whatever it was before.
    AudioManager::globalMusicVolume(on ? 1.0f : 0.0f);
}

void AudioSubSystem::SetSoundEnable(bool on) {
    AudioManager::globalSoundsVolume(on ? 1.0f : 0.0f);
}

std::shared_ptr<engine::AudioClip> AudioSubSystem::LoadAudio(int id) {
    return s_clipLoader ? s_clipLoader(id) : nullptr;
}

void AudioSubSystem::PlayMusic(int audioIndex, float volume, bool loop, bool persist, float fadeInSeconds,
                               float fadeOutSeconds, float currentMusicfadeOutSeconds) {
    try {
        const auto pooled = _musicPool.find(audioIndex);
        std::shared_ptr<engine::AudioClip> clip =
            pooled != _musicPool.end() ? pooled->second : LoadAudio(audioIndex);
        if (!clip) return;
        // Reached only with a clip in hand, so a failed load is not remembered and the next call
        // tries again. The pool shares ownership of the clip until it is cleared.
        _musicPool[audioIndex] = clip;
        AudioManager::PlayMusic(clip, volume, loop, persist, fadeInSeconds, fadeOutSeconds,
                                currentMusicfadeOutSeconds);
    } catch (const std::exception& error) {
        LogError("PlayMusic", error);
    }
}

void AudioSubSystem::PlaySound(int audioIndex, float volume) {
    try {
        // The absolute value is compared, so 0 cannot be used to play silently, and -0.5 is passed
        // on unchanged.
        if (std::fabs(volume) < 0.001f) volume = AudioManager::globalSoundsVolume();
        if (auto clip = LoadAudio(audioIndex)) AudioManager::PlaySound(clip, volume);
    } catch (const std::exception& error) {
        LogError("PlaySound", error);
    }
}

void AudioSubSystem::StopAllMusic() {
    try {
        AudioManager::StopAllMusic();
    } catch (const std::exception& error) {
        LogError("StopAllMusic", error);
    }
}

void AudioSubSystem::StopAllSound(bool) {
    AudioManager::StopAllSounds();
}

void AudioSubSystem::ClearMusicPool() {
    _musicPool.clear();
}
