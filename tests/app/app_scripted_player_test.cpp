/*
 * Drives ScriptedPlayer over small canvases built by hand and over the guide overlay. A plain list
 * of names takes the place of the requests a server would have received: the player reads it
 * through a callback, while the tests add to it directly, from a button's click or from a poller
 * that runs during a wait. Taps and waits return an assertion result whose message says why they
 * gave up. The tests compare that message, and use counters filled by the click handlers to tell
 * whether a click really arrived.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/tables/rows/TableGuide.h"
#include "platform/ui/Image.h"
#include "platform/ui/ui_test_scene.h"
#include "support/EngineFixture.h"
#include "support/ScriptedPlayer.h"
#include "support/UIFixture.h"
#include "ui/guide/UIGuideController.h"

using namespace uitest;

namespace {

class ScriptedPlayerTest : public EngineFixture {
protected:
    // The lambda copies requests_, which works only because that member is declared, and therefore
    // built, before player_. Each call returns the list as it stands at that moment, so names
    // added later are seen.
    ScriptedPlayerTest() : player_(TheEngine(), [requests = requests_] { return *requests; }) {}

    std::shared_ptr<std::vector<std::string>> requests_ = std::make_shared<std::vector<std::string>>();
    testsupport::ScriptedPlayer player_;
};

TEST_F(ScriptedPlayerTest, ATapWaitsUntilNothingCoversItsTargetAndNamesWhatTakesIt) {
    auto window = MakeCanvas("Window", 0);
    auto clicks = std::make_shared<int>(0);
    MakeButton(window, "Go", {100, 50}, {120, 60})->onClick.Add([clicks] { ++*clicks; });
    auto cover = MakeCanvas("Cover", 5);
    // The box is far larger than the button and its canvas has order 5 against the window's 0, so
    // it lies over the button wherever a tap could land.
    MakeBox(cover, "Dim", {0, 0}, {4000, 4000});
    requests_->push_back("CLogin");

    const auto covered = player_.Tap("Window/Go", 5);
    EXPECT_FALSE(covered);
    EXPECT_NE(std::string(covered.message()).find("goes to Cover/Dim"), std::string::npos)
        << covered.message();
    EXPECT_NE(std::string(covered.message()).find("last requests: CLogin"), std::string::npos);
    EXPECT_EQ(*clicks, 0);

    // The poller runs while the tap below is waiting. It returns false twice, then hides the cover
    // on its third call and is done, so the tap has to keep trying within its bound of 10 and
    // still click just once.
    TheEngine().AddPollerUntil([cover, frames = std::make_shared<int>(0)] {
        if (++*frames < 3) return false;
        cover->SetActive(false);
        return true;
    });
    EXPECT_TRUE(player_.Tap("Window/Go", 10));
    EXPECT_EQ(*clicks, 1);

    EXPECT_FALSE(player_.Tap("Window/Missing", 2));
    MakeBox(window, "Label", {-200, 0}, {50, 50});
    EXPECT_FALSE(player_.Tap("Window/Label", 2)) << "nothing on it takes a click";
}

TEST_F(ScriptedPlayerTest, PathsTakeTheNthChildOfOneName) {
    auto list = MakeCanvas("List", 0);
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    MakeButton(list, "Cell", {0, 100}, {100, 40})->onClick.Add([first] { ++*first; });
    MakeButton(list, "Cell", {0, -100}, {100, 40})->onClick.Add([second] { ++*second; });

    // The index counts from 0 among children with the same name, so Cell[1] is the second button.
    // With two cells Cell[2] finds nothing, and neither does an index that is not a number.
    EXPECT_TRUE(player_.Tap("List/Cell[1]", 1));
    EXPECT_EQ(*first, 0);
    EXPECT_EQ(*second, 1);
    EXPECT_FALSE(testsupport::ScriptedPlayer::Find("List/Cell[2]"));
    EXPECT_FALSE(testsupport::ScriptedPlayer::Find("List/Cell[x]"));
}

TEST_F(ScriptedPlayerTest, WaitsAreBoundedAndEachRequestWaitTakesOneRequest) {
    requests_->assign({"CLogin", "CVote", "CVote"});
    EXPECT_TRUE(player_.WaitForRequest("CVote", 1));
    EXPECT_TRUE(player_.WaitForRequest("CVote", 1));
    // The list holds two CVote entries and each wait above used up one, so this wait runs to its
    // bound. The message also lists the open windows, of which there are none here.
    const auto third = player_.WaitForRequest("CVote", 4);
    EXPECT_FALSE(third);
    EXPECT_NE(std::string(third.message()).find("(no windows)"), std::string::npos) << third.message();

    TheEngine().AddPollerUntil([requests = requests_] {
        requests->push_back("CVote");
        return true;
    });
    EXPECT_TRUE(player_.WaitForRequest("CVote", 4));
    EXPECT_FALSE(player_.WaitForWindow("UILogin", 3));
    EXPECT_FALSE(player_.WaitForText("Play", 3));
}

// A request wait counts only what reached the server after the last tap or mark, each type on its own.
TEST_F(ScriptedPlayerTest, ARequestWaitCountsOnlyRequestsSinceTheLastTap) {
    auto window = MakeCanvas("Window", 0);
    MakeButton(window, "Buy", {100, 50}, {120, 60})->onClick.Add([requests = requests_] {
        requests->insert(requests->end(), {"CBuyItem", "CCommitRoom"});
    });
    MakeButton(window, "Idle", {-200, 50}, {120, 60});
    requests_->assign({"CLogin", "CVote"});

    ASSERT_TRUE(player_.Tap("Window/Idle", 1));
    EXPECT_FALSE(player_.WaitForRequest("CVote", 2)) << "it went out before the tap";
    // The CVote already in the list lies before the tap and no longer counts. The one added here
    // arrives during the wait, satisfies it once and is then used up.
    TheEngine().AddPollerUntil([requests = requests_] {
        requests->push_back("CVote");
        return true;
    });
    EXPECT_TRUE(player_.WaitForRequest("CVote", 3));
    EXPECT_FALSE(player_.WaitForRequest("CVote", 2)) << "taken by the wait before";

    ASSERT_TRUE(player_.Tap("Window/Buy", 1));
    // The two are awaited in the reverse of the order they were sent. A single position shared by
    // all types would already have moved past CBuyItem when CCommitRoom was found.
    EXPECT_TRUE(player_.WaitForRequest("CCommitRoom", 1));
    EXPECT_TRUE(player_.WaitForRequest("CBuyItem", 1)) << "a later request of another type does not hide it";

    requests_->push_back("CSaveRoom");
    // Marking moves the starting point as a tap does, but without a click, so the CSaveRoom added
    // just before it is left out.
    player_.MarkRequests();
    const auto unmarked = player_.WaitForRequest("CSaveRoom", 2);
    EXPECT_FALSE(unmarked);
    EXPECT_NE(std::string(unmarked.message()).find("no further request CSaveRoom"), std::string::npos)
        << unmarked.message();
}

// The shipped guide overlay over a screen whose "Submit" button lies under "Frame", a target that takes no
// click itself, and "Label", a picture with nothing under it that takes a click.
class ScriptedPlayerGuideTest : public UIFixture {
protected:
    ScriptedPlayerGuideTest() : player_(TheEngine(), {}) {
        Ready();
        auto screen = MakeCanvas("Screen", 0);
        MakeButton(screen, "Submit", {300, -600}, {200, 100})->onClick.Add([clicks = clicks_] { ++*clicks; });
        MakeBox(screen, "Frame", {300, -600}, {200, 100})->GetComponent<engine::Image>()->SetRaycastTarget(false);
        MakeBox(screen, "Label", {-300, 600}, {200, 100});
        // A list whose centre falls between its cells.
        const auto list = MakeBox(screen, "List", {0, 0}, {500, 100});
        list->GetComponent<engine::Image>()->SetRaycastTarget(false);
        // The cells are 200 wide and centred at -150 and 150, so they cover -250 to -50 and 50 to
        // 250. That leaves a gap of 100 around the centre of the list, where a click meets no
        // cell.
        for (const float x : {-150.0f, 150.0f}) {
            MakeButton(list, x < 0 ? "Cell0" : "Cell1", {x, 0}, {200, 100})->onClick.Add([cells = cells_, x] {
                cells->push_back(x < 0 ? 0 : 1);
            });
        }
    }

    void ShowGuideOver(const std::string& target) {
        TableGuide row;
        row.id = 8050;
        // The target is looked up by its path under Screen and handed over as an object, so it
        // must exist before the guide opens.
        Manager().OpenWindow(UIGuideController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Guide,
                             UIWindowArgs::Of(testsupport::ScriptedPlayer::Find("Screen/" + target), glm::vec2(0),
                                              glm::vec2(0), row));
    }

    std::shared_ptr<int> clicks_ = std::make_shared<int>(0);
    std::shared_ptr<std::vector<int>> cells_ = std::make_shared<std::vector<int>>();
    testsupport::ScriptedPlayer player_;
};

TEST_F(ScriptedPlayerGuideTest, AGuideOnAFrameOverAControlTapsTheControlUnderTheHole) {
    ShowGuideOver("Frame");
    ASSERT_TRUE(player_.FollowGuide(5));
    EXPECT_EQ(*clicks_, 1);

    ShowGuideOver("Label");
    const auto nothing = player_.FollowGuide(3);
    EXPECT_FALSE(nothing);
    EXPECT_NE(std::string(nothing.message()).find("nothing under the hole takes a click"), std::string::npos)
        << nothing.message();
    // The count is still 1, so the failed follow sent no stray click to the button.
    EXPECT_EQ(*clicks_, 1);
}

TEST_F(ScriptedPlayerGuideTest, AGuideOnAListTapsTheCellNamedBelowItThroughTheHole) {
    ShowGuideOver("List");
    EXPECT_FALSE(player_.FollowGuide(3)) << "nothing takes a click at the list's centre";
    // The guide is still open after the failed follow, so it is not shown again. Naming the cell
    // moves the tap from the empty centre to Cell1.
    ASSERT_TRUE(player_.FollowGuide(5, "Cell1"));
    EXPECT_EQ(*cells_, std::vector<int>{1});
    const auto missing = player_.FollowGuide(3, "Cell7");
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("it does not exist"), std::string::npos) << missing.message();
}

}  // namespace
