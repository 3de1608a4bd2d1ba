/*
 * Acts on the resume half of a pause: a pause only stores the time, and the resume logs the
 * length, runs the waiting callbacks, then decides on the interstitial.
 */
#include "framework/GamePauseManager.h"

#include "framework/DebugUtil.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

void GamePauseManager::RegisterPauseReason(PauseReasonMask mask) {
    _pauseReason |= static_cast<std::uint8_t>(mask);
}

void GamePauseManager::AddCallback(std::function<void()> callback) {
    if (callback) _pauseCallback.push_back(std::move(callback));
}

void GamePauseManager::OnAppPause(bool pauseStatus) {
    MirelSDK::DebugUtil::Log("GamePauseManager.OnAppPause {0}", pauseStatus);
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    if (pauseStatus) {
        m_PauseTime = now;
        return;
    }
    engine::Log::Info(DotNetFormat::Format(Culture::Current(), "pause time : {0},  pause reason = {1}",
                                           now - m_PauseTime, static_cast<int>(_pauseReason)));
    // The order matters: a reason registered by a callback still suppresses this interstitial, and
    // clearing the reasons last makes them count for one resume only.
    _RunPauseCallbacks();
    _OnResumeFromBackground();
    _pauseReason = 0;
}

void GamePauseManager::_RunPauseCallbacks() {
    // Cleared before running, so that a callback added by a callback waits for the next resume.
    std::vector<std::function<void()>> callbacks = std::move(_pauseCallback);
    // A moved-from vector has unspecified contents, hence the explicit clear.
    _pauseCallback.clear();
    for (const auto& callback : callbacks) callback();
}

void GamePauseManager::_OnResumeFromBackground() {
    // Pay and Share together give 8 + 16 = 24, which overlaps the mask 31, so nothing is offered.
    if ((_pauseReason & kAllReasons) != 0 || !s_tryShowInterstitial) return;
    s_tryShowInterstitial(kBackGroundReturnPosition);
}
