// The reward flows of the ad policy: the server reward of a video, the free item of a node and more
// copies after a purchase.
#include <array>

#include "analytics/BIBase.h"
#include "analytics/BIItemChangeReason.h"
#include "assets/LocaleConfigManager.h"
#include "framework/DebugUtil.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "framework/utils/StringUtils.h"
#include "game/DataVisiter.h"
#include "game/RoomManager.h"
#include "game/commands/ServerCMD.h"
#include "game/player/CachedItemData.h"
#include "game/player/Goods.h"
#include "game/player/UserData.h"
#include "monetisation/ads/AdsSubsystem.h"
#include "monetisation/ads/UIPublicGetRewardByAdsController.h"
#include "monetisation/ads/UIPublicGetRewardByAdsPlusTimeController.h"
#include "monetisation/ui/UIShopController.h"
#include "net/ui/UISeam.h"
#include "platform/prefs/Prefs.h"

using MirelSDK::DebugUtil;

namespace {

// These are keys, not display text: openOffer gets them through Localized, openResult gets them as
// they are.
constexpr const char* kFreeItemTitle = "&key.UI_VADSFREEITEM_POPUP_Title";
constexpr const char* kMoreTimesTitle = "&key.UI_VADSMORETIMES_POPUP_Title";

// The member pointer names the configuration column with the reward text, so the table can be
// constant while the value is read from the live configuration.
struct ServerReward {
    GamePosition position;
    RewardEventType eventType;
    std::string TableAdsConfig::*reward;
    const char* data1;
};

// The lookup takes the first match, so a placement should appear once. One that is not listed
// makes no request through GetWatchVideoServerReward.
constexpr std::array<ServerReward, 3> kServerRewards{{
    {GamePosition::OnCommitWatchAds, ROOM_AD, &TableAdsConfig::VAdsRoomRewards, ""},
    {GamePosition::InShopWatchAds, SHOP_AD, &TableAdsConfig::VAdsShopRewards, ""},
    {GamePosition::VotingAds, RATING_AD, &TableAdsConfig::VAdsRatingRewards, "rating_result"},
}};

std::string Localized(const std::string& key) {
    return LocaleConfigManager::Instance ? LocaleConfigManager::Instance->GetLocalizedString(key) : key;
}

// Without a locale manager the key itself is formatted; the keys passed here have no placeholder,
// so they come out unchanged.
std::string LocalizedWith(const std::string& key, int value) {
    return LocaleConfigManager::Instance ? LocaleConfigManager::Instance->GetLocalizedStringWithFormat(key, value)
                                         : DotNetFormat::Format(Culture::Invariant(), key, value);
}

// Anything but a bool holding true, an empty value included, counts as not granted.
bool Granted(const std::any& serverData) {
    const bool* granted = std::any_cast<bool>(&serverData);
    return granted && *granted;
}

}  // namespace

// openOffer and openResult are called without a null check, so a replacement set of screens must
// fill both; setGoodsCountShow is tested before use.
AdsSubsystem::RewardScreens AdsSubsystem::DefaultScreens() {
    return {.openOffer = &UIPublicGetRewardByAdsController::Open,
            .openResult = &UIPublicGetRewardByAdsPlusTimeController::Open,
            .setGoodsCountShow = nullptr};
}

// Item type 7 gives "ads_item_type_7_counter". The daily reset, the check in CanGotByWatchAds and
// the count after a video all build their key here.
std::string AdsSubsystem::ItemTypeCounterKey(int32_t itemType) {
    return DotNetFormat::Format(Culture::Invariant(), ITEM_TYPE_WATCH_ADS_COUNTER_KEY, std::to_string(itemType));
}

// Relies on TryShowRewardedVideo having stored the placement. Before a first video the member
// holds OnLoadingEnd, which has no row, so nothing is requested.
void AdsSubsystem::GetWatchVideoServerReward(GamePosition) {
    const auto found = std::find_if(kServerRewards.begin(), kServerRewards.end(),
                                    [this](const ServerReward& row) { return row.position == _lastVideoPosition; });
    if (found == kServerRewards.end()) return;
    const ServerReward row = *found;
    ServerCMD::RequestAward(row.eventType, [this, row](bool success) {
        if (!success) {
            UISeam::Get().ShowMsgBox({.title = "&key.UI_POPUP_FAILED_Title",
                                      .content = "&key.UI_POPUP_REWARDS_FAILED_Content",
                                      .sureBtnTxt = "&key.UI_BUTTON_OK",
                                      .clickSure = nullptr,
                                      .showBtnClose = true,
                                      .clickClose = nullptr,
                                      .canBackClose = true});
            return;
        }
        // The configuration is read when the server answers, so one that arrived after the request
        // is the one used.
        _ReportServerReward(_adsCfg ? (*_adsCfg).*row.reward : std::string(), row.data1);
    });
}

void AdsSubsystem::_ReportServerReward(const std::string& rewardText, const std::string& data1) const {
    const AwardItem award = StringUtils::StringToAward(rewardText);
    const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(award.id);
    const int64_t balance = UserData::Instance ? UserData::Instance->getRes(award.id) : 0;
    // The analytics entry carries the amount and the balance less that amount: an award of 50 with
    // 150 now held is reported as 50 and 100.
    BIItemChangeReason::SetData(BiEventHome::ITEM_CHANGE_REASON_ADS, BiEventHome::GAME_POSITION_NONE,
                                BIBase::GetBiItemType(award.id), award.count,
                                static_cast<uint64_t>(balance - static_cast<int64_t>(award.count)), 0,
                                BIBase::GetFunitureType(goods ? goods->itemType() : 0), 0, data1, "", "");
}

