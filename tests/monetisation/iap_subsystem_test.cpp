/*
 * Drives purchases from the buy call to the gems in the server's bag and checks that each is
 * credited once, even when a step is lost or repeated. A verified payment is written to a stored
 * map from transaction to product, the caller's callback runs, and then a claim asks the server
 * for the gems. The map entry stays until the claim succeeds, so TryUpdateResByPayment can replay
 * it after a restart. Unfinished payments are instead offered in a box whose button continues
 * them. Preferences, the store's pending purchases and the server outlive a restart; the manager
 * and subsystem are rebuilt.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "IAPManagerFixture.h"
#include "game/GameTestSupport.h"
#include "monetisation/DiscountSystem.h"
#include "monetisation/IAPSubSystem.h"
#include "net/account/AccountManager.h"
#include "net/save/StorageManager.h"
#include "net/save/StorageCommon.h"
#include "net/ui/UISeam.h"
#include "platform/error_code.pb.h"
#include "ui/common/Global.h"

namespace iaptest {
namespace {

// Ids, rows and gem amounts repeat the shop table by hand. The balances expected below use 60, 330
// and 700 directly, so a change to those rows in the table has to be made here too.
constexpr const char* kGem1 = "com.mirelworks.homedeco.gem1";  // row 1: 60 gems, in the shop
constexpr int kGem1Row = 1;
constexpr const char* kGem2 = "com.mirelworks.homedeco.gem2";  // row 2: 4.99, 330 gems, in the shop
constexpr int kGem2Row = 2;
constexpr const char* kGem3 = "com.mirelworks.homedeco.gem3";  // row 3: 700 gems, in the shop
constexpr int kGem3Row = 3;
constexpr int kLevelPackRow = 5;  // not shown in the shop

struct Panel {
    AwardItem award;
    std::string title, text;
};

// The game's purchase entry over the shipped shop table, the purchase manager, the local store offering
// every pack at its table price, and the local server.
class IAPSubSystemTest : public IAPManagerTest {
protected:
    // The hooks and the discount instance are set before the subsystem starts, so that nothing
    // shown or looked up during its start is missed.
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
    // The globals point into this fixture: Instance at the discount member, and the popup hook at
    // the captured this. They are cleared here because the members are destroyed right after this
    // body, and the next test would otherwise find dangling pointers.
    ~IAPSubSystemTest() override {
        DiscountSystem::Instance = nullptr;
        Global::Hooks().publicRewardPanelPopup = nullptr;
        UISeam::Recorder().Clear();
        Mirelkit::SDK::GetInstance().iapManager = nullptr;
    }

    // A new subsystem over a new manager, loaded as the start-up loading screen does.
    void StartSubsystem() {
        // The offers come first, because the manager reads products and prices from the store when
        // it starts.
        OfferShopPacks();
        subsystem = std::make_unique<IAPSubSystem>();
        StartPurchaseEntry(*subsystem);
        // Counts only the recalls of the current subsystem. A test that spans a restart has to
        // save the value beforehand and add the two.
        recalls = 0;
        subsystem->IapPurchaseRecall.Add([this](bool, std::string, std::optional<engine::StoreProduct>, int) { ++recalls; });
    }
    void RestartAll() {
        // Both references to the manager are dropped before preferences are reloaded and the store
        // replaced, so the new subsystem works from stored data alone. Skipping one would carry
        // the old manager's memory over the restart.
        manager.reset();
        Mirelkit::SDK::GetInstance().iapManager = nullptr;
        engine::Prefs::Reload();
        NewStore();
        StartSubsystem();
    }
    IAPSubSystem::PurchaseCallback RecordGame() {
        // This callback carries no transaction id, so the last field of each recorded outcome is
        // empty; tests take the transaction from the requests the server received.
        return [this](bool success, const std::string& id, const std::optional<engine::StoreProduct>& product,
                      int reason) { outcomes.push_back({success, id, product.has_value(), reason, ""}); };
    }
    // A sale on both sides: 100 bonus gems for row 2, running now.
    void RunSale() {
        // Server and client get the same configuration and times, since the server computes the
        // credit and the client computes the panel. The sale runs from 1000 before now to 3600 *
        // 1000 after it, and the server's clock is held at now, so a slow test cannot leave that
        // window.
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
    // Zero stands for the fixture's own player; other players are passed by id.
    uint32_t ServerGems(int64_t of = 0) { return Server().Bags().BagOf(of ? of : player).gem(); }
    // Row 2 bought while the server refuses every claim, until its first claim was sent.
    void PurchaseWhileClaimsAreRefused() {
        // The refusal stays scripted after this returns, so the test decides when claims may
        // succeed. The assertions end only this function, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        localserver::ReplyScript refused;
        refused.errnoCode = ErrorCode::UNKNOWN_ERROR;
        Server().Script("CClaimIapProduct", refused);
        subsystem->PurchaseProduct(kGem2Row, RecordGame());
        ASSERT_TRUE(UntilOutcomes(1));
        ASSERT_TRUE(PlayUntil([&] { return Sent("CClaimIapProduct") == 1; }, 30));
    }
    // Finishes an offered unfinished order, as its Continue button does; false when none was offered.
    bool ContinueUnfinishedOrder() {
        // Earlier boxes are removed so that the last one is the offer made by this very call.
        UISeam::Recorder().Clear();
        if (!subsystem->HasUnfulfilledPaymentsAndTryVerify()) return false;
        Boxes().back().clickSure();
        return true;
    }
    // The logout's wipe of the save (the journals stay), then what a login of the device's player leaves:
    // its tokens in use and its id in the account record.
    int64_t LogInAs(const std::string& deviceId) {
        // The wipe has to come before the tokens and the player id are written, or it would remove
        // them again. The running manager is not replaced here; tests that need one started under
        // the new player call RestartAll afterwards.
        MirelSDK::StorageManager::Instance()->ClearAll();
        const localserver::IssuedTokens tokens = SeedLogin(deviceId);
        MirelSDK::AccountManager::Instance()->SaveTokens(tokens.token, tokens.refreshToken, tokens.expire);
        MirelSDK::AccountManager::Instance()->loginStatus = MirelSDK::LoginStatus::LOGIN;
        Common()->PlayerId(static_cast<uint64_t>(tokens.playerId));
        return tokens.playerId;
    }
    std::shared_ptr<MirelSDK::StorageCommon> Common() { return Account(); }
    // The fallback "(none)" tells a key that was never written from "{}", the map after its last
    // credit was claimed.
    static std::string StoredCredits() { return MirelSDK::Utils::ReadFromLocal(IAPSubSystem::unUpdateTransActionPrefKey, "(none)"); }
    const std::vector<GameUI::MsgBox>& Boxes() { return UISeam::Recorder().MsgBoxes(); }

    // The game layer (tables from content, the player's data) behind the credit.
    GameLayer game;
    // Declared before the subsystem and therefore destroyed after it.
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
    size_t claimsAtCallback = 0;
    // The callback takes a snapshot at the moment it runs, which is the only way to check the
    // order: credit stored first, callback second, claim last.
    subsystem->PurchaseProduct(kGem2Row, [&](bool success, const std::string& id, const auto& product, int reason) {
        outcomes.push_back({success, id, product.has_value(), reason, ""});
        journalAtCallback = StoredCredits();
        claimsAtCallback = Sent("CClaimIapProduct");
    });
    ASSERT_TRUE(UntilOutcomes(1));
    EXPECT_EQ(outcomes[0], (Outcome{true, kGem2, true, 7, ""}));
    const std::string transaction = Received<CVerifyPayment>().at(0).transaction_id();
    EXPECT_NE(journalAtCallback.find(transaction), std::string::npos)
        << "the credit is stored with the purchase's FULFILLED mark, before anything else runs";
    EXPECT_EQ(claimsAtCallback, 0u) << "the caller's callback comes before the claim";
    EXPECT_EQ(StoredCredits(), "{\"" + transaction + "\":\"" + kGem2 + "\"}");
    // The claim may or may not have reached the server by now; if it has, it must carry this
    // transaction.
    EXPECT_TRUE(Received<CClaimIapProduct>().empty() || Received<CClaimIapProduct>()[0].transaction_id() == transaction);
    // Revenue is counted with the purchase and not with the claim: 4.99 adds 499 cents while the
    // credit is still open.
    EXPECT_EQ(Common()->RevenueUSDCents(), cents + 499);
    EXPECT_EQ(Common()->RevenueCount(), count + 1);
    // The recall marks the end of the claim. The extra second would reveal a second recall, panel
    // or credit.
    ASSERT_TRUE(PlayUntil([&] { return recalls > 0; }, 30));
    Play(1);
    EXPECT_EQ(recalls, 1);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].award.id, 1003);
    // The pack's 330 gems plus the sale's 100 give 430, both in the panel and in the server's bag.
    EXPECT_EQ(panels[0].award.count, 430u);
    EXPECT_EQ(panels[0].title, "&key.UI_POPUP_MESSAGE_Title");
    EXPECT_EQ(StoredCredits(), "{}");
    EXPECT_EQ(ServerGems(), gems + 430);
    EXPECT_EQ(Received<CClaimIapProduct>().size(), 1u);
    EXPECT_EQ(UISeam::Recorder().CurrentWaiting(), nullptr);
}

TEST_F(IAPSubSystemTest, AFailedClaimIsKeptAndClaimedAgainAfterARestartWithoutEventOrCounters) {
    const uint32_t gems = ServerGems();
    ASSERT_NO_FATAL_FAILURE(PurchaseWhileClaimsAreRefused());
    Play(1);
    // The refused claim leaves the credit stored and fires no recall, although the caller was
    // already told of success.
    EXPECT_NE(StoredCredits(), "{}");
    EXPECT_EQ(recalls, 0);
    // Taken after the purchase was counted, so any change after the restart would come from the
    // replay.
    const uint64_t cents = Common()->RevenueUSDCents();
    const uint32_t count = Common()->RevenueCount();
    EXPECT_GT(count, 0u);

    Server().ClearScript("CClaimIapProduct");
    RestartAll();
    subsystem->TryUpdateResByPayment();
    ASSERT_TRUE(PlayUntil([&] { return StoredCredits() == "{}"; }, 30));
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].award.count, 330u);
    // A replay credits and shows its panel but fires no recall and leaves the revenue counters
    // alone.
    EXPECT_EQ(recalls, 0);
    EXPECT_EQ(Common()->RevenueUSDCents(), cents);
    EXPECT_EQ(Common()->RevenueCount(), count);
    EXPECT_EQ(ServerGems(), gems + 330);

    // Two replays in flight: two claims, one credit.
    MirelSDK::Utils::SaveToLocal(IAPSubSystem::unUpdateTransActionPrefKey,
                                 "{\"" + Received<CClaimIapProduct>().back().transaction_id() + "\":\"" + kGem2 + "\"}");
    subsystem->TryUpdateResByPayment();
    subsystem->TryUpdateResByPayment();
    // Four claims in all: the refused one, the replay after the restart, and these two. The bag
    // still holds only one credit of 330, so the server recognises a transaction it has already
    // paid out.
    ASSERT_TRUE(PlayUntil([&] { return Sent("CClaimIapProduct") == 4; }, 30));
    Play(1);
    EXPECT_EQ(StoredCredits(), "{}");
    EXPECT_EQ(ServerGems(), gems + 330);
}

TEST_F(IAPSubSystemTest, AClaimReplayedAfterTheSaleEndedIsWorthWhatThePaymentWasWorthWhenVerified) {
    RunSale();
    const uint32_t gems = ServerGems();
    ASSERT_NO_FATAL_FAILURE(PurchaseWhileClaimsAreRefused());
    Server().ClearScript("CClaimIapProduct");
    // The sale is withdrawn and the server's clock moves two hours on, past the sale's end after
    // one hour. The bag still gains 430, so the bonus was fixed when the payment was verified and
    // not when it is claimed.
    Server().ShopPurchases().SetSale(std::nullopt);
    const uint64_t after = MirelSDK::APIManager::Instance()->GetServerTime() + 2 * 3600 * 1000;
    Server().SetClock([after] { return after; });

    RestartAll();
    subsystem->TryUpdateResByPayment();
    ASSERT_TRUE(PlayUntil([&] { return StoredCredits() == "{}"; }, 30));
    EXPECT_EQ(ServerGems(), gems + 430);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].award.count, 330u) << "the replay's panel shows the pack's amount alone";
}

TEST_F(IAPSubSystemTest, AnUnconfirmedPurchaseIsOfferedAndCreditedOnceByTheJournalsTransaction) {
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    ASSERT_TRUE(PlayUntil([&] { return Entry(kGem2) && Entry(kGem2)->Status == MirelSDK::PaymentStatus::VERIFIED; }, 30));
    // Read after the verification and before any claim, so the later difference is exactly this
    // pack.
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
    // The claim must use the transaction verified before the restart, since the store can no
    // longer supply one.
    EXPECT_EQ(Received<CClaimIapProduct>().back().transaction_id(), Received<CVerifyPayment>().at(0).transaction_id());
    EXPECT_FALSE(subsystem->HasUnfulfilledPaymentsAndTryVerify());
    // With the journal and the stored credits both empty, neither way of finishing an order has
    // anything left to pay out.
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
    // The restart loads the journal just written. Its entry is for gem4 while row 2 is bought, so
    // an unfinished order of another product also stops a new purchase.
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
    // The store itself fails here, so the caller is called with the store's reason and the player
    // sees a box.
    store->FailNextPurchase(kGem2, 4);
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    ASSERT_TRUE(UntilOutcomes(1));
    EXPECT_EQ(outcomes[0].reason, 4);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].content, "&key.UI_POPUP_IAPFAILED_Content04");
    EXPECT_EQ(UISeam::Recorder().CurrentWaiting(), nullptr);

    UISeam::Recorder().Clear();
    subsystem->PurchaseProduct(kLevelPackRow, RecordGame());
    // The second purchase has to arrive while the first is running; only then is it refused with
    // reason 6. That refusal is immediate and shows no box, and the first purchase goes on
    // undisturbed.
    ASSERT_TRUE(PlayUntil([&] { return manager->IsPurchaseInProgress(); }, 30));
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    EXPECT_EQ(outcomes.back(), (Outcome{false, kGem2, false, 6, ""}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(UISeam::Recorder().CurrentWaiting(), nullptr);

    // The pack not shown in the shop is credited and announced, without a panel.
    ASSERT_TRUE(PlayUntil([&] { return recalls > 0; }, 30));
    EXPECT_TRUE(panels.empty());
}

TEST_F(IAPSubSystemTest, APurchaseCutShortAfterItsVerificationIsCreditedOnceWithOnePanelAndOneRecall) {
    // The two passes break off at different points. When the callback throws, the claim still runs
    // and the recall comes before the restart; when the confirmation fails, the entry stays at
    // VERIFIED and the recall comes after it. Either way the sum has to be one.
    for (const bool callerThrows : {true, false}) {
        SCOPED_TRACE(callerThrows ? "the caller's callback throws" : "the app ends inside the store's confirmation");
        panels.clear();
        const uint32_t gems = ServerGems();
        if (!callerThrows) store->FailNextConfirmation();
        subsystem->PurchaseProduct(kGem2Row, [&](bool, const std::string&, const auto&, int) {
            if (callerThrows) throw std::runtime_error("the caller fails");
        });
        if (callerThrows) {
            ASSERT_TRUE(PlayUntil([&] { return recalls == 1 && StoredCredits() == "{}"; }, 30));
        } else {
            ASSERT_TRUE(PlayUntil([&] { return Entry(kGem2) && Entry(kGem2)->Status == MirelSDK::PaymentStatus::VERIFIED; }, 30));
            Frames(1);
        }
        // Saved now because the restart sets the counter back to zero.
        int allRecalls = recalls;
        RestartAll();
        // The result is ignored, since the pass with the throwing callback has already been
        // credited. Continuing and replaying one after the other checks that the two ways do not
        // both pay.
        ContinueUnfinishedOrder();
        subsystem->TryUpdateResByPayment();
        ASSERT_TRUE(PlayUntil([&] { return StoredCredits() == "{}" && manager->UnfulfilledPayments().empty(); }, 30));
        Play(2);
        allRecalls += recalls;
        EXPECT_EQ(ServerGems(), gems + 330);
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0].award.count, 330u);
        EXPECT_EQ(allRecalls, 1);
        EXPECT_FALSE(subsystem->HasUnfulfilledPaymentsAndTryVerify());
        EXPECT_TRUE(store->Pending().empty());
    }
}

TEST_F(IAPSubSystemTest, AVerificationWhoseReplyIsLostIsCreditedOnceAfterARestartUnderTheSamePayment) {
    const uint32_t gems = ServerGems();
    testsupport::LoopbackFaults lostReply;
    // The connection drops before the first byte of the reply, so the server has done its work
    // while the client sees a failure. Dropping the request instead would leave the payment
    // unverified on both sides.
    lostReply.dropAfterBytes = 0;
    Transport().SetFaults(localserver::LocalGameServer::PathOf("CVerifyPayment"), lostReply);
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    ASSERT_TRUE(UntilOutcomes(1));
    EXPECT_FALSE(outcomes[0].success);
    // Kept as a copy for comparison after the restart, when this entry's manager is gone.
    const std::string paymentId = Entry(kGem2)->PaymentId;
    EXPECT_EQ(Server().Payments().Find(paymentId)->status(), Payment::VERIFIED) << "the server has verified";
    Transport().ClearFaults(localserver::LocalGameServer::PathOf("CVerifyPayment"));

    RestartAll();
    ASSERT_TRUE(ContinueUnfinishedOrder());
    ASSERT_TRUE(PlayUntil([&] { return recalls == 1 && StoredCredits() == "{}" && manager->UnfulfilledPayments().empty(); }, 30));
    Play(2);
    EXPECT_EQ(ServerGems(), gems + 330);
    // Recovery goes on with the existing payment: nothing is prepared anew, and each verification
    // names the same id. That lets the server answer for a payment it has already verified instead
    // of counting a second one.
    EXPECT_EQ(Sent("CPreparePayment"), 1u);
    for (const CVerifyPayment& verify : Received<CVerifyPayment>()) EXPECT_EQ(verify.payment_id(), paymentId);
    EXPECT_EQ(Server().Payments().Find(paymentId)->status(), Payment::FULFILLED);
}

TEST_F(IAPSubSystemTest, ACancelledOrRefusedPurchaseLeavesEveryBalanceAsItWas) {
    enum class Ending { Cancelled, PrepareRefused, ReceiptRefused };
    for (const Ending ending : {Ending::Cancelled, Ending::PrepareRefused, Ending::ReceiptRefused}) {
        SCOPED_TRACE(static_cast<int>(ending));
        outcomes.clear();
        // Comparing the whole serialised bag catches a change to any item, not just to the gems.
        const std::string bag = Server().Bags().BagOf(player).SerializeAsString();
        const uint64_t cents = Common()->RevenueUSDCents();
        const uint32_t count = Common()->RevenueCount();
        localserver::ReplyScript refused;
        // One script serves both refusals, with the error code chosen by the ending; a
        // cancellation comes from the store and leaves the server unscripted.
        refused.errnoCode = ending == Ending::PrepareRefused ? ErrorCode::UNKNOWN_ERROR : ErrorCode::PAYMENT_VERIFY_ERROR;
        if (ending == Ending::Cancelled) store->FailNextPurchase(kGem2, 4);
        if (ending == Ending::PrepareRefused) Server().Script("CPreparePayment", refused);
        if (ending == Ending::ReceiptRefused) Server().Script("CVerifyPayment", refused);
        subsystem->PurchaseProduct(kGem2Row, RecordGame());
        ASSERT_TRUE(UntilOutcomes(1));
        EXPECT_FALSE(outcomes[0].success);
        Play(3);
        // Also asks for a replay, which would pay out if the failed purchase had left a credit
        // behind.
        subsystem->TryUpdateResByPayment();
        Play(3);
        EXPECT_EQ(Server().Bags().BagOf(player).SerializeAsString(), bag);
        EXPECT_EQ(Common()->RevenueUSDCents(), cents);
        EXPECT_EQ(Common()->RevenueCount(), count);
        EXPECT_EQ(recalls, 0);
        EXPECT_TRUE(panels.empty());
        // Clears what this ending may have left, whichever it was: scripted refusals, and a paid
        // purchase still pending in the store, which would otherwise reach the next pass.
        Server().ClearScript("CPreparePayment");
        Server().ClearScript("CVerifyPayment");
        std::filesystem::remove(DataFolder() / engine::LocalStoreService::kPendingFileName);
    }
}

TEST_F(IAPSubSystemTest, AnotherPacksPurchaseDeliveredMidPurchaseIsKeptAndBothAreCreditedOnce) {
    const uint32_t gems = ServerGems();
    // Row 1's payment is declined at first and approved by the store later, while row 2 is being bought.
    store->FailNextPurchase(kGem1, 5);
    subsystem->PurchaseProduct(kGem1Row, RecordGame());
    ASSERT_TRUE(UntilOutcomes(1));
    subsystem->PurchaseProduct(kGem2Row, RecordGame());
    ASSERT_TRUE(PlayUntil([&] { return manager->IsPurchaseInProgress(); }, 30));
    // Delivered only once row 2 is in progress, so the manager receives a purchase it is not
    // waiting for. Row 2 must still end with its own product and success.
    store->DeliverUnasked(kGem1);
    ASSERT_TRUE(PlayUntil([&] { return recalls == 1 && StoredCredits() == "{}" && !manager->IsPurchaseInProgress(); }, 30));
    EXPECT_EQ(outcomes.back(), (Outcome{true, kGem2, true, 7, ""}));
    // Only row 2 is credited so far; row 1 waits as an unfinished order until it is continued,
    // which brings the total to 60 + 330 = 390.
    EXPECT_EQ(ServerGems(), gems + 330);

    ASSERT_TRUE(ContinueUnfinishedOrder());
    ASSERT_TRUE(PlayUntil([&] { return recalls == 2 && StoredCredits() == "{}" && manager->UnfulfilledPayments().empty(); }, 30));
    EXPECT_EQ(ServerGems(), gems + 60 + 330);
    RestartAll();
    // After another restart nothing is offered, and the replay adds nothing to the 390.
    EXPECT_FALSE(ContinueUnfinishedOrder());
    subsystem->TryUpdateResByPayment();
    Play(3);
    EXPECT_EQ(ServerGems(), gems + 60 + 330);
    EXPECT_TRUE(store->Pending().empty());
}

TEST_F(IAPSubSystemTest, AnotherPlayersPaidPurchaseWaitsForThatPlayerAndIsCreditedToItOnce) {
    struct Row {
        const char* name;
        const char* product;
        int row;
        uint32_t gems;
        bool otherHasAnOpenPayment;  // B prepared the same pack before A paid, and cancelled at the store
    };
    for (const Row& row : {Row{"B continues the order", kGem2, kGem2Row, 330, false},
                           Row{"B has its own open payment of the pack", kGem3, kGem3Row, 700, true}}) {
        SCOPED_TRACE(row.name);
        // B logs in first to have its balance read and, in the second row, to leave an open
        // payment of the same pack on the server. That payment is the one A's purchase could be
        // mistaken for.
        const int64_t b = LogInAs("device-2");
        const uint32_t gemsOfB = ServerGems(b);
        if (row.otherHasAnOpenPayment) {
            store->FailNextPurchase(row.product, 4);
            subsystem->PurchaseProduct(row.row, RecordGame());
            // Looks at the last outcome and not at the count, because results of the previous row
            // may still be in the list.
            ASSERT_TRUE(PlayUntil([&] { return !outcomes.empty() && outcomes.back().reason == 4; }, 30));
        }
        const int64_t a = LogInAs("device-1");
        const uint32_t gemsOfA = ServerGems(a);
        // A pays but its verification does not get through, which leaves an owned purchase on the
        // device when B logs in.
        DropConnections("CVerifyPayment");
        outcomes.clear();
        subsystem->PurchaseProduct(row.row, RecordGame());
        ASSERT_TRUE(UntilOutcomes(1));
        Transport().ClearFaults(localserver::LocalGameServer::PathOf("CVerifyPayment"));
        ASSERT_TRUE(manager->IsProductAlreadyOwned(row.product));

        // B on the same device: A's order is neither offered nor continued, and the pack is refused.
        LogInAs("device-2");
        // The restart follows the login, so the new manager starts with B as the player while the
        // journal and the store still hold A's purchase.
        RestartAll();
        // Whether a box appears is not checked, since B may have an order of its own; what counts
        // is that neither this nor the recovery below changes B's balance.
        ContinueUnfinishedOrder();
        subsystem->RequestUnfulfilledPaymentsAndTryVerify("");
        Play(5);
        outcomes.clear();
        subsystem->PurchaseProduct(row.row, RecordGame());
        Play(3);
        // The whole list is compared after three seconds, so the refusal with reason 1 has to be
        // the only answer to B.
        EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, row.product, false, 1, ""}}));
        EXPECT_EQ(ServerGems(b), gemsOfB);

        // A again: its purchase is finished and credited to it.
        LogInAs("device-1");
        RestartAll();
        ASSERT_TRUE(ContinueUnfinishedOrder());
        // The restart under A reset the counter, so this one recall belongs to A's order. A gains
        // the row's gems, B's balance stays as first read, and the store has nothing left pending.
        ASSERT_TRUE(PlayUntil([&] { return recalls == 1 && StoredCredits() == "{}" && manager->UnfulfilledPayments().empty(); }, 30));
        Play(2);
        EXPECT_EQ(ServerGems(a), gemsOfA + row.gems);
        EXPECT_EQ(ServerGems(b), gemsOfB);
        EXPECT_TRUE(store->Pending().empty());
    }
}

}  // namespace
}  // namespace iaptest
