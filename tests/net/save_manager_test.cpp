/*
 * Drives the StorageManager from start-up through uploads to conflicts, stepping frames against
 * the local server. Three versions carry the state: L, the local version, rises with changes; S,
 * RemoteVersionSYN, is set when an upload starts; and A, RemoteVersionACK, is what the server is
 * known to hold. syncLock and profileLock stay set while a profile request runs, and InConflict
 * stays set until ResolveProfileConfict is called. Tests log in before the first request and
 * mostly call Start(), which stores a save first so that the manager does not treat its records as
 * fresh defaults.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "PipelineTestSupport.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/SettingsAsset.h"
#include "assets/version/ResVersionHook.h"
#include "framework/device/DeviceHelper.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/NativeVersionChanged.h"
#include "framework/events/sdkevents/ProfileConflictEvent.h"
#include "framework/events/sdkevents/ProfileCreatedEvent.h"
#include "framework/events/sdkevents/ProfileFetchedEvent.h"
#include "framework/events/sdkevents/ProfileReplacedEvent.h"
#include "framework/events/sdkevents/ProfileResolvedEvent.h"
#include "framework/utils/Utils.h"
#include "net/account/SDK.h"
#include "net/save/LocalSave.h"
#include "net/save/RijndaelManager.h"
#include "net/save/SaveDocument.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Application.h"
#include "platform/prefs/Prefs.h"
#include "support/SettingsFixture.h"

using engine::Prefs;
using MirelSDK::EventManager;
using MirelSDK::LocalSave;
using MirelSDK::StorageCommon;
using MirelSDK::StorageManager;
namespace SDKEvents = MirelSDK::SDKEvents;

namespace {

// Every publication of event T while it lives.
template <class T>
class Recorder {
public:
    // The handler captures this, so the recorder must stay where it was built and unsubscribe
    // before it goes. seen is declared before handler_ and therefore exists when the subscription
    // starts.
    explicit Recorder(std::function<void(const T&)> also = nullptr)
        : handler_(EventManager::Instance().Subscribe<T>([this, also](const T& event) {
              // Stored before the extra action runs, because that action may resolve the conflict
              // and set off further events.
              seen.push_back(event);
              if (also) also(event);
          })) {}
    ~Recorder() { EventManager::Instance().Unsubscribe<T>(handler_); }

    std::vector<T> seen;

private:
    std::shared_ptr<MirelSDK::IEventHandler<T>> handler_;
};

// What a bool callback received.
struct Answers {
    // A list instead of one value, so that a callback that was not called, or was called twice,
    // shows in a comparison.
    std::vector<bool> values;
    StorageManager::ResolveCallback Callback() {
        // The callback points at this object, which therefore has to outlive the request it is
        // given to.
        return [this](bool value) { values.push_back(value); };
    }
};

struct Versions {
    // Filled in the order A, S, L, so {5, 7, 9} means 5 acknowledged, 7 sent and 9 local.
    uint64_t a, s, l;
};

Profile Copy(std::string json, uint64_t version, bool force = false) {
    Profile profile;
    profile.set_json(std::move(json));
    profile.set_version(version);
    profile.set_force(force);
    return profile;
}

// The save manager with a new StorageCommon and StorageDomora, against the local server, with the cipher
// settings of content/builtin and the network up. Log in with LogIn() before the first request.
class SaveManagerTest : public PipelineTest {
protected:
    SaveManagerTest() : previousBuiltin_(engine::Application::BuiltinResourcesPath()) {
        engine::Application::SetBuiltinResourcesPath((SourceDir() / "content/builtin").string());
        // Drops settings loaded from the previous folder, so that the next use takes the key and
        // IV from the one just set.
        SettingsAsset<ConfigurationController>::Reset();
        // 2 stands for a working network here; the gate tests return 0 for none.
        MirelSDK::APIEnvironment::Reachability = [] { return 2; };
    }
    ~SaveManagerTest() override {
        SettingsAsset<ConfigurationController>::Reset();
        engine::Application::SetBuiltinResourcesPath(previousBuiltin_);
    }

    // Tokens seeded in the credential store before the account manager starts: "logged in".
    int64_t LogIn() {
        // The tokens go in before Account() starts the account manager, which would otherwise come
        // up logged out.
        const int64_t player = SeedLogin().playerId;
        Account();
        return player;
    }

    // Init over a local save this device wrote earlier, then one device-facts refresh so that the timer's
    // later refreshes change nothing.
    void Start() {
        MirelSDK::RijndaelManager::Instance();
        // Without a stored save, Init would mark the records as started from defaults, and such a
        // save uploads nothing before its first sync. An existing save is left alone, which lets a
        // test call Start again after a restart.
        if (!Prefs::HasKey(LocalSave::kStorageData))
            LocalSave::Write(std::vector<MirelSDK::StorageBase*>{common.get(), domora.get()}, {});
        Manager()->Init({common, domora});
        Manager()->UpdateStorageCommon();
    }
    static engine::Ref<StorageManager> Manager() { return StorageManager::Instance(); }
    // The manager gone and the stored settings closed, as at the end of a run.
    static void EndTheRun() {
        // Destroying the host object ends the manager, so the next Instance() call starts a new
        // one that has to read from storage.
        engine::DestroyImmediate(Manager()->GetSceneObject());
        Prefs::Reload();
    }

    void SetVersions(Versions v) {
        // Sets the three numbers directly, without a request; call it after changing records,
        // since a change raises L.
        Manager()->RemoteVersionACK(v.a);
        Manager()->RemoteVersionSYN(v.s);
        Manager()->LocalVersion(v.l);
    }
    static void ExpectVersions(Versions v) {
        EXPECT_EQ(Manager()->RemoteVersionACK(), v.a);
        EXPECT_EQ(Manager()->RemoteVersionSYN(), v.s);
        EXPECT_EQ(Manager()->LocalVersion(), v.l);
    }

    // A save document as another device would hold it: cleared records (no null texts) stamped now.
    static std::string ForeignDocument(uint64_t playerId, std::vector<int> steps) {
        auto otherCommon = std::make_shared<StorageCommon>();
        auto otherDomora = std::make_shared<StorageDomora>();
        // Nulls are skipped on loading, so a document that held one would not be written back
        // identically after it replaced the local save.
        otherDomora->Clear();
        // Saving stamps the records with the same fixed clock, so a later local save does not make
        // the text differ from this document.
        otherCommon->UpdatedAt(MirelSDK::DeviceHelper::CurrentTimeMillis());
        otherCommon->PlayerId(playerId);
        otherCommon->Country(std::string("NZ"));
        otherDomora->Guide().GuideStepListNew().AddRange(steps);
        otherDomora->MailData().MailState().Set("m9", 1);
        return MirelSDK::SaveDocument::Write(
            std::vector<MirelSDK::StorageBase*>{otherCommon.get(), otherDomora.get()},
            MirelSDK::SaveForm::Server);
    }

    // Steps until no profile request is in flight.
    void AwaitProfileRequest() {
        // A failing ASSERT leaves this helper only; the test that called it goes on with its next
        // line.
        ASSERT_TRUE(RunUntil([] { return !Manager()->syncLock && !Manager()->profileLock; }));
    }

    std::shared_ptr<StorageCommon> common = std::make_shared<StorageCommon>();
    std::shared_ptr<StorageDomora> domora = std::make_shared<StorageDomora>();

private:
    std::string previousBuiltin_;
};

}  // namespace

// ---- start-up and the local save

TEST_F(SaveManagerTest, AFreshInstallStartsWithDefaultsAndStoresTheTwoRemoteVersions) {
    // Init without Start(), because Start would store a save first and this would no longer be a
    // new install.
    Manager()->Init({common, domora});
    EXPECT_TRUE(Manager()->Inited());
    ExpectVersions({0, 0, 0});
    EXPECT_FALSE(Prefs::HasKey(LocalSave::kStorageData));
    // The fallback "x" tells a stored "0" from a missing key.
    EXPECT_EQ(MirelSDK::Utils::ReadFromLocal(LocalSave::kRemoteStorageVersion, "x"), "0");
    EXPECT_EQ(MirelSDK::Utils::ReadFromLocal(LocalSave::kRemoteVersionLocal, "x"), "0");

    Manager()->Init({std::make_shared<StorageCommon>()});
    EXPECT_EQ(Manager()->GetStorage<StorageCommon>(), common) << "a second Init does nothing";
    EXPECT_EQ(Manager()->GetStorage<StorageDomora>(), domora);
}

TEST_F(SaveManagerTest, AnUnreadableLocalSaveEndsInAUsableDefaultSave) {
    MirelSDK::RijndaelManager::Instance();
    Prefs::SetString(LocalSave::kStorageData, "this is not base64 !");
    // A valid version beside a broken document: 17 must not be taken over, since it would describe
    // data that is gone.
    MirelSDK::Utils::SaveToLocal(LocalSave::kStorageVersion, "17");
    Manager()->Init({common, domora});
    EXPECT_TRUE(Manager()->Inited());
    ExpectVersions({0, 0, 0});
    EXPECT_EQ(common->PlayerId(), 0u);
    EXPECT_TRUE(Manager()->FromDefaults());
    // Setting the player id forces a save, so one frame is enough and L goes from 0 to 1.
    common->PlayerId(5);
    Frames(1);
    EXPECT_EQ(Manager()->LastSavedLocalVersion(), 1u) << "the default save is written again";
}

// A save started from its defaults (none stored, or the stored one unreadable) takes the server's copy at its
// first sync, also after a restart in between, and uploads nothing before: the server's copy is never
// overwritten.
TEST_F(SaveManagerTest, ASaveStartedFromItsDefaultsTakesTheServersCopyAndNeverUploadsOverIt) {
    const struct {
        const char* name;
        bool unreadable;
        bool restartBeforeTheSync;
    } cases[] = {
        {"unreadable", true, false},
        {"unreadable, restarted before the sync", true, true},
        {"missing", false, false},
        {"missing, restarted before the sync", false, true},
    };
    const int64_t player = LogIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        MirelSDK::RijndaelManager::Instance();
        if (c.unreadable) Prefs::SetString(LocalSave::kStorageData, "this is not base64 !");
        const std::string serverDocument = ForeignDocument(static_cast<uint64_t>(player), {7, 8});
        Server().Profiles().Put(player, Copy(serverDocument, 23));
        common = std::make_shared<StorageCommon>();
        domora = std::make_shared<StorageDomora>();
        Manager()->Init({common, domora});
        EXPECT_TRUE(Manager()->FromDefaults());
        domora->NotFirstPlay(true);  // as the login sets it
        Frames(1);                   // the defaults are written at once
        if (c.restartBeforeTheSync) {
            EndTheRun();
            common = std::make_shared<StorageCommon>();
            domora = std::make_shared<StorageDomora>();
            Manager()->Init({common, domora});
            EXPECT_TRUE(Manager()->FromDefaults()) << "the mark is kept with the save";
        }
        // Tries both ways to an upload: the direct call, then a timer moved far past its 30
        // seconds. The mark for a save from defaults has to stop both.
        Manager()->UploadProfile();
        Manager()->RemoteTickTime = 1000.0f;
        Frames(2);
        EXPECT_FALSE(Manager()->syncLock) << "nothing is uploaded before the sync";

        Recorder<SDKEvents::ProfileConflictEvent> conflicts;
        Answers answers;
        Manager()->GetOrCreateProfile(answers.Callback());
        ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));
        // A plain true with no conflict event: the server's version 23 is taken without asking,
        // and A, S and L become 23.
        EXPECT_EQ(answers.values, std::vector<bool>{true});
        EXPECT_TRUE(conflicts.seen.empty()) << "no policy is asked";
        EXPECT_EQ(Manager()->ToJson(), serverDocument);
        ExpectVersions({23, 23, 23});
        EXPECT_FALSE(Manager()->FromDefaults());
        EXPECT_FALSE(Prefs::HasKey(StorageManager::kFromDefaultsKey));
        // Waits for a request that may have followed the sync, so that a late upload over the
        // server's copy would be seen below.
        AwaitProfileRequest();
        EXPECT_EQ(Server().Profiles().Find(player)->version(), 23u);
        EXPECT_EQ(Server().Profiles().Find(player)->json(), serverDocument);
        // Leaves no manager behind, so that the next case's Init is a first one.
        EndTheRun();
    }
}

// With no server copy the default save is the player's: the server's copy is made from it, and the mark goes.
TEST_F(SaveManagerTest, ASaveStartedFromItsDefaultsMakesTheServersCopyWhenThereIsNone) {
    LogIn();
    // Init is called directly, since the stored save that Start writes would keep the mark from
    // being set.
    Manager()->Init({common, domora});
    ASSERT_TRUE(Manager()->FromDefaults());
    Answers answers;
    Manager()->GetOrCreateProfile(answers.Callback());
    ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_FALSE(Manager()->FromDefaults());
    EXPECT_FALSE(Prefs::HasKey(StorageManager::kFromDefaultsKey));
}

TEST_F(SaveManagerTest, ForcingChangesSaveInTheNextFrameOthersOnceASecondHasPassed) {
    Start();
    // A default frame is 1/30 s, as 900 of them make the 30 s upload wait in a later test, so 45
    // frames are 1.5 s.
    Frames(45);  // the refresh's changes are saved once the second has passed
    ASSERT_EQ(Manager()->LastSavedLocalVersion(), Manager()->LocalVersion());
    // With the key removed, any save during the next 300 frames, 10 s, would bring it back.
    Prefs::DeleteKey(LocalSave::kStorageData);
    Frames(300);
    EXPECT_FALSE(Prefs::HasKey(LocalSave::kStorageData)) << "no change, no save";

    common->PlayerId(42);  // marks and forces
    Frames(1);
    EXPECT_EQ(Manager()->LastSavedLocalVersion(), Manager()->LocalVersion());
    EXPECT_EQ(MirelSDK::Utils::ReadFromLocal(LocalSave::kStorageVersion, ""),
              std::to_string(Manager()->LocalVersion()));

    const uint64_t saved = Manager()->LastSavedLocalVersion();
    // The times add up from the last save: 0.3 s before the change, 0.9 s after six more frames,
    // then 1.1 s, just past the limit.
    Frames(3, 0.1f);
    common->Country(std::string("DE"));  // marks only, 0.3 s after the save
    Frames(6, 0.1f);
    EXPECT_EQ(Manager()->LastSavedLocalVersion(), saved) << "0.9 s after the save";
    Frames(2, 0.1f);
    EXPECT_EQ(Manager()->LastSavedLocalVersion(), saved + 1);
}

TEST_F(SaveManagerTest, TheSaveSurvivesAReopenedStoredSettingsFileAndANewManager) {
    Start();
    common->PlayerId(77);
    common->Country(std::string("FR"));
    domora->Guide().GuideStepListNew().AddRange(std::vector<int>{1, 2});
    domora->MailData().MailState().Set("mail-1", 1);
    // Set after the changes, which would have raised L. The three numbers differ so that swapped
    // versions would show after the restart.
    SetVersions({2, 3, 4});
    Manager()->SaveToLocal();
    const std::string saved = Manager()->ToJson();

    engine::Ref<engine::SceneObject> host = Manager()->GetSceneObject();
    engine::DestroyImmediate(host);
    Prefs::Reload();

    common = std::make_shared<StorageCommon>();
    domora = std::make_shared<StorageDomora>();
    // Start finds the stored save and writes no defaults over it. The device facts are already in
    // it, so the refresh changes nothing and L stays 4.
    Start();
    EXPECT_EQ(Manager()->ToJson(), saved);
    ExpectVersions({2, 3, 4});
    EXPECT_EQ(Manager()->LastSavedLocalVersion(), 4u);
}

TEST_F(SaveManagerTest, TheManagerFeedsTheResourceVersionAndDeviceIdHooks) {
    Start();
    // The test calls the hook and not the manager; the value reaches the record because the
    // manager has attached itself.
    ResVersionHook::Set("1.2.3");
    EXPECT_EQ(common->ResVersion(), "1.2.3");
    const std::string deviceId = MirelSDK::DeviceHelper::GetDeviceId();
    EXPECT_FALSE(deviceId.empty());
    EXPECT_EQ(common->DeviceId(), deviceId);
}

// ---- uploads

struct GateCase {
    const char* name;
    bool login;
    bool network;
    // Whether L is ahead of what the server holds, that is, whether there is anything to upload.
    bool lagging;
    bool uploads;
};

// gtest finds this overload through the argument's type and prints the case name in messages
// instead of the bytes of the struct.
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveManagerGateTest : public SaveManagerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(SaveManagerGateTest, UploadsWaitFor30SecondsLoginNetworkAndALaggingServer) {
    const GateCase& c = GetParam();
    if (c.login) LogIn();
    // Captured by value, because the function stays installed beyond this test body and the
    // reference c might not be valid then.
    MirelSDK::APIEnvironment::Reachability = [network = c.network] { return network ? 2 : 0; };
    Start();
    // {5, 5, 8} leaves something to send; {5, 5, 5} says that the server already holds L.
    SetVersions({5, 5, c.lagging ? 8u : 5u});

    // 29 and 31 lie on either side of the 30-second limit, so the check does not hang on the exact
    // frame.
    Frames(29, 1.0f);
    EXPECT_FALSE(Manager()->syncLock) << "29 s";
    Frames(2, 1.0f);
    EXPECT_EQ(Manager()->syncLock, c.uploads) << "31 s";
    // Lets the request finish, so that no answer arrives while the fixture is being taken down.
    if (c.uploads) AwaitProfileRequest();
}

// The first case has all four conditions met, and the other three each take one away: login,
// network or a lagging server.
INSTANTIATE_TEST_SUITE_P(Gates, SaveManagerGateTest,
                         ::testing::Values(GateCase{"AllOpen", true, true, true, true},
                                           GateCase{"LoggedOut", false, true, true, false},
                                           GateCase{"NoNetwork", true, false, true, false},
                                           GateCase{"ServerHoldsL", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, AnUploadStartsNoSoonerThan30SecondsAfterThePreviousOne) {
    // The failed upload leaves L ahead of the server, so the timer alone holds back the next
    // attempt.
    Server().Script("CUpdateProfile", {.errnoCode = ErrorCode::UNKNOWN_ERROR});
    LogIn();
    Start();
    SetVersions({0, 0, 3});
    Frames(31, 1.0f);
    ASSERT_TRUE(Manager()->syncLock);
    AwaitProfileRequest();
    EXPECT_EQ(Server().RequestsOf("CUpdateProfile").size(), 1u);

    int secondsToRetry = 0;
    // The bound of 40 ends the loop if no retry comes; the range check below then fails instead of
    // the test hanging.
    while (!Manager()->syncLock && secondsToRetry < 40) {
        Frames(1, 1.0f);
        ++secondsToRetry;
    }
    EXPECT_GE(secondsToRetry, 30) << "the failed upload waits for the timer";
    EXPECT_LE(secondsToRetry, 31);
    AwaitProfileRequest();
    EXPECT_EQ(Server().RequestsOf("CUpdateProfile").size(), 2u);
}

TEST_F(SaveManagerTest, UploadCarriesLAndNamesAAsItsOldVersion) {
    struct Case {
        Versions before;
        uint64_t synAfterStart;
    };
    // With S equal to A nothing is pending, and S moves up to L: 5 to 8. With S at 7 and A at 5 an
    // earlier upload is unconfirmed, so S stays 7, though the request still carries L, 9.
    const Case cases[] = {{{5, 5, 8}, 8}, {{5, 7, 9}, 7}};
    const int64_t player = LogIn();
    Start();
    Manager()->SaveToLocal();  // the stamp of later saves stays the same under the fixed clock
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.l);
        // The stored version has to equal A, or the server would refuse the update as a conflict.
        Server().Profiles().Put(player, Copy("{}", 5));
        Server().ClearRequests();
        SetVersions(c.before);
        Manager()->UploadProfile();
        EXPECT_TRUE(Manager()->syncLock);
        EXPECT_EQ(Manager()->RemoteVersionSYN(), c.synAfterStart);
        // S is on disk before the answer arrives, so that after a crash the manager can still
        // recognise its own upload on the server.
        EXPECT_EQ(MirelSDK::Utils::ReadFromLocal(LocalSave::kRemoteVersionLocal, ""),
                  std::to_string(c.synAfterStart))
            << "the local save is written with the upload";
        AwaitProfileRequest();

        const auto sent = Server().RequestsOf("CUpdateProfile");
        ASSERT_EQ(sent.size(), 1u);
        const auto& request = dynamic_cast<const CUpdateProfile&>(*sent[0].message);
        EXPECT_EQ(request.profile().version(), c.before.l);
        EXPECT_EQ(request.old_version(), 5u);
        EXPECT_EQ(request.profile().json(), Manager()->ToJson());
        EXPECT_EQ(Manager()->RemoteVersionACK(), c.before.l) << "the reply's version is acknowledged";
    }
}

TEST_F(SaveManagerTest, AGetAnsweredDuringAnUploadStartsNoSecondUpload) {
    const int64_t player = LogIn();
    Start();
    // Version 0 equals A, so the get below is answered normally and opens no conflict.
    Server().Profiles().Put(player, Copy("{}", 0));
    SetVersions({0, 0, 6});
    const std::string path = localserver::LocalGameServer::PathOf("CUpdateProfile");
    DelayReplies("CUpdateProfile", std::chrono::seconds(30));
    Manager()->UploadProfile();
    // Waits until the delayed upload has been sent; the delay is then lifted for the path, so the
    // get is answered at once. Both requests go to the same path, which is why two are counted at
    // the end.
    ASSERT_TRUE(RunUntil([&] { return Transport().RequestsTo(path).size() == 1; }));
    Transport().ClearFaults(path);
    Answers answers;
    Manager()->GetOrCreateProfile(answers.Callback());
    ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));

    // The change gives the timer something new to upload, and 35 s of frame time takes it past its
    // limit. Only the lock of the first upload can hold a second one back.
    domora->Guide().GuideStepListNew().Add(2);
    Frames(35, 1.0f);
    EXPECT_TRUE(Manager()->syncLock) << "the first upload is still unanswered";
    EXPECT_EQ(Transport().RequestsTo(path).size(), 2u) << "the upload and the get, no second upload";
}

TEST_F(SaveManagerTest, AnUploadAnswered49CreatesTheServerCopyAndHoldsTheLockUntilThen) {
    const int64_t player = LogIn();
    Start();
    SetVersions({0, 0, 6});
    Manager()->UploadProfile();
    // The update finds no copy on the server, and a create with L, 6, follows. If the lock were
    // released between the two, this wait could end before the create was sent.
    AwaitProfileRequest();
    EXPECT_EQ(Server().RequestsOf("CCreateProfile").size(), 1u);
    ASSERT_TRUE(Server().Profiles().Find(player));
    EXPECT_EQ(Server().Profiles().Find(player)->version(), 6u);
    EXPECT_EQ(Manager()->RemoteVersionACK(), 6u);
}

// ---- GetOrCreateProfile

TEST_F(SaveManagerTest, GetOrCreateProfileAnswersFalseAtOnceWhenLoggedOut) {
    Start();
    Answers answers;
    Manager()->GetOrCreateProfile(answers.Callback());
    // No frame has run yet, so the answer was given inside the call itself.
    EXPECT_EQ(answers.values, std::vector<bool>{false});
    EXPECT_FALSE(Manager()->syncLock);
    // Gives a request that was queued by mistake time to reach the server.
    Frames(5);
    EXPECT_TRUE(Server().Requests().empty());
}

TEST_F(SaveManagerTest, AFreshInstallCreatesTheServerCopy) {
    const int64_t player = LogIn();
    Start();
    common->PlayerId(static_cast<uint64_t>(player));
    Manager()->SaveToLocal();  // later saves keep this stamp under the fixed clock
    const uint64_t version = Manager()->LocalVersion();
    Recorder<SDKEvents::ProfileCreatedEvent> created;
    Answers answers;
    Manager()->GetOrCreateProfile(answers.Callback());
    ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));

    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_EQ(created.seen.size(), 1u);
    EXPECT_FALSE(Manager()->syncLock);
    const auto copy = Server().Profiles().Find(player);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->version(), version);
    EXPECT_EQ(copy->json(), Manager()->ToJson());
    EXPECT_EQ(Manager()->RemoteVersionACK(), version);

    // A now matches the server's version, so the second call ends in a fetch, with its own event,
    // and creates nothing.
    Recorder<SDKEvents::ProfileFetchedEvent> fetched;
    answers.values.clear();
    Manager()->GetOrCreateProfile(answers.Callback());
    ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_EQ(fetched.seen.size(), 1u);
}

TEST_F(SaveManagerTest, AChangeIsUploadedAfter30SecondsOfFrameTime) {
    const int64_t player = LogIn();
    Start();
    Answers answers;
    Manager()->GetOrCreateProfile(answers.Callback());
    ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));
    // How many frames the request took is not known, so the timer is set to zero to make the count
    // below exact.
    Manager()->RemoteTickTime = 0;

    domora->Guide().GuideStepListNew().Add(4);
    const uint64_t changed = Manager()->LocalVersion();
    int frames = 0;
    while (!Manager()->syncLock && frames < 1000) {
        Frames(1);
        ++frames;
    }
    // 900 frames of 1/30 s are 30 s; the one extra frame leaves room for rounding in the summed
    // frame times.
    EXPECT_GE(frames, 900) << "30 s of frames";
    EXPECT_LE(frames, 901);
    AwaitProfileRequest();
    EXPECT_EQ(Server().Profiles().Find(player)->version(), changed);
    EXPECT_EQ(Server().Profiles().Find(player)->json(), Manager()->ToJson());
    ExpectVersions({changed, changed, changed});
}

TEST_F(SaveManagerTest, A50WithTheServersCopyIsResolvedToItByThePolicy) {
    const int64_t player = LogIn();
    Start();
    domora->Guide().GuideStepListNew().Add(1);
    // An entry the server does not have: it has to vanish, which a merge would not achieve.
    domora->PackageData().Set("local-only", 3);
    const std::string serverDocument = ForeignDocument(static_cast<uint64_t>(player), {7, 8});
    // 40 equals neither A nor S, both still 0, so the versions cannot settle it and the conflict
    // is reported.
    Server().Profiles().Put(player, Copy(serverDocument, 40));

    Answers answers;
    Recorder<SDKEvents::ProfileResolvedEvent> resolved;
    // Plays the policy by resolving from inside the event, so the manager has to have its conflict
    // state and the waiting callback in place before it publishes.
    Recorder<SDKEvents::ProfileConflictEvent> conflicts([&](const SDKEvents::ProfileConflictEvent& event) {
        EXPECT_TRUE(Manager()->InConflict);
        EXPECT_TRUE(answers.values.empty()) << "the caller waits for the resolution";
        Manager()->ResolveProfileConfict(*event.ServerProfile, true);
    });
    Manager()->GetOrCreateProfile(answers.Callback());
    ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));

    ASSERT_EQ(conflicts.seen.size(), 1u);
    EXPECT_EQ(conflicts.seen[0].ServerProfile->version(), 40u);
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    ASSERT_EQ(resolved.seen.size(), 1u);
    EXPECT_TRUE(resolved.seen[0].server);
    EXPECT_EQ(Manager()->ToJson(), serverDocument) << "lists and maps hold exactly the server's entries";
    ExpectVersions({40, 40, 40});
    EXPECT_FALSE(Manager()->InConflict);
    EXPECT_FALSE(Manager()->syncLock);
}

TEST_F(SaveManagerTest, A50WithoutAProfileIsAFailedRequest) {
    LogIn();
    Start();
    // The conflict code comes without a copy, so there is nothing to resolve to and the caller
    // gets false.
    Server().Script("CGetProfile", {.errnoCode = ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR});
    Server().Script("CUpdateProfile", {.errnoCode = ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR});
    Recorder<SDKEvents::ProfileConflictEvent> conflicts;

    Answers answers;
    Manager()->GetOrCreateProfile(answers.Callback());
    ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));
    EXPECT_EQ(answers.values, std::vector<bool>{false});

    SetVersions({0, 0, 2});
    Manager()->UploadProfile();
    AwaitProfileRequest();
    EXPECT_FALSE(Manager()->InConflict);
    EXPECT_TRUE(conflicts.seen.empty());
    // Starting the upload moved S from 0 to 2; the failure leaves it there and A at 0, so the
    // version is still known to be unconfirmed.
    ExpectVersions({0, 2, 2});
}

// ---- the conflict rule and its resolution

TEST_F(SaveManagerTest, TheConflictRuleSettlesWhatItCanAndReportsTheRest) {
    struct Case {
        const char* name;
        uint64_t v;
        Versions after;
        bool reported;
    };
    // From A 5, S 7, L 9: a server at 5 missed the upload and S returns to 5; a server at 7
    // received it and A rises to 7. In both cases L is still ahead and can be sent. 12 fits
    // neither and changes no version.
    const Case cases[] = {
        {"V == A: the upload did not arrive", 5, {5, 5, 9}, false},
        {"V == S: only its acknowledgement was lost", 7, {7, 7, 9}, false},
        {"neither: a conflict", 12, {5, 7, 9}, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager()->InConflict = false;
        SetVersions({5, 7, 9});
        Recorder<SDKEvents::ProfileConflictEvent> conflicts;
        Answers answers;
        Manager()->OnServerProfileConfict(Copy("{}", c.v), answers.Callback());
        ExpectVersions(c.after);
        EXPECT_EQ(Manager()->InConflict, c.reported);
        EXPECT_EQ(conflicts.seen.size(), c.reported ? 1u : 0u);
        // In the reported case the callback is kept, and its list stays empty until the conflict
        // is resolved.
        EXPECT_EQ(answers.values, c.reported ? std::vector<bool>{} : std::vector<bool>{true});
    }
}

TEST_F(SaveManagerTest, ASecondConflictAnswersTheCallerItReplacesWithFalse) {
    Start();
    SetVersions({5, 7, 9});
    Answers first;
    Answers second;
    Manager()->OnServerProfileConfict(Copy("{}", 12), first.Callback());
    // One waiting callback is held at a time, so the older caller is released with false instead
    // of being forgotten.
    Manager()->OnServerProfileConfict(Copy("{}", 13), second.Callback());
    EXPECT_EQ(first.values, std::vector<bool>{false});
    EXPECT_TRUE(second.values.empty());

    Manager()->ResolveProfileConfict(Copy("{}", 13), false);
    EXPECT_EQ(first.values, std::vector<bool>{false}) << "answered once";
    EXPECT_EQ(second.values, std::vector<bool>{true});
}

TEST_F(SaveManagerTest, NoUploadStartsWhileAConflictIsOpen) {
    LogIn();
    Start();
    SetVersions({5, 5, 9});
    // A conflict may be opened without a callback, as the null here shows.
    Manager()->OnServerProfileConfict(Copy("{}", 12), nullptr);
    Frames(40, 1.0f);
    EXPECT_FALSE(Manager()->syncLock);
    EXPECT_TRUE(Server().RequestsOf("CUpdateProfile").empty());

    // Keeping the local copy sets A and S to 12 and lifts L from 9 to 13. There is something to
    // send again, and since the 40 s have been counted, the next frame starts the upload.
    Manager()->ResolveProfileConfict(Copy("{}", 12), false);
    Frames(1);
    EXPECT_TRUE(Manager()->syncLock) << "the timer kept counting";
    AwaitProfileRequest();
}

TEST_F(SaveManagerTest, ResolvingToTheLocalCopyMakesItNewerThanTheServers) {
    struct Case {
        uint64_t l;
        Versions after;
    };
    // A and S take the server's 12, and L becomes the larger of itself and 13. So 10 and 12 both
    // give 13, while 20 is already ahead and stays.
    const Case cases[] = {{10, {12, 12, 13}}, {12, {12, 12, 13}}, {20, {12, 12, 20}}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.l);
        SetVersions({5, 7, c.l});
        Answers answers;
        Manager()->OnServerProfileConfict(Copy("{}", 12), answers.Callback());
        Recorder<SDKEvents::ProfileResolvedEvent> resolved;
        Manager()->ResolveProfileConfict(Copy("{}", 12), false);
        ExpectVersions(c.after);
        EXPECT_FALSE(Manager()->InConflict);
        EXPECT_EQ(answers.values, std::vector<bool>{true});
        ASSERT_EQ(resolved.seen.size(), 1u);
        EXPECT_FALSE(resolved.seen[0].server);
        EXPECT_EQ(Manager()->LastSavedLocalVersion(), c.after.l) << "the local save is written";
    }
}

TEST_F(SaveManagerTest, AForcedServerCopyWinsAtOnceAndReportsAMissingAccount) {
    Start();
    common->PlayerId(3);
    SetVersions({5, 7, 9});
    Recorder<SDKEvents::ProfileReplacedEvent> replaced;
    Recorder<SDKEvents::ProfileConflictEvent> conflicts;
    // Version 4 is below A, S and L and wins all the same, with no conflict event. The document's
    // playerId is 0, which the event reports as clear; the next copy names account 8 and is not
    // reported so.
    Manager()->OnServerProfileConfict(Copy(ForeignDocument(0, {2}), 4, true), nullptr);
    ExpectVersions({4, 4, 4});
    EXPECT_TRUE(conflicts.seen.empty());
    ASSERT_EQ(replaced.seen.size(), 1u);
    EXPECT_TRUE(replaced.seen[0].clear) << "the copy has no account";
    EXPECT_EQ(domora->Guide().GuideStepListNew().Items(), std::vector<int>{2});

    Manager()->OnServerProfileConfict(Copy(ForeignDocument(8, {}), 6, true), nullptr);
    ASSERT_EQ(replaced.seen.size(), 2u);
    EXPECT_FALSE(replaced.seen[1].clear);
}

TEST_F(SaveManagerTest, AServerCopyThatDoesNotDecodeKeepsTheLocalCopyAndAnswersFalse) {
    // Three depths of failure: text that is not JSON, JSON that is not an object, and a field of
    // the wrong type.
    const char* documents[] = {"not json", "[1,2]", R"({"StorageCommon":{"playerId":"seven"}})"};
    Start();
    common->PlayerId(9);
    domora->Guide().GuideStepListNew().Add(3);
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        SetVersions({5, 7, 9});
        const std::string before = Manager()->ToJson();
        Answers answers;
        Recorder<SDKEvents::ProfileResolvedEvent> resolved;
        Manager()->OnServerProfileConfict(Copy(document, 12), answers.Callback());
        // The conflict opens even for "not json", as the versions alone decide that; the document
        // is first read when the server's side is chosen.
        ASSERT_TRUE(Manager()->InConflict);
        CapturedLog().Clear();
        Manager()->ResolveProfileConfict(Copy(document, 12), true);

        EXPECT_EQ(Manager()->ToJson(), before);
        ExpectVersions({5, 7, 9});
        // The failed resolution still closes the conflict and answers the caller. An open one
        // would block uploads from then on.
        EXPECT_FALSE(Manager()->InConflict);
        EXPECT_EQ(answers.values, std::vector<bool>{false});
        EXPECT_TRUE(resolved.seen.empty());
        EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1);
    }
}

// ---- ClearAll, RunOnce, device facts

TEST_F(SaveManagerTest, ClearAllWipesTheStoredSettingsButThePurchaseJournals) {
    Start();
    Prefs::SetString(StorageManager::kUnfulfilledPaymentsKey, "journal-1");
    Prefs::SetString(StorageManager::kUnUpdateTransactionKey, "journal-2");
    Prefs::SetString("ads_last_reset_time", "123");
    // Uses up the one run before the wipe. The final call returns true again because the stored
    // mark went with the other settings; a null callback is accepted.
    EXPECT_TRUE(Manager()->RunOnce(nullptr));
    common->PlayerId(12);
    domora->Guide().GuideStepListNew().Add(1);
    Frames(2);
    // Versions other than 0, so that the zeros expected afterwards must come from ClearAll.
    SetVersions({3, 3, 5});

    Recorder<SDKEvents::ProfileReplacedEvent> replaced;
    Recorder<SDKEvents::ProfileResolvedEvent> resolved;
    Manager()->ClearAll();

    EXPECT_EQ(Prefs::GetString(StorageManager::kUnfulfilledPaymentsKey), "journal-1");
    EXPECT_EQ(Prefs::GetString(StorageManager::kUnUpdateTransactionKey), "journal-2");
    EXPECT_FALSE(Prefs::HasKey("ads_last_reset_time"));
    // The empty fallback shows that the versions were written again after the wipe, as "0", and
    // not merely deleted.
    for (const char* key :
         {LocalSave::kStorageVersion, LocalSave::kRemoteStorageVersion, LocalSave::kRemoteVersionLocal})
        EXPECT_EQ(MirelSDK::Utils::ReadFromLocal(key, ""), "0") << key;
    EXPECT_TRUE(Prefs::HasKey(LocalSave::kStorageData));
    ExpectVersions({0, 0, 0});
    EXPECT_EQ(common->PlayerId(), 0u);
    EXPECT_TRUE(domora->Guide().GuideStepListNew().empty());
    // ClearAll reports itself like a server copy without an account that has won: replaced with
    // clear set, then resolved with server set.
    ASSERT_EQ(replaced.seen.size(), 1u);
    EXPECT_TRUE(replaced.seen[0].clear);
    ASSERT_EQ(resolved.seen.size(), 1u);
    EXPECT_TRUE(resolved.seen[0].server);
    EXPECT_TRUE(Manager()->RunOnce(nullptr)) << "RunOnce runs again after ClearAll";
}

TEST_F(SaveManagerTest, RunOnceRunsItsCallbackOnce) {
    Start();
    int runs = 0;
    EXPECT_TRUE(Manager()->RunOnce([&] { ++runs; }));
    EXPECT_FALSE(Manager()->RunOnce([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    // Read straight from Prefs: this mark is stored as plain text and does not go through the
    // cipher.
    EXPECT_EQ(Prefs::GetString(StorageManager::kRunOnceKey), "True");
}

TEST_F(SaveManagerTest, TheDeviceFactsRefreshFillsEmptyFieldsAndReportsANewVersionCode) {
    // Answers with an id and otherwise with empty texts, so AdjustId has to be filled while
    // InviteCode stays empty.
    struct Attribution : Mirelkit::IDataStatProvider {
        void DisposePlugin(const std::string&) override {}
        void Initialize() override {}
        void TrackEvent(const std::string&, int64_t, const std::string&) override {}
        std::string GetTrackeeID() override { return "adjust-7"; }
        std::string GetTrackerUrl(const std::string&) override { return ""; }
        std::string GetInviteCode() override { return ""; }
        void SetPartnerParameter(const std::string&, const std::string&) override {}
    };
    Mirelkit::SDK::GetInstance().dataProvider = std::make_shared<Attribution>();
    // Start would run the first refresh before the recorder exists, and that refresh is under test
    // here.
    Manager()->Init({common, domora});
    Recorder<SDKEvents::NativeVersionChanged> changed;

    Manager()->UpdateStorageCommon();
    // The provider is global, so it is removed before the first check that could end the test
    // early.
    Mirelkit::SDK::GetInstance().dataProvider = nullptr;
    EXPECT_EQ(common->Platform(), 3);
    EXPECT_EQ(common->AdjustId(), "adjust-7");
    EXPECT_EQ(common->InviteCode(), "");
    EXPECT_EQ(common->DeviceModel(), MirelSDK::DeviceHelper::GetDeviceModel());
    EXPECT_EQ(common->DeviceMemory(), std::to_string(MirelSDK::DeviceHelper::GetTotalMemory()));
    const std::string versionCode = *common->NaviveVersion();
    EXPECT_TRUE(changed.seen.empty()) << "the first refresh only stores the version code";

    Manager()->UpdateStorageCommon();
    EXPECT_TRUE(changed.seen.empty());
    // Stands for a save made by an older build: the refresh compares the stored code with the
    // current one and reports both.
    common->NaviveVersion(std::string("old-code"));
    Manager()->UpdateStorageCommon();
    ASSERT_EQ(changed.seen.size(), 1u);
    EXPECT_EQ(changed.seen[0].OldVersion, "old-code");
    EXPECT_EQ(changed.seen[0].NewVersion, versionCode);
}

TEST_F(SaveManagerTest, TheDeviceFactsRefreshRunsAtDoublingIntervals) {
    Start();
    std::vector<int> refreshFrames;
    // A probe: the refresh writes 3 into Platform, so setting it back to 0 makes the next refresh
    // visible.
    common->Platform(0);
    for (int frame = 1; frame <= 80; ++frame) {
        Frames(1, 1.0f);
        if (common->Platform() == 3) {
            refreshFrames.push_back(frame);
            common->Platform(0);
        }
    }
    // The gaps are 3, 5, 9, 17 and 33 frames: waits of 2, 4, 8, 16 and 32 s plus the frame in
    // which the refresh runs. The first, at frame 2, follows a wait of 1 s in the same way, and
    // the next would fall at 134, beyond the loop.
    EXPECT_EQ(refreshFrames, (std::vector<int>{2, 5, 10, 19, 36, 69}));
}
