#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LocalGameServer.h"
#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "home/home_common.pb.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"
#include "platform/account.pb.h"
#include "platform/engine/Engine.h"
#include "platform/json/Json.h"
#include "platform/profile.pb.h"
#include "platform/ui/EventSystem.h"
#include "social/others.pb.h"
#include "support/ScriptedPlayer.h"
#include "ui/BackEventManager.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/dialogs/UIWaitingController.h"

namespace routeend {

// Frames of the player's frame time that cover `seconds`.
constexpr int FramesFor(float seconds) {
    return static_cast<int>(seconds / engine::Engine::kDefaultFrameTime) + 1;
}

// The device of the route's first login; empty before it.
inline std::string LoginDevice(const localserver::LocalGameServer& server) {
    const std::vector<localserver::RecordedCall> logins = server.RequestsOf("CLogin");
    const auto login = logins.empty() ? nullptr : std::dynamic_pointer_cast<CLogin>(logins.front().message);
    return login ? login->device_id() : std::string();
}

// The server's player of that device; 0 before the login.
inline int64_t RoutePlayer(localserver::LocalGameServer& server) {
    return server.PlayerOfDevice(LoginDevice(server)).value_or(0);
}

}  // namespace routeend

// The state a play route must leave behind, whichever steps it took: nothing blocks the player, the top
// bar shows the server's bag, the server's save copy catches up with the local save, the analytics hold
// the route's funnel in order, and the requests the route does not list (heartbeats, save uploads,
// analytics batches) are there and well formed. The funnel's later stretches are expected once the
// server's record shows the route reached them. Each check plays bounded frames where it must wait.
class RouteEndChecks {
public:
    using GameEvent = BiEventHome::GameEventType;

    RouteEndChecks(testsupport::ScriptedPlayer& player, localserver::LocalGameServer& server)
        : player_(player), server_(server) {}

    void ExpectAll() {
        ExpectNothingBlocksThePlayer();
        ExpectTheTopBarShowsTheBag();
        ExpectTheServerSaveEqualsTheLocalSaveAfterTheNextUpload();
        ExpectTheFunnelInOrder();
        ExpectTheCommittedRoomsUpForVotingWithTheirItems();
        ExpectWellFormedHeartbeats();
        ExpectWellFormedSaveUploads();
        ExpectWellFormedAnalyticsBatches();
    }

    // No waiting overlay, no message box and no input lock, once what is on its way has settled.
    void ExpectNothingBlocksThePlayer() {
        const auto blocked = [] {
            return IsOpen(UIWaitingController::kWindowName) || IsOpen(UIMsgBoxController::kWindowName) ||
                   !engine::EventSystem::InputEnabled() || ExitLocked();
        };
        player_.PlayUntil([&] { return !blocked(); }, kSettleFrames);
        const std::string stack = testsupport::ScriptedPlayer::Describe(testsupport::ScriptedPlayer::WindowStack());
        EXPECT_FALSE(IsOpen(UIWaitingController::kWindowName)) << stack;
        EXPECT_FALSE(IsOpen(UIMsgBoxController::kWindowName)) << stack;
        EXPECT_TRUE(engine::EventSystem::InputEnabled()) << "the input switch is left off";
        EXPECT_FALSE(ExitLocked()) << "the exit confirmation is left locked";
    }

    void ExpectTheTopBarShowsTheBag() {
        using TopBar = testsupport::ScriptedPlayer::TopBar;
        const Bag bag = server_.Bags().BagOf(PlayerId());
        const TopBar onServer{bag.energy(), bag.cash(), bag.gem()};
        player_.PlayUntil([&] { return testsupport::ScriptedPlayer::TopBarNumbers() == onServer; }, kTopBarFrames);
        const TopBar shown = testsupport::ScriptedPlayer::TopBarNumbers().value_or(TopBar{-1, -1, -1});
        EXPECT_EQ(shown, onServer) << "shown energy/cash/gems " << shown.energy << "/" << shown.cash << "/"
                                   << shown.gems << ", on the server " << onServer.energy << "/" << onServer.cash
                                   << "/" << onServer.gems;
    }

