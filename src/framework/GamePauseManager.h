#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/GlobalSystem.h"
#include "framework/IOnAppPause.h"
#include "platform/engine/TypeName.h"

// Measures time spent in the background, runs one-shot callbacks at the next return, and offers an
// interstitial on return unless the player left the game on purpose (a purchase, a share, ...).
// Main thread only.
class GamePauseManager : public GlobalSystem<GamePauseManager>, public IOnAppPause {
public:
    enum class PauseReasonMask : std::uint8_t {
        BindFacebook = 1,
        LikeUs = 2,
        RateUs = 4,
        Pay = 8,
        Share = 16,
    };

    // The ad placement GamePosition.BackGroundReturn of the ad policy.
    static constexpr int kBackGroundReturnPosition = 1;

    // Filled by the ads subsystem at start-up with AdsSubsystem.TryShowInterstitial (the ad placement's
    // value in, whether an advert started out). Unset, a return from background offers nothing.
    using InterstitialHook = std::function<bool(int gamePosition)>;
    static void SetInterstitialHook(InterstitialHook hook) { s_tryShowInterstitial = std::move(hook); }

    // Remembered until the next resume; any registered reason suppresses that resume's interstitial.
    void RegisterPauseReason(PauseReasonMask mask);
    // Runs once, at the next resume, after the callbacks added before it.
    void AddCallback(std::function<void()> callback);
    void OnAppPause(bool pauseStatus) override;

    std::uint8_t PauseReason() const { return _pauseReason; }

private:
    static constexpr std::uint8_t kAllReasons = 31;

    void _OnResumeFromBackground();
    void _RunPauseCallbacks();

    std::uint8_t _pauseReason = 0;
    std::vector<std::function<void()>> _pauseCallback;
    float m_PauseTime = 0;

    static inline InterstitialHook s_tryShowInterstitial;
};

ENGINE_TYPE_NAME(GamePauseManager, "GamePauseManager")
