/*
 * Gates, plays and counts ads. A show call first passes its matching CanShow gate, then hands the
 * core a callback that updates what the next gate reads: a stored counter for rewarded videos, the
 * time of the last showing for interstitials. The two kinds meet in _banInterstitialOnce, which a
 * started rewarded video sets so that the next interstitial attempt is skipped. Other systems
 * reach this object through seams and hooks filled in OnGameResReady and emptied in the
 * destructor.
 */
#include "monetisation/ads/AdsSubsystem.h"

#include <cstdio>

#include "assets/tables/TableManager.h"
#include "framework/DebugUtil.h"
#include "framework/GamePauseManager.h"
#include "framework/text/Culture.h"
#include "framework/text/DateTime.h"
#include "framework/text/DotNetFormat.h"
#include "game/DataVisiter.h"
#include "game/RoomManager.h"
#include "game/cache/CachedDataAllFinishedSolution.h"
#include "game/player/UserUtils.h"
#include "net/account/SDK.h"
#include "net/api/APIManager.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/json/Json.h"
#include "platform/prefs/Prefs.h"
#include "plugins/ads/AdConfig.h"
#include "plugins/ads/AdsManager.h"
#include "social/others.pb.h"
#include "ui/common/Global.h"

using MirelSDK::DebugUtil;

namespace {

// The placements whose counters the daily reset zeroes, in the order it zeroes them.
constexpr GamePosition kCountedPositions[] = {
    GamePosition::InShopWatchAds,   GamePosition::OnCommitWatchAds, GamePosition::ClickDebugButton,
    GamePosition::VotingAds,        GamePosition::DailyAwardAds,    GamePosition::AfterPurchaseAds,
    GamePosition::OnInHomeItemShort,
};

// The key is built from the placement's name, not its number, so a changed name starts a fresh
// counter. The reset, the cap check and the video callback must all use this function to meet on
// the same entry.
std::string CounterKey(GamePosition pos) {
    return DotNetFormat::Format(Culture::Invariant(), AdsSubsystem::ADS_COUNTER_KEY, GamePositionName(pos));
}

// The reset time as ISO 8601 local date and time with milliseconds, the same on every device culture.
std::string ResetTimeText(const DateTime& local) {
    // "2024-03-05T14:07:09.042" takes 23 characters plus the terminator, which leaves room to
    // spare.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.Year(), local.Month(),
                  local.Day(), local.Hour(), local.Minute(), local.Second(), local.Millisecond());
    return text;
}

// The local time of a text written by ResetTimeText; none for any other text.
std::optional<DateTime> ReadResetTime(const std::string& text) {
    // %n is not counted among the seven conversions, so end starts at 0 and is compared with the
    // length separately. Text after the milliseconds makes end smaller than the size, and the
    // value is refused.
    int year, month, day, hour, minute, second, millisecond, end = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%n", &year, &month, &day, &hour, &minute, &second,
                    &millisecond, &end) != 7 ||
        static_cast<std::size_t>(end) != text.size()) {
        return std::nullopt;
    }
    // Text of the right shape can still name an impossible date; out_of_range from the constructor
    // then means no reset time, just like malformed text.
    try {
        const DateTime local(year, month, day, hour, minute, second, millisecond, DateTimeKind::Local);
        // The scan also accepts shorter fields: "2024-3-5T1:2:3.4" yields seven numbers, but is
        // written back as "2024-03-05T01:02:03.004", so the comparison refuses it.
        if (ResetTimeText(local) != text) return std::nullopt;
        return local;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

// Must be called from inside a catch block, because ExceptionText gets no exception object and can
// describe only the one being handled.
void LogFailure(const std::string& where) {
    engine::Log::Error(where + ": " + engine::ExceptionText());
}

// The step's answer, or `refused` (logged) when it throws.
template <class T, class Step>
T Guarded(const char* where, T refused, Step step) {
    // T comes from the refused value, and the step's result is converted to it.
    try {
        return step();
    } catch (...) {
        LogFailure(where);
        return refused;
    }
}

}  // namespace

