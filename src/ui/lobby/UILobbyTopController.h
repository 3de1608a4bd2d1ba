#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/player/UserData.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindowController.h"

// The lobby top bar "UILobbyTop" (layer MainTopBar): the average design rating, the energy, cash and gem
// balances with their "+" buttons, and an optional back button. Every balance change redraws it unless
// it is frozen (_banRefresh) while a reward flies to it; RefreshData with a time counts the numbers up.
class UILobbyTopController : public UIWindowController {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kWindowName = "UILobbyTop";

    // Shows the current values at once (animTime <= 0) or counts up to them over animTime seconds;
    // ignored while frozen unless forced.
    void RefreshData(float animTime, bool force);
    void RefreshData() { RefreshData(-1, false); }
    void SetBtnBack(bool display, Callback action);
    void SetBanRefresh(bool banRefresh) { _banRefresh = banRefresh; }
    void SetBtnAddState(bool show);

    // The cash or gem icon of the open bar; zero for any other type or without the bar.
    static glm::vec3 GetIconPosition(UserData::ResourceType type);
    static glm::vec2 GetIconRectSizeDelta(UserData::ResourceType type);
    // Fills the global hooks other layers reach the bar through, and empties them.
    static void InstallHooks();
    static void UninstallHooks();
    // A rating in the pattern ".00": two decimals, no digit before the point below 1.
    static std::string FormatRating(float rating);

    void OnOpenWindow(const UIWindowArgs& objs) override;
    void OnCloseWindow(bool destroy) override;
    void PrivateAwake() override;

    engine::Ref<engine::SceneObject> BtnBack;
    engine::Ref<engine::SceneObject> BtnRate;
    engine::Ref<engine::SceneObject> IconKey;
    engine::Ref<engine::SceneObject> IconCash;
    engine::Ref<engine::SceneObject> IconDiamond;
    engine::Ref<engine::SceneObject> BtnKey;
    engine::Ref<engine::SceneObject> BtnCash;
    engine::Ref<engine::SceneObject> BtnDiamond;
    engine::Ref<engine::Text> BtnRateTxt;
    engine::Ref<engine::Text> BtnKeyTxt;
    engine::Ref<engine::Text> BtnCashTxt;
    engine::Ref<engine::Text> BtndiamondTxt;
    engine::Ref<engine::SceneObject> _cashIcon;
    engine::Ref<engine::SceneObject> _gemIcon;
    bool _banRefresh = false;
    Callback _backClick;

private:
    struct Balances {
        int64_t energy = 0;
        int64_t cash = 0;
        int64_t gem = 0;
    };

    static engine::Ref<UILobbyTopController> OpenBar();
    // The icon the flight aims at for the type, or none.
    static engine::Ref<engine::SceneObject> CurrencyIcon(UserData::ResourceType type);
    static Balances CurrentBalances();
    static int64_t ShownNumber(const engine::Ref<engine::Text>& text);
    static void SetNumber(const engine::Ref<engine::Text>& text, int64_t value);
    void ShowAll();
    void ShowBalances(const Balances& balances);
    engine::Routine CountUp(float animTime);
    void UnregisterBalanceListener();

    bool _listening = false;
    engine::EventToken _resourceToken{};
};

ENGINE_REGISTER_COMPONENT(UILobbyTopController, "UILobbyTopController")
