/*
 * Checks how Facebook profile pictures are looked up, fetched over HTTP and cached, with the local
 * server standing in for the graph host. Look() passes an id to the picture manager and records
 * each callback, while Gets() shows which paths reached the server. Comparing the two tells a
 * cached answer from a fetched one, and a refused id from a failed request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LocalGameServer.h"
#include "LocalServerHost.h"
#include "assets/settings/ConfigurationController.h"
#include "plugins/facebook/FacebookPicMgr.h"
#include "support/SettingsFixture.h"

namespace {

// The picture manager against the local server's HTTP front, which knows the Facebook id "123".
class FacebookPicTest : public SettingsFixture {
protected:
    FacebookPicTest() {
        // Comes before host.Url() is read below: port 0 leaves the choice of a free port to the
        // system, so the address is known after the start.
        host.Start(0);
        server.SetRecording(true);
        server.Accounts().AddFacebookAccount("facebook-token", {"123", "Player", "player@example.com"});
        ConfigurationController::Instance().FacebookGraphHost = host.Url();
    }

    static engine::Ref<FacebookPicMgr> Pictures() { return FacebookPicMgr::Instance(); }

    // The paths the server was asked for.
    std::vector<std::string> Gets() const {
        std::vector<std::string> paths;
        for (const localserver::RecordedCall& call : server.Requests()) paths.push_back(call.path);
        return paths;
    }

    // Looks `fbId` up and records what the callback got.
    void Look(const std::string& fbId) {
        Pictures()->GetFacebookPic(
            fbId, [this](const std::string& id, const std::shared_ptr<engine::Texture2D>& picture) {
                answers.push_back(id + (picture ? " picture" : " none"));
                if (picture) received.push_back(picture);
            });
    }

    // Declared before the host that is built on it, so it is destroyed after the host.
    localserver::LocalGameServer server{"test-secret", DataFolder() / "server.sqlite"};
    localserver::LocalServerHost host{server};
    std::vector<std::string> answers;
    std::vector<std::shared_ptr<engine::Texture2D>> received;
};

TEST_F(FacebookPicTest, APictureIsFetchedOnceAndThenServedFromTheCache) {
    EXPECT_EQ(Pictures()->fbAvatarUrl, host.Url() + "/{0}/picture?width=84&height=84&type=normal");

    Look("123");
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"123 picture"});
    EXPECT_EQ(received[0]->Width(), 2);
    EXPECT_EQ(Gets(), std::vector<std::string>{"/123/picture"});

    Look("123");
    EXPECT_EQ(answers.size(), 2u) << "answered at once";
    // Compares pointers: the cache hands out the same texture object, not a second decoded copy.
    EXPECT_EQ(received[1], received[0]);
    EXPECT_EQ(Gets().size(), 1u);
}

TEST_F(FacebookPicTest, IdsThatAreNotDecimalDigitsAreAnsweredAtOnceWithNothingSent) {
    // The id becomes part of the request path, so "12/../x" or "123?x=1" would change which
    // address is asked. "0" is a digit but counts as no picture.
    for (const char* id : {"0", "", "12/../x", "123?x=1", "-5"}) Look(id);
    Frames(3);

    EXPECT_EQ(answers,
              (std::vector<std::string>{"0 none", " none", "12/../x none", "123?x=1 none", "-5 none"}));
    EXPECT_TRUE(Gets().empty());
}

TEST_F(FacebookPicTest, AnUnknownIdIsLoggedAndNeverCalledBack) {
    Look("999");
    // A failed request calls nobody, so the log line is the one sign that it ended; the two
    // further frames give a stray callback time to appear.
    ASSERT_TRUE(RunUntil([&] { return CapturedLog().Contains("GetPicture()"); }));
    Frames(2);

    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error,
                                       "GetPicture() Unexpected response from server, status = 404"));
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(Pictures()->mFacebookPicCacheDict.empty());
}

TEST_F(FacebookPicTest, TwoLookupsOfAnUncachedIdSendTwoRequestsAndBothAreAnswered) {
    Look("123");
    Look("123");
    // The cache is filled when a picture arrives, not when it is asked for, so the second lookup
    // finds nothing and sends its own request.
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));

    EXPECT_EQ(Gets().size(), 2u);
    EXPECT_EQ(Pictures()->mFacebookPicCacheDict.at("123"), received[1]) << "the later picture is kept";
}

TEST_F(FacebookPicTest, AServerThatDoesNotAnswerIsLogged) {
    // Stopped before the lookup, so the request finds no listener and fails without a status.
    host.Stop();
    Look("123");
    ASSERT_TRUE(RunUntil([&] { return CapturedLog().Contains("GetPicture()"); }));

    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "GetPicture() Response null " + host.Url()));
    EXPECT_TRUE(answers.empty());
}

}  // namespace
