/*
 * Drives windows from lifecycle events and connects the hooks that lower layers call into the UI
 * through. Init fills those hooks and subscribes to room commits, and Release undoes both. Between
 * them, resource readiness and logout both lead to the login window, while a commit opens the
 * result panel only if it matches the current room.
 */
#include "ui/UISubSystem.h"

#include "framework/DebugUtil.h"
#include "game/RoomManager.h"
#include "platform/engine/Lifecycle.h"
#include "ui/RedSpotSystem.h"
#include "ui/common/WindowGameUI.h"
#include "ui/loading/UIGameLoadOnLoginOver.h"
#include "ui/loading/UILoginController.h"
#include "ui/lobby/UIAnimationController.h"
#include "ui/lobby/UIDailyAwardController.h"
#include "ui/lobby/UILobbyTopController.h"
#include "ui/lobby/UIPublicRewardPanelController.h"
#include "ui/window/UIManager.h"

void UISubSystem::Init() {
    WindowGameUI::Install();
    UIPublicRewardPanelController::InstallHooks();
    UILobbyTopController::InstallHooks();
    UIAnimationController::InstallHooks();
    UIDailyAwardController::InstallHooks();
    RedSpotSystem::InstallHooks();
    if (RoomManager* rooms = GlobalSystem<RoomManager>::Instance) {
        // The callback holds a bare this, so the token must be kept and the listener removed in
        // Release before this object goes away.
        _roomCommitToken = rooms->AddOnRoomCommit([this] { OnRoomCommit(); });
    }
}

void UISubSystem::Release() {
    if (RoomManager* rooms = GlobalSystem<RoomManager>::Instance) rooms->RemoveOnRoomCommit(_roomCommitToken);
    // The hooks are emptied in the reverse of the order Init filled them.
    RedSpotSystem::UninstallHooks();
    UIDailyAwardController::UninstallHooks();
    UIAnimationController::UninstallHooks();
    UILobbyTopController::UninstallHooks();
    UIPublicRewardPanelController::UninstallHooks();
    WindowGameUI::Uninstall();
}

void UISubSystem::OnGameResReady() {
    MirelSDK::DebugUtil::Log("step {0}.OnGameResReady begin", engine::TypeName<UISubSystem>());
    OpenLogin();
    MirelSDK::DebugUtil::Log("step {0}.OnGameResReady end", engine::TypeName<UISubSystem>());
}

void UISubSystem::OnRoomCommit() {
    const RoomManager* rooms = GlobalSystem<RoomManager>::Instance;
    if (!rooms) return;
    const RoomRecord* record = rooms->GetLastCommitRoomRecord();
    const uint32_t committed = record ? record->room_id() : 0;
    const uint32_t current = rooms->GetCurrentRoomId();
    // The record is tested separately because a missing one is reported as room 0, which would
    // otherwise match a current room id of 0.
    if (!record || committed != current) {
        MirelSDK::DebugUtil::LogError(
            "UISubSystem.OnRoomCommit: room{0} is not same as current room{1} in room manager", committed,
            current);
        return;
    }
    UIManager::Instance()->OpenWindow(kCommitResultWindow, UIWindowType::PopupTip,
                                      UIWindowLayer::TipsHasGuide);
}

void UISubSystem::OnLogin() {}

void UISubSystem::OnLogout() {
    if (UIGameLoadOnLoginOver::instance) engine::Destroy(UIGameLoadOnLoginOver::instance);
    // Clearing has to come before OpenLogin, or the new login window would be cleared along with
    // the rest.
    UIManager::Instance()->ClearAllWindows();
    OpenLogin();
}

void UISubSystem::OpenLogin() {
    UIManager::Instance()->OpenWindow(kLoginWindow, UIWindowType::PopupTip, UIWindowLayer::None);
}
