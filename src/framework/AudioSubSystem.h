#pragma once

#include <functional>
#include <map>
#include <memory>

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/TypeName.h"

// The game's music and sounds by their id in the sound table, over MirelSDK::Audio::AudioManager, with the
// player's stored switches "SoundState" and "MusicState" ("0" off). Main thread only.
class AudioSubSystem : public GlobalSystem<AudioSubSystem>, public IInitable, public IOnGameResReady {
public:
    static constexpr int kBackgroundMusicId = 100100;

    // The clip of a sound-table id (its row's Sound_Name loaded as a resource); null when there is no
    // row or the asset does not load. Filled by the UI layer at start-up.
    using ClipLoader = std::function<std::shared_ptr<engine::AudioClip>(int audioIndex)>;
    static void SetClipLoader(ClipLoader loader);

    void Init() override;
    void Release() override;
    // Starts the background music.
    void OnGameResReady() override;

    // Reads the stored switches; a key never stored counts as on.
    void ApplySoundState();
    bool MusicClose() const;
    void MusicClose(bool close);
    bool SoundClose() const;
    void SoundClose(bool close);
    void SetMusicEnable(bool on);
    void SetSoundEnable(bool on);

    std::shared_ptr<engine::AudioClip> LoadAudio(int id);
    void PlayMusic(int audioIndex, float volume, bool loop, bool persist, float fadeInSeconds,
                   float fadeOutSeconds, float currentMusicfadeOutSeconds);
    // A volume below 0.001 plays at the global sound volume.
    void PlaySound(int audioIndex, float volume);
    void StopAllMusic();
    void StopAllSound(bool flag);
    void ClearMusicPool();

private:
    std::map<int, std::shared_ptr<engine::AudioClip>> _musicPool;

    static inline ClipLoader s_clipLoader;
};

ENGINE_TYPE_NAME(AudioSubSystem, "AudioSubSystem")