    // Once the upload of what is pending (none when the server has acknowledged the local version) is
    // answered, the server's copy is the local save: the same version, stored on the device too, and the
    // same document but for the stamp every local write sets. A change that lands while an upload is on
    // its way waits for the upload after it.
    void ExpectTheServerSaveEqualsTheLocalSaveAfterTheNextUpload() {
        auto& storage = *MirelSDK::StorageManager::Instance();
        const int uploadFrames = routeend::FramesFor(2 * storage.RemoteInterval() + 3);
        const bool caughtUp = player_.PlayUntil(
            [&] { return !storage.syncLock && storage.RemoteVersionACK() == storage.LocalVersion(); }, uploadFrames);
        ASSERT_TRUE(caughtUp) << "no upload brought the server to the local save " << storage.LocalVersion()
                              << " within " << uploadFrames << " frames (acknowledged "
                              << storage.RemoteVersionACK() << ")\n" << player_.Report();
        const std::optional<Profile> copy = server_.Profiles().Find(PlayerId());
        ASSERT_TRUE(copy) << "the server holds no save copy";
        EXPECT_EQ(copy->version(), storage.LocalVersion());
        EXPECT_EQ(storage.LastSavedLocalVersion(), storage.LocalVersion()) << "the local copy lags behind";
        EXPECT_EQ(WithoutWriteStamp(copy->json()), WithoutWriteStamp(storage.ToJson()));
    }

    // The route's funnel events arrive in the order the player passed them, among the other events.
    void ExpectTheFunnelInOrder() {
        const std::vector<GameEvent> funnel = ExpectedFunnel();
        const bool arrived = player_.PlayUntil([&] { return IsSubsequence(funnel, CollectedGameEvents()); },
                                               kAnalyticsFrames);
        EXPECT_TRUE(arrived) << "expected in order: " << Names(funnel) << "\ncollected: " << Names(CollectedGameEvents());
    }

    // Each room the route committed left the live list for the voting list, and the server holds the
    // player's design of it with the committed items.
    void ExpectTheCommittedRoomsUpForVotingWithTheirItems() {
        const int64_t player = PlayerId();
        const std::vector<Room> live = server_.Rooms().LiveRooms(player);
        const std::vector<Room> voting = server_.Rooms().VotingRooms(player);
        const std::vector<RoomDetail> designs = server_.Rooms().Designs(player);
        for (const localserver::RecordedCall& call : server_.RequestsOf("CCommitRoom")) {
            const auto commit = std::dynamic_pointer_cast<CCommitRoom>(call.message);
            ASSERT_TRUE(commit) << call.error;
            const uint32_t room = commit->room_data().room_id();
            EXPECT_TRUE(std::ranges::none_of(live, [&](const Room& r) { return r.room_id() == room; }))
                << "room " << room << " still live";
            EXPECT_TRUE(std::ranges::any_of(voting, [&](const Room& r) { return r.room_id() == room; }))
                << "room " << room << " not up for voting";
            std::vector<uint32_t> committed;
            for (const auto& item : commit->room_data().room_items()) committed.push_back(item.item_id());
            const auto design = std::ranges::find(designs, room, &RoomDetail::room_id);
            ASSERT_NE(design, designs.end()) << "no design of room " << room;
            std::vector<uint32_t> designed;
            for (const Item& item : design->room_items()) designed.push_back(item.item_id());
            EXPECT_THAT(designed, ::testing::UnorderedElementsAreArray(committed)) << "room " << room;
        }
    }

    // Only after the login, each with the player's token.
    void ExpectWellFormedHeartbeats() {
        const std::vector<localserver::RecordedCall> beats = server_.RequestsOf("CHeartBeat");
        EXPECT_FALSE(beats.empty()) << "no heartbeat";
        for (const localserver::RecordedCall& beat : beats) {
            ExpectWellFormed(beat, "GET");
            EXPECT_TRUE(std::dynamic_pointer_cast<CHeartBeat>(beat.message)) << beat.error;
        }
        EXPECT_LT(IndexOf("CLogin"), IndexOf("CHeartBeat")) << "a heartbeat before the login";
    }

