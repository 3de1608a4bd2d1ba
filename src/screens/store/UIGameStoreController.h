#pragma once

#include <cstdint>
#include <memory>

#include "assets/deco/ResObject.h"
#include "assets/tables/rows/TableRoom_ItemType.h"
#include "platform/assets/Template.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EventToken.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/common/HiddenLobbyBottom.h"
#include "screens/picker/SetChangeShopOrBag.h"
#include "ui/window/UIWindowController.h"

class Goods;

// The furniture store tab "UIGameStore": first the list of item types (one button per row of the item
// type table), then, for the chosen type, the item picker in its outside-room form beside a detail panel
// of the selected item with a buy button. The lobby top bar's back button returns to the type list. Built
// once per opening of the tab and destroyed when the tab is left; a picture still downloading then is
// cancelled. Main thread only.
class UIGameStoreController : public UIWindowController {
public:
    enum class SHOWTYPE { ShowGoodsType = 0, ShowGoods = 1 };

    static constexpr const char* kWindowName = "UIGameStore";
    static constexpr const char* kTypeItemTemplate = "UI/Remote/Prefabs/TypesItem";
    static constexpr const char* kOwnedLabel = "&key.UI_ITEM_DETAILS_Owned";

    SHOWTYPE _showtype = SHOWTYPE::ShowGoodsType;
    engine::Ref<engine::SceneObject> SelectUI;
    engine::Ref<engine::SceneObject> UIGameStoreTypes;
    engine::Ref<engine::SceneObject> GoodsTypeGrid;
    engine::Ref<engine::SceneObject> Msg;
    engine::Ref<engine::SceneObject> Loading;
    engine::Ref<engine::SceneObject> GoodsGrid;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Txtamount;
    engine::Ref<engine::Image> ImageMoney;
    engine::Ref<engine::Text> TxtPrice;
    engine::Ref<engine::Text> TxtColor;
    engine::Ref<engine::Text> TxtMaterial;
    engine::Ref<engine::Button> BtnBuy;
    std::unique_ptr<SetChangeShopOrBag> _setChangeShopOrBag;
    int32_t _currentItemTid = 0;
    std::shared_ptr<ResObject> _resObject;

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;

    void SetShowGoodsType();
    void btnType_Click(const engine::Ref<engine::SceneObject>& button);
    void SetShowGoods(int32_t typeId);
    void ResetUpMsg();
    void SetUpMsgData(ItemBase& itemBase);
    // The owned-amount text: the label immediately followed by the owned count of the shown item.
    void SetGoodsCountShow();
    void BtnBuy_Click(const std::shared_ptr<Goods>& goods);

protected:
    void OnFrame(float deltaTime) override;
    void OnDestroy() override;

private:
    void AddTypeButton(const engine::Template& source, const TableRoom_ItemType& row);
    // Back from the item grid to the type list.
    void BackToTypes();
    void LoadLargePicture(const Goods& goods);
    void DisposePicture();
    void SetAttributeRows(const Goods& goods);

    HiddenLobbyBottom _hiddenBottom;
    engine::EventToken _packageToken;
    bool _listening = false;
};

ENGINE_REGISTER_COMPONENT(UIGameStoreController, "UIGameStoreController")
