#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/utils/AwardItem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/lobby/UIAwardItem.h"
#include "ui/window/UIWindowController.h"

// The common reward dialog "UIPublicRewardPanel" (layer Tips): one reward, a confirm button (or a
// confirm-and-watch-an-advert button) and a close button. Confirming or closing destroys the panel, runs
// the sure action and flies the reward's icon to the top bar, which then counts up; the advert action
// runs after the flight, only when confirmed from the advert button.
class UIPublicRewardPanelController : public UIWindowController {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kWindowName = "UIPublicRewardPanel";
    static constexpr const char* kVadsButtonKey = "&key.UI_VADSRATING_POPUP_BUTTON";

    // One award; nothing is filled when the window cannot be had or the award is absent.
    static void Popup(const std::optional<AwardItem>& awardItem, Callback onClickSure, Callback onClickBtnAds,
                      const std::string& title, const std::string& msg, const std::string& btnText,
                      bool showAdsBtn, const std::string& vadsAward);
    // The first award of a server reward list; nothing is filled for an empty list.
    static void Popup(const std::vector<AwardItem>& items, Callback onClickSure, const std::string& title,
                      const std::string& msg, const std::string& btnText, bool showBtnClose);
    // Fills the global hooks other layers reach the panel through, and empties them.
    static void InstallHooks();
    static void UninstallHooks();

    void Init(const AwardItem& award, Callback sureCall, const std::string& title, const std::string& msg,
              const std::string& btnText);
    void PrivateAwake() override;

    engine::Ref<engine::SceneObject> BtnSure;
    engine::Ref<engine::SceneObject> BtnAds;
    engine::Ref<engine::SceneObject> BtnClose;
    engine::Ref<engine::Text> _txtVads;
    engine::Ref<engine::Image> _imageVads;
    Callback _sureCall;
    Callback _btnAdsCall;
    engine::Ref<engine::SceneObject> _goAward;
    engine::Ref<engine::SceneObject> _rewardFurniture;
    std::unique_ptr<UIAwardItem> _uiAwardItem;
    engine::Ref<engine::Text> _txtTitle;
    engine::Ref<engine::Text> _txtMsg;
    engine::Ref<engine::Text> _txtOk;
    std::string _strVadsReward;

protected:
    void OnDestroy() override;

private:
    static engine::Ref<UIPublicRewardPanelController> Open();
    static void SetLocalised(const engine::Ref<engine::Text>& text, const std::string& key);
    void SetVadsTexts();
    void OnConfirm();
    void OnClose();
    // Destroys the panel, runs the sure action and flies the icon; `afterFlight` runs once it has landed.
    void Finish(Callback afterFlight);
};

ENGINE_REGISTER_COMPONENT(UIPublicRewardPanelController, "UIPublicRewardPanelController")
