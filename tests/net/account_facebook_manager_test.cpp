/*
 * Tests the Facebook manager over a local client, and the action queue with a lock that carries
 * work to the frame loop. Logins and friend lists are asked for in one call and answered in a
 * later frame, so tests step frames between the request and the check, while a logout or a
 * replaced request is answered within the call. Received counts the answers, which shows missing
 * and repeated callbacks alike. The queue tests use real threads, because what they check is who
 * holds the lock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "FacebookLoginSupport.h"
#include "net/account/FacebookActionQueue.h"
#include "net/account/FacebookManager.h"
#include "net/account/SDK.h"
#include "platform/services/FacebookLocalClient.h"
#include "support/EngineFixture.h"

using Mirelkit::SDKError;
using Mirelkit::UserInfo;
using MirelSDK::FacebookManager;

namespace {

// Waits for another thread to set `flag`, for at most ten seconds of real time.
bool AwaitFlag(const std::atomic<bool>& flag) {
    // The deadline keeps a broken test from hanging; on a timeout the flag is still false, and
    // that is what is returned.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!flag && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return flag;
}

// What one receiver was answered with.
struct Received {
    int calls = 0;
    std::optional<UserInfo> userInfo;
    std::optional<SDKError> error;

    // The returned function keeps a pointer to this object, so the object must stay in place until
    // the answer has arrived.
    FacebookManager::Receiver Receiver() {
        return [this](const std::string&, const std::optional<UserInfo>& info,
                      const std::optional<SDKError>& e) {
            ++calls;
            userInfo = info;
            error = e;
        };
    }
    // An error object with err 0 counts as success, and a second call makes the result false.
    bool Succeeded() const { return calls == 1 && (!error || error->err == 0); }
};

class FacebookManagerTest : public EngineFixture {
protected:
    FacebookManagerTest() : facebook(std::make_shared<engine::FacebookLocalClient>()) {
        // The client is set before the plug-in root is rebuilt, because the new plug-in takes
        // whichever client is current at that moment.
        engine::FacebookClient::SetCurrent(facebook);
        ResetPluginRootWithFacebookLogin();
    }
    ~FacebookManagerTest() override {
        // The client and the plug-in root are global, so both are put back to empty for the next
        // test.
        engine::FacebookClient::SetCurrent(nullptr);
        Mirelkit::SDK::GetInstance() = Mirelkit::SDK();
    }

    static engine::Ref<FacebookManager> Manager() { return FacebookManager::Instance(); }

    void LogIn() {
        Received login;
        Manager()->Login(login.Receiver());
        Frames(2);
        ASSERT_TRUE(login.Succeeded());
        // Drops the calls of this login, so tests that start logged in see just the calls they
        // cause.
        facebook->ClearCalls();
    }

    std::shared_ptr<engine::FacebookLocalClient> facebook;
};

}  // namespace

TEST_F(FacebookManagerTest, LoginAsksThePermissionsOfTheSettingsAndHandsTheUserToTheReceiver) {
    Received login;
    // An empty return means nobody was logged in yet and the answer will come through the
    // receiver.
    EXPECT_FALSE(Manager()->Login(login.Receiver()));
    EXPECT_EQ(login.calls, 0);
    Frames(2);
    ASSERT_TRUE(login.Succeeded());
    ASSERT_TRUE(login.userInfo);
    EXPECT_EQ(login.userInfo->userToken, facebook->GetAccount().token);
    EXPECT_EQ(login.userInfo->userId, facebook->GetAccount().id);
    EXPECT_EQ(login.userInfo->email, "") << "a login brings no e-mail; a refresh does";
    // Defaults on, on, off, on: codes 1, 2 and 4.
    EXPECT_EQ(FacebookManager::PermissionCodes(), (std::vector<int>{1, 2, 4}));
    // The three codes become three permission names in the same order; the setting that is off
    // leaves out code 3 and adds no name.
    EXPECT_EQ(facebook->Calls().front().arguments,
              (std::vector<std::string>{"public_profile", "email", "user_friends"}));
    EXPECT_TRUE(Manager()->IsLoggedIn());

    Frames(3);
    EXPECT_EQ(login.calls, 1);
}

TEST_F(FacebookManagerTest, LoginWhileLoggedInReturnsTheUserAndNeverCallsBack) {
    LogIn();
    Received again;
    const auto user = Manager()->Login(again.Receiver());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userToken, facebook->GetAccount().token);
    Frames(3);
    // The user was already handed over as the return value, so a call to the receiver as well
    // would answer twice.
    EXPECT_EQ(again.calls, 0);
    EXPECT_TRUE(facebook->Calls().empty());
}

TEST_F(FacebookManagerTest, ANewRequestAnswersTheReceiverItReplacesWithAFailure) {
    Received first;
    Received second;
    Manager()->Login(first.Receiver());
    Manager()->Login(second.Receiver());
    // Checked before any frame runs: the second Login answers the first receiver on the spot, so
    // it is not left waiting.
    ASSERT_EQ(first.calls, 1);
    ASSERT_TRUE(first.error);
    EXPECT_EQ(first.error->err, FacebookManager::kErrReplaced);
    Frames(3);
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(second.Succeeded());

    Received logout;
    Received replacingLogout;
    facebook->SetLogOutError("busy");
    Manager()->LogOut(logout.Receiver());
    EXPECT_EQ(logout.calls, 1) << "the plug-in reports a logout at once";
    EXPECT_EQ(logout.error->err, 0) << "the plug-in logs out whatever the library answers";
    Manager()->LogOut(replacingLogout.Receiver());
    // The first logout was already answered, so no receiver is waiting to be replaced and its
    // count stays at 1.
    EXPECT_EQ(logout.calls, 1);
    EXPECT_EQ(replacingLogout.calls, 1);
}

TEST_F(FacebookManagerTest, FailedLoginsReachTheReceiverWithThePluginsText) {
    struct Case {
        engine::FacebookLocalClient::LoginAnswer answer;
        std::string error;
    };
    // A failed login leaves the manager logged out, so the next round can ask again without a
    // reset.
    for (const Case& c : {Case{engine::FacebookLocalClient::LoginAnswer::Cancel, "user canceled"},
                          Case{engine::FacebookLocalClient::LoginAnswer::Fail, "no connection"}}) {
        facebook->SetLoginAnswer(c.answer, c.error);
        Received login;
        Manager()->Login(login.Receiver());
        Frames(2);
        ASSERT_EQ(login.calls, 1);
        ASSERT_TRUE(login.error);
        EXPECT_NE(login.error->err, 0);
        EXPECT_EQ(login.error->errmsg, c.error);
        EXPECT_FALSE(login.userInfo);
        EXPECT_FALSE(Manager()->IsLoggedIn());
    }
}

TEST_F(FacebookManagerTest, FriendsInGameComeThroughTheFrameQueueReadIgnoringCase) {
    // Optional, so that a callback with an empty list can be told from no callback at all.
    std::optional<std::vector<MirelSDK::FacebookFriendInfoModel>> friends;
    Manager()->GetFBFriendInGame([&](const auto& list) { friends = list; });
    ASSERT_TRUE(friends) << "without a login the list is empty at once";
    EXPECT_TRUE(friends->empty());

    LogIn();
    // Key case is mixed on purpose: "DATA", "Id" and "Width" must be read like their lower-case
    // forms. The second friend has nothing but an id and must still be listed.
    facebook->SetGraphReply("me/friends?fields=id,name,picture", {"", R"({"DATA":[{"Id":"7","name":"Ann",
        "picture":{"data":{"height":50,"Width":40,"url":"https://p/7.png","is_silhouette":true}}},{"id":"8"}]})"});
    // Emptied before each request, so an earlier list cannot pass for the new answer.
    friends.reset();
    Manager()->GetFBFriendInGame([&](const auto& list) { friends = list; });
    Frames(2);
    ASSERT_TRUE(friends);
    ASSERT_EQ(friends->size(), 2u);
    const auto& ann = friends->front();
    EXPECT_EQ(ann.Id, "7");
    EXPECT_EQ(ann.Name, "Ann");
    EXPECT_EQ(ann.AvatarUrl, "https://p/7.png");
    EXPECT_EQ(ann.AvatarHeight, 50);
    EXPECT_EQ(ann.AvatarWidth, 40);
    EXPECT_TRUE(ann.Is_sihouette);
    EXPECT_EQ(friends->back().Id, "8");

    // A graph error must still call back, with an empty list.
    facebook->SetGraphReply("/me/invitable_friends?fields=id,name,picture", {"graph error", ""});
    friends.reset();
    Manager()->GetFBFriendInvitable([&](const auto& list) { friends = list; });
    Frames(2);
    ASSERT_TRUE(friends);
    EXPECT_TRUE(friends->empty());
}

TEST_F(FacebookManagerTest, InvitableFriendsWithoutALoginAnswerNothing) {
    bool called = false;
    Manager()->GetFBFriendInvitable([&](const auto&) { called = true; });
    Frames(3);
    // Differs from GetFBFriendInGame, which answers an empty list at once without a login; a
    // caller that waits for this callback gets none.
    EXPECT_FALSE(called);
    EXPECT_TRUE(facebook->Calls().empty());
}

TEST_F(FacebookManagerTest, GraphAndShareCallsReachTheClient) {
    LogIn();
    Manager()->SendRequest({});
    // Just the first id is used: the path becomes "42/apprequests" and 43 appears nowhere. The
    // empty list before it sends nothing, which is why a single API call is expected.
    Manager()->SendRequest({"42", "43"});
    Manager()->AppRequest("hello");
    Manager()->FeedShare("https://l", "name", "caption", "description", "https://pic", "source");
    ASSERT_EQ(facebook->CallNames(), (std::vector<std::string>{"API", "AppRequest", "FeedShare"}));
    const auto& request = facebook->Calls()[0];
    EXPECT_EQ(request.arguments, (std::vector<std::string>{"42/apprequests", "POST"}));
    EXPECT_EQ(request.formData,
              (std::map<std::string, std::string>{{"action_type", "SEND"}, {"message", "Come play"}}));
    EXPECT_EQ(facebook->Calls()[1].arguments, (std::vector<std::string>{"hello"}));
    // The client takes one more argument in front than FeedShare was given, and the manager passes
    // it as an empty text.
    EXPECT_EQ(facebook->Calls()[2].arguments,
              (std::vector<std::string>{"", "https://l", "name", "caption", "description", "https://pic",
                                        "source"}));
    Frames(2);
}

TEST(FacebookActionQueueTest, ActionsRunInOrderAndAThrowingOneStopsTheDrainButFreesTheLock) {
    MirelSDK::FacebookActionQueue queue;
    std::vector<int> ran;
    EXPECT_TRUE(queue.Push([&] { ran.push_back(1); }));
    EXPECT_TRUE(queue.Push([&] {
        ran.push_back(2);
        // Already held by this thread: queued without waiting.
        EXPECT_TRUE(queue.Push([&] { ran.push_back(4); }));
        throw std::runtime_error("action failed");
    }));
    // Queued before the drain, so it stands ahead of 4, which action 2 adds while it runs.
    EXPECT_TRUE(queue.Push([&] { ran.push_back(3); }));
    // The drain runs 1 and 2, then the exception ends it. Action 2 is not put back, and 3 and 4
    // stay queued.
    EXPECT_THROW(queue.Drain(), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    std::atomic<bool> pushed{false};
    // Pushed from another thread because this one could enter a lock it still held. Success there
    // proves that the exception released it.
    std::thread other([&] { pushed = queue.Push([&] { ran.push_back(5); }); });
    other.join();
    EXPECT_TRUE(pushed) << "the lock was released";
    EXPECT_TRUE(queue.Drain());
    // The second drain takes up what was left, 3 and 4, and then the 5 pushed last.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(FacebookActionQueueTest, APushThatCannotTakeTheLockIn200MsIsDropped) {
    MirelSDK::FacebookActionQueue queue;
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        queue.Push([&] {});
        // Hold the lock from this thread by draining an action that waits.
        queue.Push([&] {
            // Raised from inside the running action, so the main thread knows that the drain now
            // holds the lock.
            holding = true;
            AwaitFlag(release);
        });
        queue.Drain();
    });
    ASSERT_TRUE(AwaitFlag(holding));
    bool ran = false;
    // The holder keeps the lock until released, so this push runs out of time and returns false,
    // and its action is not queued for later.
    EXPECT_FALSE(queue.Push([&] { ran = true; }));
    // Draining needs the same lock, so it gives up with false as well instead of running anything.
    EXPECT_FALSE(queue.Drain());
    // Must come before the join, or the holder would sit in its wait until the ten-second limit.
    release = true;
    holder.join();
    // The holder has emptied the queue by now; a drain that gets the lock returns true even with
    // nothing to run.
    EXPECT_TRUE(queue.Drain());
    EXPECT_FALSE(ran);
}
