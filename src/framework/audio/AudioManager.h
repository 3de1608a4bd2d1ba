#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace MirelSDK::Audio {

// The SDK's sound player: every playing music and sound is an Audio entry under its id, with its own
// source on a host object "AudioManager" kept across scene loads. Fades run each frame on unscaled
// time; entries whose playback ended are removed. All state is static and made on first use. Every
// walk over the entries walks a copy of their ids. Main thread only.
class AudioManager : public engine::Component {
public:
    using AudioPtr = std::shared_ptr<Audio>;

    static engine::Ref<AudioManager> instance();
    static engine::Ref<engine::SceneObject> hostObject();
    // Once per process: the maps, the ignore flags, the host kept across loads.
    static void Init();

    // True pauses all music (new music starts paused); false resumes it.
    static bool MusicClose();
    static void MusicClose(bool close);
    // True stops all sounds and refuses new ones.
    static bool SoundClose();
    static void SoundClose(bool close);
    static float globalVolume();
    static void globalVolume(float volume);
    static float globalMusicVolume();
    static void globalMusicVolume(float volume);
    static float globalSoundsVolume();
    static void globalSoundsVolume(float volume);
    static bool ignoreDuplicateMusic();
    static void ignoreDuplicateMusic(bool ignore);
    static bool ignoreDuplicateSounds();
    static void ignoreDuplicateSounds(bool ignore);

    // -100, -101, ...: ids of sounds played through the native sound pool.
    static int GetNativeAudioId();

    // Fades out the current music (over currentMusicfadeOutSeconds when positive) and starts the clip.
    static int PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume = 1, bool loop = false,
                         bool persist = false, float fadeInSeconds = 1, float fadeOutSeconds = 1,
                         float currentMusicfadeOutSeconds = -1,
                         engine::Ref<engine::Transform> sourceTransform = {});
    // -1, creating nothing, while sounds are switched off.
    static int PlaySound(std::shared_ptr<engine::AudioClip> clip, float volume = 1, bool loop = false,
                         engine::Ref<engine::Transform> sourceTransform = {}, float pitch = 1);
    static int PlaySound(std::shared_ptr<engine::AudioClip> clip, bool loop);
    static int PlaySound(std::shared_ptr<engine::AudioClip> clip, bool loop, float pitch);
    // The clip of that name from the built-in resources.
    static int PlaySound(const std::string& soundName);

    static AudioPtr GetAudio(int id);
    static AudioPtr GetMusicAudio(int id);
    static AudioPtr GetSoundAudio(int id);
    static AudioPtr GetAudio(const std::shared_ptr<engine::AudioClip>& clip);
    static AudioPtr GetMusicAudio(const std::shared_ptr<engine::AudioClip>& clip);
    static AudioPtr GetSoundAudio(const std::shared_ptr<engine::AudioClip>& clip);

    // A positive fadeOutSeconds replaces each music's own fade-out time.
    static void StopAllMusic(float fadeOutSeconds = -1);
    static void StopAllSounds();
    static void StopAll(float fadeOutSeconds = -1);
    static void StopSoundById(int id);
    static void PauseAllMusic();
    static void PauseAllSounds();
    static void PauseAll();
    // Nothing while MusicClose is set.
    static void ResumeAllMusic();
    static void ResumeAllSounds();
    static void ResumeAll();

    // Forgets every entry and setting, as at process start (tests).
    static void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame(float dt) override;

private:
    using AudioMap = std::map<int, AudioPtr>;

    struct State {
        engine::Ref<AudioManager> _instance;
        float vol = 1;
        float musicVol = 1;
        float soundsVol = 1;
        AudioMap musicAudio;
        AudioMap soundsAudio;
        int nativeAudioInitID = -100;
        bool musicClose = false;
        bool soundClose = false;
        bool initialized = false;
        std::vector<int> _toBeRemoved;
        bool ignoreDuplicateMusic = false;
        bool ignoreDuplicateSounds = false;
    };

    // The statics, initialised on first use (which runs Init).
    static State& Statics();
    static std::vector<int> Ids(const AudioMap& map);
    static AudioPtr Find(const AudioMap& map, int id);
    static AudioPtr FindByClip(const AudioMap& map, const std::shared_ptr<engine::AudioClip>& clip);
    // The entry whose source plays this very clip.
    static AudioPtr FindPlaying(const AudioMap& map, const std::shared_ptr<engine::AudioClip>& clip);
    static void ForEach(const AudioMap& map, void (Audio::*action)());
    static void UpdateEntries(AudioMap& map);
    static void RemoveEntry(AudioMap& map, int id);
    static void OnSceneLoaded();

    static inline std::unique_ptr<State> s_state;

    engine::EventToken _sceneLoaded;
};

ENGINE_REGISTER_COMPONENT(AudioManager, "MirelSDK.Audio.AudioManager")

}  // namespace MirelSDK::Audio
