/*
 * Drives a table of server commands through four kinds of failure and checks that each callback
 * fires exactly once with the value that command gives on failure. A table row starts one command
 * and turns whatever its callback receives into a short text, so commands with different callback
 * shapes can share one loop. The loop injects a fault for the row's request type, starts the
 * command, waits for an answer and clears the fault before moving on. A second test covers a
 * purchase that is turned down before any request is sent.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "assets/tables/rows/TableGame_Shop.h"
#include "game/commands/ServerCMD.h"

namespace {

// Each command answers once under each transport or server fault, with its failure value as text.
class CommandFaultsTest : public GameTest {
protected:
    using Answer = std::function<void(const std::string&)>;
    // The fault is set up by requestType alone, so that name has to be the request which start
    // sends; otherwise the command would run without a fault.
    struct Row {
        const char* requestType;
        std::function<void(Answer)> start;
        const char* failure;
    };

    static std::string Flag(bool ok) { return ok ? "true" : "false"; }
    // An any that holds a null shared_ptr still has a value, so "null" and "none" are different
    // failures: CGetBag fails with a null reply pointer, CListRoom with an empty any. The pointer
    // form of any_cast returns null on a type mismatch, which lets the types be tried in turn.
    static std::string AnyText(const std::any& data) {
        if (!data.has_value()) return "none";
        if (const bool* flag = std::any_cast<bool>(&data)) return Flag(*flag);
        if (const auto* reply = std::any_cast<std::shared_ptr<SGetBag>>(&data))
            return *reply ? "reply" : "null";
        return "value";
    }

    static std::vector<Row> Rows() {
        // Static because the CExchangeProduct row hands out this record's address, and the row is
        // started after Rows() has returned.
        static const TableGame_Shop pack = [] {
            TableGame_Shop row;
            row.id = 1;
            row.Cur_id = 1002;
            row.Amount = 500;
            row.Price = "10";
            return row;
        }();
        const auto flag = [](Answer answer) { return [answer](bool ok) { answer(Flag(ok)); }; };
        const auto recall = [](Answer answer) {
            return [answer](const std::any& data) { answer(AnyText(data)); };
        };
        // The second parameter is generic, so one adapter serves callbacks with different reply
        // pointers. A failure with no reply reads "false none".
        const auto pair = [](Answer answer) {
            return [answer](bool ok, const auto& value) { answer(Flag(ok) + (value ? " value" : " none")); };
        };
        // The rows capture by copy, since the adapters above are locals that are gone by the time
        // a row is started.
        return {
            {"CListRoom", [=](Answer a) { ServerCMD::GetListLiveRoom(recall(a)); }, "none"},
            {"CGetGuideRoom", [=](Answer a) { ServerCMD::GetGuideRoom(recall(a)); }, "none"},
            {"CRoomNode",
             [=](Answer a) {
                 ServerCMD::GetRoomNode(101, [a](const auto& nodes) { a(nodes ? "value" : "none"); });
             },
             "none"},
            {"CSaveRoom", [=](Answer a) { ServerCMD::SaveRoom(102, {}, flag(a)); }, "false"},
            {"CCommitRoom", [=](Answer a) { ServerCMD::CommitRoom(102, "", 0, {}, pair(a)); }, "false none"},
            {"CListItems", [=](Answer a) { ServerCMD::GetAllItemData(flag(a)); }, "false"},
            {"CGetBag", [=](Answer a) { ServerCMD::GetBagAll(recall(a)); }, "null"},
            {"CBuyItem", [=](Answer a) { ServerCMD::BuyGoods(30001, flag(a), std::any()); }, "false"},
            {"CEventReward", [=](Answer a) { ServerCMD::RequestAward(LIKE_FB, flag(a)); }, "false"},
            {"CDailyReward", [=](Answer a) { ServerCMD::GetDailyAward(pair(a)); }, "false none"},
            {"CExtraReward", [=](Answer a) { ServerCMD::GetEatraReward(recall(a)); }, "false"},
            {"CBuyItemAd", [=](Answer a) { ServerCMD::GetBuyItemVideoReward(30001, recall(a)); }, "false"},
            {"CLevelUpReward", [=](Answer a) { ServerCMD::GetLevelUpAward(3, pair(a)); }, "false none"},
            {"CExchangeProduct", [=](Answer a) { ServerCMD::BuyResource(&pack, 0, flag(a)); }, "false"},
            {"CCurExchange", [=](Answer a) { ServerCMD::ExchangeResource(1003, 10, 1002, 5, 0, flag(a)); },
             "false"},
        };
    }
};

}  // namespace

TEST_F(CommandFaultsTest, EveryCommandAnswersOnceWithItsFailureValueUnderEachFault) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> faults = {
        {"errno", [this](const std::string& type) { Server().Script(type, {.errnoCode = 32}); }},
        {"500", [this](const std::string& type) { Server().Script(type, {.httpStatus = 500}); }},
        {"bad gzip", [this](const std::string& type) { Server().Script(type, {.badGzip = true}); }},
        {"closed", [this](const std::string& type) { DropConnections(type); }},
    };
    for (const auto& [faultName, inject] : faults) {
        for (const Row& row : Rows()) {
            inject(row.requestType);
            // Shared with the callback by value, so a late answer still has a live vector to write
            // to after the iteration has ended.
            auto answers = std::make_shared<std::vector<std::string>>();
            row.start([answers](const std::string& answer) { answers->push_back(answer); });
            ASSERT_TRUE(Until([&] { return !answers->empty(); }))
                << row.requestType << " under " << faultName;
            // Extra frames give a second answer time to appear; comparing the whole vector then
            // catches it as well as a wrong value.
            Frames(3);
            EXPECT_EQ(*answers, std::vector<std::string>{row.failure})
                << row.requestType << " under " << faultName;
            // Both kinds of fault are cleared whichever was injected, because the same request
            // type comes round again under the next fault.
            Server().ClearScript(row.requestType);
            Transport().ClearFaults(localserver::LocalGameServer::PathOf(row.requestType));
        }
    }
}

TEST_F(CommandFaultsTest, BuyingAResourceWithoutARowSendsNothingAndAnswersFalse) {
    std::vector<bool> answers;
    ServerCMD::BuyResource(nullptr, 0, [&](bool ok) { answers.push_back(ok); });
    // Compared without waiting: the answer has to come before BuyResource returns.
    EXPECT_EQ(answers, std::vector<bool>{false});
    Frames(3);
    EXPECT_TRUE(Received<CExchangeProduct>().empty());
}
