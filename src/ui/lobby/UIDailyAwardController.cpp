/*
 * Fills the daily bonus window from the class-wide Info and takes the player's claim. PrivateAwake
 * finds the cells and buttons, then fills them; both claims, plain and by advert, meet in Claimed,
 * which starts Closing. While filling, the icons to be flown are collected in _listImage and
 * renamed to their reward id, because UIAnimationController reads the id from the object's name.
 * _todayAward points at the current day's cell and stays null when none was found; Claimed acts
 * only when it is set.
 */
#include "ui/lobby/UIDailyAwardController.h"

#include <exception>
#include <stdexcept>

#include "assets/LocaleConfigManager.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableDaily_Bonus.h"
#include "framework/utils/StringUtils.h"
#include "game/DataVisiter.h"
#include "game/commands/ServerCMD.h"
#include "home/home_common.pb.h"
#include "platform/engine/Time.h"
#include "ui/common/Global.h"
#include "ui/lobby/UIAnimationController.h"
#include "ui/lobby/UIDailyAward.h"

namespace {

constexpr const char* kDayKey = "&key.UI_DAILYBONUS_POPUP_Day";
constexpr const char* kAdsButtonKey = "&key.UI_VADSDAILYBONUS_POPUP_BUTTON";
constexpr const char* kNoAdsKey = "&key.UI_POPUP_NOADS_Content";

}  // namespace

// Defined here because destroying the cells needs the complete UIDailyAward type.
UIDailyAwardController::UIDailyAwardController() = default;
UIDailyAwardController::~UIDailyAwardController() = default;

void UIDailyAwardController::InstallHooks() {
    // Only stores the data: a window already open is not refilled by it, the next PrivateAwake
    // reads it.
    Global::Hooks().dailyAwardInfo = [](std::shared_ptr<DailyBonusInfo> info) { Info = std::move(info); };
}

void UIDailyAwardController::UninstallHooks() {
    Global::Hooks().dailyAwardInfo = nullptr;
}

void UIDailyAwardController::PrivateAwake() {
    const engine::Ref<engine::SceneObject> content =
        Global::GetParObjByPlatform(GetSceneObject(), "MasterContentIPAD", "MasterContent");
    FindDayCells(content);
    ShowFixedReward(content);
    _disableButton = FindObj("ButtonGroup/DisabledButtonState", content);
    _buttonConfirm = BindEvent("ButtonGroup/BtnGet", [self = SelfRef<UIDailyAwardController>()](auto) {
        if (self) self->OnClaim();
    }, content);
    SetClaimEnabled(true);
    const GlobalHooks& hooks = Global::Hooks();
    // Must be known before FillFromInfo, which shows the advert's reward only when this is true.
    _hasVidoAds = hooks.canShowDailyAwardVideo && hooks.canShowDailyAwardVideo();
    BtnAds = BindEvent("ButtonGroup/BtnAds", [self = SelfRef<UIDailyAwardController>()](auto) {
        if (self) self->OnAdsClaim();
    }, content);
    if (BtnAds) {
        BtnAds->SetActive(_hasVidoAds);
        _txtBtnAds = GetItem<engine::Text>("label", BtnAds);
        _imageVadsAward = GetItem<engine::Image>("Image", BtnAds);
    }
    BindEvent("BtnClose", [self = SelfRef<UIDailyAwardController>()](auto) {
        if (self) self->CloseWindowWithinUIMgr(true);
    }, content);
    FillFromInfo();
}

void UIDailyAwardController::FindDayCells(const engine::Ref<engine::SceneObject>& content) {
    // The cells must be numbered from 0 without a gap: if AwardItem3 is missing, only 0 to 2 are
    // used, whatever follows.
    for (int day = 0; day < kMaxDays; ++day) {
        engine::Ref<engine::SceneObject> cell;
        if (!TryGetItem("AwardGroup/AwardItem" + std::to_string(day), cell, content)) break;
        _dailyAwards.push_back(std::make_unique<UIDailyAward>(cell));
    }
}

void UIDailyAwardController::ShowFixedReward(const engine::Ref<engine::SceneObject>& content) {
    engine::Ref<engine::SceneObject> fixed;
    if (!TryGetItem("Energy", fixed, content)) return;
    _fixAward = std::make_unique<UIAwardItem>(fixed, "IconImage", "", "Amount");
    const TableMixConfig* mix = DataVisiter::Registered().GetTableMixConfig();
    const AwardItem award = StringUtils::StringToAward(mix ? mix->DailyFixReward : "");
    _fixAward->SetAward(award, UIAwardItem::ValueTextFormat::PlusNumber, true);
    // Enters _listImage before the day's icon, so the fixed reward is launched first.
    if (const engine::Ref<engine::SceneObject> icon = _fixAward->GetImage()) {
        icon->SetName(std::to_string(award.id));
        _listImage.push_back(icon);
    }
}

void UIDailyAwardController::FillFromInfo() {
    _todayAward = nullptr;
    if (!Info) return;
    // A throw from FillDays leaves the days before it filled, but skips the rest and the advert's
    // reward.
    try {
        FillDays(*Info);
        if (_hasVidoAds) ShowAdsReward(Info->current_day_id());
    } catch (const std::exception& error) {
        Global::LogError(error.what());
    }
}

