#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameFixture.h"
#include "PickerScreenFixture.h"
#include "home/home_api.pb.h"
#include "net/api/APIManager.h"
#include "net/ui/UISeam.h"
#include "screens/picker/ManagerItemList.h"
#include "support/UIServerFixture.h"

namespace {

using localserver::GameFixture;

// The store over the picker's test templates against the local server, logged in. The client caches the
// server's two tables of type 2 (unlocked: the client's level table is empty); the square table is 50
// cash and not owned, the oak table owned once on the client and twice on the server. The player has
// 1000 cash on both sides unless a test says otherwise.
class PickerStoreServerTest : public PickerScreenTestOf<UIServerFixture> {
protected:
    static constexpr int32_t kTables = 2;
    static constexpr int32_t kSquare = static_cast<int32_t>(GameFixture::kTableItemId), kOak = 20001;

    PickerStoreServerTest() {
        for (const int32_t id : {kSquare, kOak}) {
            auto item = std::make_shared<Item>(GameFixture::FindItem(static_cast<uint32_t>(id)).value());
            item->set_item_level(0);
            CachedItemData::Instance().CacheGoods(id, std::make_shared<::Goods>(item));
        }
        Bags(1000, 1);
        MirelSDK::APIManager::Instance();
        Frames(1);
    }

    // The server's bag with `cash` and two oak tables; the client shows the same with `clientOaks`.
    void Bags(uint32_t cash, uint32_t clientOaks) {
        Bag bag = session.Server().Bags().BagOf(player);
        bag.set_cash(cash);
        (*bag.mutable_items())[std::to_string(kOak)] = 2;
        session.Server().Bags().SetBag(player, bag);
        auto shown = std::make_shared<Bag>(bag);
        shown->set_cash(1000);
        (*shown->mutable_items())[std::to_string(kOak)] = clientOaks;
        game.User().OnBagReceived(shown);
    }
    // The store showing the tables, its first cell selected; confirms buying that cell's item.
    SetChangeShopOrBag& BuyFirstCell() {
        const auto store =
            Manager()
                .OpenWindow(UIGameStoreController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
                .As<UIGameStoreController>();
        store->SetShowGoods(kTables);
        Frames(3);
        const auto selected = ManagerItemList::Instance()->NowSelectItem.lock();
        EXPECT_TRUE(selected && selected->itemData.goods->itemID() == kSquare);
        if (selected) {
            EXPECT_TRUE(engine::EventSystem::Click(selected->_btnBuy->GetSceneObject()));
        }
        const auto buy = Manager().GetOpenedWindow<UIBoxItemToBuyNoticeController>();
        EXPECT_TRUE(buy && buy->mIsOpen);
        if (buy) {
            EXPECT_TRUE(engine::EventSystem::Click(buy->ConfirmButton));
        }
        return *store->_setChangeShopOrBag;
    }
    std::string Count(SetChangeShopOrBag& picker, int32_t id) {
        const auto cell = picker.itemListOutHomeShop->GetItemBaseByGoodsId(id);
        return cell ? cell->_txtamount->GetText() : "no cell";
    }
    static bool FirstBuyNoted() {
        return MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->Bi().NotFirstBuy();
    }
};

TEST_F(PickerStoreServerTest, ABuyReachesTheServerAndEveryCellRecountsFromItsReply) {
    SetChangeShopOrBag& picker = BuyFirstCell();
    EXPECT_EQ(Count(picker, kOak), "1");
    EXPECT_FALSE(FirstBuyNoted());

    ASSERT_TRUE(PlayUntil([&] { return Count(picker, kSquare) == "5"; }));
    ASSERT_EQ(session.Received<CBuyItem>().size(), 1u);
    EXPECT_EQ(session.Received<CBuyItem>()[0].item_id(), GameFixture::kTableItemId);
    EXPECT_EQ(Count(picker, kOak), "2");
    EXPECT_EQ(session.Server().Bags().BagOf(player).cash(), 950u);
    EXPECT_TRUE(FirstBuyNoted());
    Frames(5);
    EXPECT_EQ(session.Received<CBuyItem>().size(), 1u);
}

TEST_F(PickerStoreServerTest, AServerRefusalSaysSoAndChangesNoCount) {
    Bags(0, 2);  // the client believes it can pay; the server decides
    SetChangeShopOrBag& picker = BuyFirstCell();
    ASSERT_TRUE(PlayUntil([] { return !UISeam::Recorder().MsgBoxes().empty(); }));
    EXPECT_EQ(UISeam::Recorder().MsgBoxes().back().content, "&key.UI_ITEM_BUY_FAILED_Content");
    EXPECT_EQ(session.Received<CBuyItem>().size(), 1u);
    EXPECT_EQ(Count(picker, kSquare), "0");
    EXPECT_EQ(Count(picker, kOak), "2");
    EXPECT_FALSE(FirstBuyNoted());
}

}  // namespace
