#pragma once

#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "ui/prompts/UIPromptWindow.h"

// The rate-us prompt "UIRateUs": five stars send the player to the store page and end the prompt for
// good; one to four stars lead to the support conversation while the network is up (the prompt ends
// then too), and simply close without it.
class UIRateUsController : public UIPromptWindow {
public:
    static constexpr const char* kWindowName = "UIRateUs";

    UIRateUsController();

    void PrivateAwake() override;

    std::vector<engine::Ref<engine::SceneObject>> _stars;
    std::vector<engine::Ref<engine::SceneObject>> _fullStars;
    int _maxStarCount = 5;
    bool _checking = false;

private:
    void OnFiveStars();
    void OnFewStars();
};

ENGINE_REGISTER_COMPONENT(UIRateUsController, "UIRateUsController")
