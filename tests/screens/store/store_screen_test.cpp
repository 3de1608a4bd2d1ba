/*
 * Drives the store window through its own buttons and cells, then checks the widgets, the requests
 * the server received and the events queued. Most tests open the store, press the button of a
 * goods type, let frames run until the picker's grids are filled, and read the picker held in
 * _setChangeShopOrBag. Taps go in by two ways: ScriptedPlayer::TapNow where pressing what the
 * player sees is the point, and a click on the object itself where only the result matters.
 * Session, bottom bar, downloads and game come from the fixture, so a step changes what later
 * steps of the same test see.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoreScreenFixture.h"
#include "assets/LocaleConfigManager.h"
#include "home/home_api.pb.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sprite.h"
#include "screens/store/UIBoxItemToBuyNoticeController.h"
#include "support/ScriptedPlayer.h"

namespace {

using StoreScreenTest = StoreScreenFixture;
using testsupport::ScriptedPlayer;

TEST_F(StoreScreenTest, TheTemplatesHoldEveryPathTheStoreLooksUp) {
    // Relative paths, since the phone and the tablet area hold the same picker. Each of the 6 is
    // prefixed with both area names below, which adds 12 entries to the 8 shared ones, 20 in all.
    const std::vector<std::string> picker{"ChooseGoodsItem/GoodsScrollView/Viewport/GridV/GoodsGridOwn",
                                          "ChooseGoodsItem/GoodsScrollView/Viewport/GridV/GoodsGridShop",
                                          "ChooseGoodsItem/BtnGroup/BtnOwn", "ChooseTypes", "Template/EarItem",
                                          "BtnFind"};
    std::vector<std::string> paths{"UIGameStoreTypes/GoodsScrollView/Viewport/GoodsGrid", "Msg/Loading",
                                   "Msg/Icon", "Msg/Amount/Txtamount", "Msg/ImageMoney/TxtPrice",
                                   "Msg/Color/TxtColor", "Msg/Material/TxtMaterial", "Msg/BtnSure"};
    for (const char* area : {"SelectUI/", "SelectUIIPAD/"}) {
        for (const std::string& path : picker) paths.push_back(area + path);
    }
    ExpectTemplateHolds(UIGameStoreController::kWindowName, paths);
    const auto item =
        MirelSDK::ResourcesManager::Instance()->LoadResource<engine::Template>(UIGameStoreController::kTypeItemTemplate);
    // Stops here on a failed load, because the next line dereferences the template.
    ASSERT_TRUE(item);
    const auto copy = item->Instantiate();
    for (const char* path : {"Icon", "TxtType", "BtnBg"}) EXPECT_TRUE(copy->GetTransform()->Find(path)) << path;
    // The copy belongs to this test and hangs in no window, so nothing else here would remove it.
    engine::DestroyImmediate(copy);
}

TEST_F(StoreScreenTest, EveryTypeRowGetsAButtonThatOpensItsItemsBehindTheBackButton) {
    const auto store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->GoodsTypeGrid->GetTransform()->ChildCount(), 2);
    const auto first = store->GoodsTypeGrid->GetTransform()->GetChild(0);
    EXPECT_EQ(first->Find("TxtType")->GetSceneObject()->GetComponent<engine::Text>()->GetText(),
              "&key.UI_ITEM_DETAILS_Owned")
        << "the type's name is shown as the table writes it";
    EXPECT_EQ(first->Find("Icon")->GetSceneObject()->GetComponent<engine::Image>()->GetSprite(),
              Global::LoadRes<engine::Sprite>("ui_public_icon_show_cash_128"));
    EXPECT_TRUE(TypeButton(store, 4));
    EXPECT_FALSE(Shown(BackButton()));

    Frames(1);  // the grid lays its cells out in the frame, before the player sees them
    ASSERT_TRUE(ScriptedPlayer::TapNow(TypeButton(store, kTables)));
    const std::vector<BiEventHome> events = QueuedEvents();
    // Has to be an ASSERT: back() on an empty vector is undefined. The checks below read the
    // newest event only, so an event queued after the category's would break them.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().game_event().game_event_type(), BiEventHome::GAME_EVENT_DECOR_SHOP_CAT_OPEN);
    EXPECT_EQ(events.back().game_event().position(), BiEventHome::GAME_POSITION_NONE);
    EXPECT_FALSE(bottom->mIsOpen);
    EXPECT_TRUE(Shown(BackButton()));
    EXPECT_FALSE(Shown(store->UIGameStoreTypes));
    // The comparison covers order as well as content: the square table comes before the oak one.
    EXPECT_EQ(Ids(store->_setChangeShopOrBag->itemListOutHomeShop.get()), (std::vector<int32_t>{kSquare, kOak}));
    // Read straight after the tap. Tests that run three frames first find the first cell selected
    // and this button shown.
    EXPECT_FALSE(Shown(store->BtnBuy)) << "nothing is selected yet";
    EXPECT_EQ(store->Txtamount->GetText(), Owned(""));
}

// The picker's tabs, both grids' cells and the filter panel's buttons, pressed where the player sees them.
TEST_F(StoreScreenTest, ThePickersTabsCellsAndFilterButtonsTakeTheTapsOfAPlayer) {
    const auto store = OpenStore();
    Frames(1);
    ASSERT_TRUE(ScriptedPlayer::TapNow(TypeButton(store, kTables)));
    Frames(3);
    SetChangeShopOrBag& picker = *store->_setChangeShopOrBag;
    // Gives an empty reference when the list or the cell is missing, so the lambda itself never
    // dereferences null.
    const auto cellOf = [](const auto& list, int32_t id) {
        const auto cell = list ? list->GetItemBaseByGoodsId(id) : nullptr;
        return cell ? cell->_btnBg->GetSceneObject() : engine::Ref<engine::SceneObject>();
    };
    // No tab has been pressed yet, so this relies on the bag's grid being in front when the picker
    // opens. The shop's grid is tapped only after BtnShop.
    ASSERT_TRUE(ScriptedPlayer::TapNow(cellOf(picker.itemListOutHomeBag, kOak)));
    EXPECT_EQ(store->_currentItemTid, kOak);
    ASSERT_TRUE(ScriptedPlayer::TapNow(picker.BtnShop));
    EXPECT_EQ(picker._lastSelectBtn, picker.BtnShop);
    ASSERT_TRUE(ScriptedPlayer::TapNow(cellOf(picker.itemListOutHomeShop, kSquare)));
    EXPECT_EQ(store->_currentItemTid, kSquare);
    ASSERT_TRUE(ScriptedPlayer::TapNow(picker.BtnOwn));
    EXPECT_EQ(picker._lastSelectBtn, picker.BtnOwn);

    FiltrateBar& filters = *picker._filtrateBar;
    // Either button must close the panel, so it is opened afresh for each one. The frame at the
    // end of a round separates the closing from the next tap on the find button.
    for (const auto& closing : {filters.BtnSearch, filters.BtnClose}) {
        ASSERT_TRUE(ScriptedPlayer::TapNow(picker._btnFind));
        ASSERT_TRUE(Shown(picker._chooseTypes));
        ASSERT_TRUE(ScriptedPlayer::TapNow(closing));
        EXPECT_FALSE(Shown(picker._chooseTypes));
        Frames(1);
    }
}

TEST_F(StoreScreenTest, TheLastSelectedItemIsBoughtAndItsOwnedCountFollowsTheServersBag) {
    const auto store = OpenStore();
    ASSERT_TRUE(engine::EventSystem::Click(TypeButton(store, kTables)));
    Frames(3);
    SetChangeShopOrBag& picker = *store->_setChangeShopOrBag;
    // The oak table is selected first so that the square one has something to replace: White turns
    // to Grey and the owned count goes from 1 to 0. A panel that kept its first item would fail
    // here.
    Tap(picker.itemListOutHomeShop->GetItemBaseByGoodsId(kOak));
    EXPECT_EQ(store->Txtamount->GetText(), Owned("1"));
    EXPECT_EQ(store->TxtColor->GetText(), "White");
    EXPECT_EQ(store->TxtMaterial->GetText(), "Wood");
    Tap(picker.itemListOutHomeShop->GetItemBaseByGoodsId(kSquare));
    EXPECT_EQ(store->TxtPrice->GetText(), "50");
    EXPECT_EQ(store->TxtColor->GetText(), "Grey");
    EXPECT_EQ(store->Txtamount->GetText(), Owned("0"));
    EXPECT_TRUE(Shown(store->BtnBuy));
    EXPECT_TRUE(Shown(store->ImageMoney));
    EXPECT_EQ(store->ImageMoney->GetSprite(), Global::GetCurrencyRes(1002, false));

    ASSERT_TRUE(engine::EventSystem::Click(store->BtnBuy->GetSceneObject()));
    const auto buy = Manager().GetOpenedWindow<UIBoxItemToBuyNoticeController>();
    ASSERT_TRUE(buy && buy->mIsOpen);
    // The notice must carry the item selected last, not the oak table chosen before it.
    EXPECT_EQ(buy->_goodsID, kSquare);
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    EXPECT_EQ(buy->TitleText->GetText(), locale.GetLocalizedString("&key.UI_ROOMSHOP_ITEM_POPUP_Title"));
    EXPECT_EQ(buy->ItemDescriptionText->GetText(), locale.GetLocalizedString("&key.UI_ROOMSHOP_ITEM_POPUP_Info"));
    EXPECT_EQ(buy->TxtBtnSure->GetText(), locale.GetLocalizedString("&key.UI_ROOMSHOP_ITEM_POPUP_Confirm"));
    EXPECT_FALSE(buy->CancelCall);
    ASSERT_TRUE(engine::EventSystem::Click(buy->ConfirmButton));

    // The purchase is a round trip: the count rises above 0 only once the server's bag has come
    // back, so the checks below must wait for it.
    ASSERT_TRUE(PlayUntil([&] { return game.User().GetItemOwnedCount(kSquare) > 0; }));
    ASSERT_EQ(session.Received<CBuyItem>().size(), 1u);
    EXPECT_EQ(session.Received<CBuyItem>()[0].item_id(), static_cast<uint32_t>(kSquare));
    // Expected text is built from the count in the user data, so the test holds however many
    // pieces one purchase brings.
    EXPECT_EQ(store->Txtamount->GetText(), Owned(std::to_string(game.User().GetItemOwnedCount(kSquare))));
    EXPECT_TRUE(MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->Bi().NotFirstBuy());
}

TEST_F(StoreScreenTest, ATabletPicksFromItsOwnPickerArea) {
    // Set before the store opens, so that the window is built for the tablet's size.
    engine::Screen::setResolution(1536, 2048);
    const auto store = OpenStore();
    ASSERT_TRUE(engine::EventSystem::Click(TypeButton(store, kTables)));
    Frames(3);
    const auto cell = store->_setChangeShopOrBag->itemListOutHomeShop->GetItemBaseByGoodsId(kSquare);
    // Put back before the checks that follow, since a failing ASSERT returns at once and would
    // skip anything placed after it.
    engine::Screen::setResolution(1080, 1920);
    EXPECT_EQ(store->SelectUI->Name(), "SelectUIIPAD");
    ASSERT_TRUE(cell) << "the tablet's small cell is in its grids";
    EXPECT_TRUE(Shown(store->BtnBuy)) << "its first cell is selected";
}

TEST_F(StoreScreenTest, ABagBeforeAnySelectionShowsTheLabelAndZero) {
    const auto store = OpenStore();
    // Hands the server's bag straight to the user data while no type is open, so the label is
    // refreshed with no item selected and must fall back to zero.
    game.User().OnBagReceived(std::make_shared<Bag>(session.Server().Bags().BagOf(player)));
    EXPECT_EQ(store->Txtamount->GetText(), Owned("0"));
}

TEST_F(StoreScreenTest, BackShowsTheTypesAgainAndAnotherTypeStartsWithAnEmptyPanel) {
    const auto store = OpenStore();
    ASSERT_TRUE(engine::EventSystem::Click(TypeButton(store, kTables)));
    Frames(3);
    SetChangeShopOrBag& picker = *store->_setChangeShopOrBag;
    ASSERT_TRUE(Shown(store->BtnBuy)) << "the first cell is selected";
    // Plants a filter choice so that the check for an empty dictionary after going back proves a
    // clearing.
    picker._filtrateBar->_dicSelectedData.Set(::MainType::Brand, SelectedData{});

    ASSERT_TRUE(engine::EventSystem::Click(BackButton()));
    EXPECT_TRUE(bottom->mIsOpen);
    EXPECT_TRUE(Shown(store->UIGameStoreTypes));
    EXPECT_FALSE(Shown(BackButton()));
    EXPECT_TRUE(picker._filtrateBar->_dicSelectedData.empty());
    EXPECT_EQ(store->_resObject, nullptr);

    // A second type is opened and read without running a frame, before a first cell is selected.
    // Whatever the earlier type left in the panel would show up here.
    ASSERT_TRUE(engine::EventSystem::Click(TypeButton(store, 4)));
    EXPECT_FALSE(Shown(store->BtnBuy));
    EXPECT_FALSE(Shown(store->Icon));
    EXPECT_TRUE(Shown(store->Loading));
    EXPECT_FALSE(Shown(store->ImageMoney));
    EXPECT_EQ(store->TxtColor->GetText(), "");
    EXPECT_EQ(store->Txtamount->GetText(), Owned(""));
}

TEST_F(StoreScreenTest, LeavingTheTabWhileTheLargePictureDownloadsCancelsIt) {
    const auto store = OpenStore();
    ASSERT_TRUE(engine::EventSystem::Click(TypeButton(store, kTables)));
    Frames(3);
    ASSERT_TRUE(Shown(store->Loading));
    // Proves that a download is under way; without it the zero after closing would say nothing
    // about cancelling.
    ASSERT_GT(downloads.PendingCount(), 0u);

    bottom->CloseLastUI();
    Frames(1);
    EXPECT_FALSE(Manager().GetOpenedWindow<UIGameStoreController>());
    EXPECT_EQ(downloads.PendingCount(), 0u);
}

}  // namespace