// A seam is emptied only while it still points here, so one that another object has since filled
// is left alone. The pause and lobby hooks carry no owner to compare, so the shop seam decides for
// them too. They capture this and would dangle if they outlived the object.
AdsSubsystem::~AdsSubsystem() {
    if (&DecoratingMonetisation::Get() == &_inHomeBottom) DecoratingMonetisation::Fill(nullptr);
    if (&ShopMonetisation::Get() != this) return;
    ShopMonetisation::Fill(nullptr);
    GamePauseManager::SetInterstitialHook(nullptr);
    EmptyLobbyHooks();
}

engine::Routine AdsSubsystem::GameStartLoad(float, float) {
    DebugUtil::Log("step {0}.GameStartLoad begin", engine::TypeName<AdsSubsystem>());
    _UpdateAdConfigs();
    DebugUtil::Log("step {0}.GameStartLoad end", engine::TypeName<AdsSubsystem>());
    co_return;
}

void AdsSubsystem::OnGameResReady() {
    GamePauseManager::SetInterstitialHook(
        [this](int gamePosition) { return TryShowInterstitial(static_cast<GamePosition>(gamePosition)); });
    ShopMonetisation::Fill(this);
    DecoratingMonetisation::Fill(&_inHomeBottom);
    FillLobbyHooks();
    // The hooks are in place before this read, so if it throws they still work, with whatever
    // _adsCfg already holds.
    try {
        _adsCfg = MirelSDK::TableManager::Instance()->GetTableByID<TableAdsConfig>(1);
    } catch (...) {
        LogFailure("AdsSubsystem.OnGameResReady");
    }
}

void AdsSubsystem::FillLobbyHooks() {
    GlobalHooks& hooks = Global::Hooks();
    hooks.openAds = [this] { Open = true; };
    hooks.canShowDailyAwardVideo = [this] { return CanShowRewardVideo(GamePosition::DailyAwardAds); };
    hooks.tryShowDailyAwardVideo = [this](Action onWatched) {
        return TryShowRewardedVideo(GamePosition::DailyAwardAds, std::move(onWatched));
    };
    hooks.getDailyAwardVideoReward = [this](std::function<void(bool)> result) {
        // The item id 0 is a filler: the daily award branch of GetVideoReward does not use it.
        GetVideoReward(0, GamePosition::DailyAwardAds, [result = std::move(result)](const std::any& granted) {
            // The pointer form of any_cast gives null for an empty or differently typed value, so
            // such a reply counts as not granted and does not throw.
            const bool* success = std::any_cast<bool>(&granted);
            if (result) result(success && *success);
        });
    };
}

void AdsSubsystem::EmptyLobbyHooks() {
    GlobalHooks& hooks = Global::Hooks();
    hooks.openAds = nullptr;
    hooks.canShowDailyAwardVideo = nullptr;
    hooks.tryShowDailyAwardVideo = nullptr;
    hooks.getDailyAwardVideoReward = nullptr;
}

void AdsSubsystem::_UpdateAdConfigs() {
    try {
        MirelSDK::APIManager::Instance()->Send<CGetConfig, SGetConfig>(
            CGetConfig(),
            [this](const std::shared_ptr<SGetConfig>& reply) { _OnClientConfig(reply->config().json()); },
            [](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SGetConfig>&) {
                DebugUtil::Log("AdsSubsystem: client config failed {0} {1}", static_cast<int>(code), errmsg);
            });
    } catch (...) {
        LogFailure("AdsSubsystem._UpdateAdConfigs");
    }
}

void AdsSubsystem::_OnClientConfig(const std::string& json) {
    // One try spans all three sections, which are applied in order. If the first fails to read,
    // the two weight tables are skipped as well; if the last fails, the earlier two stay applied.
    try {
        const engine::json::Json config = engine::json::Parse(json);
        if (!config.is_object()) return;
        if (config.contains(AD_CLIENT_KEY)) {
            // Read into a local first, so a throw halfway leaves the previous _adsCfg whole.
            TableAdsConfig record;
            TableAdsConfig::Members().Read(config.at(AD_CLIENT_KEY), record);
            _adsCfg = record;
        }
        using WeightTable = Mirelkit::AdConfig::WeightTable;
        if (config.contains(AD_WEIGHT_KEY)) {
            WeightTable weights;
            engine::json::Codec<WeightTable>::Read(config.at(AD_WEIGHT_KEY), weights);
            Mirelkit::AdConfig::Instance().UpdateAdConfig(weights);
        }
        if (config.contains(AD_INTERSTITIAL_WEIGHT_KEY)) {
            WeightTable weights;
            engine::json::Codec<WeightTable>::Read(config.at(AD_INTERSTITIAL_WEIGHT_KEY), weights);
            Mirelkit::AdConfig::Instance().UpdateInterstitialConfig(weights);
        }
    } catch (...) {
        LogFailure("AdsSubsystem: the client config");
    }
}

