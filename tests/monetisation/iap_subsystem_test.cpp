#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IAPManagerFixture.h"
#include "game/GameTestSupport.h"
#include "monetisation/DiscountSystem.h"
#include "monetisation/IAPSubSystem.h"
#include "net/save/StorageCommon.h"
#include "net/ui/UISeam.h"
#include "platform/error_code.pb.h"
#include "ui/common/Global.h"

namespace iaptest {
namespace {

constexpr const char* kGem2 = "com.mirelworks.homedeco.gem2";  // row 2: 4.99, 330 gems, in the shop
constexpr int kGem2Row = 2;
constexpr int kLevelPackRow = 5;  // not shown in the shop

struct Panel {
    AwardItem award;
    std::string title, text;
};

// The game's purchase entry over the shipped shop table, the purchase manager, the local store offering
// every pack at its table price, and the local server.
class IAPSubSystemTest : public IAPManagerTest {
protected:
    IAPSubSystemTest() {
        UISeam::Recorder().Clear();
        Global::Hooks().publicRewardPanelPopup = [this](const AwardItem& award, auto, auto, const std::string& title,
                                                        const std::string& text, const std::string&, bool,
                                                        const std::string&) {
            panels.push_back({award, title, text});
        };
        DiscountSystem::Instance = &discount;
        StartSubsystem();
    }
    ~IAPSubSystemTest() override {
        DiscountSystem::Instance = nullptr;
        Global::Hooks().publicRewardPanelPopup = nullptr;
        UISeam::Recorder().Clear();
        Mirelkit::SDK::GetInstance().iapManager = nullptr;
    }

    // A new subsystem over a new manager, loaded as the start-up loading screen does.
    void StartSubsystem() {
        OfferShopPacks();
        subsystem = std::make_unique<IAPSubSystem>();
        StartPurchaseEntry(*subsystem);
        recalls = 0;
        subsystem->IapPurchaseRecall.Add([this](bool, std::string, std::optional<engine::StoreProduct>, int) { ++recalls; });
    }
    void RestartAll() {
        manager.reset();
        Mirelkit::SDK::GetInstance().iapManager = nullptr;
        engine::Prefs::Reload();
        NewStore();
        StartSubsystem();
    }
    IAPSubSystem::PurchaseCallback RecordGame() {
        return [this](bool success, const std::string& id, const std::optional<engine::StoreProduct>& product,
                      int reason) { outcomes.push_back({success, id, product.has_value(), reason, ""}); };
    }
    // A sale on both sides: 100 bonus gems for row 2, running now.
    void RunSale() {
        const uint64_t now = MirelSDK::APIManager::Instance()->GetServerTime();
        const std::string config = R"({"shopConfig":[{"id":1,"Shop_id":2,"Bonus_Gem":100}]})";
        SGetShopSale sale;
        sale.set_sale_id("sale-9");
        sale.set_start_time(now - 1000);
        sale.set_end_time(now + 3600 * 1000);
        sale.set_config(config);
        Server().ShopPurchases().SetSale(sale);
        Server().SetClock([now] { return now; });
        discount.ServerDataBack(true, sale.sale_id(), sale.start_time(), sale.end_time(), config, false);
    }
    uint32_t ServerGems() { return Server().Bags().BagOf(player).gem(); }
    std::shared_ptr<MirelSDK::StorageCommon> Common() { return Account(); }
    static std::string StoredCredits() { return MirelSDK::Utils::ReadFromLocal(IAPSubSystem::unUpdateTransActionPrefKey, "(none)"); }
    const std::vector<GameUI::MsgBox>& Boxes() { return UISeam::Recorder().MsgBoxes(); }

