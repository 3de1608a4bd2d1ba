#pragma once

#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

// Plays one clip (headless: no sound, only the playback state). Playback runs on unscaled time, as
// real audio does, at |pitch| speed; a clip without loop stops at its end. Paused counts as not playing.
class AudioSource : public Component {
public:
    AudioSource() = default;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // 0..1 (values outside are clamped).
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    // 0 flat (2D) .. 1 fully positional (3D); clamped.
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);

    // Starts the clip from its beginning; without a clip nothing plays.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return playing_ && !paused_; }
    // Seconds into the clip.
    float PlaybackTime() const { return time_; }

    // Test hook: the clip reaches its end now (a looping clip starts over).
    void EndClip();

    std::shared_ptr<Component> Clone() const override;

protected:
    void OnFrame(float dt) override;

private:
    void Advance(float seconds);

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
};

ENGINE_REGISTER_COMPONENT(AudioSource, "engine.AudioSource")

}  // namespace engine