// Looked up on each call and possibly null. The readiness getters treat null as nothing loaded.
std::shared_ptr<Mirelkit::AdsManager> AdsSubsystem::Core() {
    return Mirelkit::SDK::GetInstance().m_AdsManager;
}

bool AdsSubsystem::IsRewardVideoReady() const {
    return Guarded("AdsSubsystem.IsRewardVideoReady", false, [] {
        const auto core = Core();
        return core && core->IsRewardReady();
    });
}

int AdsSubsystem::GetRewardBufferCount() const {
    return Guarded("AdsSubsystem.GetRewardBufferCount", 0, [] {
        const auto core = Core();
        return core ? core->RewardBufferCount() : 0;
    });
}

bool AdsSubsystem::IsInterstitialReady() const {
    return Guarded("AdsSubsystem.IsInterstitialReady", false, [] {
        const auto core = Core();
        return core && core->IsInterstitialReady();
    });
}

int AdsSubsystem::GetInterstitialBufferCount() const {
    return Guarded("AdsSubsystem.GetInterstitialBufferCount", 0, [] {
        const auto core = Core();
        return core ? core->InterstitialBufferCount() : 0;
    });
}

bool AdsSubsystem::_IsBelowMinimumProgress() const {
    // With no configuration there is no minimum to miss.
    if (!_adsCfg) return false;
    // An injected source comes first, then the room manager, and 0 when there is neither.
    const int64_t todayCommits = _todayCommits ? _todayCommits()
                                 : RoomManager::Instance ? RoomManager::Instance->GetClientTodayCommitRoomCount()
                                                         : 0;
    const int64_t finished = CachedDataAllFinishedSolution::Instance().GetFinishedCount();
    // The larger count decides. With AdsRoom at 5, 2 commits and 6 finished designs pass, while 2
    // and 4 do not.
    return std::max(todayCommits, finished) < _adsCfg->AdsRoom;
}

// The question can write: the cap check may run the daily reset and zero the stored counters.
bool AdsSubsystem::CanShowRewardVideo(GamePosition pos) {
    try {
        if (!Open) {
            DebugUtil::Log("{0} is not open yet", engine::TypeName<AdsSubsystem>());
            return false;
        }
        if (_IsBelowMinimumProgress()) return false;
        if (_CheckReachRewardVideoLimit(pos)) {
            DebugUtil::Log("Ad: pos " + GamePositionName(pos) + " has reach the limit today");
            return false;
        }
        if (IsRewardVideoReady()) return true;
        DebugUtil::Log("Ad: the SDK has no rewarded video loaded");
        return false;
    } catch (...) {
        LogFailure("AdsSubsystem.CanShowRewardVideo");
        return false;
    }
}

bool AdsSubsystem::_CheckReachRewardVideoLimit(GamePosition pos) {
    try {
        // Without a StorageDomora the cap counts as reached, which refuses the video.
        if (!MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()) return true;
        const std::optional<DateTime> lastReset = ReadResetTime(engine::Prefs::GetString(LAST_RESET_TIME_KEY));
        // The comparison is strict: exactly 20 hours keeps the counters, anything beyond resets
        // them. An unreadable reset time also resets, which writes a valid one.
        if (!lastReset || (DateTime::Now() - *lastReset).TotalHours() > ADS_LIMIT_RESET_INVERTAL_HOUR ||
            !_adsCfg) {
            ResetRewardVideo();
        }
        // A placement without a cap stays refused right after a reset too.
        return _adsCfg && engine::Prefs::GetInt(CounterKey(pos), 0) >= GamePositionDailyCap(pos, *_adsCfg);
    } catch (...) {
        LogFailure("AdsSubsystem._CheckReachRewardVideoLimit");
        return true;
    }
}

