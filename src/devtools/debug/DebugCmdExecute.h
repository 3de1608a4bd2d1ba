#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/engine/Routine.h"

// The client-side debug commands that the debug panel's rows call by name. Each needs the subsystems it
// drives to be registered; a missing one throws std::logic_error to the caller. Main thread only.
class DebugCmdExecute {
public:
    // The values a row passes: none, one or two. A command reads the values it takes; one it is not
    // given reads as 0, and values it does not take are ignored.
    using Values = std::span<const int32_t>;
    using Command = std::function<void(Values)>;

    // The command of that name; null when there is none.
    static const Command* Find(std::string_view name);

    // The last states the two room toggles set; both true at start.
    static inline bool lightEnable = true;
    static inline bool reflectionProbEnable = true;

    static void ControlCamera();
    // Loads the room; once its model is ready (items not awaited) the decorating screen opens.
    static void OpenRoom(uint32_t roomId);
    static void ReLoadLivingRoomList();
    static void ReLoadVotingRoomList();
    static void ReLoadPastRoomList();
    // Server command 106 for each cached voting room, in list order.
    static void SetVotingFinished();
    static void GetBagAll();
    // Server command 104 with the experience sum of the player's level plus `steps`, clamped to the
    // level rows.
    static void LevelUp(int32_t steps);
    static void ClearPopupInterval();
    static void ShowOrHideID();
    static void ToggleCurrentRoomLight();
    static void ToggleCurrentRoomReflectionProb();
    // Deletes every stored setting but the payment and credit journals, and every stored credential.
    static void ClearLocalStorage();
    static void PurchaseProduct(int32_t shopId);
    static void ResetAds();
    static void TryShowInterstitial();
    static void TryShowRewardedVideo();
    static void FinishAllGuide();
    static void OpenLikeUsWindow();
    static void OpenRateUsWindow();
    static void OpenBindFBWindow();
    // Asks first; confirming deletes the downloaded resources and quits.
    static void DelAllDynRes();
    static void DelGuide();
    static void SetRenderTextureAntiAliasing(int32_t level);
    static void Logout();
    static void BuyCurrentConditionalPack();
    static void BuyCurrentActivityPack();

    static constexpr uint32_t kSetExperienceCmd = 104;
    static constexpr uint32_t kFinishVotingCmd = 106;

private:
    static engine::Routine _CoOpenRoomWhenReady();
};
