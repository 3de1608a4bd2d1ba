/*
 * Opens the design show page and the profile with real item cells and checks what a player would
 * see and be able to tap. The fixture caches the goods first and then hands over a bag, since a
 * cell combines both: the goods give label, price and level, the bag gives the count. Each test
 * opens a window, runs a few frames so that the cells exist, and then reads their texts and signs
 * or clicks their buttons. The selected cell is shared state held by ManagerItemList, so a tap on
 * one cell also changes how the previously selected one looks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PickerTestSupport.h"
#include "PickerWindows.h"
#include "assets/LocaleConfigManager.h"
#include "framework/GlobalData.h"
#include "game/GameTestSupport.h"
#include "net/ui/UISeam.h"
#include "platform/ui/EventSystem.h"
#include "screens/homeshow/UIHomeShowController.h"
#include "screens/personal/UIPersonalController.h"
#include "screens/picker/ManagerItemList.h"
#include "screens/store/UIBoxItemInformationController.h"
#include "screens/store/UIBoxItemToBuyNoticeController.h"
#include "support/UIFixture.h"

namespace {

// The design show page and the profile (shipped) with the shipped cell, and four catalogue
// items of type 4 (the catalogue outlives the tests): 401 ("new", owned twice), 402 ("prize", in gems, not
// owned), 403
// (level 99), 404 (owned once).
class ItemCellTest : public UIFixture {
protected:
    static constexpr int32_t kNew = 401, kPrize = 402, kLocked = 403, kOnce = 404;

    // Each row is cached under its own id, which is how GoodsOf finds it later. The bag uses the
    // same ids as decimal text, so "401" in Own is kNew.
    ItemCellTest() {
        Ready();
        GameLayer::UseTables({});
        for (const PickerItem& row :
             std::vector<PickerItem>{{.id = kNew, .type = 4, .price = 25, .label = "new"},
                                     {.id = kPrize, .type = 4, .priceType = "1003", .label = "prize"},
                                     {.id = kLocked, .level = 99, .type = 4},
                                     {.id = kOnce, .type = 4}})
            CachedItemData::Instance().CacheGoods(row.id, MakeGoods(row));
        Own({{"401", 2}, {"404", 1}});
    }
    // The body of a destructor runs before the members are destroyed, so the windows are cleared
    // and one more frame runs while `game` still exists.
    ~ItemCellTest() override {
        Manager().ClearAllWindows();
        Frames(1);
    }

    // The given bag replaces the previous one and is not added to it. After Own({{"402", 3}}) item
    // 401 counts 0, although the constructor gave two of it.
    void Own(std::vector<std::pair<std::string, uint32_t>> items) {
        game.User().OnBagReceived(WireBag{.items = std::move(items)}.Shared());
    }
    static std::vector<std::shared_ptr<::Goods>> GoodsOf(const std::vector<int32_t>& ids) {
        return CachedItemData::Instance().GetGoodsFormIdList(ids);
    }
    // Fills the list directly with the chosen goods, so a test decides both the items and their
    // incoming order. The two frames let the cells appear before they are looked up.
    engine::Ref<UIHomeShowController> OpenHomeShow(const std::vector<int32_t>& ids) {
        auto window =
            Manager()
                .OpenWindow(UIHomeShowController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
                .As<UIHomeShowController>();
        window->ItemListHomeShowBag->SetList(12, GoodsOf(ids), {}, NowPag::Bag, 0, 0);
        Frames(2);
        return window;
    }

    // A null reference counts as hidden, so a false result does not prove that the object exists.
    static bool Shown(const engine::Ref<engine::SceneObject>& object) {
        return object && object->ActiveSelf();
    }
    template <class C>
    static bool Shown(const engine::Ref<C>& component) {
        return component && component->GetSceneObject()->ActiveSelf();
    }
    // The child must exist under the cell, because the result of Find is used without a null
    // check.
    static bool Shown(const ItemBase& cell, const std::string& child) {
        return cell.Object()->GetTransform()->Find(child)->GetSceneObject()->ActiveSelf();
    }
    // Badge text and visibility, then "new", "prize", lock, currency shown.
    static std::vector<std::string> Look(const ItemBase& cell) {
        // The count text is read even while its badge is hidden, so an item not owned gives "0"
        // followed by "-".
        return {cell._txtamount->GetText(),
                Shown(cell._objAmount) ? "badge" : "-",
                Shown(cell._objredImageSign) ? "new" : "-",
                Shown(cell._objBlueImageSign) ? "prize" : "-",
                Shown(cell, "LockStateGroup") ? "locked" : "-",
                Shown(cell._imageMoney) ? "price" : "-"};
    }
    // Returns void because the ASSERT macros need it. A failed assertion leaves only this helper
    // and the calling test goes on, so callers check the effect of the tap themselves.
    static void Tap(const std::shared_ptr<ItemBase>& cell) {
        ASSERT_TRUE(cell);
        ASSERT_TRUE(engine::EventSystem::Click(cell->_btnBg->GetSceneObject()));
    }

    GameLayer game;
};

using Texts = std::vector<std::string>;

// Expected texts go through the same lookup table as the game, so a changed translation does not
// break a test.
Texts Localised(const Texts& keys) {
    Texts texts;
    for (const std::string& key : keys)
        texts.push_back(LocaleConfigManager::Registered().GetLocalizedString(key));
    return texts;
}

TEST_F(ItemCellTest, DesignCellsShowCountsSignsAndLocksInSortOrder) {
    // The locked item is passed first to show that sorting moves it to the end. The other three
    // keep the order in which they were passed: 401, 402, 404.
    const auto window = OpenHomeShow({kLocked, kNew, kPrize, kOnce});
    ItemListBase& list = *window->ItemListHomeShowBag;
    std::vector<int32_t> order;
    for (const ItemData& entry : list.ListItemData()) order.push_back(entry.goods->itemID());
    EXPECT_EQ(order, (std::vector<int32_t>{kNew, kPrize, kOnce, kLocked}));
    ASSERT_EQ(list.LiveCells().size(), 4u);
    EXPECT_EQ(Look(*list.GetItemBaseByGoodsId(kNew)), (Texts{"2", "badge", "new", "-", "-", "price"}));
    EXPECT_EQ(Look(*list.GetItemBaseByGoodsId(kPrize)), (Texts{"0", "-", "-", "prize", "-", "price"}));
    EXPECT_EQ(Look(*list.GetItemBaseByGoodsId(kLocked)), (Texts{"0", "-", "-", "-", "locked", "price"}));
    const auto newCell = list.GetItemBaseByGoodsId(kNew);
    // The cell's scene object is named after the item id, so it can be found by that name in the
    // hierarchy.
    EXPECT_EQ(newCell->Object()->Name(), "401");
    EXPECT_EQ(newCell->_textPrice->GetText(), "25");
    // Two frames after SetList the icon still holds the waiting picture, with the loading sign on.
    EXPECT_TRUE(Shown(newCell->_objLoading));
    ASSERT_TRUE(newCell->_goodsIcon->GetSprite());
    EXPECT_EQ(newCell->_goodsIcon->GetSprite()->Name(), "ui_pic_awake_loading");

    // A bag update recounts every cell in use, without a rebuild.
    Own({{"402", 3}});
    // The new bag holds only 402, so 401 falls from 2 to 0 and loses its badge, while 402 rises
    // from 0 to 3 and gains one. The signs come from the goods and stay as they were.
    EXPECT_EQ(Look(*list.GetItemBaseByGoodsId(kNew)), (Texts{"0", "-", "new", "-", "-", "price"}));
    EXPECT_EQ(Look(*list.GetItemBaseByGoodsId(kPrize)), (Texts{"3", "badge", "-", "prize", "-", "price"}));
    // The prize item is still the second live cell, its place in the sorted order.
    EXPECT_EQ(list.GetItemBaseByGoodsId(kPrize), list.LiveCells()[1]);
}

TEST_F(ItemCellTest, ATapSelectsOnceAndALockedDesignItemIsIgnored) {
    const auto window = OpenHomeShow({kNew, kPrize, kLocked});
    ItemListBase& list = *window->ItemListHomeShowBag;
    const auto first = list.GetItemBaseByGoodsId(kNew);
    const auto second = list.GetItemBaseByGoodsId(kPrize);

    Tap(first);
    EXPECT_TRUE(Shown(first->_border));
    EXPECT_TRUE(Shown(first->_btnBuy));
    EXPECT_FALSE(Shown(first->_btnMsg));
    // A second tap on the selected cell does not toggle it off.
    Tap(first);
    EXPECT_TRUE(Shown(first->_border));

    // A tap on the locked item neither selects it nor takes the selection from the first cell.
    Tap(list.GetItemBaseByGoodsId(kLocked));
    EXPECT_FALSE(Shown(list.GetItemBaseByGoodsId(kLocked)->_border));
    EXPECT_TRUE(Shown(first->_border));

    // Selection is exclusive: moving it takes both the border and the buy button from the old
    // cell.
    Tap(second);
    EXPECT_FALSE(Shown(first->_border));
    EXPECT_FALSE(Shown(first->_btnBuy));
    EXPECT_TRUE(Shown(second->_border));

    // The buy button opens the buy dialog with the item and the shop texts.
    ASSERT_TRUE(engine::EventSystem::Click(second->_btnBuy->GetSceneObject()));
    const auto buy = Manager().GetOpenedWindow<UIBoxItemToBuyNoticeController>();
    ASSERT_TRUE(buy && buy->mIsOpen);
    EXPECT_EQ(buy->_goodsID, kPrize);
    EXPECT_EQ(
        (Texts{buy->TitleText->GetText(), buy->ItemDescriptionText->GetText(), buy->TxtBtnSure->GetText()}),
        Localised({"&key.UI_ROOMSHOP_ITEM_POPUP_Title", "&key.UI_ROOMSHOP_ITEM_POPUP_Info",
                   "&key.UI_ROOMSHOP_ITEM_POPUP_Confirm"}));

    // Confirming buys through the shop: a player without gems for a gem-priced item is told so.
    ASSERT_TRUE(engine::EventSystem::Click(buy->ConfirmButton));
    // The recorder keeps the key of the message and not its translation, so the key is compared
    // directly.
    ASSERT_EQ(UISeam::Recorder().MsgBoxes().size(), 1u);
    EXPECT_EQ(UISeam::Recorder().MsgBoxes()[0].content, "&key.UI_ITEM_BUY_FAILEDLACKGEM_Content");

    // Disposing the list forgets the selected cell and its live cells.
    window->ItemListHomeShowBag->Dispose();
    // `second` still holds the selected cell here, so the weak pointer can only be expired because
    // disposing the list reset it, not because the cell died.
    EXPECT_TRUE(ManagerItemList::Instance()->NowSelectItem.expired());
    EXPECT_TRUE(list.LiveCells().empty());
}

TEST_F(ItemCellTest, AProfileTapOpensTheInformationBoxWhoseOkOffersTheBuyDialog) {
    auto window =
        Manager()
            .OpenWindow(UIPersonalController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
            .As<UIPersonalController>();
    // Calling the handler of the item tab fills the profile's list. It makes two cells, matching
    // the two owned items 401 and 404, out of four cached goods.
    window->BtnItem_Click(window->BtnItem);
    Frames(2);
    ItemListBase& list = *window->itemListPersonl;
    ASSERT_EQ(list.LiveCells().size(), 2u);
    const auto cell = list.GetItemBaseByGoodsId(kOnce);
    // The last entry differs from the design show page: a profile cell shows no currency sign.
    EXPECT_EQ(Look(*cell), (Texts{"1", "badge", "-", "-", "-", "-"}));

    // The tap opens the information box with the owned count, reporting the profile's position; its
    // close button offers nothing, its OK offers the buy dialog.
    Tap(cell);
    EXPECT_TRUE(Shown(cell->_border));
    const auto info = Manager().GetOpenedWindow<UIBoxItemInformationController>();
    ASSERT_TRUE(info && info->mIsOpen);
    EXPECT_EQ(info->_goodsID, kOnce);
    EXPECT_EQ(info->Txtamount->GetText(), "1");
    // Comparing the whole list also proves that the view was reported exactly once.
    EXPECT_EQ(ViewDecorPositions(), (std::vector<int>{BiEventHome::GAME_POSITION_VIEW_SELF}));
    ASSERT_TRUE(engine::EventSystem::Click(info->BtnClose));
    EXPECT_FALSE(Manager().GetOpenedWindow<UIBoxItemToBuyNoticeController>());
    // The cell is already selected, so the box is opened again through the handler of the message
    // button and not by a second tap.
    cell->BtnMsg_Click();
    const auto again = Manager().GetOpenedWindow<UIBoxItemInformationController>();
    ASSERT_TRUE(again && again->mIsOpen);
    ASSERT_TRUE(engine::EventSystem::Click(again->BtnSure));
    const auto buy = Manager().GetOpenedWindow<UIBoxItemToBuyNoticeController>();
    ASSERT_TRUE(buy && buy->mIsOpen);
    // The id has passed from the cell through the information box into the buy dialog unchanged.
    EXPECT_EQ(buy->_goodsID, kOnce);
}

}  // namespace
