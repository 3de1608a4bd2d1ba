#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdsMediationSdk.h"

namespace engine {

// The ads mediation SDK of this machine, scripted by tests. Each load ends as scripted for its unit id
// (by default loaded), each show of a loaded ad as scripted for its unit id (by default displayed, then
// for a rewarded ad its reward, then hidden); a show uses the loaded ad up. Callbacks come on the main
// thread once the timing's frames and seconds of unscaled time have passed (by default the next frame);
// results still pending when the SDK is destroyed never come. Every call is recorded in order. Main
// thread only.
class AdsMediationLocalSdk : public AdsMediationSdk {
public:
    // How long until a result: at least `frames` frames and `seconds` of unscaled time.
    struct Timing {
        int frames = 1;
        double seconds = 0;
    };
    struct Timings {
        Timing initialise;
        Timing load;
        // From displayed to the closing steps.
        Timing close;
    };
    // What follows "displayed", in order.
    enum class ShowStep { Reward, Click, Hidden };
    struct ShowScript {
        // Non-zero: the show fails to display with this code, and nothing else follows.
        int displayFailCode = 0;
        std::vector<ShowStep> steps;
    };
    struct Call {
        std::string name;
        std::string argument;
        bool operator==(const Call&) const = default;
    };

    static constexpr const char* kRewardLabel = "coins";
    static constexpr int kRewardAmount = 1;
    // The display failure of a show with no loaded ad.
    static constexpr int kNotLoadedCode = -24;

    AdsMediationLocalSdk() = default;
    explicit AdsMediationLocalSdk(Timings timings) : timings_(timings) {}
    // The executable's SDK: loads end after 1 s, a show closes 3 s after it was displayed.
    static Timings ExecutableTimings();

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    void LoadInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    // The next loads of the unit id fail with these codes, one load each, in order.
    void FailNextLoads(const std::string& adUnitId, std::vector<int> codes);
    // Every later show of the unit id; until set, an interstitial only hides and a rewarded ad rewards
    // and hides.
    void ScriptShows(const std::string& adUnitId, ShowScript script);
    // The loaded ads of the unit id go away (they are no longer ready).
    void Expire(const std::string& adUnitId);

    const std::vector<Call>& Calls() const { return calls_; }
    // How many calls of that name with that argument were made.
    int CountCalls(const std::string& name, const std::string& argument) const;
    void ClearCalls() { calls_.clear(); }

private:
    void Load(const std::string& name, const std::string& adUnitId, AdCallbacks& callbacks);
    bool IsReady(const std::string& name, const std::string& adUnitId, const AdCallbacks& callbacks);
    void Show(const std::string& name, const std::string& adUnitId, AdCallbacks& callbacks,
              const ShowScript& defaultScript);
    void RunCloseSteps(const std::string& adUnitId, AdCallbacks& callbacks, const ShowScript& script);
    const ShowScript& ScriptOf(const std::string& adUnitId, const ShowScript& defaultScript) const;
    // Runs `action` on the main thread once `timing` has passed, unless this SDK is gone by then.
    void After(Timing timing, std::function<void()> action);

    Timings timings_;
    // The loaded ads: their kind (by its callbacks) and unit id.
    std::set<std::pair<const AdCallbacks*, std::string>> loaded_;
    std::map<std::string, std::deque<int>> loadFailures_;
    std::map<std::string, ShowScript> showScripts_;
    std::vector<Call> calls_;
    // Pending results hold it weakly: it expires with the SDK.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
