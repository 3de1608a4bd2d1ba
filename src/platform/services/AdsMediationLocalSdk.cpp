/*
 * Simulates an ad SDK: calls are recorded, and results are raised later from engine pollers. A
 * finished load puts the ad in the loaded set, a readiness query looks it up, and a show takes it
 * out, raises displayed and, after the close delay, plays the script's steps. The outcome of a
 * load or show is fixed when the call is made, so later scripting does not change a pending
 * result. Both ad kinds share this path and are told apart by the address of their callbacks.
 */
#include "platform/services/AdsMediationLocalSdk.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Engine.h"

namespace engine {

namespace {

// These defaults apply to unit ids without a script; the leading 0 means the ad displays without
// failing.
const AdsMediationLocalSdk::ShowScript kInterstitialShow{0, {AdsMediationLocalSdk::ShowStep::Hidden}};
const AdsMediationLocalSdk::ShowScript kRewardedShow{
    0, {AdsMediationLocalSdk::ShowStep::Reward, AdsMediationLocalSdk::ShowStep::Hidden}};

}  // namespace

AdsMediationLocalSdk::Timings AdsMediationLocalSdk::ExecutableTimings() {
    // The initialise timing keeps its default of one frame and no seconds.
    Timings timings;
    timings.load = {1, 1.0};
    timings.close = {1, 3.0};
    return timings;
}

void AdsMediationLocalSdk::SetSdkKey(const std::string& sdkKey) {
    // The key itself is a secret: only that it was given is recorded.
    calls_.push_back({"SetSdkKey", sdkKey.empty() ? "" : "(set)"});
}

void AdsMediationLocalSdk::InitializeSdk() {
    calls_.push_back({"InitializeSdk", ""});
    After(timings_.initialise, [this] { initialized.Raise(); });
}

void AdsMediationLocalSdk::LoadInterstitial(const std::string& adUnitId) {
    Load("LoadInterstitial", adUnitId, interstitial);
}

void AdsMediationLocalSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load("LoadRewardedAd", adUnitId, rewarded);
}

bool AdsMediationLocalSdk::IsInterstitialReady(const std::string& adUnitId) {
    return IsReady("IsInterstitialReady", adUnitId, interstitial);
}

bool AdsMediationLocalSdk::IsRewardedAdReady(const std::string& adUnitId) {
    return IsReady("IsRewardedAdReady", adUnitId, rewarded);
}

void AdsMediationLocalSdk::ShowInterstitial(const std::string& adUnitId) {
    Show("ShowInterstitial", adUnitId, interstitial, kInterstitialShow);
}

void AdsMediationLocalSdk::ShowRewardedAd(const std::string& adUnitId) {
    Show("ShowRewardedAd", adUnitId, rewarded, kRewardedShow);
}

void AdsMediationLocalSdk::FailNextLoads(const std::string& adUnitId, std::vector<int> codes) {
    auto& failures = loadFailures_[adUnitId];
    // Codes are appended, so several calls queue up. The queue belongs to the unit id alone, and
    // loads of either ad kind draw from it.
    failures.insert(failures.end(), codes.begin(), codes.end());
}

void AdsMediationLocalSdk::ScriptShows(const std::string& adUnitId, ShowScript script) {
    showScripts_[adUnitId] = std::move(script);
}

int AdsMediationLocalSdk::CountCalls(const std::string& name, const std::string& argument) const {
    // Both fields must match exactly; a given SDK key is counted under the argument "(set)", not
    // under its own text.
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), Call{name, argument}));
}

void AdsMediationLocalSdk::Load(const std::string& name, const std::string& adUnitId,
                                AdCallbacks& callbacks) {
    calls_.push_back({name, adUnitId});
    // Zero stands for success. With 5 and 7 queued, the next load takes 5, the one after takes 7,
    // and a third succeeds.
    int failCode = 0;
    auto& failures = loadFailures_[adUnitId];
    if (!failures.empty()) {
        failCode = failures.front();
        failures.pop_front();
    }
    After(timings_.load, [this, adUnitId, failCode, &callbacks] {
        if (failCode != 0) {
            callbacks.loadFailed.Raise(adUnitId, failCode);
            return;
        }
        // Inserted before the callback, so a handler that checks readiness or shows the ad at once
        // finds it. Loading the same ad twice still leaves one entry, good for one show.
        loaded_.insert({&callbacks, adUnitId});
        callbacks.loaded.Raise(adUnitId);
    });
}