void UIDailyAwardController::FillDays(const DailyBonusInfo& info) {
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    const int days = std::min(kMaxDays, info.bonus_items_size());
    for (int index = 0; index < days; ++index) {
        if (index >= static_cast<int>(_dailyAwards.size())) throw std::out_of_range("no day cell " + std::to_string(index));
        const DailyBonusItem& entry = info.bonus_items(index);
        if (entry.rewards_size() == 0) throw std::out_of_range("no reward on day " + std::to_string(entry.day_id()));
        UIDailyAward& cell = *_dailyAwards[static_cast<size_t>(index)];
        const FormatArg day{entry.day_id()};
        cell.SetDayText(locale.GetLocalizedStringWithFormats(kDayKey, std::span<const FormatArg>(&day, 1)));
        // With current day 3, days 1 and 2 are shown as passed, day 3 becomes _todayAward and
        // later days show neither tick nor mask.
        cell.ShowPassed(entry.day_id() < info.current_day_id());
        cell.SetAward(AwardItem::Parse(entry.rewards(0)), UIAwardItem::ValueTextFormat::PlusNumber, true);
        if (entry.day_id() != info.current_day_id()) continue;
        _todayAward = &cell;
        if (const engine::Ref<engine::SceneObject> icon = cell.GetImage()) {
            icon->SetName(std::to_string(cell.Award().id));
            _listImage.push_back(icon);
        }
    }
}

void UIDailyAwardController::ShowAdsReward(uint32_t currentDayId) {
    // The day id is also the row id in the bonus table.
    const auto row = MirelSDK::TableManager::Instance()->GetTableByID<TableDaily_Bonus>(static_cast<int>(currentDayId));
    const AwardItem award = StringUtils::StringToAward(row ? row->VAds_Rewards : "");
    if (_imageVadsAward) _imageVadsAward->SetSprite(Global::GetCurrencyRes(static_cast<uint32_t>(award.id), false));
    if (_txtBtnAds) {
        _txtBtnAds->SetText(LocaleConfigManager::Registered().GetLocalizedStringWithFormat(
            kAdsButtonKey, std::to_string(award.count)));
    }
}

void UIDailyAwardController::SetClaimEnabled(bool enabled) {
    if (_buttonConfirm) _buttonConfirm->SetActive(enabled);
    if (_disableButton) _disableButton->SetActive(!enabled);
}

// The button is switched off before the request goes out, so a second press cannot send another; a
// failure switches it on again. The window may be gone when the answer comes, hence the test of
// self.
void UIDailyAwardController::OnClaim() {
    SetClaimEnabled(false);
    ServerCMD::GetDailyAward([self = SelfRef<UIDailyAwardController>()](bool success, const ServerCMD::Rewards&) {
        if (!self) return;
        if (!success) return self->SetClaimEnabled(true);
        self->Claimed(false);
    });
}

void UIDailyAwardController::OnAdsClaim() {
    SetClaimEnabled(false);
    const GlobalHooks& hooks = Global::Hooks();
    // False both when no hook is set and when the hook declines; otherwise the claim button stays
    // off until OnAdsWatched.
    const bool playing = hooks.tryShowDailyAwardVideo &&
                         hooks.tryShowDailyAwardVideo([self = SelfRef<UIDailyAwardController>()] {
                             if (self) self->OnAdsWatched();
                         });
    if (playing) return;
    Global::ShowHint(kNoAdsKey);
    SetClaimEnabled(true);
}

void UIDailyAwardController::OnAdsWatched() {
    const GlobalHooks& hooks = Global::Hooks();
    if (!hooks.getDailyAwardVideoReward) return SetClaimEnabled(true);
    hooks.getDailyAwardVideoReward([self = SelfRef<UIDailyAwardController>()](bool granted) {
        if (!self) return;
        if (!granted) return self->SetClaimEnabled(true);
        // The advert's image flies only once its reward has been given.
        if (self->_imageVadsAward) {
            const engine::Ref<engine::SceneObject> image = self->_imageVadsAward->GetSceneObject();
            image->SetName(std::to_string(self->_todayAward ? self->_todayAward->Award().id : 0));
            self->_listImage.push_back(image);
        }
        self->Claimed(true);
    });
}

void UIDailyAwardController::Claimed(bool byAdvert) {
    if (!_todayAward) return;
    if (byAdvert && BtnAds) BtnAds->SetActive(false);
    _todayAward->ShowGot(true);
    SetClaimEnabled(false);
    StartRoutine(Closing(kClosingDelay));
}

engine::Routine UIDailyAwardController::Closing(float delay) {
    // The lock is held from the start of the delay until the flight's completion releases it.
    // _closingLock only observes it, so that OnDestroy can release it if the window goes away
    // earlier.
    const std::shared_ptr<InputLock> hold = InputLock::TakeShared();
    _closingLock = hold;
    co_await engine::Seconds{delay};
    // Hidden, not closed: the icons in _listImage belong to this window and are still the sources
    // of the copies.
    GetSceneObject()->SetActive(false);
    // The completion also runs when no effect window opens, so the lock is not left held. The null
    // target sends currency to its counters and items to the profile tab. With two currency icons
    // four copies fly, and the last finishes about 1.8 seconds later.
    UIAnimationController::CreateUIAnimation(_listImage, [self = SelfRef<UIDailyAwardController>(), hold] {
        if (self) self->CloseWindowWithinUIMgr(true);
        if (Global::Hooks().lobbyTopCountUp) Global::Hooks().lobbyTopCountUp();
        hold->Release();
    }, nullptr);
}

void UIDailyAwardController::OnDestroy() {
    if (const std::shared_ptr<InputLock> hold = _closingLock.lock()) hold->Release();
    for (const std::unique_ptr<UIDailyAward>& cell : _dailyAwards) cell->Dispose();
    _dailyAwards.clear();
    // Points into one of the cells just destroyed, so it is cleared together with them.
    _todayAward = nullptr;
    if (_fixAward) _fixAward->Dispose();
}
