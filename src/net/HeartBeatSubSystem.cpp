#include "net/HeartBeatSubSystem.h"

#include "framework/Main.h"
#include "net/account/MsgBoxSeam.h"
#include "net/api/APIManager.h"

namespace {

constexpr const char* kTitle = "&key.UI_NTWORKXNET_TItle";
constexpr const char* kContent = "&key.UI_NTWORKXNET_Content";
constexpr const char* COMMON_BUTTON_OK = "&key.UI_BUTTON_OK";

}  // namespace

void HeartBeatSubSystem::OnLogin() {
    _login = true;
}

void HeartBeatSubSystem::OnLogout() {
    _login = false;
}

void HeartBeatSubSystem::Update(float deltaTime) {
    if (!_login) return;
    _currentTime += deltaTime;
    if (_currentTime < HeartbeatInterval) return;
    _currentTime = 0.0f;
    if (MirelSDK::APIManager::Instance()->HasNetwork()) return;
    AskToLogout();
}

void HeartBeatSubSystem::AskToLogout() {
    MsgBoxSeam::ShowMsgBox(
        kTitle, kContent, COMMON_BUTTON_OK,
        [] {
            if (Game* game = Main::Game()) game->Logout();
        },
        true, nullptr, true);
}