bool AdsMediationLocalSdk::IsReady(const std::string& name, const std::string& adUnitId,
                                   const AdCallbacks& callbacks) {
    calls_.push_back({name, adUnitId});
    return loaded_.contains({&callbacks, adUnitId});
}

void AdsMediationLocalSdk::Expire(const std::string& adUnitId) {
    loaded_.erase({&interstitial, adUnitId});
    loaded_.erase({&rewarded, adUnitId});
}

void AdsMediationLocalSdk::Show(const std::string& name, const std::string& adUnitId, AdCallbacks& callbacks,
                                const ShowScript& defaultScript) {
    calls_.push_back({name, adUnitId});
    // Erasing both tests for the ad and uses it up, already at the call: a second show without a
    // new load fails with kNotLoadedCode. An ad whose script fails to display is used up too.
    const bool wasLoaded = loaded_.erase({&callbacks, adUnitId}) > 0;
    // Copied, because ScriptShows may replace the stored script before the steps run.
    const ShowScript script = ScriptOf(adUnitId, defaultScript);
    const int failCode = wasLoaded ? script.displayFailCode : kNotLoadedCode;
    // The empty timing means the default of one frame and no seconds, whatever timings were
    // configured.
    After({}, [this, adUnitId, failCode, script, &callbacks] {
        if (failCode != 0) {
            callbacks.displayFailed.Raise(adUnitId, failCode);
            return;
        }
        callbacks.displayed.Raise(adUnitId);
        // The close delay is started here so that it counts from the display, not from the call to
        // Show.
        After(timings_.close,
              [this, adUnitId, script, &callbacks] { RunCloseSteps(adUnitId, callbacks, script); });
    });
}

void AdsMediationLocalSdk::RunCloseSteps(const std::string& adUnitId, AdCallbacks& callbacks,
                                         const ShowScript& script) {
    // Only the listed steps are raised: a script without Hidden never reports the ad as hidden.
    for (const ShowStep step : script.steps) {
        switch (step) {
            case ShowStep::Reward:
                // An interstitial has no reward.
                if (&callbacks == &rewarded)
                    rewarded.receivedReward.Raise(adUnitId, kRewardLabel, kRewardAmount);
                break;
            case ShowStep::Click:
                callbacks.clicked.Raise(adUnitId);
                break;
            case ShowStep::Hidden:
                callbacks.hidden.Raise(adUnitId);
                break;
        }
    }
}

const AdsMediationLocalSdk::ShowScript& AdsMediationLocalSdk::ScriptOf(
    const std::string& adUnitId, const ShowScript& defaultScript) const {
    const auto scripted = showScripts_.find(adUnitId);
    return scripted != showScripts_.end() ? scripted->second : defaultScript;
}

void AdsMediationLocalSdk::After(Timing timing, std::function<void()> action) {
    const double start = Time::unscaledTime();
    // The count is shared because captures by value are const in this lambda and copies of the
    // poller must count together.
    auto framesLeft = std::make_shared<int>(timing.frames);
    Engine::Current().AddPollerUntil([=, alive = std::weak_ptr<bool>(alive_), action = std::move(action)] {
        // Checked first, since the actions use this SDK; returning true ends the poller without
        // running the action.
        if (alive.expired()) return true;
        // The decrement comes first so that every poll counts, even while time is still short.
        // With {1, 3.0} the first poll brings the count to 0 and the action then waits for 3
        // seconds to pass; with {2, 0} it runs on the second poll.
        if (--*framesLeft > 0 || Time::unscaledTime() - start < timing.seconds) return false;
        action();
        return true;
    });
}

}  // namespace engine