    // Each upload carries the whole save as a JSON object and a version above the one it names as the
    // server's, which is the version the creation or the upload before it stored.
    void ExpectWellFormedSaveUploads() {
        const std::vector<localserver::RecordedCall> uploads = server_.RequestsOf("CUpdateProfile");
        ASSERT_FALSE(uploads.empty()) << "no save upload";
        std::optional<uint64_t> stored;  // the version the server holds, once a request shows it
        for (const localserver::RecordedCall& call : server_.RequestsOf("CCreateProfile")) {
            if (const auto created = std::dynamic_pointer_cast<CCreateProfile>(call.message)) stored = created->profile().version();
        }
        for (const localserver::RecordedCall& call : uploads) {
            ExpectWellFormed(call, "PUT");
            const auto upload = std::dynamic_pointer_cast<CUpdateProfile>(call.message);
            ASSERT_TRUE(upload) << call.error;
            const std::optional<engine::json::Json> save = engine::json::TryParse(upload->profile().json());
            EXPECT_TRUE(save && save->is_object() && save->contains(MirelSDK::StorageCommon::kTypeName))
                << upload->profile().json().substr(0, 200);
            if (stored) {
                EXPECT_EQ(upload->old_version(), *stored);
            }
            EXPECT_GT(upload->profile().version(), upload->old_version());
            stored = upload->profile().version();
        }
    }

    // Every batch the client sent was taken: one to 128 events, each with the device's header (naming the
    // server's player once logged in) and a payload that decodes.
    void ExpectWellFormedAnalyticsBatches() {
        const std::vector<localserver::RecordedCall> sent = server_.RequestsOf("CSendEvents");
        const std::vector<localserver::BiCollector::Batch> taken = server_.Bi().Batches();
        EXPECT_EQ(taken.size(), sent.size()) << "batches refused by the collector";
        for (const localserver::RecordedCall& call : sent) EXPECT_EQ(call.path, localserver::LocalGameServer::PathOf("CSendEvents"));
        const std::string device = routeend::LoginDevice(server_);
        const auto player = static_cast<uint64_t>(PlayerId());
        for (const localserver::BiCollector::Batch& batch : taken) {
            EXPECT_GT(batch.sentAt, 0u);
            EXPECT_THAT(batch.events.size(), ::testing::AllOf(::testing::Ge(1u),
                                                              ::testing::Le(size_t{MirelSDK::BIManager::BATCH_SIZE})));
            for (const localserver::BiCollector::Event& event : batch.events) {
                EXPECT_TRUE(event.payload) << event.payloadType << " does not decode";
                ASSERT_TRUE(event.common) << event.payloadType << " without its header";
                EXPECT_EQ(event.common->device_id(), device);
                EXPECT_GT(event.common->created_at(), 0u);
                if (event.common->has_login()) {
                    EXPECT_EQ(event.common->player_id(), player) << event.payloadType;
                }
            }
        }
    }

private:
    // Long enough for a reply on its way and the window it opens or closes, short of the waiting
    // overlay's usual 10 s limit, after which it closes itself.
    static constexpr int kSettleFrames = routeend::FramesFor(3);
    // The top bar's numbers may count up to the bag's.
    static constexpr int kTopBarFrames = routeend::FramesFor(10);
    // The analytics send interval, and time for the reply.
    static constexpr int kAnalyticsFrames = routeend::FramesFor(MirelSDK::BIManager::EVENT_SENT_INTERVAL + 3);

    static bool ExitLocked() { return BackEventManager::Instance && BackEventManager::Instance->ForbidenExit; }

    static bool IsOpen(const std::string& window) {
        const std::vector<testsupport::ScriptedPlayer::Window> stack = testsupport::ScriptedPlayer::WindowStack();
        return std::ranges::any_of(stack, [&](const auto& shown) { return shown.name == window && shown.open; });
    }

