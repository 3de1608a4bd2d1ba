/*
 * Checks both states of the seam that game code calls to reach the window framework. With nothing
 * filled in, calls land in a recorder whose contents can be read back and whose stored callbacks
 * can still be run. With a GameUI filled in, calls go to that object and the recorder stays empty.
 * The seam and its recorder are shared by the tests, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/ui/UISeam.h"

namespace {

// A window framework that only counts what reaches it.
class CountingUI : public GameUI {
public:
    void ShowMsgBox(MsgBox box) override { boxes.push_back(box.content); }
    void ShowHint(const std::string& text) override { hints.push_back(text); }
    // Show adds one and hide takes one away, so the value is the number of waits still open.
    void ShowUIWaiting(Waiting) override { ++waiting; }
    void HideUIWaiting() override { --waiting; }
    void PopupRewardPanel(RewardPanel panel) override { panels.push_back(panel.title); }
    void SetEmailRedSpot(const MailMap& mails) override { badges.push_back(mails.size()); }
    BiEventHome::GamePosition GetGamePosition() override { return BiEventHome::GAME_POSITION_VOTE; }

    std::vector<std::string> boxes, hints, panels;
    std::vector<size_t> badges;
    int waiting = 0;
};

class UISeamTest : public testing::Test {
protected:
    UISeamTest() { UISeam::Recorder().Clear(); }
    // Empties the seam as well as the recorder, so a test that filled it leaves no pointer to its
    // own local object for the next test.
    ~UISeamTest() override {
        UISeam::Fill(nullptr);
        UISeam::Recorder().Clear();
    }

    // Makes one call of each showing kind through whatever the seam currently gives, so both tests
    // send the same input. It neither hides the wait nor asks for the position; the tests do that
    // themselves.
    static void AskForEverything() {
        GameUI& ui = UISeam::Get();
        ui.ShowMsgBox({.title = "t", .content = "c", .clickSure = [] { ++s_pressed; }, .showBtnClose = true});
        ui.ShowHint("hint");
        ui.ShowUIWaiting({.timeout = 10.0f});
        ui.PopupRewardPanel({.onClickSure = [] { s_pressed += 10; }, .title = "&key.Title"});
        GameUI::MailMap mails;
        // "m2" goes in before "m1" so that insertion order can be told apart from sorted order.
        mails.TryAdd("m2", std::make_shared<Mail>());
        mails.TryAdd("m1", std::make_shared<Mail>());
        ui.SetEmailRedSpot(mails);
    }

    // The two buttons add 1 and 10, so the sum shows which were pressed: 11 means each ran once.
    static inline int s_pressed = 0;
};

}  // namespace

TEST_F(UISeamTest, UnfilledItRecordsEveryCallAndKeepsTheButtonsPressable) {
    // Static, so it outlives a single test and has to start from zero here.
    s_pressed = 0;
    AskForEverything();
    const GameUIRecorder& recorded = UISeam::Recorder();

    ASSERT_EQ(recorded.MsgBoxes().size(), 1u);
    EXPECT_EQ(recorded.MsgBoxes()[0].content, "c");
    EXPECT_TRUE(recorded.MsgBoxes()[0].showBtnClose);
    EXPECT_FALSE(recorded.MsgBoxes()[0].clickClose);
    recorded.MsgBoxes()[0].clickSure();
    ASSERT_EQ(recorded.RewardPanels().size(), 1u);
    recorded.RewardPanels()[0].onClickSure();
    EXPECT_EQ(s_pressed, 11);

    EXPECT_EQ(recorded.Hints(), std::vector<std::string>{"hint"});
    EXPECT_EQ(recorded.EmailRedSpots(), (std::vector<std::vector<std::string>>{{"m2", "m1"}}));
    ASSERT_NE(recorded.CurrentWaiting(), nullptr);
    EXPECT_EQ(recorded.CurrentWaiting()->timeout, 10.0f);
    // Hiding ends the current wait but leaves the request count at 1, since that counts what was
    // asked for, not what is open.
    UISeam::Get().HideUIWaiting();
    EXPECT_EQ(recorded.CurrentWaiting(), nullptr);
    EXPECT_EQ(recorded.WaitingRequests(), 1);
    EXPECT_EQ(UISeam::Get().GetGamePosition(), BiEventHome::GAME_POSITION_ONGOING_LIST);
}

TEST_F(UISeamTest, FilledItOnlyForwardsAndEmptiedItRecordsAgain) {
    CountingUI ui;
    UISeam::Fill(&ui);
    AskForEverything();
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"c"});
    EXPECT_EQ(ui.hints, std::vector<std::string>{"hint"});
    EXPECT_EQ(ui.panels, std::vector<std::string>{"&key.Title"});
    EXPECT_EQ(ui.badges, std::vector<size_t>{2});
    EXPECT_EQ(ui.waiting, 1);
    EXPECT_EQ(UISeam::Get().GetGamePosition(), BiEventHome::GAME_POSITION_VOTE);
    EXPECT_TRUE(UISeam::Recorder().MsgBoxes().empty());
    EXPECT_TRUE(UISeam::Recorder().Hints().empty());
    EXPECT_TRUE(UISeam::Recorder().RewardPanels().empty());
    EXPECT_EQ(UISeam::Recorder().WaitingRequests(), 0);

    // Emptied while the local ui is still alive. The next hint must reach the recorder, and the
    // count in ui must stay at 1.
    UISeam::Fill(nullptr);
    UISeam::Get().ShowHint("later");
    EXPECT_EQ(UISeam::Recorder().Hints(), std::vector<std::string>{"later"});
    EXPECT_EQ(ui.hints.size(), 1u);
}
