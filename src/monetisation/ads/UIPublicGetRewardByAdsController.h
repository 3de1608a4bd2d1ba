#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "assets/deco/ResObject.h"
#include "monetisation/ads/GamePosition.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindowController.h"

// The offer of an item for a rewarded video. Its video button closes the window and then plays the
// video of the placement, running the policy's callback once the reward is earned; whether a video
// could play is not its concern. Its close button only closes. Both destroy the window.
class UIPublicGetRewardByAdsController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIPublicGetRewardByAds";

    // Opens the window for `itemId` and puts the texts in as they are (the caller localised them).
    static void Open(GamePosition pos, int32_t itemId, const std::string& title, const std::string& content,
                     const std::string& tips, const std::string& btnText, std::function<void()> onFinishedWatchAds);

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    void BtnVideo_Click();
    void BtnClose_Click();
    static void SetText(const engine::Ref<engine::Text>& label, const std::string& text);

    GamePosition _pos = GamePosition::OnLoadingEnd;
    int32_t _itemId = 0;
    std::function<void()> _onFinishedWatchAds;
    engine::Ref<engine::Text> _txtTitle;
    engine::Ref<engine::Text> _txtContent;
    engine::Ref<engine::Text> _txtTips;
    engine::Ref<engine::Text> _txtBtnVideo;
    engine::Ref<engine::SceneObject> _btnVideo;
    engine::Ref<engine::Image> _targetPropImage;
    engine::Ref<engine::SceneObject> _btnClose;
    std::shared_ptr<ResObject> _picture;
};

ENGINE_REGISTER_COMPONENT(UIPublicGetRewardByAdsController, "UIPublicGetRewardByAdsController")
