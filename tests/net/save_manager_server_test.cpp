/*
 * Sends get, create and update requests through the request pipeline to the local server and
 * checks its rules for a player's profile. There is one copy per player, a get or an update has to
 * name the stored version, and a version conflict hands the stored copy back. The helpers wait for
 * the answer before they return, so a test reads as a series of finished calls, and
 * Server().Profiles() lets it look into the store directly.
 */
#include <gtest/gtest.h>

#include "PipelineTestSupport.h"
#include "platform/profile.pb.h"

namespace {

Profile Copy(const std::string& json, uint64_t version) {
    Profile profile;
    profile.set_json(json);
    profile.set_version(version);
    return profile;
}

class ProfileServiceTest : public PipelineTest {
protected:
    // SeedLogin runs in the initialiser, before Account(), because the tokens have to be stored
    // when the account manager starts.
    ProfileServiceTest() : player_(SeedLogin().playerId) { Account(); }

    std::shared_ptr<Outcome> Get(uint64_t oldVersion) {
        CGetProfile request;
        request.set_old_version(oldVersion);
        return Sent<CGetProfile, SGetProfile>(request);
    }
    std::shared_ptr<Outcome> Create(const Profile& profile) {
        CCreateProfile request;
        *request.mutable_profile() = profile;
        return Sent<CCreateProfile, SCreateProfile>(request);
    }
    // Two versions travel: the profile holds the new one, and oldVersion names the one the sender
    // believes is stored.
    std::shared_ptr<Outcome> Update(const Profile& profile, uint64_t oldVersion) {
        CUpdateProfile request;
        *request.mutable_profile() = profile;
        request.set_old_version(oldVersion);
        return Sent<CUpdateProfile, SUpdateProfile>(request);
    }

    template <class C, class S>
    std::shared_ptr<Outcome> Sent(const C& request) {
        auto outcome = Send<C, S>(request);
        Await(*outcome);
        return outcome;
    }

    const int64_t player_;
};

template <class S>
const Profile& ProfileOf(const Outcome& outcome) {
    // The cast throws std::bad_cast if the reply has another type. The reference points into the
    // reply, so the outcome has to be kept for as long as it is used.
    return dynamic_cast<const S&>(*outcome.reply).profile();
}

}  // namespace

TEST_F(ProfileServiceTest, OneCopyPerPlayerWithTheVersionRule) {
    EXPECT_EQ(Get(0)->code, ErrorCode::PROFILE_NOT_EXISTS_ERROR);
    // An update does not create a missing copy; the sender has to create it.
    EXPECT_EQ(Update(Copy("{}", 3), 0)->code, ErrorCode::PROFILE_NOT_EXISTS_ERROR);

    EXPECT_EQ(Create(Copy("{\"a\":1}", 4))->replies, 1);
    // Refused although 9 is higher than 4: for a create it matters only that a copy exists.
    EXPECT_EQ(Create(Copy("{}", 9))->code, ErrorCode::PROFILE_EXISTS_ERROR);
    ASSERT_TRUE(Server().Profiles().Find(player_));
    EXPECT_EQ(Server().Profiles().Find(player_)->version(), 4u);

    const auto fetched = Get(4);
    ASSERT_EQ(fetched->replies, 1);
    EXPECT_EQ(ProfileOf<SGetProfile>(*fetched).json(), "{\"a\":1}");

    // The conflict is an error code with a body, and the body is what a client needs to resolve
    // it.
    const auto staleGet = Get(3);
    ASSERT_EQ(staleGet->code, ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR);
    ASSERT_TRUE(staleGet->reply);
    EXPECT_EQ(ProfileOf<SGetProfile>(*staleGet).version(), 4u);

    // The new version 8 is above the stored 4, but the update names 2 as its old version, and that
    // decides.
    const auto staleUpdate = Update(Copy("{}", 8), 2);
    ASSERT_EQ(staleUpdate->code, ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR);
    EXPECT_EQ(ProfileOf<SUpdateProfile>(*staleUpdate).json(), "{\"a\":1}");
    EXPECT_EQ(Server().Profiles().Find(player_)->version(), 4u) << "a refused update stores nothing";

    // Names 4 and is accepted. The version goes from 4 to 8 at once, so versions need not be
    // consecutive.
    const auto updated = Update(Copy("{\"a\":2}", 8), 4);
    ASSERT_EQ(updated->replies, 1);
    EXPECT_EQ(ProfileOf<SUpdateProfile>(*updated).version(), 8u);
    EXPECT_EQ(Server().Profiles().Find(player_)->json(), "{\"a\":2}");
}

TEST_F(ProfileServiceTest, ForceHandsOutTheStoredCopyAsAForcedConflict) {
    // Put goes straight into the store, past the version rule. The get below names the right
    // version 6, so the conflict comes from the force switch alone.
    Server().Profiles().Put(player_, Copy("{}", 6));
    Server().Profiles().SetForce(true);
    const auto get = Get(6);
    ASSERT_EQ(get->code, ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR);
    EXPECT_TRUE(ProfileOf<SGetProfile>(*get).force());
    EXPECT_FALSE(Server().Profiles().Find(player_)->force()) << "the stored copy is unchanged";

    // The same request succeeds once the switch is off, so forcing left nothing behind in the
    // store.
    Server().Profiles().SetForce(false);
    EXPECT_EQ(Get(6)->replies, 1);
}
