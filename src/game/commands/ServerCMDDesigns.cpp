/*
 * Asks the server for design records and hands them on as RoomSolution objects. Requests go out
 * through Send with one handler for the reply and one for the failure. The committed and finished
 * list fills CachedDataAllFinishedSolution, while the two lookups by room answer through _Dispatch
 * with the caller's recall. Records are not copied out of a reply: the pointers to them share its
 * ownership.
 */
#include <string>
#include <utility>
#include <vector>

#include "game/cache/CachedDataAllFinishedSolution.h"
#include "game/commands/ServerCMD.h"
#include "game/commands/ServerCMDSupport.h"

using namespace servercmd;

namespace {

// The designs of a reply's records in reply order, each with place 0.
template <class Reply>
ServerCMD::Solutions SolutionsOf(const std::shared_ptr<Reply>& reply) {
    ServerCMD::Solutions solutions;
    // The aliasing shared_ptr points at one record but counts references on the whole reply, so
    // the message stays alive for as long as one of these pointers does.
    for (RoomDetail& detail : *reply->mutable_records())
        solutions.push_back(ServerCMD::GetSolution(std::shared_ptr<RoomDetail>(reply, &detail), 0));
    return solutions;
}

}  // namespace

std::shared_ptr<RoomSolution> ServerCMD::GetSolution(std::shared_ptr<RoomDetail> roomDetail,
                                                     int32_t placeId) {
    return std::make_shared<RoomSolution>(std::move(roomDetail), placeId);
}

void ServerCMD::GetCommitedAndFinishedSolutionList() {
    LoggedCall("GetCommitedAndFinishedSolutionList", [] {
        Send<CListCommittedFinishedRecord, SListCommittedFinishedRecord>(
            CListCommittedFinishedRecord(), &OnCommitedAndFinishedSolutionList,
            [](ErrorCode code, const std::string& errmsg,
               const std::shared_ptr<SListCommittedFinishedRecord>&) {
                LogGlobal("获取当前玩家 已提交评分方案 和 已被评分完成的方案 请求失败", code, errmsg);
            });
    });
}

void ServerCMD::OnCommitedAndFinishedSolutionList(
    const std::shared_ptr<SListCommittedFinishedRecord>& reply) {
    LoggedCall("GetCommitedAndFinishedSolutionList", [&] {
        std::vector<std::string> ids;
        CachedDataAllFinishedSolution& cache = CachedDataAllFinishedSolution::Instance();
        for (const std::shared_ptr<RoomSolution>& solution : SolutionsOf(reply)) {
            ids.push_back(solution->RecordId());
            cache.Add(solution);
        }
        // The ids go over in one call after the loop, in reply order, when their solutions are
        // already in the cache. A reply without records still passes an empty list.
        cache.UpdateMySolution(std::move(ids));
    });
}

void ServerCMD::GetPlayerFinishedSolutionByBoomId(int32_t roomId, Recall recall) {
    CGetFinishedRecord request;
    request.set_room_id(static_cast<uint32_t>(roomId));
    Send<CGetFinishedRecord, SGetFinishedRecord>(
        request,
        [recall](const std::shared_ptr<SGetFinishedRecord>& reply) {
            // mutable_record() creates an empty record when the reply has none, so the pointer
            // given to GetSolution is not null.
            _Dispatch<CGetFinishedRecord>(
                GetSolution(std::shared_ptr<RoomDetail>(reply, reply->mutable_record()), 0), recall);
        },
        [recall](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SGetFinishedRecord>&) {
            LogGlobal("获取当前玩家已被评分完成的指定房间方案请求失败", code, errmsg);
            _Dispatch<CGetFinishedRecord>(std::any(), recall);
        });
}

void ServerCMD::GetTop10Solution(int32_t roomId, Recall recall) {
    CGetTopRecord request;
    request.set_room_id(static_cast<uint32_t>(roomId));
    Send<CGetTopRecord, SGetTopRecord>(
        request,
        [recall](const std::shared_ptr<SGetTopRecord>& reply) {
            _Dispatch<CGetTopRecord>(SolutionsOf(reply), recall);
        },
        [recall](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SGetTopRecord>&) {
            LogGlobal("获取前10名装修方案请求失败", code, errmsg);
            // A failure here still carries a Solutions value, though an empty one, whereas the
            // lookup of a single design fails with an empty std::any.
            _Dispatch<CGetTopRecord>(Solutions(), recall);
        });
}
