/*
 * Waking binds one button per star and turns its light off; a tap then takes one of two routes,
 * the store for the top star or support for the rest. Both routes close the window, but they
 * differ in when they mark the prompt finished.
 */
#include "ui/prompts/UIRateUsController.h"

#include <string>

#include "framework/GamePauseManager.h"
#include "net/api/APIManager.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "ui/common/UIInterface.h"
#include "ui/loading/RoomcraftCommon.h"

namespace {

// Stars count from 1: star 3 gives a path ending in "Star_3/StarButton".
std::string StarPath(int star) {
    return "BaseBoard/StarsEvalutionButtonGroup/Star_" + std::to_string(star) + "/StarButton";
}

}  // namespace

UIRateUsController::UIRateUsController()
    : UIPromptWindow(PopupSubSystem::PopupType::RateUs, BiEventHome::GAME_EVENT_RATE_US_POP,
                     BiEventHome::GAME_EVENT_RATE_US_CLOSE) {}

void UIRateUsController::PrivateAwake() {
    AwakePrompt("BaseBoard/CloseButton");
    for (int star = 1; star <= _maxStarCount; ++star) {
        const std::string path = StarPath(star);
        // Only this flag is captured: false for stars 1 to 4, true for 5.
        const bool five = star == _maxStarCount;
        _stars.push_back(BindEvent(path, [self = SelfRef<UIRateUsController>(), five](auto) {
            if (!self) return;
            if (five) {
                self->OnFiveStars();
            } else {
                self->OnFewStars();
            }
        }));
        const engine::Ref<engine::SceneObject> light = GetItem(path + "/StarLight");
        if (light) light->SetActive(false);
        // A missing light is stored as well, which keeps both lists aligned: star 3 is at index 2
        // in each.
        _fullStars.push_back(light);
    }
}

void UIRateUsController::OnFiveStars() {
    SendEvent(BiEventHome::GAME_EVENT_RATE_US_5);
    // Registered before the store opens, so the reason is already known when the game is left.
    if (GamePauseManager::Instance)
        GamePauseManager::Instance->RegisterPauseReason(GamePauseManager::PauseReasonMask::RateUs);
    RoomcraftCommon::RoomcraftCommon::Instance().OpenAppStore();
    if (const auto save = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>())
        save->CommonData().RateUs(true);
    if (PopupSubSystem::Instance) PopupSubSystem::Instance->Finished(_popupType);
    CloseDestroying();
}

void UIRateUsController::OnFewStars() {
    // Copied because the window is destroyed on the next line, while the type is still needed
    // after it.
    const PopupSubSystem::PopupType type = _popupType;
    CloseDestroying();
    // Leaving before Finished means that a low rating given offline does not end the prompt.
    if (!MirelSDK::APIManager::Instance()->HasNetwork()) return;
    if (PopupSubSystem::Instance) PopupSubSystem::Instance->Finished(type);
    UIInterface::Instance().ShowContactUS(true);
}