    // The game layer (tables from content, the player's data) behind the credit.
    GameLayer game;
    DiscountSystem discount;
    std::unique_ptr<IAPSubSystem> subsystem;
    std::vector<Panel> panels;
    int recalls = 0;
};

TEST_F(IAPSubSystemTest, APurchaseDuringASaleIsCreditedWithTheBonusOnce) {
    RunSale();
    const uint32_t gems = ServerGems();
    const uint64_t cents = Common()->RevenueUSDCents();
    const uint32_t count = Common()->RevenueCount();
    std::string journalAtCallback;
    subsystem->PurchaseProduct(kGem2Row, [&](bool success, const std::string& id, const auto& product, int reason) {
        outcomes.push_back({success, id, product.has_value(), reason, ""});
        journalAtCallback = StoredCredits();
    });
    ASSERT_TRUE(UntilOutcomes(1));
    EXPECT_EQ(outcomes[0], (Outcome{true, kGem2, true, 7, ""}));
    const std::string transaction = Received<CVerifyPayment>().at(0).transaction_id();
    EXPECT_EQ(journalAtCallback.find(transaction), std::string::npos) << "the caller's callback comes first";
    EXPECT_EQ(StoredCredits(), "{\"" + transaction + "\":\"" + kGem2 + "\"}");
    EXPECT_TRUE(Received<CClaimIapProduct>().empty() || Received<CClaimIapProduct>()[0].transaction_id() == transaction);
    EXPECT_EQ(Common()->RevenueUSDCents(), cents + 499);
    EXPECT_EQ(Common()->RevenueCount(), count + 1);
    ASSERT_TRUE(PlayUntil([&] { return recalls > 0; }, 30));
    Play(1);
    EXPECT_EQ(recalls, 1);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].award.id, 1003);
    EXPECT_EQ(panels[0].award.count, 430u);
    EXPECT_EQ(panels[0].title, "&key.UI_POPUP_MESSAGE_Title");
    EXPECT_EQ(StoredCredits(), "{}");
    EXPECT_EQ(ServerGems(), gems + 430);
    EXPECT_EQ(Received<CClaimIapProduct>().size(), 1u);
    EXPECT_EQ(UISeam::Recorder().CurrentWaiting(), nullptr);
}

TEST_F(IAPSubSystemTest, AFailedClaimIsKeptAndClaimedAgainAfterARestartWithoutEventOrCounters) {
    localserver::ReplyScript refused;
    refused.errnoCode = ErrorCode::UNKNOWN_ERROR;
    Server().Script("CClaimIapProduct", refused);
    const uint32_t gems = ServerGems();
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    ASSERT_TRUE(UntilOutcomes(1));
    ASSERT_TRUE(PlayUntil([&] { return Sent("CClaimIapProduct") == 1; }, 30));
    Play(1);
    EXPECT_NE(StoredCredits(), "{}");
    EXPECT_EQ(recalls, 0);
    const uint64_t cents = Common()->RevenueUSDCents();
    const uint32_t count = Common()->RevenueCount();
    EXPECT_GT(count, 0u);

    Server().ClearScript("CClaimIapProduct");
    RestartAll();
    subsystem->TryUpdateResByPayment();
    ASSERT_TRUE(PlayUntil([&] { return StoredCredits() == "{}"; }, 30));
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].award.count, 330u);
    EXPECT_EQ(recalls, 0);
    EXPECT_EQ(Common()->RevenueUSDCents(), cents);
    EXPECT_EQ(Common()->RevenueCount(), count);
    EXPECT_EQ(ServerGems(), gems + 330);

    // Two replays in flight: two claims, one credit.
    MirelSDK::Utils::SaveToLocal(IAPSubSystem::unUpdateTransActionPrefKey,
                                 "{\"" + Received<CClaimIapProduct>().back().transaction_id() + "\":\"" + kGem2 + "\"}");
    subsystem->TryUpdateResByPayment();
    subsystem->TryUpdateResByPayment();
    ASSERT_TRUE(PlayUntil([&] { return Sent("CClaimIapProduct") == 4; }, 30));
    Play(1);
    EXPECT_EQ(StoredCredits(), "{}");
    EXPECT_EQ(ServerGems(), gems + 330);
}

