#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "ui/prompts/UIPromptWindow.h"

// The like-us prompt "UILikeUs": the like button opens the game's Facebook page (in the Facebook app when
// it is installed, else in the browser), records the like, asks the server for the like reward and
// closes the window a second later, whether or not the reward has come. Only the first tap counts.
class UILikeUsController : public UIPromptWindow {
public:
    static constexpr const char* kWindowName = "UILikeUs";
    static constexpr float kClosingDelay = 1;

    UILikeUsController();

    void PrivateAwake() override;

private:
    void OnLike();
    static void OpenPage();
    // The reward's answer; the window may be gone by then.
    static void OnLikeReward(bool success);

    bool _liked = false;
};

ENGINE_REGISTER_COMPONENT(UILikeUsController, "UILikeUsController")