    // The save document without StorageCommon's updatedAt, which every local write stamps anew.
    static engine::json::Json WithoutWriteStamp(const std::string& document) {
        engine::json::Json save = engine::json::Parse(document);
        if (save.contains(MirelSDK::StorageCommon::kTypeName)) save[MirelSDK::StorageCommon::kTypeName].erase("updatedAt");
        return save;
    }

    std::vector<GameEvent> ExpectedFunnel() const {
        std::vector<GameEvent> funnel{
            BiEventHome::GAME_EVENT_PRIVACY_POP,
            BiEventHome::GAME_EVENT_PRIVACY_ACCEPT,
            BiEventHome::GAME_EVENT_CONNECT_SEVER_SUCCESS,
            BiEventHome::GAME_EVENT_FUNNEL_CREATE_PROFILE_SUCCESS,
            BiEventHome::GAME_EVENT_FUNNEL_POP_WELCOME,  // the welcome box is asked for before the entry is told
            BiEventHome::GAME_EVENT_FUNNEL_ENTER_ROOM,
            BiEventHome::GAME_EVENT_FUNNEL_WELCOME_TAP_CONTINUE,
            BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SUBMIT,
            BiEventHome::GAME_EVENT_FUNNEL_ROOM1_CONFIRM_SUBMIT,
            BiEventHome::GAME_EVENT_FUNNEL_ROOM1_POP_RESULT,
            BiEventHome::GAME_EVENT_FUNNEL_ROOM1_CONFIRM_RESULT,
        };
        if (!server_.RequestsOf("CVote").empty()) {
            funnel.push_back(BiEventHome::GAME_EVENT_FUNNEL_FIRST_VOTE_ROOM);
            funnel.push_back(BiEventHome::GAME_EVENT_FUNNEL_FIRST_VOTE_COMPLETE);
        }
        return funnel;
    }

    std::vector<GameEvent> CollectedGameEvents() const {
        std::vector<GameEvent> events;
        for (const localserver::BiCollector::Event& event : server_.Bi().Events()) {
            const auto home = std::dynamic_pointer_cast<BiEventHome>(event.payload);
            if (home && home->has_game_event()) events.push_back(home->game_event().game_event_type());
        }
        return events;
    }

    static bool IsSubsequence(const std::vector<GameEvent>& wanted, const std::vector<GameEvent>& within) {
        auto next = within.begin();
        for (const GameEvent event : wanted) {
            next = std::find(next, within.end(), event);
            if (next == within.end()) return false;
            ++next;
        }
        return true;
    }

    static std::string Names(const std::vector<GameEvent>& events) {
        std::string names;
        for (const GameEvent event : events) names += BiEventHome::GameEventType_Name(event) + " ";
        return names;
    }

    // On its endpoint with its method and a token, and decoded.
    static void ExpectWellFormed(const localserver::RecordedCall& call, const std::string& method) {
        EXPECT_EQ(call.path, localserver::LocalGameServer::PathOf(call.typeName));
        EXPECT_EQ(HeaderOf(call, "x-method"), method) << call.typeName;
        EXPECT_FALSE(HeaderOf(call, "x-token").empty()) << call.typeName << " without a token";
        EXPECT_TRUE(call.error.empty()) << call.typeName << ": " << call.error;
    }

    static std::string HeaderOf(const localserver::RecordedCall& call, std::string_view name) {
        return localserver::ServerRequest{call.path, call.headers, {}}.Header(name);
    }

    // Where the first request of a type stands in the server's record; the record's size when none came.
    size_t IndexOf(std::string_view type) const {
        const std::vector<localserver::RecordedCall> calls = server_.Requests();
        return std::ranges::find(calls, type, &localserver::RecordedCall::typeName) - calls.begin();
    }

    int64_t PlayerId() const { return routeend::RoutePlayer(server_); }

    testsupport::ScriptedPlayer& player_;
    localserver::LocalGameServer& server_;
};
