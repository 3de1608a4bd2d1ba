/*
 * Keeps music and sounds in two maps and drives them from one component. Play calls add an entry
 * that is already playing; OnFrame then updates each entry and drops those that are neither
 * playing nor paused. Stop, pause and volume calls change only entry fields, sources or settings,
 * and the next frame does the rest. A scene load clears sounds and most music through
 * OnSceneLoaded. Static calls go through Statics, so the first of them also creates the host
 * object.
 */
#include "framework/audio/AudioManager.h"

#include "framework/DebugUtil.h"
#include "platform/assets/BuiltinResources.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/SceneManager.h"

namespace MirelSDK::Audio {

AudioManager::State& AudioManager::Statics() {
    if (!s_state) {
        // The state must be stored before Init runs: Init and the host lookup call Statics again
        // and would otherwise recurse without end.
        s_state = std::make_unique<State>();
        Init();
    }
    return *s_state;
}

void AudioManager::Reset() {
    s_state.reset();
}

engine::Ref<AudioManager> AudioManager::instance() {
    State& state = Statics();
    if (state._instance) return state._instance;
    // An AudioManager already active in the scene is adopted before a new host is made, so there
    // are not two components updating the same maps.
    state._instance = engine::FindFirstActive<AudioManager>();
    if (!state._instance)
        state._instance = engine::SceneObject::Create("AudioManager")->AddComponent<AudioManager>();
    return state._instance;
}

engine::Ref<engine::SceneObject> AudioManager::hostObject() {
    return instance()->GetSceneObject();
}

void AudioManager::Init() {
    State& state = Statics();
    // When Init is the very first call, Statics above has already run it in full, and this outer
    // call ends here.
    if (state.initialized) return;
    state.musicAudio.clear();
    state.soundsAudio.clear();
    state.ignoreDuplicateMusic = false;
    state.ignoreDuplicateSounds = false;
    state.initialized = true;
    engine::DontDestroyOnLoad(hostObject());
}

bool AudioManager::MusicClose() {
    return Statics().musicClose;
}

void AudioManager::MusicClose(bool close) {
    // The flag has to change before the resume, because ResumeAllMusic does nothing while it is
    // set.
    Statics().musicClose = close;
    if (close) {
        PauseAllMusic();
    } else {
        ResumeAllMusic();
    }
}

bool AudioManager::SoundClose() {
    return Statics().soundClose;
}

void AudioManager::SoundClose(bool close) {
    Statics().soundClose = close;
    // Sounds have no fade-out time, so they fall silent and are removed on the next frame.
    // Clearing the flag later does not bring them back.
    if (close) StopAllSounds();
}

float AudioManager::globalVolume() {
    return Statics().vol;
}
void AudioManager::globalVolume(float volume) {
    // Playing entries pick this up at their next Update, which multiplies fade, type and global
    // volume: 0.5 * 0.8 * 0.5 gives 0.2.
    Statics().vol = volume;
}
float AudioManager::globalMusicVolume() {
    return Statics().musicVol;
}
void AudioManager::globalMusicVolume(float volume) {
    Statics().musicVol = volume;
}
float AudioManager::globalSoundsVolume() {
    return Statics().soundsVol;
}
void AudioManager::globalSoundsVolume(float volume) {
    Statics().soundsVol = volume;
}
bool AudioManager::ignoreDuplicateMusic() {
    return Statics().ignoreDuplicateMusic;
}
void AudioManager::ignoreDuplicateMusic(bool ignore) {
    Statics().ignoreDuplicateMusic = ignore;
}
bool AudioManager::ignoreDuplicateSounds() {
    return Statics().ignoreDuplicateSounds;
}
void AudioManager::ignoreDuplicateSounds(bool ignore) {
    Statics().ignoreDuplicateSounds = ignore;
}

int AudioManager::GetNativeAudioId() {
    // Counting down from -100 keeps these ids apart from entry ids, which count up from 0, and
    // from the -1 of a refused sound.
    return Statics().nativeAudioInitID--;
}

int AudioManager::PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume, bool loop, bool persist,
                            float fadeInSeconds, float fadeOutSeconds, float currentMusicfadeOutSeconds,
                            engine::Ref<engine::Transform> sourceTransform) {
    State& state = Statics();
    if (!clip) DebugUtil::Log("Sound Manager: Audio clip is null, cannot play music");
    // This check comes before StopAllMusic, so the running music goes on undisturbed and its id is
    // returned; the other arguments are then ignored.
    if (state.ignoreDuplicateMusic) {
        if (const AudioPtr playing = FindPlaying(state.musicAudio, clip)) return playing->audioID;
    }
    // Stopping comes before the new entry is added, or the new music would be faded out too. Old
    // and new overlap while their fades run.
    StopAllMusic(currentMusicfadeOutSeconds);
    auto audio = std::make_shared<Audio>(Audio::AudioType::Music, std::move(clip), loop, persist, volume,
                                         fadeInSeconds, fadeOutSeconds, sourceTransform);
    state.musicAudio[audio->audioID] = audio;
    // A paused entry survives UpdateEntries, so the music waits in the map until MusicClose(false)
    // resumes it.
    if (state.musicClose) audio->Pause();
    return audio->audioID;
}

