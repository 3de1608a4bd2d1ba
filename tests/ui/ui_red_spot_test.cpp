/*
 * Feeds the badge from the cached mail list and the saved state of each mail id, and records in
 * `told` what its delegate sends. Each change of a stored state is followed by a cache refresh or
 * SetMailReaded, which makes the badge look at the states again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/cache/CachedEmail.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "ui/RedSpotSystem.h"
#include "UITestWindows.h"
#include "ui/common/WindowGameUI.h"

namespace {

// The mail badge fed by the mail cache, with the game save holding the mails' read states.
class RedSpotTest : public UIWindowsFixture {
protected:
    RedSpotTest() {
        UseSave();
        ReadyWindows();
        badges.ToGlobal();
        WindowGameUI::Install();
        RedSpotSystem::InstallHooks();
    }
    ~RedSpotTest() override {
        RedSpotSystem::UninstallHooks();
        WindowGameUI::Uninstall();
        CachedEmail::Instance().RefreshData({});
    }

    static void SetState(const std::string& mailId, int32_t state) {
        MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->MailData().MailState().Set(mailId, state);
    }

    RedSpotSystem badges;
    std::vector<bool> told;
};

TEST_F(RedSpotTest, TheBadgeIsOnWhileACachedMailIsUnopened) {
    badges.DlgtHasRedSpotEmail.Add([this](bool show) { told.push_back(show); });
    SetState("a", 1);
    SetState("b", 1);
    // a and b are stored as 1, but c has no stored state and counts as unread, so the first value
    // told is true.
    CacheMails({"a", "b", "c"});
    SetState("c", 1);
    CachedEmail::Instance().SetMailReaded("c");
    SetState("b", 0);  // a stored 0 is unread
    CachedEmail::Instance().SetMailReaded("b");
    CacheMails({});
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

TEST_F(RedSpotTest, WithoutListenersTheStateIsKeptForALaterOne) {
    CacheMails({"never opened"});
    EXPECT_TRUE(badges._emailRedSpotState);
    badges.DlgtHasRedSpotEmail.Add([this](bool show) { told.push_back(show); });
    // `told` ends with one entry, so joining late and then asking for the state deliver it once in
    // total.
    badges.GetEmailRedSpot();
    EXPECT_EQ(told, (std::vector<bool>{true}));
}

}  // namespace