// For other placements no request is sent and the recall does not run, so a caller must not wait
// for it.
void AdsSubsystem::GetVideoReward(int32_t itemId, GamePosition position, Recall recall) {
    if (position == GamePosition::AfterPurchaseAds) {
        ServerCMD::GetBuyItemVideoReward(static_cast<uint32_t>(itemId), std::move(recall));
    } else if (position == GamePosition::DailyAwardAds) {
        ServerCMD::GetDailyVideoReward(std::move(recall));
    }
}

void AdsSubsystem::OnLackResAndNotWannaBuy(const std::shared_ptr<Goods>& goods, int32_t roomId, int32_t nodeId) {
    if (roomId < 1 || !goods || !CanGotByWatchAds(goods)) return;
    RoomManager* rooms = RoomManager::Instance;
    if (!rooms) return;
    // A node id below 1 means the caller named no node, so the room manager finds one by the item.
    const int32_t node = nodeId < 1 ? rooms->GetNodeIdWhereNotBuyItemOnIt(goods->itemID()) : nodeId;
    if (!rooms->IsItemReady(node)) return;
    // The callback shares ownership of goods, which keeps it alive until the video has been
    // watched. The 0 fills a room parameter that OnItemShortWatchAdsFinished leaves unused.
    _screens.openOffer(GamePosition::OnInHomeItemShort, goods->itemID(), Localized(kFreeItemTitle),
                       Localized("&key.UI_VADSFREEITEM_POPUP_Content"), Localized("&key.UI_VADSFREEITEM_POPUP_Tips"),
                       Localized("&key.UI_VADSFREEITEM_POPUP_BUTTON"),
                       [this, goods, node] { OnItemShortWatchAdsFinished(goods, 0, node); });
}

bool AdsSubsystem::CanGotByWatchAds(const std::shared_ptr<Goods>& goods) {
    // The gate must run before the item type counter is read below: it may trigger the daily
    // reset, which zeroes that counter as well.
    if (!goods || !goods->canGotByAds() || !CanShowRewardVideo(GamePosition::OnInHomeItemShort)) return false;
    if (GetRewardBufferCount() <= 0) {
        DebugUtil::Log("{0}.CanGotByWatchAds: no reward buffer count", engine::TypeName<AdsSubsystem>());
        return false;
    }
    const int watched = engine::Prefs::GetInt(ItemTypeCounterKey(goods->itemType()), 0);
    // A type with no videos counted passes without a look at its table row, so the first one is
    // allowed whatever Item_AdsTimes says.
    if (watched <= 0) return true;
    const TableRoom_ItemType* type = DataVisiter::Registered().GetTableItemType(goods->itemType());
    // With Item_AdsTimes at 3, counts 1 and 2 pass and 3 is refused. A type without a row has no
    // cap of its own.
    return !type || watched < type->Item_AdsTimes;
}

void AdsSubsystem::OnItemShortWatchAdsFinished(const std::shared_ptr<Goods>& goods, int32_t, int32_t nodeId) {
    const std::string key = ItemTypeCounterKey(goods->itemType());
    // This count per item type is separate from the placement counter raised in
    // _RewardedVideoCallBack; CanGotByWatchAds checks both limits. It is saved before the room
    // changes, so a later failure does not undo it.
    engine::Prefs::SetInt(key, engine::Prefs::GetInt(key, 0) + 1);
    engine::Prefs::Save();
    if (RoomManager::Instance) RoomManager::Instance->SetItemGotByAds(nodeId);
    _screens.openResult(goods->itemID(), false, true, kFreeItemTitle, "&key.UI_VADSFREETIMESSUCCEED_POPUP_Content");
}

void AdsSubsystem::OnBuyItemSuccess(int32_t itemId) {
    if (!CanShowRewardVideo(GamePosition::AfterPurchaseAds)) return;
    // The number appears just in the texts and is not sent to the server. Capturing it keeps the
    // result window in step with the offer, even if a new configuration arrives in between.
    const int times = _adsCfg ? _adsCfg->VAdsPurchaseTimes : 0;
    _screens.openOffer(GamePosition::AfterPurchaseAds, itemId, Localized(kMoreTimesTitle),
                       LocalizedWith("&key.UI_VADSMORETIMES_POPUP_Content", times), "",
                       LocalizedWith("&key.UI_VADSMORETIMES_POPUP_BUTTON", times), [this, itemId, times] {
                           GetVideoReward(itemId, GamePosition::AfterPurchaseAds,
                                          [this, itemId, times](const std::any& success) {
                                              // Called for a refusal too, as it tests the grant
                                              // itself. On success the owned count is refreshed
                                              // before the result window opens.
                                              GetVideoRewardFinished(success, itemId);
                                              if (!Granted(success)) return;
                                              _screens.openResult(
                                                  itemId, true, false, kMoreTimesTitle,
                                                  LocalizedWith("&key.UI_VADSMORETIMESSUCCEED_POPUP_Content",
                                                                times));
                                          });
                       });
}

void AdsSubsystem::GetVideoRewardFinished(const std::any& success, int32_t itemId) {
    if (Granted(success) && _screens.setGoodsCountShow) _screens.setGoodsCountShow(itemId);
}

void AdsSubsystem::PopupGem(int32_t currentRoomId, std::function<void()> onCancel) {
    UIShopController::PopupGem(currentRoomId, std::move(onCancel));
}

void AdsSubsystem::PopupCash(int32_t currentRoomId) {
    UIShopController::PopupCash(currentRoomId);
}
