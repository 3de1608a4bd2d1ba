/*
 * Checks the player tool from script text to played steps: the parser, the command-line options,
 * and whole scripts run against a started client. PlayerScript::Parse gives either a script or,
 * through its error argument, the line and the reason it was refused. Run then plays the steps
 * through the fixture's player, prints how they went and returns false at the first step that
 * fails. In the long route at the end several scripts share one client, so each begins on the
 * screen the one before it left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MailService.h"
#include "PlayerOptions.h"
#include "PlayerScript.h"
#include "client_road_fixture.h"
#include "play_route_fixture.h"
#include "platform/ui/RectTransform.h"
#include "support/SourceDir.h"

namespace {

TEST(PlayerScriptTest, ScriptsReadOneStepALineAndRefuseWhatIsNoStep) {
    std::string error;
    const auto script = PlayerScript::Parse("# start-up\n\nwindow UILogin @3000\ntext Let us  decorate\n"
                                            "privacy agree\ntap UILogin/BtnPlaygame @5\nguide\nframes 3\nstack\n",
                                            error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Steps().size(), 7u);
    EXPECT_EQ(script->Steps()[0].line, 3);
    EXPECT_EQ(script->Steps()[0].maxFrames, 3000);
    // The argument is put together from the split words with one space between them, so the double
    // space written in the script is gone.
    EXPECT_EQ(script->Steps()[1].argument, "Let us decorate");
    EXPECT_EQ(script->Steps()[1].maxFrames, testsupport::ScriptedPlayer::kDefaultMaxFrames);
    EXPECT_EQ(script->Steps()[3].maxFrames, 5);

    // The new verbs; a quoted word holds spaces and is never a frame bound.
    const auto more = PlayerScript::Parse(
        "back @20\ntapat 540 960\nscroll UIChapterSelect/LiveRoomScrollView 0 -400 @10\nguide Slot[2]\n"
        "type \"UIRoot (Singleton)/UIContactUs/InputField\"  the  lamp \"is \" broken\n"
        "expect ui/activity/piggybank/uiactivitypiggybankprefab/UIPiggyBankMain/Txt \"@5\"\n"
        "expect topbar gems 120 @30\ntree UILobbyTop/Top\n",
        error);
    ASSERT_TRUE(more) << error;
    using Words = std::vector<std::string>;
    // Each row holds the words left after the verb and the bound. In the type step the double
    // spaces between bare words vanish, while the quoted "is " keeps its trailing space. The
    // quoted "@5" stays a word and leaves the default bound, whereas the bare @30 is taken off the
    // words and becomes maxFrames.
    const struct {
        const char* verb;
        Words words;
        int maxFrames;
    } parsed[] = {
        {"back", {}, 20},
        {"tapat", {"540", "960"}, testsupport::ScriptedPlayer::kDefaultMaxFrames},
        {"scroll", {"UIChapterSelect/LiveRoomScrollView", "0", "-400"}, 10},
        {"guide", {"Slot[2]"}, testsupport::ScriptedPlayer::kDefaultMaxFrames},
        {"type", {"UIRoot (Singleton)/UIContactUs/InputField", "the", "lamp", "is ", "broken"},
         testsupport::ScriptedPlayer::kDefaultMaxFrames},
        {"expect", {"ui/activity/piggybank/uiactivitypiggybankprefab/UIPiggyBankMain/Txt", "@5"},
         testsupport::ScriptedPlayer::kDefaultMaxFrames},
        {"expect", {"topbar", "gems", "120"}, 30},
        {"tree", {"UILobbyTop/Top"}, testsupport::ScriptedPlayer::kDefaultMaxFrames},
    };
    // The sizes must agree before the loop, which indexes the steps by the length of the table.
    ASSERT_EQ(more->Steps().size(), std::size(parsed));
    for (size_t index = 0; index < std::size(parsed); ++index) {
        const PlayerScript::Step& step = more->Steps()[index];
        EXPECT_EQ(step.verb, parsed[index].verb);
        EXPECT_EQ(step.words, parsed[index].words) << step.verb;
        EXPECT_EQ(step.maxFrames, parsed[index].maxFrames) << step.verb;
    }

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"jump UILogin", "line 1: unknown step \"jump\""},
        {"window\n", "line 1: window needs an argument"},
        {"\nwindow UILogin @0", "line 2: bad frame bound \"@0\""},
        {"tap A B", "line 1: tap takes one word"},
        {"privacy maybe", "line 1: privacy takes agree, refuse or unseen"},
        {"frames x", "line 1: frames takes a positive number"},
        {"stack now", "line 1: stack takes no argument"},
        {"frames 3 @4", "line 1: frames takes a positive number"},
        {"back now", "line 1: back takes no argument"},
        {"tapat 10", "line 1: tapat takes two whole numbers X Y, from 0"},
        {"tapat 10 -1", "line 1: tapat takes two whole numbers X Y, from 0"},
        {"tapat 10 y @5", "line 1: tapat takes two whole numbers X Y, from 0"},
        {"scroll UIChapterSelect/LiveRoomScrollView 0", "line 1: scroll takes a path and two whole numbers DX DY"},
        {"scroll UIChapterSelect/LiveRoomScrollView up 300", "line 1: scroll takes a path and two whole numbers DX DY"},
        {"type UIContactUs/InputField", "line 1: type takes a path and the words to type"},
        {"expect UILobbyTop/Top/BtnCash/Text", "line 1: expect takes a path and the text it shows"},
        {"expect topbar coins 5", "line 1: expect topbar takes cash, gems or energy and a whole number"},
        {"expect topbar cash five", "line 1: expect topbar takes cash, gems or energy and a whole number"},
        {"expect topbar cash 5 6", "line 1: expect topbar takes cash, gems or energy and a whole number"},
        {"guide Slot[0] Slot[1]", "line 1: guide takes one word"},
        {"tree", "line 1: tree needs an argument"},
        {"tree A @3", "line 1: tree takes one word"},
        {"tap \"UIRoot (Singleton)/Canvas", "line 1: a quote is not closed"},
        {"\"tap\" UILogin", "line 1: unknown step \"tap\""},
    };
    // One error string serves all rows, so each refusal has to replace the text of the row before,
    // not add to it.
    for (const auto& row : bad) {
        EXPECT_FALSE(PlayerScript::Parse(row.text, error)) << row.text;
        EXPECT_EQ(error, row.error) << row.text;
    }
}

TEST(PlayerOptionsTest, TheScriptComesFirstThenTheLaunchOptionsAndTheToolsOwn) {
    const auto parsed =
        PlayerOptions::Parse({"route.txt", "--server", "http://127.0.0.1:1", "--resources",
                              "http://127.0.0.1:1/roomres/", "--clock", "1709294400000", "--data", "saved"});
    // An empty error is the sign of success, so it is checked before the options are read.
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.script, "route.txt");
    EXPECT_EQ(parsed.options.launch.serverUrl, "http://127.0.0.1:1");
    EXPECT_EQ(parsed.options.launch.dataFolder, "saved");
    EXPECT_EQ(parsed.options.launch.resourceUrl, "http://127.0.0.1:1/roomres/");
    EXPECT_EQ(parsed.options.clockMs, 1709294400000);

    // No arguments at all and an option in first place give the same message, because both leave
    // the script out. The address after --resources is well formed, but it is refused without a
    // server to go with it. The name --frames gets a message of its own, apart from the one for
    // unknown names.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } bad[] = {
        {{}, "the script file comes first"},
        {{"--data", "saved"}, "the script file comes first"},
        {{"route.txt", "--resources", "http://127.0.0.1:1/roomres/"}, "--resources needs --server"},
        {{"route.txt", "--clock", "-3"}, "--clock needs milliseconds since 1970, not -3"},
        {{"route.txt", "--clock"}, "--clock needs a value"},
        {{"route.txt", "--frames", "3"}, "--frames is not an option here"},
        {{"route.txt", "--verbose", "1"}, "unknown argument: --verbose"},
    };
    for (const auto& row : bad) EXPECT_EQ(PlayerOptions::Parse(row.arguments).error, row.error) << row.error;
}

class PlayerToolTest : public ClientRoadFixture {};

TEST_F(PlayerToolTest, AScriptPlaysTheStartUpToTheLoginAndStopsAtAStepThatTimesOut) {
    std::string error;
    // The request step comes after the tap because a request wait counts only what was sent since
    // the last tap. The sixth step waits five frames for a window that does not open, and the tap
    // after it is there to show that nothing is played past a failure.
    const auto script = PlayerScript::Parse(
        "window UILogin @3000\nprivacy agree\nstack\ntap UILogin/BtnPlaygame\nrequest CLogin\nwindow UINever @5\n"
        "tap UILogin/BtnPlaygame\n",
        error);
    ASSERT_TRUE(script) << error;
    StartClient();
    std::ostringstream out;
    EXPECT_FALSE(script->Run(player_, out));
    const std::string printed = out.str();
    // The stack step prints the windows straight after the result of step 2. A failed step prints
    // its reason and then the same listing, which is why the heading is looked for again below.
    EXPECT_NE(printed.find("1 window UILogin: ok\n2 privacy agree: ok\nwindow stack:"), std::string::npos) << printed;
    EXPECT_NE(printed.find("UILogin on "), std::string::npos) << printed;
    EXPECT_NE(printed.find("4 tap UILogin/BtnPlaygame: ok\n5 request CLogin: ok\n6 window UINever: FAILED\n"
                           "window \"UINever\" did not open\nwindow stack:"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("last requests: "), std::string::npos);
    EXPECT_EQ(printed.find("7 tap"), std::string::npos) << "the run ends at the failed step";
}

// The route the README shows, from a first start to the room list, plays to its end.
TEST_F(PlayerToolTest, TheShippedRouteFromAFirstStartReachesTheRoomList) {
    std::stringstream text;
    // The temporary file stream lives until the end of this statement, long enough for its buffer
    // to be copied. If the file cannot be opened nothing is copied, and the checks below stop the
    // test before a client is started.
    text << std::ifstream(SourceDir() / "tools/player/first-start.route").rdbuf();
    std::string error;
    const auto route = PlayerScript::Parse(text.str(), error);
    ASSERT_TRUE(route) << error;
    ASSERT_FALSE(route->Steps().empty());
    StartClient();
    std::ostringstream out;
    EXPECT_TRUE(route->Run(player_, out)) << out.str();
}

// Past the tutorial and its lobby popups, a route claims the welcome mail and checks the top bar's cash,
// scrolls the room list, types into the contact form and reads it back, and presses the back key, which
// asks whether to leave the game.
class PlayerRouteTest : public PlayRouteFixture {
protected:
    // Plays the route; fails with what it printed.
    ::testing::AssertionResult Play(const std::string& text) {
        // A text that does not parse fails with the parser's line and reason before any step is
        // played, which tells a mistake in the route apart from a step the client did not pass.
        std::string error;
        const auto route = PlayerScript::Parse(text, error);
        if (!route) return ::testing::AssertionFailure() << error;
        std::ostringstream out;
        if (!route->Run(player_, out)) return ::testing::AssertionFailure() << out.str();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PlayerRouteTest, ARouteReadsTheTopBarScrollsTypesAndPressesBackAsAPlayer) {
    // The four helpers build on each other and must run in this order. A fatal assertion inside a
    // helper only returns from that helper, so without the wrapper the test would go on from a
    // screen it never reached.
    ASSERT_NO_FATAL_FAILURE(StartUpAndPlay());
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorialRoomToTheRoomList());
    ASSERT_NO_FATAL_FAILURE(PlayTheSecondTutorialRoomToTheRoomList());
    ASSERT_NO_FATAL_FAILURE(ClaimTheLobbyPopups());
    const auto before = testsupport::ScriptedPlayer::TopBarNumbers();
    ASSERT_TRUE(before);
    // The expected cash is worked out from the balance read just before the claim, so it does not
    // depend on what the tutorial paid. With 500 before and a mail worth 100, the script would
    // expect 600.
    const std::string cash = std::to_string(before->cash + localserver::MailService::kWelcomeMailCash);
    // A guide step follows whatever the guide points at, so the window steps between them prove
    // that each one led to the right screen.
    ASSERT_TRUE(Play("guide\nwindow UIPersonal\nguide\nguide\nwindow UIPersonalEmail\nguide\nrequest CClaimMail\n"
                     "window UIPublicRewardPanel\ntap UIPublicRewardPanel/BtnSure\nexpect topbar cash " + cash + "\n"
                     "guide\nwindow UIChapterSelect\ngone UIPersonalEmail\n"));

    const std::string list = "UIChapterSelect/LiveRoomScrollView";
    const auto content = engine::RectTransform::Of(testsupport::ScriptedPlayer::Find(list + "/Viewport/RoomGrid"));
    ASSERT_TRUE(content);
    // The list need not rest at 0, so its position is read before the drag and only the difference
    // is compared.
    const float top = content->AnchoredPosition().y;
    ASSERT_TRUE(Play("scroll " + list + " 0 150\n"));
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, top + 150) << "the live list is dragged up by 150 pixels";

    const std::string field = "UIContactUs/ContactUS/Button/InputField";
    // The back key opens the message box over the contact form. Closing the box must leave the
    // form as it was, so the typed words are read once before and once after. The long question
    // needs no quotes, since its words are joined again with single spaces.
    EXPECT_TRUE(Play("tap UILobbyBottom/Bottom/BtnOwn\nwindow UIPersonal\ntap UIPersonal/Personal/BtnSetting\n"
                     "window UIGameSetting\ntap UIGameSetting/Setting/Btncontactus\nwindow UIContactUs\n"
                     "type " + field + " the lamp is broken\nexpect " + field + " the lamp is broken\n"
                     "back\nwindow UIMsgBox\nexpect UIMsgBox/TxtContent Log out of this account? The game will restart.\n"
                     "tap UIMsgBox/BtnClose\ngone UIMsgBox\nexpect " + field + " the lamp is broken\n"));
}

}  // namespace
