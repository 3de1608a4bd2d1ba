/*
 * Tests the rules of the local game server by handing it requests encoded as the client would send
 * them and decoding its replies. The fixture owns the server, a database file in the test's data
 * folder, one logged-in player and a clock that moves when a test changes it. Tests prepare state
 * through the server's services, send a request, then compare the error code and the stored state.
 * Two tests go beyond direct calls: one kills a child process in the middle of a claim and reopens
 * its database, the other talks to the HTTP host over real sockets.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "GameFixture.h"
#include "LocalGameServer.h"
#include "LocalServerHost.h"
#include "net/api/APIBody.h"
#include "net/api/APIConfig.h"
#include "platform/error_code.pb.h"
#include "protocol/MessageRegistry.h"
#include "social/others.pb.h"
#include "support/EngineFixture.h"

using localserver::GameFixture;
using localserver::LocalGameServer;

namespace {

constexpr const char* kSecret = "rules-test-secret";
constexpr uint64_t kDayMs = 24ull * 60 * 60 * 1000;
// 2024-03-01 12:00:00 UTC.
constexpr uint64_t kNoon = 1709294400000ull;

// The server is built with the same secret. These bytes leave out the terminating zero, and both
// encoding and decoding use them.
engine::crypto::Bytes Key() {
    const std::string secret(kSecret);
    return {secret.begin(), secret.end()};
}

// The request as the client's pipeline puts it on the wire, with the player's token.
localserver::ServerRequest WireRequest(const google::protobuf::Message& request, const std::string& token) {
    // The message's short type name is the key into the API table, so a request type without an
    // entry there makes at() throw.
    const std::string type = request.GetDescriptor()->name();
    const auto& entry = MirelSDK::APIConfig::APIEntries().at(type);
    return {entry.uri, {{"x-method", entry.method}, {"x-token", token}},
            MirelSDK::APIBody::Encode(request, false, Key()).bytes};
}

// The code stays -1 until a reply is decoded, which keeps an unfilled answer distinct from 0, the
// success code.
struct Answer {
    int errnoCode = -1;
    std::shared_ptr<google::protobuf::Message> reply;
};

// The reply type is derived from the request's name, since the reply itself is plain bytes. The
// x-errno header must be present, because the search result is dereferenced without a test for the
// end.
Answer Decoded(const std::string& requestType, const localserver::ServerReply& reply) {
    Answer answer;
    answer.errnoCode = std::stoi(
        std::ranges::find_if(reply.headers, [](const auto& h) { return h.first == "x-errno"; })->second);
    answer.reply = std::shared_ptr<google::protobuf::Message>(
        MessageRegistry::Create(MessageRegistry::ReplyTypeName(requestType)));
    // The presence of the x-gzip header decides, not its value.
    const bool gzipped = std::ranges::any_of(reply.headers, [](const auto& h) { return h.first == "x-gzip"; });
    answer.reply->ParseFromString(MirelSDK::APIBody::Decode(reply.body, gzipped, Key()));
    return answer;
}

RoomData::RoomItem Placed(uint32_t node, uint32_t item, bool isFree = false) {
    RoomData::RoomItem placed;
    placed.set_node_id(node);
    placed.set_item_id(item);
    placed.set_is_free(isFree);
    return placed;
}

RoomData Design(uint32_t room, std::vector<RoomData::RoomItem> items) {
    RoomData data;
    data.set_room_id(room);
    for (const auto& item : items) *data.add_room_items() = item;
    return data;
}

template <class M>
M Message(const std::function<void(M&)>& fill) {
    M message;
    fill(message);
    return message;
}

// The local game server called as its HTTP front calls it, with one player on a clock the test sets.
class ServerRulesTest : public EngineFixture {
public:  // the refusal table's set-ups reach the fixture
    ServerRulesTest() { Open("server.sqlite"); }

    // The old server is destroyed first, so its hold on the database ends before a file is opened
    // again. The clock is set before the login so that the tokens are issued at the test's time.
    // Opening the same file again continues with its stored data and, for the same device, the
    // same player.
    void Open(const std::string& file) {
        server.reset();
        server = std::make_unique<LocalGameServer>(kSecret, DataFolder() / file);
        server->SetClock([this] { return nowMs; });
        tokens = server->IssueTokens("device-1");
        player = tokens.playerId;
    }

    // The token is read at the time of the call, so replacing tokens makes later requests come
    // from another player or login.
    Answer Send(const google::protobuf::Message& request) {
        return Decoded(request.GetDescriptor()->name(), server->Handle(WireRequest(request, tokens.token)));
    }
    // Returns a copy, because the decoded reply dies with the local answer. A refused request is
    // recorded as a failure, but the test goes on with whatever was decoded.
    template <class Reply>
    Reply SendOk(const google::protobuf::Message& request) {
        const Answer answer = Send(request);
        EXPECT_EQ(answer.errnoCode, 0) << request.GetDescriptor()->name();
        return dynamic_cast<const Reply&>(*answer.reply);
    }

    // Binds the player to a Facebook account through the server's binding request.
    bool BindFacebook() {
        // The account has to be known to the server first, since the request carries just the
        // token.
        server->Accounts().AddFacebookAccount("fb-token", {"fb-1", "Name", "name@example.com"});
        CBindFacebook request;
        request.set_facebook_token("fb-token");
        return Send(request).errnoCode == 0;
    }
    // Currency 1003 is credited as gems: claiming this reward raises the gem count by 7. The offer
    // names no player; who has claimed it is tracked for each player.
    void OfferExtraReward() {
        Reward reward;
        reward.set_reward_type(CUR);
        reward.set_reward_id(1003);
        reward.set_reward_num(7);
        server->Bags().SetExtraReward(reward, 1);
    }

    Bag TheBag() { return server->Bags().BagOf(player); }
    // The server's clock moves on; the player logs in again.
    void Later(uint64_t ms) {
        nowMs += ms;
        tokens = server->IssueTokens("device-1");
    }
    // Changes the stored bag directly, without a request and its rules. The whole bag is read,
    // changed and written back, so fields the change does not touch keep their values.
    void SetBag(const std::function<void(Bag&)>& change) {
        Bag bag = TheBag();
        change(bag);
        server->Bags().SetBag(player, bag);
    }
    // The player's state a refusal must leave as it was.
    std::string State() {
        // Joins the bag, designs, live rooms, vote count and message count into one text for
        // comparison. The bars keep the two counts apart: 1 vote with 12 messages and 11 votes
        // with 2 messages would otherwise both read 112. State that is not added here goes
        // unnoticed by the refusal table.
        std::string state = TheBag().ShortDebugString();
        for (const auto& design : server->Rooms().Designs(player)) state += design.ShortDebugString();
        for (const auto& room : server->Rooms().LiveRooms(player)) state += std::to_string(room.room_id()) + ",";
        state += "|" + std::to_string(server->Votes().VoteCount(player));
        state += "|" + std::to_string(server->UserComplains().Messages(player).size());
        return state;
    }

    // The server's clock reads this through the fixture, so a change takes effect at the next
    // request. It is declared before the server and therefore outlives it.
    uint64_t nowMs = kNoon;
    std::unique_ptr<LocalGameServer> server;
    localserver::IssuedTokens tokens;
    int64_t player = 0;
};

CCommitRoom Commit(RoomData data) {
    CCommitRoom request;
    *request.mutable_room_data() = std::move(data);
    return request;
}

CCommitNewPlayerRoom GuideCommit(RoomData data) {
    CCommitNewPlayerRoom request;
    *request.mutable_room_data() = std::move(data);
    return request;
}

CEventReward Event(RewardEventType type) {
    CEventReward request;
    request.set_event_type(type);
    return request;
}

CLevelUpReward Level(uint32_t level) {
    CLevelUpReward request;
    request.set_level(level);
    return request;
}

constexpr uint32_t kTable = GameFixture::kTableItemId;
// A node id is its room's number times 100 plus a position: 1201 lies in room 12, 1301 in room 13
// and 10101 in room 101. The rows about another room's node rely on this.
constexpr uint32_t kDiningTableNode = GameFixture::kModelRoomId * 100 + 1;

}  // namespace

// Each row prepares a state, sends one request, and expects its code and an unchanged state. Rows
// with code 0 are requests that are answered normally but must still change nothing, such as a
// level already paid or a purchase that reports false.
TEST_F(ServerRulesTest, EachRefusalAnswersItsCodeAndChangesNothing) {
    using Setup = std::function<void(ServerRulesTest&)>;
    // Sets the owned count of one item, keyed by its id as decimal text. The returned function
    // keeps copies of both numbers, because it runs long after this call has returned.
    const auto owning = [](uint32_t item, uint32_t count) {
        return [=](ServerRulesTest& t) { t.SetBag([&](Bag& b) { (*b.mutable_items())[std::to_string(item)] = count; }); };
    };
    // Runs two set-ups in the given order, which matters where the second needs the first, such as
    // offering the extra reward before claiming it.
    const auto then = [](Setup first, Setup second) {
        return [=](ServerRulesTest& t) { first(t); second(t); };
    };
    // Sends a newly made request the given number of times and expects each to be accepted. With
    // five accepted shop adverts, for example, a refusal in the row itself must come from the
    // sixth. The set-up owns each message that make returns and frees it after sending.
    const auto sent = [](std::function<google::protobuf::Message*()> make, int times = 1) {
        return [=](ServerRulesTest& t) {
            for (int n = 0; n < times; ++n) {
                std::unique_ptr<google::protobuf::Message> request(make());
                EXPECT_EQ(t.Send(*request).errnoCode, 0) << request->GetDescriptor()->name();
            }
        };
    };
    const Setup nothing = [](ServerRulesTest&) {};
    // 300 experience is enough for the level 3 award, so the rows using it are not refused for
    // lacking that level.
    const Setup level3Exp = [](ServerRulesTest& t) { t.SetBag([](Bag& b) { b.set_exp(300); }); };
    CSendUserComplainMessage longMessage;
    // One character over the limit of 2,000.
    longMessage.mutable_message()->set_message(std::string(2001, 'a'));
    CSendUserComplainMessage shortMessage;
    shortMessage.mutable_message()->set_message("hello");
    CVote vote;
    vote.set_room_id(GameFixture::kSecondGuideRoomId);
    vote.set_record_id("vote-102-0");
    vote.set_unselected_record_id("vote-102-1");
    CGetRenderImage othersPicture;
    othersPicture.set_record_id("7-12-0");
    CSaveRoom unknownRoom;
    *unknownRoom.mutable_room_data() = Design(999, {Placed(1, kTable)});
    CSaveRoom tooManyRows;
    *tooManyRows.mutable_room_data() = Design(GameFixture::kModelRoomId,
                                              {Placed(1201, kTable), Placed(1202, kTable), Placed(1203, kTable),
                                               Placed(1203, kTable)});
    CExchangeProduct gemPack;
    gemPack.set_product_id(2);  // 50 gems
    CCurExchange exchange;
    exchange.set_use_cur_id(1003);
    // Gems are the currency given away here, and a new player has fewer than 21.
    exchange.set_use_amount(21);
    exchange.set_get_cur_id(1002);
    CBuyItem leatherSofa;
    leatherSofa.set_item_id(10002);  // 40 gems
    CBuyItemAd adTable;
    adTable.set_item_id(kTable);
    CBuyItemAd adGems;
    adGems.set_item_id(1003);
    // The requests are held through their common base class, so one table can mix message types.
    // Send finds the concrete type again through the descriptor.
    const struct {
        const char* name;
        Setup before;
        std::shared_ptr<google::protobuf::Message> request;
        int code;
    } rows[] = {
        {"entry cost over the energy", then(owning(kTable, 1), [](ServerRulesTest& t) { t.SetBag([](Bag& b) { b.set_energy(3); }); }),
         std::make_shared<CCommitRoom>(Commit(Design(12, {Placed(kDiningTableNode, kTable)}))),
         ErrorCode::HOME_BAG_PROPS_NOT_ENOUGH_ERROR},
        {"an item owned once on two nodes", owning(kTable, 1),
         std::make_shared<CCommitRoom>(Commit(Design(12, {Placed(1201, kTable), Placed(1203, kTable)}))),
         ErrorCode::HOME_ROOM_ITEM_WRONG_ERROR},
        {"an item on another room's node", owning(kTable, 1),
         std::make_shared<CCommitRoom>(Commit(Design(12, {Placed(1301, kTable)}))), ErrorCode::HOME_ROOM_ITEM_WRONG_ERROR},
        {"an unowned item marked free", nothing,
         std::make_shared<CCommitRoom>(Commit(Design(12, {Placed(1201, kTable, true)}))),
         ErrorCode::HOME_ROOM_ITEM_WRONG_ERROR},
        {"a gem pack over the gems", nothing, std::make_shared<CExchangeProduct>(gemPack), ErrorCode::PARAMETER_ERROR},
        {"an exchange over the gems", nothing, std::make_shared<CCurExchange>(exchange), ErrorCode::PARAMETER_ERROR},
        {"a purchase over the gems (result false)", nothing, std::make_shared<CBuyItem>(leatherSofa), 0},
        {"a level not reached", nothing, std::make_shared<CLevelUpReward>(Level(2)), ErrorCode::HOME_EXP_NOT_ENOUGH_ERROR},
        {"a level past the table", level3Exp, std::make_shared<CLevelUpReward>(Level(858993459)),
         ErrorCode::HOME_EXP_NOT_ENOUGH_ERROR},
        {"a level paid before", then(level3Exp, sent([] { return new CLevelUpReward(Level(3)); })),
         std::make_shared<CLevelUpReward>(Level(3)), 0},
        {"the tutorial commit of another room", owning(kTable, 1),
         std::make_shared<CCommitNewPlayerRoom>(GuideCommit(Design(12, {Placed(1201, kTable)}))), ErrorCode::PARAMETER_ERROR},
        {"the tutorial commit on another room's node", nothing,
         std::make_shared<CCommitNewPlayerRoom>(GuideCommit(Design(101, {Placed(1201, 10001)}))),
         ErrorCode::HOME_ROOM_ITEM_WRONG_ERROR},
        {"the tutorial commit of a currency", nothing,
         std::make_shared<CCommitNewPlayerRoom>(GuideCommit(Design(101, {Placed(10101, 1003)}))),
         ErrorCode::HOME_ROOM_ITEM_WRONG_ERROR},
        {"the tutorial committed before",
         sent([] { return new CCommitNewPlayerRoom(GuideCommit(Design(101, {Placed(10101, 10001)}))); }),
         std::make_shared<CCommitNewPlayerRoom>(GuideCommit(Design(101, {Placed(10101, 10001)}))), 0},
        {"a second daily claim", sent([] { return new CDailyReward; }), std::make_shared<CDailyReward>(),
         ErrorCode::PARAMETER_ERROR},
        {"a daily advert claim after the claim", sent([] { return new CDailyReward; }),
         std::make_shared<CDailyAdReward>(), ErrorCode::PARAMETER_ERROR},
        {"a second daily advert claim", sent([] { return new CDailyAdReward; }), std::make_shared<CDailyAdReward>(),
         ErrorCode::PARAMETER_ERROR},
        {"a shop advert past VAdsShopMax", sent([] { return new CEventReward(Event(SHOP_AD)); }, 5),
         std::make_shared<CEventReward>(Event(SHOP_AD)), ErrorCode::PARAMETER_ERROR},
        {"a room advert past VAdsRoomMax", sent([] { return new CEventReward(Event(ROOM_AD)); }, 3),
         std::make_shared<CEventReward>(Event(ROOM_AD)), ErrorCode::PARAMETER_ERROR},
        {"a rating advert past VAdsRatingMax", sent([] { return new CEventReward(Event(RATING_AD)); }, 3),
         std::make_shared<CEventReward>(Event(RATING_AD)), ErrorCode::PARAMETER_ERROR},
        {"an item advert past VAdsPurchaseMax", sent([adTable] { return new CBuyItemAd(adTable); }, 2),
         std::make_shared<CBuyItemAd>(adTable), ErrorCode::PARAMETER_ERROR},
        {"an item advert of a currency", nothing, std::make_shared<CBuyItemAd>(adGems), ErrorCode::PARAMETER_ERROR},
        {"the binding reward unbound", nothing, std::make_shared<CEventReward>(Event(BIND_FB)),
         ErrorCode::HOME_NO_BIND_FB_ERROR},
        {"the binding reward paid before",
         [](ServerRulesTest& t) {
             // A failed assertion here leaves just this set-up function; the row itself still
             // runs.
             ASSERT_TRUE(t.BindFacebook());
             EXPECT_EQ(t.Send(Event(BIND_FB)).errnoCode, 0);
         },
         std::make_shared<CEventReward>(Event(BIND_FB)), ErrorCode::PARAMETER_ERROR},
        {"the like reward paid before", sent([] { return new CEventReward(Event(LIKE_FB)); }),
         std::make_shared<CEventReward>(Event(LIKE_FB)), ErrorCode::PARAMETER_ERROR},
        {"an extra reward not offered", nothing, std::make_shared<CExtraReward>(), ErrorCode::HOME_CANT_EXTRA_ERROR},
        {"an extra reward claimed before",
         then([](ServerRulesTest& t) { t.OfferExtraReward(); }, sent([] { return new CExtraReward; })),
         std::make_shared<CExtraReward>(), ErrorCode::HOME_CANT_EXTRA_ERROR},
        {"a pair voted before", sent([vote] { return new CVote(vote); }), std::make_shared<CVote>(vote),
         ErrorCode::PARAMETER_ERROR},
        {"another player's picture", nothing, std::make_shared<CGetRenderImage>(othersPicture), ErrorCode::PARAMETER_ERROR},
        {"a message over 2,000 characters", nothing, std::make_shared<CSendUserComplainMessage>(longMessage),
         ErrorCode::PARAMETER_ERROR},
        {"a message past the conversation's bound",
         [](ServerRulesTest& t) {
             UserComplainMessage big;
             // The text stops 8 bytes short of the bound. Adding the 5 bytes of hello would still
             // leave 3, so the refusal shows that the bound counts more than the bare texts. Add
             // stores the message directly, past the 2,000 character rule for requests.
             big.set_message(std::string(localserver::UserComplainService::kMaxConversationBytes - 8, 'b'));
             t.server->UserComplains().Add(t.player, big);
         },
         std::make_shared<CSendUserComplainMessage>(shortMessage), ErrorCode::PARAMETER_ERROR},
        {"a saved room the server does not know", nothing, std::make_shared<CSaveRoom>(unknownRoom),
         ErrorCode::PARAMETER_ERROR},
        {"a saved room with more rows than nodes", nothing, std::make_shared<CSaveRoom>(tooManyRows),
         ErrorCode::PARAMETER_ERROR},
    };
    int fresh = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new database for each row, row-1.sqlite, row-2.sqlite and so on, keeps claims and
        // counts of one row out of the next.
        Open("row-" + std::to_string(++fresh) + ".sqlite");
        row.before(*this);
        // Taken after the set-up, so what the set-up itself changed is not blamed on the refused
        // request.
        const std::string before = State();
        const Answer answer = Send(*row.request);
        EXPECT_EQ(answer.errnoCode, row.code);
        EXPECT_EQ(State(), before) << "the state after";
    }
}

TEST_F(ServerRulesTest, GainsStopAtTheLargestCountAndNeverWrap) {
    // This is 5 below the largest 32-bit count, 4294967295. A wrapping addition of 100, for
    // example, would leave 94 cash instead of the maximum.
    SetBag([](Bag& b) { b.set_cash(4294967290u); });
    SendOk<SDailyReward>(CDailyReward());
    EXPECT_EQ(TheBag().cash(), 4294967295u);
}

TEST_F(ServerRulesTest, ALevelAwardIsPaidOnceForALevelTheExperienceHasReached) {
    SetBag([](Bag& b) { b.set_exp(300); });
    const Bag before = TheBag();
    const auto first = SendOk<SLevelUpReward>(Level(3));
    ASSERT_EQ(first.rewards_size(), 2);
    EXPECT_EQ(TheBag().gem(), before.gem() + 15);
    EXPECT_EQ(TheBag().cash(), before.cash() + 300);
    const auto again = SendOk<SLevelUpReward>(Level(3));
    EXPECT_EQ(again.rewards_size(), 0);
    EXPECT_EQ(again.bag().gem(), before.gem() + 15) << "the bag, nothing paid";
    // Level 2 is claimed after level 3 and still pays, so payment is recorded for each level and
    // not as the highest one reached.
    EXPECT_EQ(SendOk<SLevelUpReward>(Level(2)).rewards_size(), 2) << "each level once";
}

TEST_F(ServerRulesTest, TheTutorialCommitPaysOnceAndARepeatAnswersTheFirstRecord) {
    // Neither item is put in the bag beforehand: the tutorial commit itself grants them, unlike an
    // ordinary commit, which refuses unowned items.
    const auto commit = GuideCommit(Design(101, {Placed(10101, 10001), Placed(10102, 20001)}));
    const auto first = SendOk<SCommitNewPlayerRoom>(commit);
    EXPECT_EQ(first.bag().items().at("10001"), 1u);
    EXPECT_EQ(first.bag().exp(), 45u);
    const auto again = SendOk<SCommitNewPlayerRoom>(commit);
    // Comparing the whole record shows that the repeat returns the stored design and does not make
    // a second one with a new id.
    EXPECT_EQ(again.room_record().ShortDebugString(), first.room_record().ShortDebugString());
    EXPECT_EQ(TheBag().ShortDebugString(), first.bag().ShortDebugString()) << "nothing paid again";
    EXPECT_EQ(server->Rooms().Designs(player).size(), 1u);
}

TEST_F(ServerRulesTest, TheDailyBonusFollowsTheUtcCalendar) {
    // Asks the server each time, because the current day and its claimed flag depend on the clock
    // at the moment of the request.
    const auto today = [this] { return SendOk<SGetDailyBonus>(CGetDailyBonus()).bonus_infos(); };
    EXPECT_EQ(today().current_day_id(), 1u);
    SendOk<SDailyReward>(CDailyReward());
    Later(11 * 60 * 60 * 1000);  // 23:00, the same day
    EXPECT_TRUE(today().is_claimed());
    Later(60 * 60 * 1000);  // midnight
    // Day 1 was claimed, so one hour past 23:00 is enough to move on; 24 hours since the claim are
    // not needed.
    EXPECT_EQ(today().current_day_id(), 2u);
    EXPECT_FALSE(today().is_claimed());
    Later(3 * kDayMs);  // three days missed: the unclaimed day keeps its place
    EXPECT_EQ(today().current_day_id(), 2u);
    SendOk<SDailyAdReward>(CDailyAdReward());
    EXPECT_TRUE(today().is_claimed()) << "the advert's claim is the day's";
    // Starts from the server's own answer and changes just the day and the claimed flag, so its
    // other fields still fit the current date. Day 7 then holds for the rest of today and gives
    // way after one day.
    DailyBonusInfo seventh = today();
    seventh.set_current_day_id(7);
    seventh.set_is_claimed(true);
    server->Bags().SetDaily(player, seventh);
    EXPECT_EQ(today().current_day_id(), 7u);
    Later(kDayMs);
    EXPECT_EQ(today().current_day_id(), 1u) << "day 7 followed by day 1";
    // The reward amount is checked as well as the day number, so the cycle also starts again in
    // what it pays.
    EXPECT_EQ(SendOk<SDailyReward>(CDailyReward()).rewards(0).reward_num(), 100u);
}

TEST_F(ServerRulesTest, AdvertCapsCountFromAResetMoreThanTwentyHoursOld) {
    // Five claims reach the shop cap.
    for (int n = 0; n < 5; ++n) SendOk<SEventReward>(Event(SHOP_AD));
    // The clock is moved without a new login, to exactly 20 hours. The comparison is strict, so
    // the cap still holds here and is lifted with the extra minute below.
    nowMs += 20ull * 60 * 60 * 1000;
    EXPECT_EQ(Send(Event(SHOP_AD)).errnoCode, ErrorCode::PARAMETER_ERROR) << "20 hours are not more than 20";
    EXPECT_EQ(Send(Event(ROOM_AD)).errnoCode, 0) << "each kind has its own cap";
    nowMs += 60 * 1000;
    EXPECT_EQ(Send(Event(SHOP_AD)).errnoCode, 0);
}

TEST_F(ServerRulesTest, TheExtraRewardIsEachPlayersOnce) {
    OfferExtraReward();
    const Bag before = TheBag();
    EXPECT_EQ(SendOk<SGetBag>(CGetBag()).bag().extra_status(), 1u);
    SendOk<SExtraReward>(CExtraReward());
    EXPECT_EQ(TheBag().gem(), before.gem() + 7);
    EXPECT_EQ(SendOk<SGetBag>(CGetBag()).bag().extra_status(), 0u);
    // Requests now come from the second device, but the player field still names the first player.
    // The status is therefore read through a request and not through TheBag.
    tokens = server->IssueTokens("device-2");
    EXPECT_EQ(SendOk<SGetBag>(CGetBag()).bag().extra_status(), 1u) << "another player is still offered it";
}

TEST_F(ServerRulesTest, TheBankTakesNoMoreThanTheCommittedItemsCanAdd) {
    SetBag([](Bag& b) { (*b.mutable_items())[std::to_string(kTable)] = 1; });
    CCommitRoom commit = Commit(Design(12, {Placed(kDiningTableNode, kTable)}));
    commit.set_activity_id("piggy-1");
    // The collected amount comes with the request, so the server has to limit it by what the
    // committed items are worth: 50 * 50 / 100 = 25.
    commit.set_piggy_collect(4000000000u);
    SendOk<SCommitRoom>(commit);
    // The table's price 50 at the largest fill rate of 50 %.
    EXPECT_EQ(TheBag().piggy_collect().at("piggy-1"), 25u);
}

TEST_F(ServerRulesTest, ACommittedDesignIsCommittedUntilItsRoomsVotingEnds) {
    SetBag([](Bag& b) { (*b.mutable_items())[std::to_string(kTable)] = 1; });
    const auto committed = SendOk<SCommitRoom>(Commit(Design(12, {Placed(kDiningTableNode, kTable)})));
    EXPECT_EQ(committed.bag().energy(), 15u);
    EXPECT_EQ(server->Rooms().Designs(player).at(0).status(), COMMITTED);
    CDebug endVoting;
    // Command 106 ends the voting at once, so the design goes from COMMITTED to FINISHED without
    // moving the clock.
    endVoting.set_id(106);
    SendOk<SDebug>(endVoting);
    EXPECT_EQ(server->Rooms().Designs(player).at(0).status(), FINISHED);

    // The picture of a player's own design needs no earlier listing, in contrast to another
    // player's.
    CGetRenderImage own;
    own.set_record_id(committed.room_record().record_id());
    EXPECT_EQ(Send(own).errnoCode, 0) << "the player's own design";
}

TEST_F(ServerRulesTest, APictureOfAnotherPlayersDesignIsRenderedOnceTheServerShowedIt) {
    CGetRenderImage shown;
    shown.set_record_id("vote-102-0");
    // The same request is sent twice. What changes the answer in between is the server listing
    // this record among the room's vote pairs.
    EXPECT_EQ(Send(shown).errnoCode, ErrorCode::PARAMETER_ERROR);
    CGetVoteRecord pairs;
    pairs.set_room_id(102);
    SendOk<SGetVoteRecord>(pairs);
    EXPECT_EQ(Send(shown).errnoCode, 0);
}

TEST_F(ServerRulesTest, DebugCommand104SetsTheExperience) {
    SetBag([](Bag& b) { b.set_exp(300); });
    CDebug levelUp;
    levelUp.set_id(104);
    levelUp.set_value(600);
    SendOk<SDebug>(levelUp);
    // The value replaces the experience: adding it to the 300 would give 900.
    EXPECT_EQ(TheBag().exp(), 600u);
}

namespace {

// Kills the process at the first write of a player's document after the first write of a store claim.
bool gArmed = false;
// Stays set once a claim has been written, so that the next player document write is the grant
// that belongs to it. Both flags are globals because SQLite calls a plain function.
bool gClaimWritten = false;

// SQLite calls this as a row changes, before the surrounding transaction commits, so the kill
// falls while the claim and the grant are both uncommitted if they share one transaction. Nothing
// counts until gArmed is set, which leaves out the writes made while the server opens.
void KillBetweenClaimAndGrant(void*, int, const char*, const char* table, sqlite3_int64) {
    if (!gArmed) return;
    if (std::strcmp(table, "claims") == 0) gClaimWritten = true;
    if (gClaimWritten && std::strcmp(table, "player_documents") == 0) std::raise(SIGKILL);
}

// Has the form of an SQLite extension entry point. Registered as an automatic extension, it runs
// for each connection opened afterwards and so reaches the server's own connection, which the test
// has no handle to.
int WatchWrites(sqlite3* database, char**, const sqlite3_api_routines*) {
    sqlite3_update_hook(database, KillBetweenClaimAndGrant, nullptr);
    return SQLITE_OK;
}

}  // namespace

TEST_F(ServerRulesTest, AKillBetweenAClaimAndItsGrantLeavesNeither) {
    Payment verified;
    verified.set_payment_id("pay-1");
    verified.set_player_id(static_cast<uint64_t>(player));
    verified.set_product_id("com.mirelworks.homedeco.gem1");
    verified.set_transaction_id("t-1");
    verified.set_status(Payment::VERIFIED);
    server->Payments().Add(verified);
    // The gem count before the claim, against which both the missing grant and the later one are
    // measured.
    const uint32_t gems = TheBag().gem();
    CClaimIapProduct claim;
    claim.set_transaction_id("t-1");
    // Built before the server is closed. The token stays usable in the child, which opens the same
    // database and runs at the same time, kNoon.
    const localserver::ServerRequest request = WireRequest(claim, tokens.token);
    // An SQLite connection must not be carried into a forked process, so the parent closes its own
    // before the child starts.
    server.reset();
    // The block runs in a child process, so the kill, the hook and the armed flag do not touch the
    // test itself. If the kill never happens, the child exits with 0 and the expectation fails, so
    // the test cannot pass without having hit the gap.
    EXPECT_EXIT(
        {
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(WatchWrites));
            LocalGameServer child(kSecret, DataFolder() / "server.sqlite");
            child.SetClock([] { return kNoon; });
            gArmed = true;
            child.Handle(request);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // Opening the file lets SQLite roll back the unfinished transaction. The login with the same
    // device finds the same player, whose bag is read next.
    Open("server.sqlite");
    EXPECT_EQ(TheBag().gem(), gems) << "no grant";
    // Had the claim survived without its grant, this request would not add the 60 gems and the
    // purchase would be lost.
    SendOk<SClaimIapProduct>(claim);
    EXPECT_EQ(TheBag().gem(), gems + 60) << "and no claim: the claim pays now";
}

// Each slow client holds its connection open with an unfinished request. If each of them tied up a
// worker thread, the heartbeat would wait behind them, so the test covers how the host reads
// requests and not just how it answers them.
TEST_F(ServerRulesTest, AFreshHeartbeatIsAnsweredWhileFiftyClientsTrickleTheirRequests) {
    localserver::LocalServerHost host(*server);
    // Port 0 lets the system choose a free port, which Port() then reports.
    host.Start(0);
    std::vector<int> trickling;
    for (int n = 0; n < 50; ++n) {
        const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(host.Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::send(connection, "P", 1, 0), 1);  // the first byte of a head that comes slower than that
        trickling.push_back(connection);
    }
    httplib::Client client("127.0.0.1", host.Port());
    // Short limits turn a blocked host into a failed test instead of a hanging one.
    client.set_connection_timeout(2);
    client.set_read_timeout(2);
    client.set_write_timeout(2);
    const localserver::ServerRequest heartbeat = WireRequest(CHeartBeat(), tokens.token);
    httplib::Headers headers(heartbeat.headers.begin(), heartbeat.headers.end());
    const auto answered = client.Post(heartbeat.path, headers, heartbeat.body, "application/octet-stream");
    // The result is empty when the connection fails or times out, so it is checked before the
    // status is read.
    ASSERT_TRUE(answered) << "answered within 2 s";
    EXPECT_EQ(answered->status, 200);
    for (const int connection : trickling) ::close(connection);
    host.Stop();
}
