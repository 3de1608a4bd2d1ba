/*
 * Checks the playback state of an audio source: when it counts as playing, how its position
 * advances with frames, and how clips end. The clips here are just a name and a length, and time
 * moves only when a test steps frames with a chosen duration.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/AudioSource.h"
#include "support/EngineFixture.h"

namespace {

class AudioSourceTest : public EngineFixture {
protected:
    engine::Ref<engine::AudioSource> Source(float clipLength, bool loop) {
        auto source = engine::SceneObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source->SetClip(std::make_shared<engine::AudioClip>("clip", clipLength));
        source->SetLoop(loop);
        return source;
    }
};

TEST_F(AudioSourceTest, PauseKeepsThePlaceAndStopStartsOver) {
    auto source = Source(10, false);
    source->Play();
    Frames(3, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    // Three frames of 0.5 s give 1.5. The two frames run while paused must not add to it.
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 1.5f);

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    Frames(2, 0.5f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 1.5f);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0);
}

TEST_F(AudioSourceTest, AClipEndsOnUnscaledTimeEvenWhenTimeIsFrozen) {
    auto source = Source(1, false);
    engine::Time::setTimeScale(0);
    source->Play();
    // Three frames reach 0.75 of the 1 s clip. The fourth reaches exactly 1, which already counts
    // as the end, even with a time scale of 0.
    Frames(3, 0.25f);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1, 0.25f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, EndClipStopsAOneShotAndRestartsALoop) {
    auto once = Source(5, false);
    auto looping = Source(5, true);
    once->Play();
    looping->Play();
    // Ends the clips without waiting 5 s of frames; the loop flag alone decides between stopping
    // and going back to 0.
    once->EndClip();
    looping->EndClip();
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_FLOAT_EQ(looping->PlaybackTime(), 0);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipAndLevelsAreClamped) {
    auto source = engine::SceneObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // Out-of-range levels are pulled to the nearest bound rather than refused: 1.5 becomes 1 and
    // -1 becomes 0.
    source->SetVolume(1.5f);
    source->SetSpatialBlend(-1);
    EXPECT_FLOAT_EQ(source->Volume(), 1);
    EXPECT_FLOAT_EQ(source->SpatialBlend(), 0);
}

}  // namespace
