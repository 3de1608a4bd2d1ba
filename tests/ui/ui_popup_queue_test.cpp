/*
 * Feeds entries into the popup queue and observes which windows open, in which order and when. The
 * fixture supplies recording test windows, a pack on offer and an open room list, then counts in
 * `ends` how often the queue reports the end of popping. `Pump` plays the part of the room list by
 * calling `TryPopup` before each frame, while closing a popup lets the next entry follow a frame
 * later without a pump. Tests read the windows through `Shown` and also look directly at the
 * queue's `_datas` and `_poping`.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UITestWindows.h"
#include "support/TestPromotionPack.h"
#include "ui/GuideSyetem.h"
#include "ui/common/Global.h"
#include "ui/popup/UIPopupManager.h"

namespace {

using PopupType = PopupSubSystem::PopupType;
using PackType = PromotionPack::PackType;

// Unlike the short names this one is a full path; `Label` cuts it down to its last part for
// comparison.
constexpr const char* kPigBankNotice = "ui/activity/piggybank/uiactivitypiggybankprefab/UIPiggyBankNotice";

// The popup queue over an open room list, with a test window for every popup and a pack on offer.
class PopupQueueTest : public UIWindowsFixture {
protected:
    PopupQueueTest() {
        for (const char* name :
             {"UIChapterSelect", "UIRoomDetailedMsgPage", "UILevelUp", "UITestDailyAward", "UITestRateUs",
              "UITestLikeUs", "UITestBindFaceBook", kPigBankNotice,
              "ui/activity/piggybank/uiactivitypiggybankprefab/UIPiggyBankMain", "UILimitedTimeDiscount",
              "UIPromotionPackLevelPanel", "UIPromotionPackTimePanel"}) {
            AddWindow(name);
        }
        UseSave();
        ReadyWindows();
        // The same pack is returned whatever type is asked for, so conditional and activity
        // entries alike find something to show.
        const std::shared_ptr<PromotionPack> pack = std::make_shared<TestPromotionPack>();
        Global::Hooks().currentPromotionPack = [pack](PackType) { return pack; };
        PointQueueAtTestPrompts();
        Open("UIChapterSelect", UIWindowLayer::Normal);
        Queue().RegisterOnPopingEnd([this] { ++ends; });
    }
    ~PopupQueueTest() override { Global::Hooks().currentPromotionPack = nullptr; }

    static UIPopupManager& Queue() { return *UIPopupManager::Instance(); }

    // The room list's pump: every 0.1 s for `seconds`.
    void Pump(float seconds) {
        // Adding 0.5 rounds to the nearest step, so a float product just under a whole number
        // loses no step: 0.1 gives 1 step and 0.2 gives 2.
        for (int step = 0; step < static_cast<int>(seconds * 10 + 0.5f); ++step) {
            Queue().TryPopup();
            Frames(1, 0.1f);
        }
    }
    // The popup windows on screen, each as its name and the level of its entry.
    static std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const auto& [name, window] : Manager().mMemoryWindows) {
            // The cast yields null for windows that are not recording popups, such as the room
            // list, and those are passed over.
            const auto popup = window.As<RecordingPopup>();
            if (popup && popup->mIsOpen) shown.push_back(Label(name, popup));
        }
        return shown;
    }
    static std::string Label(const std::string& name, const engine::Ref<RecordingPopup>& popup) {
        // Without a slash `rfind` returns npos, and npos + 1 wraps to 0, so a short name is kept
        // whole.
        const std::string shortName = name.substr(name.rfind('/') + 1);
        return popup->entries.empty() ? shortName
                                      : shortName + " " + std::to_string(popup->entries.back().level);
    }
    // The player closes every popup on screen.
    static void CloseShown() {
        // Collected first and closed afterwards, because closing with destroy can remove windows
        // from the map being walked.
        std::vector<engine::Ref<RecordingPopup>> popups;
        for (const auto& [name, window] : Manager().mMemoryWindows) {
            const auto popup = window.As<RecordingPopup>();
            if (popup && popup->mIsOpen) popups.push_back(popup);
        }
        for (const auto& popup : popups) popup->CloseWindowWithinUIMgr(true);
    }
    // Pumps and closes each popup as it shows; the popups in the order they showed.
    std::vector<std::string> ShowAll() {
        std::vector<std::string> order;
        // The cap ends the test if popups keep coming back, instead of looping forever.
        for (int round = 0; round < 20; ++round) {
            // Two frames leave room for one entry to be skipped before the next shows. A round
            // that shows nothing is taken as the end of the queue.
            Pump(0.2f);
            const std::vector<std::string> shown = Shown();
            if (shown.empty()) break;
            EXPECT_EQ(shown.size(), 1u);
            order.insert(order.end(), shown.begin(), shown.end());
            CloseShown();
        }
        return order;
    }

    int ends = 0;
};

TEST_F(PopupQueueTest, EntriesShowOneAtATimeLowestPriorityFirstEachAfterTheOneBeforeCloses) {
    // Added in the reverse of their priorities, so showing them in insertion order would fail.
    Queue().Add(PopupType::PromotionPack, 0, 0, PackType::Conditional);
    Queue().Add(PopupType::DiscountUI, 0, -1, PackType::Conditional);
    Queue().Add(PopupType::LevelUp, 5, -2, PackType::Conditional);
    Queue().Add(PopupType::DailyAward, 0, -3, PackType::Conditional);
    EXPECT_TRUE(Shown().empty()) << "adding shows nothing";

    Pump(0.1f);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"UITestDailyAward 0"}));
    const auto daily = Manager().GetUIWindow<RecordingPopup>("UITestDailyAward");
    EXPECT_EQ(daily->uiWindowLayer, UIWindowLayer::Tips);
    EXPECT_EQ(daily->autoMarks, (std::vector<bool>{true}));
    EXPECT_EQ(daily->_popupType, PopupType::DailyAward);
    // Ten more pumps with the first popup still open must change nothing.
    Pump(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"UITestDailyAward 0"}))
        << "the next waits for this one to close";
    EXPECT_TRUE(Queue()._poping);

    CloseShown();
    // The close itself opens nothing; the next popup needs the frame that follows.
    EXPECT_TRUE(Shown().empty());
    Frames(1, 0.1f);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"UILevelUp 5"}))
        << "one frame after the close, without a pump";
    EXPECT_EQ(Manager().GetUIWindow<RecordingPopup>("UILevelUp")->uiWindowLayer, UIWindowLayer::TipsHasGuide);
    CloseShown();

    EXPECT_EQ(ShowAll(),
              (std::vector<std::string>{"UILimitedTimeDiscount 0", "UIPromotionPackLevelPanel 0"}));
    const auto pack = Manager().GetUIWindow<RecordingPopup>("UIPromotionPackLevelPanel");
    EXPECT_FALSE(pack) << "closed with destroy";
    // Four popups make one run, so its end is reported once and not per popup.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Queue()._poping);
    EXPECT_TRUE(Queue()._datas.empty());
}

TEST_F(PopupQueueTest, OneEntryPerPriorityAndPerLevelUpLevel) {
    Queue().Add(PopupType::LevelUp, 7, -2, PackType::Conditional);
    Queue().Add(PopupType::LevelUp, 6, -2, PackType::Conditional);
    Queue().Add(PopupType::LevelUp, 6, -2, PackType::Conditional);
    // Priority -2 is already taken by the level-ups. Level-ups may share a priority as long as
    // their levels differ, but another kind is turned away.
    Queue().Add(PopupType::PigBankNotice, 0, -2, PackType::Conditional);
    Queue().Add(PopupType::RateUs, 0, 1, PackType::Conditional);
    Queue().Add(PopupType::RateUs, 0, 1, PackType::Conditional);
    Queue().Add(PopupType::LikeUs, 0, 1, PackType::Conditional);
    Queue().Add(PopupType::PromotionPack, 0, 0, PackType::Conditional);
    Queue().Add(PopupType::PromotionPack, 0, 0, PackType::Activity);
    // Nine adds leave four entries: level-ups 6 and 7, the first rate-us and the first pack. The
    // earlier entry stays, which is why the conditional pack's level panel shows below and not the
    // activity one.
    EXPECT_EQ(Queue()._datas.size(), 4u);
    EXPECT_EQ(ShowAll(), (std::vector<std::string>{"UILevelUp 6", "UILevelUp 7", "UIPromotionPackLevelPanel 0",
                                                   "UITestRateUs 0"}));
}

TEST_F(PopupQueueTest, PriorityOrdersEveryEntryAndLevelsOnlyOrderLevelUpsOfOnePriority) {
    // Going by level, 6 would come before 7; its priority of 1 puts it behind even the rate-us
    // prompt at 0.
    Queue().Add(PopupType::LevelUp, 6, 1, PackType::Conditional);
    Queue().Add(PopupType::RateUs, 0, 0, PackType::Conditional);
    Queue().Add(PopupType::LevelUp, 7, -1, PackType::Conditional);
    EXPECT_EQ(ShowAll(), (std::vector<std::string>{"UILevelUp 7", "UITestRateUs 0", "UILevelUp 6"}));
}

TEST_F(PopupQueueTest, APiggyBankWindowAndALevelUpNeverWaitTogether) {
    Queue().Add(PopupType::PigBankMain, 0, -2, PackType::Conditional);
    // Dropped on adding, since the piggy bank entry already waits at -2. The daily award at -3 is
    // unaffected and goes first.
    Queue().Add(PopupType::LevelUp, 2, -2, PackType::Conditional);
    Queue().Add(PopupType::DailyAward, 0, -3, PackType::Conditional);
    EXPECT_EQ(ShowAll(), (std::vector<std::string>{"UITestDailyAward 0", "UIPiggyBankMain 0"}));
}

TEST_F(PopupQueueTest, AShowingGuideHoldsThePumpButNotTheNextOfAStartedRun) {
    GuideSyetem guide;
    // Registered globally so that the queue can find it; a nonzero `_guideId` then counts as a
    // showing guide.
    guide.ToGlobal();
    guide._guideId = 8000;
    Queue().Add(PopupType::DailyAward, 0, -3, PackType::Conditional);
    Queue().Add(PopupType::LevelUp, 2, -2, PackType::Conditional);
    Pump(1);
    EXPECT_TRUE(Shown().empty());
    // Being held back by a guide is not an end of popping, so nothing is reported.
    EXPECT_EQ(ends, 0);

    guide._guideId = 0;
    Pump(0.1f);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"UITestDailyAward 0"}));
    // The guide appears in the middle of a run. Only the pump is held by it, and the step from one
    // popup to the next does not go through the pump.
    guide._guideId = 8300;
    CloseShown();
    Frames(1, 0.1f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"UILevelUp 2"}));
}

TEST_F(PopupQueueTest, LeavingTheRoomListEndsPoppingAndTheRestWaitsForTheNextPump) {
    Queue().Add(PopupType::DailyAward, 0, -3, PackType::Conditional);
    Queue().Add(PopupType::DiscountUI, 0, -1, PackType::Conditional);
    Pump(0.1f);
    ASSERT_EQ(Shown().size(), 1u);
    // The room list goes while a popup is still open, so the queue notices when that popup closes:
    // it ends the run and keeps the discount entry.
    Manager().CloseWindow("UIChapterSelect", true);
    CloseShown();
    Frames(3, 0.1f);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Queue()._poping);
    EXPECT_EQ(Queue()._datas.size(), 1u);

    Open("UIChapterSelect", UIWindowLayer::Normal);
    Open("UIRoomDetailedMsgPage", UIWindowLayer::Normal);
    Pump(0.5f);
    EXPECT_TRUE(Shown().empty()) << "the room page is over the room list";
    // Removing the covering page is enough; the entry kept from the earlier run shows without
    // being added again.
    Manager().CloseWindow("UIRoomDetailedMsgPage", true);
    Pump(0.1f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"UILimitedTimeDiscount 0"}));
}

TEST_F(PopupQueueTest, EntriesThatCannotShowAreSkippedAndTheNextShowsOneFrameLater) {
    Account()->FacebookId("fb-1");
    Queue().Add(PopupType::BindFacebook, 0, 1, PackType::Conditional);
    // No popup type has this value, so the entry reaches the head of the queue with no window to
    // open.
    Queue().Add(static_cast<PopupType>(9), 0, 2, PackType::Conditional);
    Queue().Add(PopupType::RateUs, 0, 3, PackType::Conditional);
    Pump(0.1f);
    EXPECT_TRUE(Shown().empty()) << "bound: the bind prompt is skipped";
    Frames(1, 0.1f);
    EXPECT_TRUE(Shown().empty()) << "a type without a window is skipped";
    // Three frames have passed since the pump began, the price of two skipped entries ahead of
    // this one.
    Frames(1, 0.1f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"UITestRateUs 0"}));
    CloseShown();

    Account()->FacebookId("");
    Global::Hooks().currentPromotionPack = nullptr;
    Queue().Add(PopupType::PromotionPack, 0, 0, PackType::Activity);
    Queue().Add(PopupType::BindFacebook, 0, 1, PackType::Conditional);
    // `ShowAll` works here because a single skip fits in its two-frame round. With two skips in
    // front, as above, the first round would come up empty and stop it.
    EXPECT_EQ(ShowAll(), (std::vector<std::string>{"UITestBindFaceBook 0"})) << "no pack on offer: skipped";
}

TEST_F(PopupQueueTest, APopupsCloseActionRunsAtEveryClosing) {
    Queue().Add(PopupType::RateUs, 0, 1, PackType::Conditional);
    Pump(0.1f);
    const auto rateUs = Manager().GetUIWindow<RecordingPopup>("UITestRateUs");
    ASSERT_TRUE(rateUs);
    // Closed without destroy, so the window object survives and the direct open below returns the
    // same one.
    rateUs->CloseWindowWithinUIMgr(false);
    EXPECT_EQ(ends, 1);
    // This opening bypasses the queue and brings no new entry; the window still carries the close
    // action from its first showing.
    ASSERT_EQ(Open<RecordingPopup>("UITestRateUs", UIWindowLayer::Tips), rateUs) << "opened again directly";
    rateUs->CloseWindowWithinUIMgr(true);
    EXPECT_EQ(ends, 2) << "the close action of the earlier entry ran again";
}

}  // namespace
