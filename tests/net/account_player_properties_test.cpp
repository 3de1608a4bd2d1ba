/*
 * Follows the player's property record from the local server through PlayerPropertiesManager into
 * the stored settings and back. The fixture seeds a login and reports a network; the tests then
 * start a fetch, step frames until its callback answers, and compare the manager's copy with the
 * server's record. A lock allows one fetch at a time, whether a caller or the timer started it.
 * Managers built directly in a test share just the stored settings with the instance, which is how
 * loading is told apart from fetching.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "PipelineTestSupport.h"
#include "net/account/PlayerPropertiesManager.h"
#include "platform/crypto/Base64.h"
#include "platform/prefs/Prefs.h"

using MirelSDK::PlayerPropertiesManager;

namespace {

class PlayerPropertiesTest : public PipelineTest {
protected:
    // The login is seeded while members are initialised, after the base fixture is built and
    // before the account is touched in the body.
    PlayerPropertiesTest() : player(SeedLogin().playerId) {
        MirelSDK::APIEnvironment::Reachability = [] { return 2; };
        Account();
    }

    static engine::Ref<PlayerPropertiesManager> Manager() { return PlayerPropertiesManager::Instance(); }

    // Runs `start` with a callback and steps until it answers.
    std::optional<bool> Answer(
        void (PlayerPropertiesManager::*start)(PlayerPropertiesManager::SyncCallback)) {
        // Unset means that no answer came in time. It equals neither true nor false, so a caller
        // expecting either one fails instead of reading a missing answer as a failed fetch.
        std::vector<bool> answers;
        ((*Manager()).*start)([&](bool result) { answers.push_back(result); });
        if (!RunUntil([&] { return !answers.empty(); })) return std::nullopt;
        return answers.front();
    }

    size_t Fetches() { return Server().RequestsOf("CGetPlayerProperties").size(); }

    const int64_t player;
};

}  // namespace

TEST_F(PlayerPropertiesTest, InitFetchesTheRecordAndKeepsItInTheStoredSettings) {
    ::PlayerProperties properties;
    properties.set_country("FR");
    properties.set_login_count(12);
    Server().Accounts().SetPlayerProperties(player, properties);

    ASSERT_EQ(Answer(&PlayerPropertiesManager::Init), true);
    EXPECT_TRUE(Manager()->IsInitialized());
    // The record handed to the server had no player id, so this value was filled in on the way, as
    // decimal text.
    EXPECT_EQ(Manager()->PlayerProperties().player_id(), std::to_string(player));
    EXPECT_EQ(Manager()->PlayerProperties().country(), "FR");
    EXPECT_EQ(Manager()->PlayerProperties().login_count(), 12u);

    // The stored form is the serialised message in Base64, so it is decoded and parsed here
    // without the manager's help.
    const auto stored = engine::crypto::Base64::Decode(
        engine::Prefs::GetString(PlayerPropertiesManager::PLAYER_PROPERTIES_KEY));
    ASSERT_TRUE(stored);
    ::PlayerProperties read;
    ASSERT_TRUE(read.ParseFromArray(stored->data(), static_cast<int>(stored->size())));
    EXPECT_EQ(read.country(), "FR");

    // A second manager has nothing but the stored settings to read, which proves that the saved
    // copy is complete enough to load.
    PlayerPropertiesManager other;
    other.Load();
    EXPECT_EQ(other.PlayerProperties().login_count(), 12u);
    EXPECT_FALSE(other.IsInitialized()) << "only a fetch initialises";
}

TEST_F(PlayerPropertiesTest, ASyncInFlightRefusesASecondAndAFailureKeepsTheCopy) {
    std::vector<bool> answers;
    Manager()->Sync([&](bool result) { answers.push_back(result); });
    // The refusal comes inside this call, ahead of the first answer, so false is in the list
    // before a frame has run.
    Manager()->Sync([&](bool result) { answers.push_back(result); });
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers.back());
    EXPECT_EQ(Fetches(), 1u);

    localserver::ReplyScript script;
    script.errnoCode = ErrorCode::UNKNOWN_ERROR;
    Server().Script("CGetPlayerProperties", script);
    // A failed fetch must release the lock as well as keep the old copy, or no later fetch could
    // start.
    ASSERT_EQ(Answer(&PlayerPropertiesManager::Sync), false);
    EXPECT_TRUE(Manager()->IsInitialized());
    EXPECT_EQ(Manager()->PlayerProperties().player_id(), std::to_string(player));
    EXPECT_FALSE(Manager()->SyncLock());

    // The error code has to be unset again, otherwise the empty reply below would still arrive as
    // a failure.
    script.errnoCode.reset();
    script.reply = std::make_shared<SGetPlayerProperties>();  // no record in the reply
    Server().Script("CGetPlayerProperties", script);
    ASSERT_EQ(Answer(&PlayerPropertiesManager::Sync), true);
    EXPECT_EQ(Manager()->PlayerProperties().player_id(), std::to_string(player)) << "the previous copy stays";
}

TEST_F(PlayerPropertiesTest, TheTimedFetchComesEvery120sFromTheCreation) {
    // Creating the manager starts its 120 s timer, so this call must come before frames are
    // counted: 119 s leave it idle and one more starts the fetch.
    Manager();
    Frames(119, 1.0f);
    EXPECT_FALSE(Manager()->SyncLock());
    Frames(1, 1.0f);
    EXPECT_TRUE(Manager()->SyncLock()) << "at 120 s, equality included";
    ASSERT_TRUE(RunUntil([&] { return !Manager()->SyncLock(); }));
    EXPECT_EQ(Fetches(), 1u);
    EXPECT_TRUE(Manager()->IsInitialized());
}

TEST_F(PlayerPropertiesTest, AnUnreadableStoredCopyIsIgnored) {
    engine::Prefs::SetString(PlayerPropertiesManager::PLAYER_PROPERTIES_KEY, "not base64!");
    PlayerPropertiesManager manager;
    manager.Load();
    // Zero bytes means that no field is set: the bad text left the message in its default state.
    EXPECT_EQ(manager.PlayerProperties().ByteSizeLong(), 0u);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Warning, "player properties"));
}
