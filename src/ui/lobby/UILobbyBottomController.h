#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "ui/popup/UIPopupManager.h"
#include "ui/widgets/BtnSlider.h"
#include "ui/window/UIWindow.h"

// The lobby bottom bar "UILobbyBottom" (layer MainBottomBar): four tabs, each opening one full-screen
// window on layer Normal, a sliding indicator under the selected tab, and the mail badge on the profile
// tab. Its only argument is the tab to show first; without one the tab asked for last is shown again.
class UILobbyBottomController : public UIWindow {
public:
    enum class LOBBYBOTTOMCHILD { LobbyUI = 0, RateUI = 1, Shop = 2, Own = 3 };

    static constexpr const char* kWindowName = "UILobbyBottom";
    static constexpr const char* kTabPicturePath = "UI/Remote/Pic/UILobbyBottom/";
    static constexpr int kProfileGuide = 8400;

    // The click of every tab: tells the guide, then selects the tab unless it is selected already.
    void Btn_Click(const engine::Ref<engine::SceneObject>& button);
    // Destroys the shown tab window; leaving the voting tab fetches the next vote room when none is cached.
    void CloseLastUI();
    // The mail badge listener: shows or hides the badge of the open bottom bar.
    static void SetRedSpotPersonal(bool showRedSpot);
    // The room-list, voting and store tabs carry no badge: these do nothing.
    void SetRedSpotChapter() {}
    void SetRedSpotVote() {}
    void SetRedSpotShop() {}

    void OnOpenWindow(const UIWindowArgs& objs) override;
    void PrivateAwake() override;

    std::array<engine::Ref<engine::SceneObject>, 4> arrBtn;
    engine::Ref<engine::SceneObject> BtnLobby;
    engine::Ref<engine::SceneObject> BtnRate;
    engine::Ref<engine::SceneObject> BtnShop;
    engine::Ref<engine::SceneObject> BtnOwn;
    engine::Ref<engine::SceneObject> RedSpot;
    engine::Ref<engine::SceneObject> ObjBtnSlider;
    engine::Ref<UIWindow> nowShowUI;
    std::string nowSelectBtnName;
    LOBBYBOTTOMCHILD _lobbyBottomChild = LOBBYBOTTOMCHILD::LobbyUI;
    std::unique_ptr<BtnSlider> _btnSlider;

protected:
    void OnFrame(float dt) override;
    void OnDestroy() override;

private:
    // One tab: its button's name, slider position and window.
    struct Tab {
        const char* buttonName;
        int sliderIndex;
        const char* windowName;
    };

    static const Tab* FindTab(const std::string& buttonName);
    engine::Ref<engine::SceneObject> ButtonOf(LOBBYBOTTOMCHILD child) const;
    void SetTabPictures();
    void _SetGuide();

    bool _listeningBadge = false;
    engine::EventToken _badgeToken{};
    engine::Ref<UIPopupManager> _popups;
    engine::EventToken _popingEndToken{};
};

ENGINE_REGISTER_COMPONENT(UILobbyBottomController, "UILobbyBottomController")
