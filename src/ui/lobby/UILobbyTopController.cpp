/*
 * Shows the player's rating and balances and keeps them current: a resource update from UserData
 * runs RefreshData, which writes the values at once or starts CountUp. Other code reaches the bar
 * through global hooks and static icon lookups, which find the window on each call and cope
 * without it. _banRefresh holds back ordinary refreshes until the count-up hook forces one and
 * clears it. The listener added in OnOpenWindow is removed in OnCloseWindow, and _listening keeps
 * the two in balance.
 */
#include "ui/lobby/UILobbyTopController.h"

#include <charconv>
#include <cmath>

#include "framework/text/NumberFormat.h"
#include "game/player/ShopMonetisation.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

// A window the manager returns counts only while mIsOpen is set. Otherwise the result is an empty
// reference, which callers must test.
engine::Ref<UILobbyTopController> UILobbyTopController::OpenBar() {
    const engine::Ref<UILobbyTopController> bar = UIManager::Instance()->GetOpenedWindow<UILobbyTopController>();
    return bar && bar->mIsOpen ? bar : engine::Ref<UILobbyTopController>();
}

void UILobbyTopController::InstallHooks() {
    GlobalHooks& hooks = Global::Hooks();
    hooks.setLobbyTopBackBtn = [](bool display, Callback action) {
        // Looks the window up by name and does not test mIsOpen, unlike OpenBar, so the back
        // button can be set on a bar that is not open.
        if (const auto bar = UIManager::Instance()->GetUIWindow<UILobbyTopController>(kWindowName))
            bar->SetBtnBack(display, std::move(action));
    };
    hooks.lobbyTopCountUp = [] {
        const engine::Ref<UILobbyTopController> bar = OpenBar();
        if (!bar) return;
        // Forced, because the bar may still be frozen when the rewards land. The freeze is lifted
        // right after, even if the bar is inactive and no count starts.
        bar->RefreshData(1, true);
        bar->_banRefresh = false;
    };
}

void UILobbyTopController::UninstallHooks() {
    Global::Hooks().setLobbyTopBackBtn = nullptr;
    Global::Hooks().lobbyTopCountUp = nullptr;
}

// With a point as the decimal sign, 4.5 gives "4.50" and 0.5 gives ".50".
std::string UILobbyTopController::FormatRating(float rating) {
    return NumberFormat::Format(Culture::Current(), rating, ".00");
}

void UILobbyTopController::PrivateAwake() {
    const engine::Ref<engine::SceneObject> top = GetItem("Top");
    // The callback is read at the moment of the press, so SetBtnBack can replace it without
    // binding the button again.
    BtnBack = BindEvent("Top/BtnBack", [self = SelfRef<UILobbyTopController>()](auto) {
        if (self && self->_backClick) self->_backClick();
    });
    // The energy and cash buttons share this handler: both open the cash popup.
    const auto openCash = [](auto) { ShopMonetisation::Get().PopupCash(0); };
    BtnKey = BindEvent("Top/BtnKey/Button", openCash);
    BtnCash = BindEvent("Top/BtnCash/Button", openCash);
    BtnDiamond = BindEvent("Top/Btndiamond/Button", [](auto) { ShopMonetisation::Get().PopupGem(0, nullptr); });
    BtnRate = FindObj("Top/BtnRate/BtnRate");
    IconKey = FindObj("Top/BtnKey/BtnRate");
    IconCash = FindObj("Top/BtnCash/BtnRate");
    IconDiamond = FindObj("Top/Btndiamond/BtnRate");
    BtnRateTxt = GetItem<engine::Text>("Top/BtnRate/Text");
    BtnKeyTxt = GetItem<engine::Text>("Top/BtnKey/Text");
    BtnCashTxt = GetItem<engine::Text>("Top/BtnCash/Text");
    BtndiamondTxt = GetItem<engine::Text>("Top/Btndiamond/Text");
    _cashIcon = GetItem("Top/BtnCash/BtnRate");
    _gemIcon = GetItem("Top/Btndiamond/BtnRate");
    if (top && Global::IsQiLiuHai()) {
        const engine::Ref<engine::Transform> transform = top->GetTransform();
        // The offset is taken from the current position, so this must run once for each bar; a
        // second run would shift it again.
        transform->SetLocalPosition(transform->LocalPosition() - Global::IphoneXoffset);
    }
}

void UILobbyTopController::OnOpenWindow(const UIWindowArgs&) {
    // Comes before the listener check, so a reopened bar is redrawn as well, unless it is frozen.
    RefreshData(-1, false);
    // Reopening the open bar must not add a second listener.
    if (_listening) return;
    // _listening is set only after a real registration, so if there is no UserData yet the next
    // opening tries again.
    if (UserData* user = GlobalSystem<UserData>::Instance) {
        _resourceToken = user->RegisterOnUserResourceUpdate([self = SelfRef<UILobbyTopController>()] {
            if (self) self->RefreshData();
        });
        _listening = true;
    }
}

