/*
 * Opens the shop window over a scripted store and a local game server, and checks the prices shown
 * as well as what opening the window does for a purchase that stopped halfway. A test breaks the
 * purchase at verification or at the claim, lifts the fault, reopens the shop and steps time until
 * the server's gem balance and the locally stored credits both show it finished. Balances are read
 * just before the step under test, so the expected rise is exactly one pack or one reward. The
 * last test uses another fixture and follows a watched video from the tap to the cash on client
 * and server.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsPolicyFixture.h"
#include "IAPWindowsFixture.h"
#include "monetisation/ui/UIShopController.h"
#include "net/ui/UISeam.h"
#include "home/home_api.pb.h"
#include "platform/error_code.pb.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace iaptest {
namespace {

constexpr int kGem2Row = 2;           // 4.99, 330 gems
constexpr uint32_t kGem2Amount = 330;

// The shop window over the store and the purchase entry; the store has no price text for the third pack.
class ShopWindowStoreTest : public IAPWindowsTest {
protected:
    // The recorder outlives a single test, so it is emptied here and in the destructor; otherwise
    // boxes from a neighbouring test would count in Boxes().
    ShopWindowStoreTest() : IAPWindowsTest({}, {"com.mirelworks.homedeco.gem3"}) { UISeam::Recorder().Clear(); }
    ~ShopWindowStoreTest() override {
        // This body runs before the base fixture is torn down, so the window closes while its
        // server and player still exist.
        if (Shop()) Shop()->CloseWindowWithinUIMgr(true);
        Frames(1);
        UISeam::Recorder().Clear();
    }

    static engine::Ref<UIShopController> Shop() { return UIManager::Instance()->GetOpenedWindow<UIShopController>(); }
    // The price texts of the gem page's shown rows, in order.
    static std::vector<std::string> GemPrices() {
        std::vector<std::string> prices;
        const engine::Ref<engine::Transform> list = Shop()->_goGemItemTemp->GetTransform()->Parent();
        for (int index = 0; index < list->ChildCount(); ++index) {
            const engine::Ref<engine::Transform> row = list->GetChild(index);
            // The template is a child of the same list, so hidden children are passed over and
            // only rows the player sees give a price.
            if (!row->GetSceneObject()->ActiveSelf()) continue;
            prices.push_back(row->Find("BuyButton/NumberText_Old")->GetSceneObject()->GetComponent<engine::Text>()->GetText());
        }
        return prices;
    }
    uint32_t ServerGems() { return Server().Bags().BagOf(player).gem(); }
    // The fallback "(none)" keeps a key that was never written apart from "{}", the text left when
    // no credit is waiting.
    static std::string StoredCredits() {
        return MirelSDK::Utils::ReadFromLocal(IAPSubSystem::unUpdateTransActionPrefKey, "(none)");
    }
    const std::vector<GameUI::MsgBox>& Boxes() { return UISeam::Recorder().MsgBoxes(); }
};

TEST_F(ShopWindowStoreTest, GemPricesAreTheStoresTextsOrTheTablesWhereTheStoreHasNone) {
    UIShopController::PopupGem(0);
    ASSERT_TRUE(Shop());
    // The fixture withholds the store text of gem3, so the third row falls back to the bare table
    // price, without "US$".
    EXPECT_EQ(GemPrices(), (std::vector<std::string>{"US$0.99", "US$4.99", "9.99", "US$19.99"}));
}

TEST_F(ShopWindowStoreTest, OpeningTheShopOffersToFinishAPurchaseWhoseVerificationWasLost) {
    DropConnections("CVerifyPayment");
    iap.PurchaseProduct(kGem2Row, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return Sent("CVerifyPayment") == 2; }, 30));
    Play(2);
    // The fault is lifted only after both sends were lost, so the purchase stays unverified until
    // the shop is opened.
    Transport().ClearFaults(localserver::LocalGameServer::PathOf("CVerifyPayment"));
    ASSERT_TRUE(manager->IsProductAlreadyOwned("com.mirelworks.homedeco.gem2"));
    const uint32_t gems = ServerGems();
    // Drops any box the failed purchase raised, so the single box expected below can only come
    // from opening the shop.
    UISeam::Recorder().Clear();

    UIShopController::PopupCash(0);
    ASSERT_TRUE(Shop());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].content, "&key.UI_IAP_POPUP_UNFINORDER_Content");
    Boxes()[0].clickSure();
    // Both conditions are awaited together: 330 more gems on the server and no credit left in
    // local storage.
    ASSERT_TRUE(PlayUntil([&] { return ServerGems() == gems + kGem2Amount && StoredCredits() == "{}"; }, 30));
    EXPECT_FALSE(manager->IsProductAlreadyOwned("com.mirelworks.homedeco.gem2"));
}

TEST_F(ShopWindowStoreTest, OpeningTheShopClaimsACreditWhoseClaimWasRefused) {
    localserver::ReplyScript refused;
    refused.errnoCode = ErrorCode::UNKNOWN_ERROR;
    // Verification still succeeds here; just the claim is refused, which leaves a stored credit
    // rather than an unverified purchase.
    Server().Script("CClaimIapProduct", refused);
    iap.PurchaseProduct(kGem2Row, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return Sent("CClaimIapProduct") == 1; }, 30));
    Play(1);
    Server().ClearScript("CClaimIapProduct");
    // With the script gone a claim would now succeed, so a count still at 1 shows that passing
    // time alone does not repeat it.
    Play(5);
    ASSERT_EQ(Sent("CClaimIapProduct"), 1u) << "nothing claims it again by itself";
    ASSERT_NE(StoredCredits(), "{}");
    const uint32_t gems = ServerGems();

    UIShopController::PopupGem(0);
    // No box has to be confirmed here, unlike after a lost verification: opening the shop sends
    // the claim itself.
    ASSERT_TRUE(PlayUntil([&] { return StoredCredits() == "{}"; }, 30));
    // The refused claim and the one from opening the shop make two; a third would mean the credit
    // was claimed twice.
    EXPECT_EQ(Sent("CClaimIapProduct"), 2u);
    EXPECT_EQ(ServerGems(), gems + kGem2Amount);
}

// The shop window with the ad policy over the ads core, its rewarded unit loaded and its shop reward
// "cur,1002,100".
using ShopWindowVideoTest = AdsPolicyFixture<IAPWindowsTest>;

TEST_F(ShopWindowVideoTest, AWatchedVideoFromTheShopAsksTheShopRewardAndTheCashRises) {
    UIShopController::PopupGem(0);
    const auto shop = UIManager::Instance()->GetOpenedWindow<UIShopController>();
    ASSERT_TRUE(shop);
    const engine::Ref<engine::Transform> list = shop->_goAdsItemTemp->GetTransform()->Parent();
    ASSERT_EQ(list->ChildCount(), 2) << "the hidden template and the video row";
    const uint32_t cash = Server().Bags().BagOf(player).cash();

    // The video's outcome is set before the tap, because the tap starts the video.
    NextVideo(true);
    ASSERT_TRUE(engine::EventSystem::Click(list->GetChild(1)->Find("FreeButton")->GetSceneObject()));
    Advance(2500);
    // Waits on the client's own balance first; the server's bag is compared afterwards, so both
    // sides must show the same 100 cash.
    ASSERT_TRUE(PlayUntil([&] { return game.User().getRes(1002) == cash + 100; }, 30)) << "the reward's bag shown";
    EXPECT_EQ(Server().Bags().BagOf(player).cash(), cash + 100);
    ASSERT_EQ(Received<CEventReward>().size(), 1u);
    EXPECT_EQ(Received<CEventReward>()[0].event_type(), SHOP_AD);
    EXPECT_EQ(Counter("InShopWatchAds"), 1);
    // This fixture has no destructor like the one of ShopWindowStoreTest, so the test closes its
    // window itself.
    shop->CloseWindowWithinUIMgr(true);
    Frames(1);
}

}  // namespace
}  // namespace iaptest
