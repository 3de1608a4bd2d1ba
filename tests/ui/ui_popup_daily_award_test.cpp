/*
 * Runs the daily-award trigger against a local server and checks what it leaves behind: the
 * request sent, the bonus passed to the window's hook, the entry in the popup queue and the
 * promotion-pack try that follows. The reply arrives asynchronously, so the tests wait for the
 * pack try, the last step of the chain, before looking at the rest. The fixture's hooks are global
 * and are cleared in its destructor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/commands/ServerCMD.h"
#include "home/home_api.pb.h"
#include "ui/PopupSubSystem.h"
#include "ui/common/Global.h"
#include "ui/popup/UIPopupManager.h"

namespace {

// Counts the promotion-pack tries; no piggy bank, no discount.
class PackTries : public PopupOffers {
public:
    int tries = 0;
    void TryPopupPromotionPack() override { ++tries; }
    std::optional<PigBank> GetPigBank() override { return std::nullopt; }
    bool IsInDiscountTime() override { return false; }
};

// The daily-award trigger against the local server, its bonus handed to the daily-award window's hook.
class DailyAwardPopupTest : public GameTest {
protected:
    DailyAwardPopupTest() {
        Global::Hooks().popupOffers = packs;
        // The lambda captures `this`, so it must not stay in the global hook once the fixture is
        // gone.
        Global::Hooks().dailyAwardInfo = [this](std::shared_ptr<DailyBonusInfo> info) {
            infos.push_back(info);
        };
    }
    ~DailyAwardPopupTest() override {
        Global::Hooks().popupOffers = nullptr;
        Global::Hooks().dailyAwardInfo = nullptr;
    }

    // Hands out the live set of the singleton, so clearing it here really empties the queue.
    static std::set<UIPopupManager::PopupData, UIPopupManager::PopupComparer>& Queued() {
        return UIPopupManager::Instance()->_datas;
    }

    std::shared_ptr<PackTries> packs = std::make_shared<PackTries>();
    std::vector<std::shared_ptr<DailyBonusInfo>> infos;
};

TEST_F(DailyAwardPopupTest, AnUnclaimedBonusQueuesTheDailyAwardOncePerRunThenThePacksAreTried) {
    PopupSubSystem popups;
    popups.TryPopupDailyAward();
    popups.TryPopupDailyAward();
    ASSERT_TRUE(Until([&] { return packs->tries > 0; }));
    // Extra frames give a second request or pack try time to appear before the counts are checked.
    Frames(5);
    EXPECT_EQ(Received<CGetDailyBonus>().size(), 1u);
    EXPECT_EQ(packs->tries, 1);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_FALSE(infos[0]->is_claimed());
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued().begin()->type, PopupSubSystem::PopupType::DailyAward);
    EXPECT_EQ(Queued().begin()->priority, -3);

    // Claimed today: the next run queues nothing, and still tries the packs.
    Queued().clear();
    bool claimed = false;
    ServerCMD::GetDailyAward([&claimed](bool success, const ServerCMD::Rewards&) { claimed = success; });
    ASSERT_TRUE(Until([&] { return claimed; }));
    // A fresh object stands for the next run, because the first one has already used its single
    // try. `packs` carries over, hence the wait for 2.
    PopupSubSystem nextRun;
    nextRun.TryPopupDailyAward();
    ASSERT_TRUE(Until([&] { return packs->tries == 2; }));
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(infos.size(), 1u);
}

TEST_F(DailyAwardPopupTest, AFailedRequestQueuesNothingAndStillTriesThePacks) {
    // The request fails instead of being answered, yet the chain must still reach the packs.
    DropConnections("CGetDailyBonus");
    PopupSubSystem popups;
    popups.TryPopupDailyAward();
    ASSERT_TRUE(Until([&] { return packs->tries > 0; }));
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(infos.empty());
}

}  // namespace
