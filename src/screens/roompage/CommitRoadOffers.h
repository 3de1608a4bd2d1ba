#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

// What the room page, the commit-result panel and the voting screen ask of the layers above: the piggy-bank
// activity, the ad policy at their placements and the share sheet. The monetisation layer installs the real one at
// start-up; until then (and in tests that want it) the recording one answers: no piggy bank, no video,
// every call noted.
class CommitRoadOffers {
public:
    // NewActivityPigBank.ActivityState.
    enum class ActivityState { None = 0, Activity = 1, Show = 2 };
    // The GamePosition values of the commit road and of the voting reward.
    enum class AdPlace { OnCommitWatchAds = 2, OnCommitEnd = 3, VotingAds = 6 };
    using Callback = std::function<void()>;

    // The piggy-bank activity as it stands now.
    struct PigBank {
        ActivityState State = ActivityState::None;
        std::string ActivityId{};
        uint32_t NowPigValue = 0;
        float NowScaleValue = 0;
        uint32_t NowMaxValue = 0;
        bool IsNowLevelMax = false;

        static constexpr uint32_t kMaxAdd = 65535;
        // What a room commit carries: while the activity runs, min(value + add, the level's limit), add
        // being the placed-item value times the fill rate in single precision, rounded half to even and at
        // most 65535; in the show phase the value; otherwise 0.
        uint32_t CommitValue(uint32_t allItemValues) const;
    };

    virtual ~CommitRoadOffers() = default;

    // The piggy-bank activity; nothing when there is none or it is no piggy bank.
    virtual std::optional<PigBank> GetPigBank() = 0;
    virtual void OpenUIPiggyBankReward() = 0;
    virtual bool CanShowRewardVideo(AdPlace place) = 0;
    virtual int GetRewardBufferCount() = 0;
    virtual bool TryShowInterstitial(AdPlace place) = 0;
    virtual bool TryShowRewardedVideo(AdPlace place, Callback onFinishedWatchVideo) = 0;
    virtual void GetWatchVideoServerReward(AdPlace place) = 0;
    virtual void ShareImg(const std::shared_ptr<engine::Texture2D>& texture, const std::string& title,
                          const std::string& content, const std::string& subject) = 0;

    // The installed offers, or the shared recording one.
    static CommitRoadOffers& Get();
    static void Install(std::shared_ptr<CommitRoadOffers> offers);
};

// Answers as set and notes every call ("CanShowRewardVideo 2", "TryShowInterstitial 3", "ShareImg …").
class RecordingCommitRoadOffers : public CommitRoadOffers {
public:
    std::optional<PigBank> pigBank;
    bool canShowVideo = false;
    int rewardBuffer = 0;
    std::vector<std::string> calls;
    Callback lastVideoFinished;
    std::shared_ptr<engine::Texture2D> lastShared;

    std::optional<PigBank> GetPigBank() override { return pigBank; }
    void OpenUIPiggyBankReward() override { calls.push_back("OpenUIPiggyBankReward"); }
    bool CanShowRewardVideo(AdPlace place) override {
        Note("CanShowRewardVideo", place);
        return canShowVideo;
    }
    int GetRewardBufferCount() override { return rewardBuffer; }
    bool TryShowInterstitial(AdPlace place) override {
        Note("TryShowInterstitial", place);
        return false;
    }
    bool TryShowRewardedVideo(AdPlace place, Callback onFinishedWatchVideo) override {
        Note("TryShowRewardedVideo", place);
        lastVideoFinished = std::move(onFinishedWatchVideo);
        return canShowVideo;
    }
    void GetWatchVideoServerReward(AdPlace place) override { Note("GetWatchVideoServerReward", place); }
    void ShareImg(const std::shared_ptr<engine::Texture2D>& texture, const std::string& title,
                  const std::string& content, const std::string& subject) override {
        lastShared = texture;
        calls.push_back("ShareImg " + title + " " + content + " " + subject);
    }

private:
    void Note(const std::string& call, AdPlace place) {
        calls.push_back(call + " " + std::to_string(static_cast<int>(place)));
    }
};