void AdsSubsystem::ResetRewardVideo() {
    engine::Prefs::SetString(LAST_RESET_TIME_KEY, ResetTimeText(DateTime::Now()));
    // A placement that gets a daily cap has to be in this list, or its counter would outlive the
    // reset.
    for (const GamePosition pos : kCountedPositions) engine::Prefs::SetInt(CounterKey(pos), 0);
    for (const auto& [typeId, row] : DataVisiter::Registered().GetAllTableItemType()) {
        engine::Prefs::SetInt(ItemTypeCounterKey(row.id), 0);
    }
    engine::Prefs::Save();
}

bool AdsSubsystem::TryShowRewardedVideo(GamePosition pos, Action onFinishedWatchVideo) {
    try {
        DebugUtil::Log("TryShowRewardedVideo " + GamePositionName(pos));
        if (!CanShowRewardVideo(pos)) return false;
        // Callback and placement are stored before playing because _RewardedVideoCallBack reads
        // them from these members. There is one slot, so a later video replaces them.
        _onFinishedWatchVideo = std::move(onFinishedWatchVideo);
        _lastVideoPosition = pos;
        // Core() was found non-null by the gate just passed, which needs IsRewardVideoReady to be
        // true.
        Core()->PlayReward([this] { _RewardedVideoCallBack(); });
        // Set after PlayReward, so a play that throws does not cost the next interstitial.
        _banInterstitialOnce = true;
        return true;
    } catch (...) {
        LogFailure("AdsSubsystem.TryShowRewardedVideo");
        return false;
    }
}

void AdsSubsystem::_RewardedVideoCallBack() {
    try {
        const std::string key = CounterKey(_lastVideoPosition);
        engine::Prefs::SetInt(key, engine::Prefs::GetInt(key, 0) + 1);
        // Counted and saved before the caller's callback runs, so the video still counts if that
        // callback throws.
        engine::Prefs::Save();
        if (_onFinishedWatchVideo) _onFinishedWatchVideo();
    } catch (...) {
        LogFailure("AdsSubsystem._RewardedVideoCallBack");
    }
}

bool AdsSubsystem::BanInterstitialOnce() {
    return std::exchange(_banInterstitialOnce, false);
}

bool AdsSubsystem::TryShowInterstitial(GamePosition pos) {
    try {
        DebugUtil::Log("TryShowInterstitial " + GamePositionName(pos));
        // From a cleared flag, attempt 1 goes on to the gate and sets the flag, attempt 2 is
        // skipped and clears it, and attempt 3 reaches the gate again.
        if (BanInterstitialOnce()) {
            DebugUtil::Log("TryShowInterstitial：BanInterstitialOnce");
            return false;
        }
        // Set ahead of the gate, so a refused attempt uses up the next one too.
        _banInterstitialOnce = true;
        if (!CanShowInterstitial(pos)) return false;
    } catch (...) {
        LogFailure("AdsSubsystem.TryShowInterstitial");
        return false;
    }
    try {
        // The cooldown is measured from the core's callback, not from this call.
        Core()->PlayInterstitial([this] { _lastInterstitialTime = engine::Time::time(); });
        return true;
    } catch (...) {
        engine::Log::Error("TryShowInterstitial,尝试展示插屏广告异常: " + engine::ExceptionText());
        return false;
    }
}

// The placement is ignored: the same rules hold for all of them. Unlike rewarded videos,
// interstitials are refused to users who have paid, and they have a cooldown instead of a daily
// cap.
bool AdsSubsystem::CanShowInterstitial(GamePosition) {
    try {
        if (!Open) {
            DebugUtil::Log("{0} is not open yet", engine::TypeName<AdsSubsystem>());
            return false;
        }
        if (UserUtils::IsUserPayed()) return false;
        if (_IsBelowMinimumProgress()) return false;
        if (_IsIntersititailInCD()) return false;
        return IsInterstitialReady();
    } catch (...) {
        LogFailure("AdsSubsystem.CanShowInterstitial");
        return false;
    }
}

bool AdsSubsystem::_IsIntersititailInCD() const {
    // Zero means no interstitial has been recorded in this run, or ClearInterstitialCD was called.
    if (!_adsCfg || _lastInterstitialTime <= 0) return false;
    // With XAdsCD at 60 and the last showing at 100, time 159 is still in cooldown and 160 is not.
    return engine::Time::time() - _lastInterstitialTime < _adsCfg->XAdsCD;
}