int AudioManager::PlaySound(std::shared_ptr<engine::AudioClip> clip, float volume, bool loop,
                            engine::Ref<engine::Transform> sourceTransform, float pitch) {
    State& state = Statics();
    if (!clip) DebugUtil::Log("Sound Manager: Audio clip is null, cannot play sound");
    if (state.soundClose) return -1;
    if (state.ignoreDuplicateSounds) {
        if (const AudioPtr playing = FindPlaying(state.soundsAudio, clip)) return playing->audioID;
    }
    // With both fade times 0 the sound reaches its volume in its first Update, and persist is
    // false because sounds end with the scene.
    auto audio = std::make_shared<Audio>(Audio::AudioType::Sound, std::move(clip), loop, false, volume, 0.0f,
                                         0.0f, sourceTransform);
    audio->SetPitch(pitch);
    state.soundsAudio[audio->audioID] = audio;
    return audio->audioID;
}

int AudioManager::PlaySound(std::shared_ptr<engine::AudioClip> clip, bool loop) {
    // The float in second place selects the overload that takes a volume, not the one taking loop
    // and pitch.
    return PlaySound(std::move(clip), 1.0f, loop);
}

int AudioManager::PlaySound(std::shared_ptr<engine::AudioClip> clip, bool loop, float pitch) {
    return PlaySound(std::move(clip), 1.0f, loop, {}, pitch);
}

int AudioManager::PlaySound(const std::string& soundName) {
    return PlaySound(engine::BuiltinResources::Load<engine::AudioClip>(soundName));
}

AudioManager::AudioPtr AudioManager::GetAudio(int id) {
    // Music and sounds draw ids from one counter, so at most one of the maps can hold this id.
    if (AudioPtr music = GetMusicAudio(id)) return music;
    return GetSoundAudio(id);
}
AudioManager::AudioPtr AudioManager::GetMusicAudio(int id) {
    return Find(Statics().musicAudio, id);
}
AudioManager::AudioPtr AudioManager::GetSoundAudio(int id) {
    return Find(Statics().soundsAudio, id);
}
AudioManager::AudioPtr AudioManager::GetAudio(const std::shared_ptr<engine::AudioClip>& clip) {
    // The same clip may be in both maps; music wins, and within a map the lowest id, which is the
    // oldest entry.
    if (AudioPtr music = GetMusicAudio(clip)) return music;
    return GetSoundAudio(clip);
}
AudioManager::AudioPtr AudioManager::GetMusicAudio(const std::shared_ptr<engine::AudioClip>& clip) {
    return FindByClip(Statics().musicAudio, clip);
}
AudioManager::AudioPtr AudioManager::GetSoundAudio(const std::shared_ptr<engine::AudioClip>& clip) {
    return FindByClip(Statics().soundsAudio, clip);
}

void AudioManager::StopAllMusic(float fadeOutSeconds) {
    const AudioMap& music = Statics().musicAudio;
    for (const int id : Ids(music)) {
        const AudioPtr audio = Find(music, id);
        if (!audio) continue;
        // This overwrites the entry's own time for good. Zero or a negative value leaves it alone.
        if (fadeOutSeconds > 0) audio->fadeOutSeconds = fadeOutSeconds;
        audio->Stop();
    }
}

void AudioManager::StopAllSounds() {
    ForEach(Statics().soundsAudio, &Audio::Stop);
}

void AudioManager::StopAll(float fadeOutSeconds) {
    StopAllMusic(fadeOutSeconds);
    StopAllSounds();
}

void AudioManager::StopSoundById(int id) {
    // Negative ids never name an entry, so the result of a refused PlaySound can be passed in as
    // it is. A music id finds nothing here either.
    if (id < 0) return;
    if (const AudioPtr audio = GetSoundAudio(id)) audio->Stop();
}

