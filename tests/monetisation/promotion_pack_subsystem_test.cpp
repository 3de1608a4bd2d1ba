/*
 * Checks how promotion packs become available, current, offered, bought and cleared, with the
 * clock, player level, payer state and server bundles set by the test. Level-ups trigger
 * conditional packs from table rows, while server replies fill the list of activity packs, and
 * each kind has at most one current pack. Trigger times, refusals and buy counts live in the
 * preferences, so many tests write or read those keys directly. The shared change counter shows
 * when the subsystem announced something, and the waits on it or on a current pack exist because
 * replies arrive later. The purchase tests at the end add recorded windows and compare the
 * server's bag before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromotionPackFixture.h"
#include "platform/error_code.pb.h"
#include "platform/prefs/Prefs.h"
#include "ui/common/Global.h"

namespace packtest {
namespace {

using PackType = PromotionPack::PackType;

// Each level-up triggers at most one pack. Both unlock levels are already reached at 9, so the
// higher one, pack 2, goes first and pack 1 has to wait for the next level-up at 10.
TEST_F(PromotionPackTest, LevelUpsTriggerTheHighestUnlockLevelReachedOneByOne) {
    SetLevel(8);
    EXPECT_EQ(ConditionalId(), 0) << "the level the game starts with triggers nothing";
    SetLevel(9);
    EXPECT_EQ(ConditionalId(), 2);
    EXPECT_EQ(engine::Prefs::GetString("promotionPack2_TriggerTime"), std::to_string(kNow));
    EXPECT_EQ(QueuedOffers(), std::vector<PackType>{PackType::Conditional});
    EXPECT_EQ(changes, 1);

    // The clock moves so that the two trigger times differ: pack 1 must get the new time while the
    // one stored for pack 2 stays untouched.
    SetNow(kNow + 1000);
    SetLevel(10);
    EXPECT_EQ(ConditionalId(), 1);
    EXPECT_EQ(engine::Prefs::GetString("promotionPack1_TriggerTime"), std::to_string(kNow + 1000));
    EXPECT_EQ(engine::Prefs::GetString("promotionPack2_TriggerTime"), std::to_string(kNow));
    EXPECT_EQ(changes, 2);

    // Nothing left to trigger: the change event still comes, the current pack stays.
    SetLevel(11);
    EXPECT_EQ(ConditionalId(), 1);
    EXPECT_EQ(changes, 3);
}

TEST_F(PromotionPackTest, SeveralLevelsAtOnceTriggerPacksInTurnAndTheLastIsCurrent) {
    SetLevel(4);
    SetLevel(9);
    EXPECT_EQ(ConditionalId(), 2);
    // Going from 4 to 9 is handled as five separate level-ups, 5, 6, 7, 8 and 9, and each raises
    // one change. The first SetLevel adds none, since it only sets the starting level.
    EXPECT_EQ(changes, 5);
    EXPECT_NE(engine::Prefs::GetString("promotionPack1_TriggerTime", "0"), "0");
    EXPECT_NE(engine::Prefs::GetString("promotionPack2_TriggerTime", "0"), "0");
}

class PromotionPackTieTest : public PromotionPackTest {
protected:
    // Packs 7 and 4 share unlock level 3 with the larger id first, so the result tells table order
    // from id order. Pack 9, with -1, ranks below both and therefore comes last, at level 5.
    PromotionPackTieTest() : PromotionPackTest({LevelRow(7, 3, "24"), LevelRow(4, 3, "24"), LevelRow(9, -1, "24")}) {}
};

TEST_F(PromotionPackTieTest, EqualLevelsGoToTheTableOrderAndANegativeUnlockAwaitsTheFirstLevelUp) {
    SetLevel(2);
    SetLevel(3);
    EXPECT_EQ(ConditionalId(), 7) << "the earlier of two rows of one unlock level";
    SetLevel(4);
    EXPECT_EQ(ConditionalId(), 4);
    SetLevel(5);
    EXPECT_EQ(ConditionalId(), 9);
}

TEST_F(PromotionPackTest, ANegativeUnlockLevelIsTriggeredAtTheFirstLevelUpWhateverTheLevel) {
    UseLevelRows({LevelRow(9, -1, "24"), LevelRow(3, 12, "24")});
    // The packs are started again so that they work with the rows just set, not with those the
    // fixture began with.
    StartPacks();
    SetLevel(1);
    SetLevel(2);
    EXPECT_EQ(ConditionalId(), 9);
}

TEST_F(PromotionPackTest, AvailabilityFollowsTriggerDurationRefusalPurchaseAndAudience) {
    struct Case {
        std::string duration;
        uint64_t trigger;  // 0: never
        // The vip flag describes the pack's audience, not the player: it goes into the table row.
        // The player is no payer here, so a pack with the flag set is not available.
        bool refused, bought, vip;
        bool available;
    };
    // With a duration of 24 hours, a trigger at this moment ends exactly at kNow. That instant
    // still counts as available, and a trigger one millisecond earlier does not.
    const uint64_t dayAgo = kNow - 24 * kHourMs;
    const Case cases[] = {
        {"24", 0, false, false, false, false},          // never triggered: its end lies in 1970
        {"24", dayAgo, false, false, false, true},      // the end equal to now
        {"24", dayAgo - 1, false, false, false, false}, // past its end
        {"24", kNow, true, false, false, true},         // a refusal concerns only-once packs
        {"24", kNow, false, true, false, false},
        {"24", kNow, false, false, true, false},        // for payers only
        {"", 0, false, false, false, false},
        {"", dayAgo - 1, false, false, false, true},    // only once: from its trigger, for good
        {"0", kNow, true, false, false, false},
        {"x", kNow, false, true, false, false},
    };
    for (const Case& c : cases) {
        // Preferences outlive a single pass, so without this a refusal or buy count from one case
        // would leak into the next.
        engine::Prefs::DeleteAll();
        // A zero trigger leaves the key absent instead of storing "0", which is the state of a
        // pack that was never triggered.
        if (c.trigger) engine::Prefs::SetString("promotionPack1_TriggerTime", std::to_string(c.trigger));
        if (c.refused) engine::Prefs::SetInt("promotionPack1_IsRefused", 1);
        if (c.bought) engine::Prefs::SetInt("promotionPack_Conditional_1_BuyCount", 1);
        const ConditionalPromotionPack pack(
            MirelSDK::TableManager::DeSerialize<TablePromotionPackLevel>(
                "[" + LevelRow(1, 5, c.duration, c.vip ? 1 : 0) + "]")
                .at(0));
        EXPECT_EQ(PromotionPackSubSystem::_IsAvailable(pack, kNow), c.available)
            << "'" << c.duration << "' trigger " << c.trigger << " refused " << c.refused << " bought " << c.bought;
    }
}

// The duration text alone decides whether a pack is timed. Blanks around a number are tolerated,
// so " 48 " is timed, while zero, negative and non-numeric text all fall back to only-once.
TEST_F(PromotionPackTest, ADurationThatIsNoPositiveWholeNumberMakesThePackOnlyOnce) {
    const std::pair<const char*, bool> cases[] = {{"", true}, {"0", true}, {"x", true}, {"-3", true},
                                                  {"1", false}, {"48", false}, {" 48 ", false}};
    for (const auto& [duration, onlyOnce] : cases) {
        const ConditionalPromotionPack pack(
            MirelSDK::TableManager::DeSerialize<TablePromotionPackLevel>("[" + LevelRow(1, 5, duration) + "]").at(0));
        EXPECT_EQ(pack.IsOnlyOnce(), onlyOnce) << "'" << duration << "'";
    }
}

TEST_F(PromotionPackTest, AnUnreadableStoredTriggerTimeIsNeverTriggered) {
    // The whole text has to be a number: "12x" must not be read as 12, and "-5" must not wrap
    // round to a huge unsigned time. All four give 0, which means never triggered.
    for (const char* stored : {"", "abc", "12x", "-5"}) {
        engine::Prefs::SetString("promotionPack1_TriggerTime", stored);
        const ConditionalPromotionPack pack(
            MirelSDK::TableManager::DeSerialize<TablePromotionPackLevel>("[" + LevelRow(1, 5, "24") + "]").at(0));
        EXPECT_EQ(pack.GetStartTime(), 0u) << stored;
    }
}

TEST_F(PromotionPackTest, AFirstPurchaseMovesThePlayerToThePayersPacks) {
    ListBundles({Bundle(1, kNow, kNow + kHourMs, 0), Bundle(2, kNow, kNow + kHourMs, 1)});
    EXPECT_EQ(ActivityId(), 1);
    Payer(true);
    // The same two bundles are sent again after the player becomes a payer, so the move from pack
    // 1 to pack 2 comes from the audience alone.
    ListBundles({Bundle(1, kNow, kNow + kHourMs, 0), Bundle(2, kNow, kNow + kHourMs, 1)});
    EXPECT_EQ(ActivityId(), 2);
    EXPECT_FALSE(PromotionPackSubSystem::_IsAvailable(*packs->ActivityPacks().at(0), kNow));

    // The level packs too, at their trigger.
    UseLevelRows({LevelRow(1, 2, "24", 0), LevelRow(2, 2, "24", 1)});
    StartPacks();
    SetLevel(2);
    SetLevel(3);
    EXPECT_EQ(ConditionalId(), 2);
}

TEST_F(PromotionPackTest, TheActivityPackIsTheFirstAvailableInServerOrderEvenBeforeItsStart) {
    // Bundle 1 ended a millisecond ago and is passed over. Bundle 2 starts in an hour yet beats
    // bundle 3, which is already running, because only the end time and the order in the reply
    // count here.
    ListBundles({Bundle(1, kNow - 2 * kHourMs, kNow - 1), Bundle(2, kNow + kHourMs, kNow + 2 * kHourMs),
                 Bundle(3, kNow, kNow + kHourMs)});
    EXPECT_EQ(ActivityId(), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(PromotionPackTest, TheServerReplyKeepsTheListWhenAbsentSkipsBadConfigsAndAlwaysRaisesTheChange) {
    SGetNormalBundles::TimeBundle bad = Bundle(5, kNow, kNow + kHourMs);
    bad.set_config("not json");
    SGetNormalBundles::TimeBundle empty = Bundle(6, kNow, kNow + kHourMs);
    empty.set_config("");
    ListBundles({bad, empty, Bundle(3, kNow, kNow + kHourMs)});
    ASSERT_EQ(packs->ActivityPacks().size(), 1u);
    EXPECT_EQ(ActivityId(), 3);
    // A reply without data leaves the one good pack in place but still counts as a change, which
    // makes two: one for each reply.
    packs->OnGetServerPromotionPack(false, nullptr);
    EXPECT_EQ(packs->ActivityPacks().size(), 1u);
    EXPECT_EQ(ActivityId(), 3);
    EXPECT_EQ(changes, 2);
}

TEST_F(PromotionPackTest, TheTickRunsOnceASecondDropsTheRemainderAndClearsEndedPacksOnce) {
    ListBundles({Bundle(1, kNow - kHourMs, kNow), Bundle(2, kNow, kNow + kHourMs)});
    ASSERT_EQ(ActivityId(), 1);
    // The reply above has already raised a change; resetting the counter leaves only those raised
    // by the tick.
    changes = 0;
    packs->Update(1.0f);
    EXPECT_EQ(ActivityId(), 1) << "an end equal to now is still on offer";
    SetNow(kNow + 1);
    // Elapsed time adds up over calls: 0.6 does not reach a second, 1.2 does, and only then is the
    // end of pack 1 noticed. Pack 2 is still on offer then, but the tick only clears and does not
    // choose a successor.
    packs->Update(0.6f);
    EXPECT_EQ(ActivityId(), 1) << "below one second";
    packs->Update(0.6f);
    EXPECT_EQ(ActivityId(), 0) << "a cleared pack is not replaced";
    EXPECT_EQ(changes, 1);
    // The 0.2 left from the last tick is dropped, so these two calls reach only 0.9 and the third
    // one runs the tick. With no current pack left to clear, it raises no further change.
    packs->Update(0.5f);
    packs->Update(0.4f);
    packs->Update(1.0f);
    EXPECT_EQ(changes, 1);
}

TEST_F(PromotionPackTest, TheTickClearsAnExpiredTimedPackAndARefusedOnlyOncePack) {
    SetLevel(8);
    SetLevel(9);
    ASSERT_EQ(ConditionalId(), 2);
    changes = 0;
    SetNow(kNow + 100 * kHourMs);
    packs->Update(1.0f);
    EXPECT_EQ(ConditionalId(), 2) << "an only-once pack has no end";
    // A refusal is stored under the pack's own key and does not clear the pack by itself; the next
    // tick finds it unavailable and clears it.
    packs->CurrentConditionalPack()->SetRefused();
    EXPECT_EQ(engine::Prefs::GetInt("promotionPack2_IsRefused"), 1);
    packs->Update(1.0f);
    EXPECT_EQ(ConditionalId(), 0);
    EXPECT_EQ(changes, 1);

    SetLevel(10);
    ASSERT_EQ(ConditionalId(), 1);
    // Pack 1 was triggered at kNow plus 100 hours and lasts 24, so it ends at 124 hours. The tick
    // at exactly that time keeps it, and one millisecond later it is cleared.
    SetNow(kNow + 124 * kHourMs);
    packs->Update(1.0f);
    EXPECT_EQ(ConditionalId(), 1);
    SetNow(kNow + 124 * kHourMs + 1);
    packs->Update(1.0f);
    EXPECT_EQ(ConditionalId(), 0);
}

TEST_F(PromotionPackTest, TheLobbyOfferIsQueuedOncePerKindPerRun) {
    ListBundles({Bundle(1, kNow, kNow + kHourMs)});
    // An only-once current pack: the activity offer.
    SetLevel(8);
    SetLevel(9);
    // Triggering a pack by level-up queues an offer of its own, so the queue is emptied first to
    // leave only what the lobby call adds.
    ClearQueue();
    packs->TryPopupPromotionPack();
    EXPECT_EQ(QueuedOffers(), std::vector<PackType>{PackType::Activity});
    ClearQueue();
    packs->TryPopupPromotionPack();
    EXPECT_TRUE(QueuedOffers().empty());

    // A timed current pack: the conditional offer, once; the activity offer is not tried in that call.
    SetLevel(10);
    ClearQueue();
    packs->TryPopupPromotionPack();
    EXPECT_EQ(QueuedOffers(), std::vector<PackType>{PackType::Conditional});
    ClearQueue();
    // Both kinds have now had their lobby offer in this run, so nothing is left to queue even
    // though both packs are still current.
    packs->TryPopupPromotionPack();
    EXPECT_TRUE(QueuedOffers().empty());
}

TEST_F(PromotionPackTest, TheLobbyOfferOfNoPackIsStillQueuedForTheActivityKind) {
    packs->TryPopupPromotionPack();
    EXPECT_EQ(QueuedOffers(), std::vector<PackType>{PackType::Activity});
}

TEST_F(PromotionPackTest, TheHooksReachTheCurrentPacksTheConfigRequestAndTheLobbyOffer) {
    GlobalHooks& hooks = Global::Hooks();
    ASSERT_TRUE(hooks.currentPromotionPack && hooks.promotionPackGetConfigs && hooks.popupOffers);
    Server().SetRecording(true);
    Server().PromotionPacks().SetBundles(std::vector{Bundle(4, kNow, kNow + kHourMs)});
    hooks.promotionPackGetConfigs();
    ASSERT_TRUE(PlayUntil([&] { return ActivityId() == 4; }, 30));
    EXPECT_EQ(hooks.currentPromotionPack(PackType::Activity), packs->CurrentActivityPack());
    EXPECT_EQ(hooks.currentPromotionPack(PackType::Conditional), nullptr);
    hooks.popupOffers->TryPopupPromotionPack();
    EXPECT_EQ(QueuedOffers(), std::vector<PackType>{PackType::Activity});
    EXPECT_FALSE(hooks.popupOffers->GetPigBank());
    EXPECT_FALSE(hooks.popupOffers->IsInDiscountTime());
    // The sale runs from one millisecond before now to one after, so the hook's answer turns from
    // false to true, showing that it reads the live discount state.
    discount.ServerDataBack(true, "sale-1", kNow - 1, kNow + 1, "{}", false);
    EXPECT_TRUE(hooks.popupOffers->IsInDiscountTime());
    packs->Release();
    // Joining the three with "or" makes the check fail if even one hook is still set after the
    // release.
    EXPECT_FALSE(hooks.currentPromotionPack || hooks.promotionPackGetConfigs || hooks.popupOffers);
}

TEST_F(PromotionPackTest, ALoginAfterALogoutReplacesTheActivityPacksAndABoughtPackStaysBought) {
    Server().PromotionPacks().SetBundles(std::vector{Bundle(1, kNow, kNow + kHourMs), Bundle(2, kNow, kNow + kHourMs)});
    packs->C2SGetConfigs();
    ASSERT_TRUE(PlayUntil([&] { return ActivityId() == 1; }, 30));
    // The count is stored in the preferences by kind and pack id, not just in the pack object.
    // That is why the pack built for bundle 1 from the second reply is still treated as bought and
    // pack 3 becomes current.
    packs->CurrentActivityPack()->AddBuyCount();
    EXPECT_EQ(engine::Prefs::GetInt("promotionPack_Activity_1_BuyCount"), 1);

    Server().PromotionPacks().SetBundles(std::vector{Bundle(1, kNow, kNow + kHourMs), Bundle(3, kNow, kNow + kHourMs)});
    // The change counter is what shows that the second reply has been handled. Two packs
    // afterwards, not four, prove that the new list replaced the old one.
    const int before = changes;
    packs->C2SGetConfigs();
    ASSERT_TRUE(PlayUntil([&] { return changes > before; }, 30));
    ASSERT_EQ(packs->ActivityPacks().size(), 2u);
    EXPECT_EQ(packs->ActivityPacks()[1]->GetID(), 3);
    EXPECT_EQ(ActivityId(), 3);
}

TEST_F(PromotionPackTest, AFailedBundleRequestKeepsTheListAndStillRaisesTheChange) {
    ListBundles({Bundle(1, kNow, kNow + kHourMs)});
    localserver::ReplyScript refused;
    // Only the bundle request is scripted to fail. The change is still raised, so listeners
    // waiting for the reply are not left hanging, and pack 1 stays current.
    refused.errnoCode = ErrorCode::UNKNOWN_ERROR;
    Server().Script("CGetNormalBundles", refused);
    const int before = changes;
    packs->C2SGetConfigs();
    ASSERT_TRUE(PlayUntil([&] { return changes > before; }, 30));
    EXPECT_EQ(ActivityId(), 1);
}

class PromotionPackPurchaseTest : public PromotionPackTest {
protected:
    PromotionPackPurchaseTest() {
        rewardWindow = StandIn(PromotionPackSubSystem::kRewardWindow);
        roomList = StandIn(PromotionPackSubSystem::kRoomListWindow,
                           {PromotionPackSubSystem::kLevelPackButton, PromotionPackSubSystem::kTimePackButton});
    }
    // The name has to be one of the two buttons given to the room list in the constructor, since
    // the result of the lookup is used directly.
    bool ButtonShown(const char* name) const {
        return roomList->GetSceneObject()->GetTransform()->Find(name)->GetSceneObject()->ActiveSelf();
    }
    // Returns a copy, so a bag taken before a purchase keeps its old amounts and can be compared
    // with a later one.
    Bag ServerBag() { return Server().Bags().BagOf(player); }

    engine::Ref<RecordedWindow> rewardWindow;
    engine::Ref<RecordedWindow> roomList;
};

TEST_F(PromotionPackPurchaseTest, BuyingTheCurrentConditionalPackShowsItsRewardsAndCreditsItOnce) {
    // The trigger time is stored before the start, so pack 1 is current right away without a
    // level-up: one of its 24 hours has passed.
    engine::Prefs::SetString("promotionPack1_TriggerTime", std::to_string(kNow - kHourMs));
    StartPacks();
    // Holding the pack keeps it reachable after the purchase, when it is no longer the current one
    // but its buy count still has to be read.
    const auto pack = packs->CurrentConditionalPack();
    ASSERT_TRUE(pack && pack->GetID() == 1);
    const Bag before = ServerBag();
    const int changesBefore = changes;

    packs->BuyCurrentPack(PackType::Conditional, pack->GetShopID());
    ASSERT_TRUE(PlayUntil([&] { return !rewardWindow->opens.empty(); }, 30));
    const UIWindowArgs& args = rewardWindow->opens[0];
    EXPECT_EQ(args.Text(0), "ConditionalPack");
    ASSERT_TRUE(args.Get<std::shared_ptr<PromotionPack>>(1));
    EXPECT_EQ(*args.Get<std::shared_ptr<PromotionPack>>(1), pack);

    ASSERT_TRUE(PlayUntil([&] { return pack->GetBuyCount() == 1; }, 30));
    EXPECT_EQ(engine::Prefs::GetInt("promotionPack_Conditional_1_BuyCount"), 1);
    EXPECT_EQ(ConditionalId(), 0);
    EXPECT_EQ(changes, changesBefore + 1);
    EXPECT_FALSE(ButtonShown(PromotionPackSubSystem::kLevelPackButton));
    EXPECT_FALSE(ButtonShown(PromotionPackSubSystem::kTimePackButton));
    // The extra play time gives a second credit or a second reward window the chance to show up
    // before the exact amounts are compared.
    Play(2);
    const Bag after = ServerBag();
    EXPECT_EQ(after.gem(), before.gem() + 300);
    EXPECT_EQ(after.cash(), before.cash() + 2000);
    EXPECT_EQ(rewardWindow->opens.size(), 1u);
}

TEST_F(PromotionPackPurchaseTest, AShopGemPurchaseHidesThePackButtonsAndCountsNothing) {
    ListBundles({Bundle(1, kNow, kNow + kHourMs)});
    // This buys a shop product directly, not through a pack. The buttons are hidden all the same,
    // while the current activity pack, its buy count and the reward window are left alone.
    iap.PurchaseProduct(2, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return !ButtonShown(PromotionPackSubSystem::kLevelPackButton); }, 30));
    EXPECT_FALSE(ButtonShown(PromotionPackSubSystem::kTimePackButton));
    EXPECT_EQ(ActivityId(), 1);
    EXPECT_EQ(packs->CurrentActivityPack()->GetBuyCount(), 0);
    EXPECT_TRUE(rewardWindow->opens.empty());
}

TEST_F(PromotionPackPurchaseTest, BuyingTheActivityPackCreditsItsItemsAndPassesToTheNextBundleOfItsNewAudience) {
    Server().PromotionPacks().SetBundles(
        std::vector{Bundle(1, kNow, kNow + kHourMs), Bundle(2, kNow, kNow + 2 * kHourMs, 1)});
    const auto owned = [&] {
        const Bag bag = ServerBag();
        // The key is checked first because at() requires it to exist; a player without the item
        // counts as owning 0.
        return bag.items().contains("30001") ? bag.items().at("30001") : 0u;
    };
    const uint32_t ownedBefore = owned();
    const uint32_t gemsBefore = ServerBag().gem();
    packs->C2SGetConfigs();
    ASSERT_TRUE(PlayUntil([&] { return ActivityId() == 1; }, 30));
    packs->BuyCurrentPack(PackType::Activity, kTimePackShop);
    // No new list is requested. Bundle 1 is now bought and the purchase made the player a payer,
    // so bundle 2, closed to the player until then, is picked from the list already held.
    ASSERT_TRUE(PlayUntil([&] { return ActivityId() == 2; }, 30)) << "the payers' pack, now that the player paid";
    EXPECT_EQ(rewardWindow->opens.at(0).Text(0), "ActivityPack");
    EXPECT_EQ(engine::Prefs::GetInt("promotionPack_Activity_1_BuyCount"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("promotionPack_Activity_2_BuyCount"), 0) << "the same shop row, another pack";
    Play(2);
    EXPECT_EQ(owned(), ownedBefore + 1);
    EXPECT_EQ(ServerBag().gem(), gemsBefore + 700);
}

TEST_F(PromotionPackPurchaseTest, NoCurrentPackOrAnotherShopRowOpensNothing) {
    const size_t storeCalls = store->Calls().size();
    packs->BuyCurrentPack(PackType::Conditional, kLevelPackShop);
    // The value 7 matches neither kind of pack used here, and like a kind without a current pack
    // it must not reach the store.
    packs->BuyCurrentPack(static_cast<PackType>(7), kLevelPackShop);
    Play(2);
    EXPECT_EQ(store->Calls().size(), storeCalls);

    ListBundles({Bundle(1, kNow, kNow + kHourMs)});
    const auto pack = packs->CurrentActivityPack();
    packs->BuyCurrentPack(PackType::Activity, kLevelPackShop);
    // The purchase itself goes through and is counted for the current activity pack; only the
    // reward window depends on the given shop row matching the product bought.
    ASSERT_TRUE(PlayUntil([&] { return pack->GetBuyCount() == 1; }, 30));
    EXPECT_TRUE(rewardWindow->opens.empty()) << "the store's product is not the one of the shop row given";
}

}  // namespace
}  // namespace packtest
