/*
 * Moves a playback position forward each frame and works out when the clip ends. OnFrame and
 * EndClip both go through Advance, which wraps the position or stops once the end is reached.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::Play() {
    time_ = 0;
    paused_ = false;
    playing_ = clip_ != nullptr;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::EndClip() {
    if (!IsPlaying()) return;
    Advance(clip_->Length() - time_);
}

std::shared_ptr<Component> AudioSource::Clone() const {
    auto copy = std::make_shared<AudioSource>(*this);
    // The copy keeps the clip and settings but starts out stopped.
    copy->Stop();
    return copy;
}

void AudioSource::OnFrame(float) {
    if (IsPlaying()) Advance(Time::unscaledDeltaTime() * std::fabs(pitch_));
}

void AudioSource::Advance(float seconds) {
    // A clip taken away while playing counts as length 0, so playback stops.
    const float length = clip_ ? clip_->Length() : 0.0f;
    time_ += seconds;
    if (time_ < length) return;
    if (loop_ && length > 0) {
        // Keeps the overshoot: 2.5 s plus 1 s in a 3 s clip gives 0.5 s.
        time_ = std::fmod(time_, length);
    } else {
        Stop();
    }
}

}  // namespace engine
