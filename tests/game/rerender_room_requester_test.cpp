/*
 * Checks when the requester asks for a new render, how often it fetches the picture and what it
 * hands to its callback. A request goes to the local server, the reply and downloads arrive while
 * frames run, and the fixture notes each hand-over as one flag in a vector. Tests wait on the
 * length of that vector, and use Pass to move the cooldown on between requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "framework/Texture2DFactory.h"
#include "game/ReRenderRoomRequester.h"
#include "game/commands/ServerCMD.h"

namespace {

// The requester against the local server, whose resource side serves the rendered pictures, for the
// design "r1" the server has shown the player.
class ReRenderTest : public GameTest {
protected:
    ReRenderTest() {
        Server().Rooms().MarkShown(player, "r1");
        textures->ToGlobal();
        // A success without a sprite is noted as false, so a true entry means that a picture
        // really arrived.
        requester.Register([this](bool success, const std::shared_ptr<engine::Sprite>& sprite) {
            handed.push_back(success && sprite);
        });
    }

    // Updates the requester for `seconds` of frame time, a second at a time.
    void Pass(int seconds) {
        // A frame follows each one-second update, so replies and downloads can move on while the
        // cooldown runs down.
        for (int i = 0; i < seconds; ++i) {
            requester.Update(1.0f);
            Frames(1);
        }
    }
    size_t PictureRequests() {
        size_t count = 0;
        for (int n = 1; n <= 3; ++n)
            count += Transport().RequestsTo("/room_img/r1-" + std::to_string(n) + ".jpg").size();
        return count;
    }

    PictureDownloads downloads;
    std::unique_ptr<Texture2DFactory> textures = std::make_unique<Texture2DFactory>();
    ReRenderRoomRequester requester;
    std::vector<bool> handed;
};

}  // namespace

TEST_F(ReRenderTest, OneRequestPerCooldownAndTheNewPictureIsFetchedAtTheReplyAndAtTheEnd) {
    requester.Request("r1");
    ASSERT_TRUE(Until([&] { return handed.size() == 1; }));
    EXPECT_EQ(handed, std::vector<bool>{true});
    // Ten seconds in, the cooldown still holds, so the second request for the same design sends no
    // message.
    Pass(10);
    requester.Request("r1");
    Frames(5);
    EXPECT_EQ(Received<CGetRenderImage>().size(), 1u);

    // Together with the ten seconds above this makes 91 seconds of updates, enough to end the
    // cooldown.
    Pass(81);
    ASSERT_TRUE(Until([&] { return handed.size() == 2; })) << "fetched again when the cooldown ends";
    EXPECT_EQ(PictureRequests(), 2u) << "both past the picture cache";

    requester.Request("r1");
    ASSERT_TRUE(Until([&] { return Received<CGetRenderImage>().size() == 2; }));
}

TEST_F(ReRenderTest, AFailedRequestShowsTheHintAndHandsOnNoEarlierPicture) {
    requester.Request("r1");
    ASSERT_TRUE(Until([&] { return handed.size() == 1; }));
    // The first request has to run its full course, or the next one would be held back and never
    // meet the scripted error.
    Pass(91);
    ASSERT_TRUE(Until([&] { return handed.size() == 2; }));

    Server().Script("CGetRenderImage", {.errnoCode = 32});
    requester.Request("r1");
    ASSERT_TRUE(Until([&] { return !UISeam::Recorder().Hints().empty(); }));
    EXPECT_EQ(UISeam::Recorder().Hints().back(), "&key.UI_ROOMSHOW_WRONGPHOTO_POPUP_Failed");
    Pass(91);
    Play(3);  // waits on the sockets while a download is out
    EXPECT_EQ(handed.size(), 2u) << "the earlier design's picture is not handed on";

    bool answered = false;
    // Starts true so that a callback which never sets it fails the check. A failure that still
    // carried a url would leave it true as well.
    bool success = true;
    ServerCMD::ReRenderRoomImage("r1", [&](bool ok, const std::string& url) {
        answered = true;
        success = ok || !url.empty();
    });
    ASSERT_TRUE(Until([&] { return answered; }));
    EXPECT_FALSE(success);
}