TEST_F(IAPSubSystemTest, AnUnconfirmedPurchaseIsOfferedAndCreditedOnceByTheJournalsTransaction) {
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    ASSERT_TRUE(PlayUntil([&] { return Entry(kGem2) && Entry(kGem2)->Status == MirelSDK::PaymentStatus::VERIFIED; }, 30));
    const uint32_t gems = ServerGems();
    // The app ends before the confirmation, and the store no longer holds the purchase.
    std::filesystem::remove(DataFolder() / engine::LocalStoreService::kPendingFileName);
    RestartAll();
    ASSERT_FALSE(store->WithID(kGem2)->hasReceipt());
    UISeam::Recorder().Clear();
    ASSERT_TRUE(subsystem->HasUnfulfilledPaymentsAndTryVerify());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].content, "&key.UI_IAP_POPUP_UNFINORDER_Content");
    EXPECT_EQ(Boxes()[0].sureBtnTxt, "&key.UI_BUTTON_Continue");
    Boxes()[0].clickSure();
    ASSERT_TRUE(PlayUntil([&] { return recalls > 0 && StoredCredits() == "{}"; }, 30));
    Play(1);
    EXPECT_EQ(ServerGems(), gems + 330);
    EXPECT_EQ(Received<CClaimIapProduct>().back().transaction_id(), Received<CVerifyPayment>().at(0).transaction_id());
    EXPECT_FALSE(subsystem->HasUnfulfilledPaymentsAndTryVerify());
    subsystem->TryUpdateResByPayment();
    Play(2);
    EXPECT_EQ(ServerGems(), gems + 330);
}

TEST_F(IAPSubSystemTest, EarlyEndsShowTheirBoxAndNeverCallTheCaller) {
    // An unknown row: the failure box at once.
    subsystem->PurchaseProduct(99, RecordGame());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].content, "&key.UI_POPUP_IAPFAILED_Content02");
    EXPECT_EQ(UISeam::Recorder().CurrentWaiting(), nullptr);

    // A paid, unverified purchase of any shop product: the offer instead.
    StoreJournal(R"({"com.mirelworks.homedeco.gem4":{"PaymentId":"p","ProductId":"com.mirelworks.homedeco.gem4",)"
                 R"("TransactionId":"GPA.4","Status":1,"Receipt":"r"}})");
    RestartAll();
    UISeam::Recorder().Clear();
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].content, "&key.UI_IAP_POPUP_UNFINORDER_Content");

    // No store products: the store box.
    engine::Prefs::DeleteKey(MirelSDK::IAPManager::UNFULFILLED_PAYMENTS_KEY);
    manager.reset();
    Mirelkit::SDK::GetInstance().iapManager = nullptr;
    UISeam::Recorder().Clear();
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].content, "&key.UI_POPUP_IAPFAILED_GPContent");

    // No network: the network box.
    StartSubsystem();
    SetReachability(0);
    Play(31);
    UISeam::Recorder().Clear();
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().content, "&key.UI_NTWORKXNET_Content");
    Play(1);
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(IAPSubSystemTest, StoreFailuresCloseTheOverlayWithABoxOnlyWhenTheStoreWasInvolved) {
    store->FailNextPurchase(kGem2, 4);
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    ASSERT_TRUE(UntilOutcomes(1));
    EXPECT_EQ(outcomes[0].reason, 4);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].content, "&key.UI_POPUP_IAPFAILED_Content04");
    EXPECT_EQ(UISeam::Recorder().CurrentWaiting(), nullptr);

    UISeam::Recorder().Clear();
    subsystem->PurchaseProduct(kLevelPackRow, RecordGame());
    ASSERT_TRUE(PlayUntil([&] { return manager->IsPurchaseInProgress(); }, 30));
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    EXPECT_EQ(outcomes.back(), (Outcome{false, kGem2, false, 6, ""}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(UISeam::Recorder().CurrentWaiting(), nullptr);

    // The pack not shown in the shop is credited and announced, without a panel.
    ASSERT_TRUE(PlayUntil([&] { return recalls > 0; }, 30));
    EXPECT_TRUE(panels.empty());
}

}  // namespace
}  // namespace iaptest
