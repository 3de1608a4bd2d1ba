/*
 * Adds up frame time while logged in and reads the network flag once per interval; without network
 * it shows a message box whose confirm button logs the game out.
 */
#include "net/HeartBeatSubSystem.h"

#include "framework/Main.h"
#include "net/api/APIManager.h"
#include "net/ui/UISeam.h"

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
    // Drops the overshoot: at 9.99 s a frame of 0.05 s gives 10.04 s, one check, then 0.
    _currentTime = 0.0f;
    if (MirelSDK::APIManager::Instance()->HasNetwork()) return;
    AskToLogout();
}

void HeartBeatSubSystem::AskToLogout() {
    UISeam::Get().ShowMsgBox({.title = kTitle,
                              .content = kContent,
                              .sureBtnTxt = COMMON_BUTTON_OK,
                              .clickSure =
                                  [] {
                                      // Looked up when the button is pressed; without a game
                                      // nothing happens.
                                      if (Game* game = Main::Game()) game->Logout();
                                  },
                              .showBtnClose = true,
                              .canBackClose = true});
}
