#pragma once

#include <memory>
#include <string>

#include "GameFixture.h"
#include "assets/CustomDownloadSubsystem.h"
#include "assets/NewDecoAssetManager.h"
#include "net/api/APIManager.h"
#include "screens/picker/PickerScreenFixture.h"
#include "support/UIServerFixture.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/lobby/UILobbyTopController.h"

// The lobby's bars over the shipped templates against the local server, logged in, with the two
// server tables of type 2 cached on the client: the square table (50 cash, grey fabric, not owned) and
// the oak table (white wood, owned once on the client and twice on the server). The picture service
// queues downloads that no frame sends, so a download stays in flight until it is cancelled.
class StoreScreenFixture : public PickerScreenTestOf<UIServerFixture> {
protected:
    static constexpr int32_t kTables = 2;
    static constexpr int32_t kSquare = static_cast<int32_t>(localserver::GameFixture::kTableItemId), kOak = 20001;

    StoreScreenFixture() {
        UseTables(R"([
          {"id": 2, "Item_Attribute": "&key.UI_ITEM_DETAILS_Owned", "Item_ShopRes": "ui_public_icon_show_cash_128"},
          {"id": 4, "Item_Attribute": "Rug", "Item_ShopRes": ""}
        ])");
        CacheTable(kSquare, 1, 1);
        CacheTable(kOak, 2, 2);
        Bag bag = session.Server().Bags().BagOf(player);
        (*bag.mutable_items())[std::to_string(kOak)] = 2;
        session.Server().Bags().SetBag(player, bag);
        auto shown = std::make_shared<Bag>(bag);
        (*shown->mutable_items())[std::to_string(kOak)] = 1;
        game.User().OnBagReceived(shown);
        deco.Init();
        deco.ToGlobal();
        downloads.ToGlobal();
        UILobbyTopController::InstallHooks();
        MirelSDK::APIManager::Instance();
        Manager().OpenWindow(UILobbyTopController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::MainTopBar);
        Frames(1);
    }
    ~StoreScreenFixture() override { UILobbyTopController::UninstallHooks(); }

    // The item type table; the guide tables of the picker stay.
    void UseTables(const std::string& itemTypes) {
        GameLayer::UseTables({{"newuser", R"([{"id": 1, "Guide_Room": "101,102", "Guide_Item": "305,301,9999"}])"},
                              {"guide", this->kGuideTable},
                              {"room_itemtype", itemTypes}});
    }
    void CacheTable(int32_t id, int32_t color, int32_t material) {
        auto item = std::make_shared<Item>(localserver::GameFixture::FindItem(static_cast<uint32_t>(id)).value());
        item->set_item_level(0);
        item->set_item_color(static_cast<uint32_t>(color));
        item->set_item_material(static_cast<uint32_t>(material));
        item->set_thumbnail_large_full_url("ui/large_" + std::to_string(id) + ".ab");
        CachedItemData::Instance().CacheGoods(id, std::make_shared<::Goods>(item));
    }

    // The store as the bottom bar's shop tab opens it.
    engine::Ref<UIGameStoreController> OpenStore() {
        bottom = Manager()
                     .OpenWindow(UILobbyBottomController::kWindowName, UIWindowType::PopupTip,
                                 UIWindowLayer::MainBottomBar,
                                 UIWindowArgs::Of(UILobbyBottomController::LOBBYBOTTOMCHILD::Shop))
                     .As<UILobbyBottomController>();
        return Manager().GetOpenedWindow<UIGameStoreController>();
    }
    static engine::Ref<engine::SceneObject> BackButton() {
        const auto top = Manager().GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
        return top ? top->BtnBack : engine::Ref<engine::SceneObject>();
    }
    static engine::Ref<engine::SceneObject> TypeButton(const engine::Ref<UIGameStoreController>& store, int id) {
        const engine::Ref<engine::Transform> grid = store->GoodsTypeGrid->GetTransform();
        for (int index = 0; index < grid->ChildCount(); ++index) {
            if (const auto found = grid->GetChild(index)->Find(std::to_string(id))) return found->GetSceneObject();
        }
        return {};
    }
    static std::string Owned(const std::string& count) {
        return LocaleConfigManager::Registered().GetLocalizedString(UIGameStoreController::kOwnedLabel) + count;
    }

    NewDecoAssetManager deco;
    CustomDownloadSubsystem downloads;
    engine::Ref<UILobbyBottomController> bottom;
};