void AudioManager::PauseAllMusic() {
    ForEach(Statics().musicAudio, &Audio::Pause);
}
void AudioManager::PauseAllSounds() {
    ForEach(Statics().soundsAudio, &Audio::Pause);
}
void AudioManager::PauseAll() {
    PauseAllMusic();
    PauseAllSounds();
}

void AudioManager::ResumeAllMusic() {
    // Keeps ResumeAll from restarting music that the user setting has switched off.
    if (MusicClose()) return;
    ForEach(Statics().musicAudio, &Audio::Resume);
}
void AudioManager::ResumeAllSounds() {
    ForEach(Statics().soundsAudio, &Audio::Resume);
}
void AudioManager::ResumeAll() {
    ResumeAllMusic();
    ResumeAllSounds();
}

void AudioManager::OnEnable() {
    // The token is kept so that OnDisable removes exactly this handler. The lambda captures
    // nothing and so does not depend on the component's lifetime.
    _sceneLoaded = engine::SceneManager::SceneLoaded().Add(
        [](const engine::Scene&, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void AudioManager::OnDisable() {
    engine::SceneManager::SceneLoaded().Remove(_sceneLoaded);
}

void AudioManager::OnFrame(float) {
    State& state = Statics();
    UpdateEntries(state.musicAudio);
    UpdateEntries(state.soundsAudio);
}

void AudioManager::UpdateEntries(AudioMap& map) {
    // One list in the state serves both maps, so it must be empty again before the next call; a
    // leftover music id has no place in the sound pass.
    std::vector<int>& toBeRemoved = Statics()._toBeRemoved;
    for (const int id : Ids(map)) {
        const AudioPtr audio = Find(map, id);
        if (!audio) continue;
        audio->Update();
        // A paused source may report that it is not playing, so the paused flag is what keeps its
        // entry.
        if (!audio->playing && !audio->paused) toBeRemoved.push_back(id);
    }
    for (const int id : toBeRemoved) RemoveEntry(map, id);
    toBeRemoved.clear();
}

void AudioManager::OnSceneLoaded() {
    State& state = Statics();
    for (const int id : Ids(state.musicAudio)) {
        const AudioPtr audio = Find(state.musicAudio, id);
        // Music not yet updated was started around the load itself, probably for the new scene, so
        // it stays even without persist.
        if (audio && !audio->persist && audio->activated) RemoveEntry(state.musicAudio, id);
    }
    for (const int id : Ids(state.soundsAudio)) RemoveEntry(state.soundsAudio, id);
}

void AudioManager::RemoveEntry(AudioMap& map, int id) {
    const auto found = map.find(id);
    if (found == map.end()) return;
    // The component has to be destroyed through the entry before the entry goes. A caller still
    // holding the AudioPtr keeps the object, but the manager no longer updates it.
    if (found->second->audioSource) engine::Destroy(found->second->audioSource);
    map.erase(found);
}

// Ids come out ascending, in order of creation. Callers look each one up again, so an entry
// removed during the walk is skipped.
std::vector<int> AudioManager::Ids(const AudioMap& map) {
    std::vector<int> ids;
    ids.reserve(map.size());
    for (const auto& [id, audio] : map) ids.push_back(id);
    return ids;
}

AudioManager::AudioPtr AudioManager::Find(const AudioMap& map, int id) {
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
}

AudioManager::AudioPtr AudioManager::FindByClip(const AudioMap& map,
                                                const std::shared_ptr<engine::AudioClip>& clip) {
    for (const auto& [id, audio] : map) {
        // Clips are compared by pointer: two clips loaded separately from the same data do not
        // match.
        if (audio->clip() == clip) return audio;
    }
    return nullptr;
}

AudioManager::AudioPtr AudioManager::FindPlaying(const AudioMap& map,
                                                 const std::shared_ptr<engine::AudioClip>& clip) {
    for (const auto& [id, audio] : map) {
        const engine::AudioSource* source = audio->audioSource.Get();
        // The source is asked directly because the entry's playing flag is refreshed only in
        // Update and can be a frame old.
        if (source != nullptr && source->Clip() == clip && source->IsPlaying()) return audio;
    }
    return nullptr;
}

void AudioManager::ForEach(const AudioMap& map, void (Audio::*action)()) {
    for (const int id : Ids(map)) {
        if (const AudioPtr audio = Find(map, id)) (audio.get()->*action)();
    }
}

}  // namespace MirelSDK::Audio