void UILobbyTopController::OnCloseWindow(bool) {
    UnregisterBalanceListener();
}

// The flag makes a second call do nothing. It is cleared even when UserData is gone, since there
// is then nothing left to unregister from.
void UILobbyTopController::UnregisterBalanceListener() {
    if (!_listening) return;
    if (UserData* user = GlobalSystem<UserData>::Instance) user->UnRegisterOnUserResourceUpdate(_resourceToken);
    _listening = false;
}

void UILobbyTopController::RefreshData(float animTime, bool force) {
    if (_banRefresh && !force) return;
    if (animTime > 0) {
        // An inactive or disabled bar starts no count and keeps its old numbers until a later
        // refresh.
        if (IsActiveAndEnabled()) StartRoutine(CountUp(animTime));
        return;
    }
    ShowAll();
}

void UILobbyTopController::ShowAll() {
    const UserData* user = GlobalSystem<UserData>::Instance;
    if (BtnRateTxt) BtnRateTxt->SetText(FormatRating(user ? user->AverageRating() : 0.0f));
    ShowBalances(CurrentBalances());
}

UILobbyTopController::Balances UILobbyTopController::CurrentBalances() {
    const UserData* user = GlobalSystem<UserData>::Instance;
    if (!user) return {};
    return {user->Energy(), user->Cash(), user->Gem()};
}

void UILobbyTopController::ShowBalances(const Balances& balances) {
    SetNumber(BtnKeyTxt, balances.energy);
    SetNumber(BtnCashTxt, balances.cash);
    SetNumber(BtndiamondTxt, balances.gem);
}

void UILobbyTopController::SetNumber(const engine::Ref<engine::Text>& text, int64_t value) {
    if (text) text->SetText(std::to_string(value));
}

// Reads back what SetNumber wrote, and the whole text must be a number: "1250" gives 1250, while
// empty text, "1,250" or a value too large for 64 bits gives 0.
int64_t UILobbyTopController::ShownNumber(const engine::Ref<engine::Text>& text) {
    if (!text) return 0;
    const std::string& shown = text->GetText();
    int64_t value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return error == std::errc() && end == shown.data() + shown.size() ? value : 0;
}

engine::Routine UILobbyTopController::CountUp(float animTime) {
    // The count starts from the numbers on screen, because UserData may already hold the new
    // balances.
    const Balances start{ShownNumber(BtnKeyTxt), ShownNumber(BtnCashTxt), ShownNumber(BtndiamondTxt)};
    const auto along = [animTime](double t, int64_t from, int64_t to) {
        // Fast at first, then slowing. Halfway through, (0.5 - 1)^3 + 1 = 0.875, so a count from
        // 100 to 200 already shows 187, the fraction being cut off. RefreshData lets only positive
        // times through, so the division holds.
        const double eased = std::pow(t / animTime - 1.0, 3.0) + 1.0;
        return static_cast<int64_t>(static_cast<double>(to - from) * eased + static_cast<double>(from));
    };
    for (float t = 0; t <= animTime;) {
        // Read again on each frame, so a balance that changes during the count is followed.
        const Balances target = CurrentBalances();
        ShowBalances({along(t, start.energy, target.energy), along(t, start.cash, target.cash),
                      along(t, start.gem, target.gem)});
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The last frame usually falls short of the full time, so the exact balances are written here,
    // along with the rating.
    ShowAll();
}

// The action is replaced even when the button is hidden, so passing false and null also drops the
// old callback and what it captured.
void UILobbyTopController::SetBtnBack(bool display, Callback action) {
    if (BtnBack) BtnBack->SetActive(display);
    _backClick = std::move(action);
}

void UILobbyTopController::SetBtnAddState(bool show) {
    // These are the "Button" children, so hiding them leaves the icons and numbers in place.
    for (const auto& button : {BtnKey, BtnCash, BtnDiamond}) {
        if (button) button->SetActive(show);
    }
}

engine::Ref<engine::SceneObject> UILobbyTopController::CurrencyIcon(UserData::ResourceType type) {
    const engine::Ref<UILobbyTopController> bar = OpenBar();
    if (!bar || !bar->_cashIcon) return {};
    if (type == UserData::ResourceType::Cash) return bar->_cashIcon;
    if (type == UserData::ResourceType::Gem) return bar->_gemIcon;
    return {};
}

// Uses Position, not LocalPosition, so the shift PrivateAwake may give to "Top" is counted in.
glm::vec3 UILobbyTopController::GetIconPosition(UserData::ResourceType type) {
    const engine::Ref<engine::SceneObject> icon = CurrencyIcon(type);
    return icon ? icon->GetTransform()->Position() : glm::vec3(0);
}

glm::vec2 UILobbyTopController::GetIconRectSizeDelta(UserData::ResourceType type) {
    const engine::Ref<engine::SceneObject> icon = CurrencyIcon(type);
    const engine::Ref<engine::RectTransform> rect = icon ? engine::RectTransform::Of(icon) : nullptr;
    return rect ? rect->SizeDelta() : glm::vec2(0);
}
