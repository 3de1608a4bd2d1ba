#pragma once

#include <functional>
#include <string>

#include "platform/engine/Ref.h"
#include "ui/common/PromotionPack.h"
#include "ui/PopupSubSystem.h"
#include "ui/window/UIWindow.h"

// Direct openings of the rate-us, like-us, bind-Facebook, contact-us and promotion-pack windows,
// outside the popup queue, all as PopupTip on layer Tips. Main thread only.
class UIInterface {
public:
    using Callback = std::function<void()>;

    static UIInterface& Instance();

    void ShowRateUsUI();
    void ShowLikeUsUI();
    void ShowBindFaceBook();
    void ShowContactUS(bool isAuto);
    // The current pack of `type` in its window; null when there is none, for another type, or (for the
    // activity pack) while the level pack window is cached.
    engine::Ref<UIWindow> ShowPromotionPack(PromotionPack::PackType type);
    void ShowNoWifiTipPanel(Callback retryCallback);
    void ShowToFacebookAwardsUI();
    void RateUsIOS();
    void ShowContactBF(Callback retryCallback) {}

private:
    void ShowPopupDirectly(const std::string& windowName, PopupSubSystem::PopupType type);
};
