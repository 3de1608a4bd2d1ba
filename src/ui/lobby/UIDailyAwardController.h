#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/common/InputLock.h"
#include "ui/lobby/UIAwardItem.h"
#include "ui/popup/UIPopupBase.h"

class DailyBonusInfo;

// The daily award "UIDailyAward" (layer Tips), opened by the popup queue: up to seven day cells with the
// days passed ticked, the fixed extra reward, and two ways to claim today's reward, plainly or after a
// rewarded video for an extra reward. After a claim the server accepted, input is off for 2 s, the
// window hides, the rewards fly to the top bar, and the window closes.
class UIDailyAwardController : public UIPopupBase {
public:
    class UIDailyAward;

    static constexpr const char* kWindowName = "UIDailyAward";
    static constexpr int kMaxDays = 7;
    static constexpr float kClosingDelay = 2;

    // The state to show, set by the popup rules before the window is queued.
    static inline std::shared_ptr<DailyBonusInfo> Info;

    UIDailyAwardController();
    ~UIDailyAwardController() override;

    // Fills the global hook the popup rules hand the state through, and empties it.
    static void InstallHooks();
    static void UninstallHooks();

    void MarkAutoPopup(bool) override {}
    void PrivateAwake() override;

    std::vector<std::unique_ptr<UIDailyAward>> _dailyAwards;
    UIDailyAward* _todayAward = nullptr;
    std::unique_ptr<UIAwardItem> _fixAward;
    engine::Ref<engine::SceneObject> _buttonConfirm;
    engine::Ref<engine::SceneObject> _disableButton;
    engine::Ref<engine::SceneObject> BtnAds;
    engine::Ref<engine::Text> _txtBtnAds;
    engine::Ref<engine::Image> _imageVadsAward;
    std::vector<engine::Ref<engine::SceneObject>> _listImage;
    bool _hasVidoAds = false;

protected:
    void _SetPopupInfo(const UIPopupManager::PopupData&) override {}
    void OnDestroy() override;

private:
    void FindDayCells(const engine::Ref<engine::SceneObject>& content);
    void ShowFixedReward(const engine::Ref<engine::SceneObject>& content);
    void FillFromInfo();
    void FillDays(const DailyBonusInfo& info);
    void ShowAdsReward(uint32_t currentDayId);
    void SetClaimEnabled(bool enabled);
    void OnClaim();
    void OnAdsClaim();
    void OnAdsWatched();
    // A claim the server accepted: today's tick and the closing, the advert button hidden after an advert.
    void Claimed(bool byAdvert);
    engine::Routine Closing(float delay);

    // The input lock of the closing, carried by its wait and then by the flight's completion: it goes
    // back with this window or with the effect window.
    std::weak_ptr<InputLock> _closingLock;
};

ENGINE_REGISTER_COMPONENT(UIDailyAwardController, "UIDailyAwardController")
