/*
 * Runs the sound subsystem and the audio manager beneath it on 0.1 s frames and checks playback,
 * fades, volumes, removal and pooling. The subsystem turns a clip id into a clip through a loader
 * and passes it to the manager, which keeps one entry with its own audio source per playing clip.
 * Manager and loader are static, so the fixture resets them around each test. Preferences are
 * written before Init where a test needs music or sounds to start switched off.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "framework/AudioSubSystem.h"
#include "framework/audio/AudioManager.h"
#include "platform/prefs/Prefs.h"
#include "support/EngineFixture.h"

using MirelSDK::Audio::AudioManager;

namespace {

constexpr float kFrame = 0.1f;

class SoundTest : public EngineFixture {
protected:
    // The clips are filled in before the loader is set, because the loader captures a copy of the
    // map and would miss later additions. An id outside the map gives null.
    SoundTest() {
        AudioManager::Reset();
        engine::Prefs::Reload();
        clips[AudioSubSystem::kBackgroundMusicId] = std::make_shared<engine::AudioClip>("bgm", 120);
        clips[200] = std::make_shared<engine::AudioClip>("other", 120);
        clips[100106] = std::make_shared<engine::AudioClip>("click", 0.5f);
        AudioSubSystem::SetClipLoader([clips = clips](int id) {
            const auto found = clips.find(id);
            return found == clips.end() ? nullptr : found->second;
        });
    }
    // The loader, the manager's entries and the loaded preferences are static state and would
    // otherwise reach the next test.
    ~SoundTest() override {
        AudioSubSystem::SetClipLoader({});
        AudioManager::Reset();
        engine::Prefs::Reload();
    }

    // The id must belong to a live entry, since the lookup result is dereferenced without a check.
    static float SourceVolume(int id) { return AudioManager::GetAudio(id)->audioSource->Volume(); }
    static int AudioSources() {
        return static_cast<int>(AudioManager::hostObject()->GetComponents<engine::AudioSource>().size());
    }

    std::map<int, std::shared_ptr<engine::AudioClip>> clips;
    AudioSubSystem sounds;
};

TEST_F(SoundTest, MusicSwitchedOffStartsPausedAndResumesWhereItWas) {
    // A stored 0 means switched off. It has to be written before Init, which takes over the saved
    // state.
    engine::Prefs::SetString("MusicState", "0");
    sounds.Init();
    EXPECT_TRUE(sounds.MusicClose());
    EXPECT_FALSE(sounds.SoundClose());

    // The background music gets its entry even while music is off, but starts paused. Ten frames
    // later the entry must still exist, so a paused source is not mistaken for a finished one.
    sounds.OnGameResReady();
    const auto music = AudioManager::GetMusicAudio(clips[AudioSubSystem::kBackgroundMusicId]);
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->paused);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->persist);
    Frames(10, kFrame);
    EXPECT_TRUE(AudioManager::GetAudio(music->audioID));
    EXPECT_FALSE(music->audioSource->IsPlaying());

    sounds.MusicClose(false);
    Frames(5, kFrame);
    EXPECT_TRUE(music->playing);
    // Five frames of 0.1 s give 0.5 s of playback. The second that passed while paused is not
    // counted.
    EXPECT_NEAR(music->audioSource->PlaybackTime(), 0.5f, 1e-4);
}

TEST_F(SoundTest, ACrossFadeRunsOnUnscaledTimeAndDropsTheOldTrackWhenSilent) {
    sounds.Init();
    // Game time stands still from here on, so the fades below can only advance on unscaled time.
    engine::Time::setTimeScale(0);
    sounds.PlayMusic(200, 1, true, false, 0.5f, 1, -1);
    const int old = AudioManager::GetMusicAudio(clips[200])->audioID;
    Frames(5, kFrame);
    EXPECT_FLOAT_EQ(SourceVolume(old), 1);

    sounds.OnGameResReady();  // fade-in 1.5 s, old track fades out over 1.5 s
    const int next = AudioManager::GetMusicAudio(clips[AudioSubSystem::kBackgroundMusicId])->audioID;
    Frames(5, kFrame);
    // After 0.5 s of a 1.5 s fade a third is done: the old track has fallen from 1 to 2/3 and the
    // new one has risen from 0 to 1/3.
    EXPECT_NEAR(SourceVolume(old), 2.0f / 3, 1e-4);
    EXPECT_NEAR(SourceVolume(next), 1.0f / 3, 1e-4);
    Frames(9, kFrame);  // 1.4 s
    ASSERT_TRUE(AudioManager::GetAudio(old));
    EXPECT_GT(AudioManager::GetAudio(old)->volume, 0);
    Frames(1, kFrame);  // 1.5 s: silent, removed in this frame
    EXPECT_FALSE(AudioManager::GetAudio(old));
    EXPECT_FLOAT_EQ(SourceVolume(next), 1);
    // The manager forgets the old track first; its source component is counted only after one more
    // frame, when its removal has taken effect.
    Frames(1, kFrame);
    EXPECT_EQ(AudioSources(), 1);
}

TEST_F(SoundTest, SoundsSwitchedOffAreRefusedAndCreateNoSource) {
    engine::Prefs::SetString("SoundState", "0");
    sounds.Init();
    // A refused sound returns -1, while a started one has an id of 0 or more.
    EXPECT_EQ(AudioManager::PlaySound(clips[100106]), -1);
    sounds.PlaySound(100106, 1);
    EXPECT_EQ(AudioSources(), 0);
    EXPECT_FALSE(AudioManager::GetSoundAudio(clips[100106]));

    sounds.SoundClose(false);
    EXPECT_GE(AudioManager::PlaySound(clips[100106]), 0);
    EXPECT_EQ(AudioSources(), 1);
}

TEST_F(SoundTest, SoundVolumesFollowTheGlobalSoundVolumeWithinAFrame) {
    sounds.Init();
    AudioManager::globalSoundsVolume(0.8f);
    sounds.PlaySound(100106, 0);
    sounds.PlaySound(100106, 0.5f);
    const auto entries = AudioManager::hostObject()->GetComponents<engine::AudioSource>();
    Frames(1, kFrame);
    ASSERT_EQ(entries.size(), 2u);
    // A requested volume of 0 stands for the global volume, which is then applied once more: 0.8 *
    // 0.8 = 0.64. The second sound keeps its own 0.5 and plays at 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(entries[0]->Volume(), 0.8f * 0.8f);
    EXPECT_FLOAT_EQ(entries[1]->Volume(), 0.5f * 0.8f);

    sounds.SetSoundEnable(false);
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(entries[0]->Volume(), 0);
    // Switching sounds off mutes the running ones and leaves their sources in place.
    EXPECT_EQ(AudioSources(), 2);
}

TEST_F(SoundTest, AFinishedSoundIsRemovedOnlyWhileTheAppHasFocus) {
    sounds.Init();
    const int id = AudioManager::PlaySound(clips[100106]);
    Frames(1, kFrame);
    TheEngine().SetFocus(false);
    // The clip ends while the app has no focus, and three frames must not remove its entry. One
    // frame after focus returns it is gone.
    AudioManager::GetAudio(id)->audioSource->EndClip();
    Frames(3, kFrame);
    ASSERT_TRUE(AudioManager::GetAudio(id));
    TheEngine().SetFocus(true);
    Frames(1, kFrame);
    EXPECT_FALSE(AudioManager::GetAudio(id));
}

TEST_F(SoundTest, StopsAndIdsFollowTheirRules) {
    sounds.Init();
    const int sound = AudioManager::PlaySound(clips[100106], true);
    // -1 is what a refused play returns, so a caller may pass it on; stopping it must leave the
    // running sound alone.
    AudioManager::StopSoundById(-1);
    Frames(1, kFrame);
    ASSERT_TRUE(AudioManager::GetAudio(sound));
    AudioManager::StopSoundById(sound);
    Frames(1, kFrame);
    EXPECT_FALSE(AudioManager::GetAudio(sound));

    // Native ids count down from -100, which keeps them apart from -1 and from the manager's own
    // ids. The exact values hold because the fixture resets the manager before each test.
    EXPECT_EQ(AudioManager::GetNativeAudioId(), -100);
    EXPECT_EQ(AudioManager::GetNativeAudioId(), -101);
    // Ids keep rising and the stopped sound's id is not given out again, so an old id cannot reach
    // a newer sound.
    EXPECT_GT(AudioManager::PlaySound(clips[100106]), sound);
}

TEST_F(SoundTest, ASceneLoadKeepsPersistentAndNotYetUpdatedMusic) {
    engine::SceneManager::RegisterScene("Room", [] {});
    sounds.Init();
    // This track survives the load through its persist flag, given as the last argument. The late
    // track further down passes false there and survives only because the manager has not updated
    // it yet.
    const int kept = AudioManager::PlayMusic(clips[AudioSubSystem::kBackgroundMusicId], 1, true, true);
    const int sound = AudioManager::PlaySound(clips[100106], true);
    Frames(1, kFrame);
    // Started after the manager's update of this frame, right before the load.
    struct LateStarter : engine::Component {
        std::shared_ptr<engine::AudioClip> clip;
        int id = -1;
        void OnLateFrame(float) override {
            // The id doubles as a done mark, so the track is started and the scene loaded once,
            // however many frames follow.
            if (id >= 0) return;
            id = AudioManager::PlayMusic(clip, 1, true, false);
            engine::SceneManager::LoadScene("Room");
        }
    };
    auto starter = engine::SceneObject::Create("Starter");
    // The starter has to outlive the scene load, because its id is read afterwards.
    engine::DontDestroyOnLoad(starter);
    auto late = starter->AddComponent<LateStarter>();
    late->clip = clips[200];
    Frames(1, kFrame);
    EXPECT_TRUE(AudioManager::GetAudio(kept));
    EXPECT_FALSE(AudioManager::GetAudio(sound));
    EXPECT_TRUE(AudioManager::GetAudio(late->id));
    EXPECT_TRUE(AudioManager::hostObject()->KeptAcrossLoads());
}

TEST_F(SoundTest, MusicClipsArePooledAndUnknownIdsPlayNothing) {
    sounds.Init();
    int loads = 0;
    AudioSubSystem::SetClipLoader([&loads, clip = clips[200]](int id) {
        ++loads;
        return id == 200 ? clip : nullptr;
    });
    sounds.PlayMusic(200, 1, true, false, 1, 1, -1);
    sounds.PlayMusic(200, 1, true, false, 1, 1, -1);
    // The second play takes the clip from the pool, so the loader is asked just once.
    EXPECT_EQ(loads, 1);
    sounds.PlayMusic(999, 1, true, false, 1, 1, -1);
    sounds.PlaySound(999, 1);
    // Both sources belong to the two plays of 200; the unknown id adds none as music or as sound.
    EXPECT_EQ(AudioSources(), 2);
    // The loader refers to a local counter, so it is removed before that counter goes out of
    // scope.
    AudioSubSystem::SetClipLoader({});
}

}  // namespace
