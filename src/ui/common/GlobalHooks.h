#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/utils/AwardItem.h"
#include "net/ui/GameUI.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "ui/common/PromotionPack.h"
#include "ui/popup/PopupOffers.h"

class DailyBonusInfo;
class RoomSolution;

namespace engine {
class Texture2D;
}

// What the game-wide UI helpers reach in windows and layers built later. Each is filled once by its
// owner at start-up; while one is empty its operation does nothing (and gives nothing).
struct GlobalHooks {
    using Callback = std::function<void()>;

    // UILobbyTopController.SetBtnBack of the cached lobby top bar.
    std::function<void(bool display, Callback action)> setLobbyTopBackBtn;
    // The reward panel with a list of awards, and with a list of server rewards.
    std::function<void(const std::vector<AwardItem>& awards, Callback onClickSure, const std::string& title,
                       const std::string& msg, const std::string& btnText, bool showBtnClose)>
        rewardPanelPopup;
    std::function<void(GameUI::RewardPanel panel)> rewardListPanelPopup;
    // UIPublicRewardPanelController.Popup: one award, the confirm and video actions, title, text, button
    // text, whether the video button shows, the video award text.
    std::function<void(const AwardItem& award, Callback onConfirm, Callback onVideo, const std::string& title,
                       const std::string& text, const std::string& btnText, bool showVideo,
                       const std::string& videoAwardText)>
        publicRewardPanelPopup;
    // UIAnimationController.CreateUIAnimation: flies the icons to the lobby counters (or to the target)
    // and calls back once all have landed. While it is empty, the flight ends at once.
    std::function<void(std::vector<engine::Ref<engine::SceneObject>> icons, engine::Ref<engine::SceneObject> target,
                       Callback onFinish)>
        createUIAnimation;
    // After a flight: the open lobby top bar counts up for one second (RefreshData(1, true)) and clears
    // its _banRefresh.
    Callback lobbyTopCountUp;
    // RedSpotSystem.SetEmailRedSpot.
    std::function<void(const GameUI::MailMap& mails)> setEmailRedSpot;
    // UIBoxItemToBuyNoticeController.GotoHomeShow.
    std::function<void(std::shared_ptr<RoomSolution> roomSolution, bool isOwn)> gotoHomeShow;
    // PromotionPackSubSystem's current pack of a kind; null when none is on offer.
    std::function<std::shared_ptr<PromotionPack>(PromotionPack::PackType type)> currentPromotionPack;
    // UIHomeShowController._isOwn of the open design show window.
    std::function<bool()> homeShowIsOwn;
    // UIDailyAwardController.Info: the daily bonus the daily-award window will show.
    std::function<void(std::shared_ptr<DailyBonusInfo> info)> dailyAwardInfo;
    // FaceBookSubSystem.RegisterLogin and UnRegisterLogin: listeners of Facebook login and bind results,
    // one per owner.
    std::function<void(const void* owner, std::function<void(bool success)> listener)> registerFacebookLogin;
    std::function<void(const void* owner)> unRegisterFacebookLogin;
    // FaceBookSubSystem.RegisterLogout and UnRegisterLogout: listeners of unbind results, one per owner.
    std::function<void(const void* owner, std::function<void(bool success)> listener)> registerFacebookLogout;
    std::function<void(const void* owner)> unRegisterFacebookLogout;
    // FaceBookSubSystem.Login (whether the game started it by itself) and Logout.
    std::function<void(bool isAuto)> facebookLogin;
    Callback facebookLogout;
    // NotificationSubsystem.IsNotificationOn and SetNotification: the player's reminder switch. While
    // empty the switch reads on.
    std::function<bool()> isNotificationOn;
    std::function<void(bool on)> setNotification;
    // FacebookPicMgr.GetFacebookPic: a player's profile picture by Facebook id, null when there is none.
    using FacebookPicCallback =
        std::function<void(const std::string& fbId, const std::shared_ptr<engine::Texture2D>& picture)>;
    std::function<void(const std::string& fbId, FacebookPicCallback callback)> getFacebookPic;
    // PromotionPackSubSystem.C2SGetConfigs: asks the server for the promotion bundles; the post-login load
    // does not wait for the reply.
    Callback promotionPackGetConfigs;
    // NewActivitySystem.UpDate: the activities' per-frame step, run by the post-login screen.
    Callback newActivityUpDate;
    // AdsSubsystem.Open = true: rewarded videos may be offered once the lobby has been shown.
    Callback openAds;
    // The ad policy at the daily award's placement: whether a rewarded video may be shown; showing one
    // (false when refused, else onWatched runs once it has been watched); and the server's advert reward,
    // which tells whether it was granted.
    std::function<bool()> canShowDailyAwardVideo;
    std::function<bool(Callback onWatched)> tryShowDailyAwardVideo;
    std::function<void(std::function<void(bool granted)> result)> getDailyAwardVideoReward;
    // The promotion packs, the piggy bank and the discount, for the popup rules.
    std::shared_ptr<PopupOffers> popupOffers;
};
