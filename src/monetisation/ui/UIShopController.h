#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "assets/tables/rows/TableGame_Shop.h"
#include "assets/tables/rows/TableShop.h"
#include "framework/scene/UISceneObjectWrapper.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/lobby/UIAwardItem.h"
#include "ui/window/UIWindowController.h"

// The shop window "UIShop" (popup tip, layer Tips) with two pages: gem packs bought with real money
// through the store, and cash and energy offers bought with gems through the game server. The rows are
// built once per window, so bonuses and prices are those of the moment it was created; closing destroys
// it. Every opening first finishes or re-claims store purchases left pending.
class UIShopController : public UIWindowController {
public:
    using Action = std::function<void()>;

    static constexpr const char* kWindowName = "UIShop";

    // The highlight marks of a row, by the row's best-deal value.
    enum class ItemType { Cheap = 1, Popular = 2, OnSale = 3 };

    // The child paths that fill one list's rows.
    struct ItemIniter {
        std::string txtNum;
        std::string txtPrice;
        std::string btnBuy;
        std::string icon;
        std::map<ItemType, std::string> goTypeMarks;
    };

    // One row over its cloned template.
    class ShopItem : public UISceneObjectWrapper {
    public:
        // A gem pack with its discount bonus.
        ShopItem(engine::Ref<engine::SceneObject> item, const ItemIniter& initer, const TableShop& row, int bonus);
        // A cash or energy offer.
        ShopItem(engine::Ref<engine::SceneObject> item, const ItemIniter& initer, const TableGame_Shop& row);

        engine::Ref<engine::Text> _txtPrice;
        engine::Ref<engine::Text> _txtNum;
        engine::Ref<engine::Image> _icon;
        std::map<ItemType, engine::Ref<engine::SceneObject>> _goTypeMarks;

    private:
        ShopItem(engine::Ref<engine::SceneObject> item, const ItemIniter& initer);
        void ShowMark(int bestDeal);
    };

    engine::Ref<engine::SceneObject> _goGemItemTemp;
    engine::Ref<engine::SceneObject> _goAdsItemTemp;
    engine::Ref<engine::SceneObject> _goCashItemTemp;
    engine::Ref<engine::SceneObject> _goEnegyItemTemp;
    ItemIniter _gemItemIniter;
    ItemIniter _cashItemIniter;
    ItemIniter _enegyItemIniter;
    engine::Ref<engine::SceneObject> _goGemPage;
    engine::Ref<engine::SceneObject> _goCashPage;
    engine::Ref<engine::Toggle> _toggleGem;
    engine::Ref<engine::Toggle> _toggleCash;
    static inline int _popUpRoomId = 0;
    Action _onCancel;
    // The video row; none without an ad configuration.
    std::unique_ptr<UIAwardItem> _adsItem;

    // The shop on its gem page; `onCancel` replaces the close action.
    static void PopupGem(int currentRoomId, Action onCancel = nullptr);
    // The shop on its cash page; the close action stays.
    static void PopupCash(int currentRoomId);

    void _ChangeGemPage(bool setToggle);
    void _ChangeCashPage(bool setToggle);

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;

protected:
    void OnDestroy() override;

private:
    static engine::Ref<UIShopController> Open(int currentRoomId);
    static void ShowPage(const engine::Ref<engine::Toggle>& toggle, const engine::Ref<engine::SceneObject>& page,
                         const engine::Ref<engine::Toggle>& otherToggle,
                         const engine::Ref<engine::SceneObject>& otherPage, bool setToggle);
    void _SetData();
    void AddGemRows();
    void AddCashAndEnergyRows();
    // The row granting the configured reward for a rewarded video, its availability fixed now.
    void AddVideoRow();
    static void OnVideoClick(bool available);
    // The gem purchase of a cash or energy offer, after the player confirms it.
    static void BuyWithGems(const TableGame_Shop& row);
    static void OnConfirmedBuy(const TableGame_Shop& row, const std::string& successText);
};

ENGINE_TYPE_NAME(UIShopController::ShopItem, "UIShopController.ShopItem")
ENGINE_REGISTER_COMPONENT(UIShopController, "UIShopController")
