/*
 * Sends the voting requests and turns their replies into answers for the caller. Each method
 * builds a request and hands it to Send with a success and a failure callback. The two queries
 * answer with a std::any that is empty when there is no result, while the vote and the guide
 * reward apply the bag of the reply. GetVoteRecord also remembers its request in _nowVoteRecord,
 * so that a reply to a superseded request is answered empty.
 */
#include <string>
#include <utility>

#include "game/commands/ServerCMD.h"
#include "game/commands/ServerCMDSupport.h"

using namespace servercmd;

namespace {

// The reply's pairs in server order; a pair's designs beyond the second are left out.
ServerCMD::SolutionPairsPtr PairsOf(const std::shared_ptr<SGetVoteRecord>& reply, uint32_t roomId) {
    auto pairs = std::make_shared<ServerCMD::SolutionPairs>();
    for (SGetVoteRecord::RecordPair& recordPair : *reply->mutable_room_records()) {
        ServerCMD::SolutionPair& pair = pairs->emplace_back();
        // Both bounds matter: three records fill slots 0 and 1 only, and a single record leaves
        // slot 1 as emplace_back created it.
        for (int i = 0; i < recordPair.records_size() && i < static_cast<int>(pair.size()); ++i) {
            RoomDetail& design = *recordPair.mutable_records(i);
            // The pointer addresses the design but shares ownership of the reply, so the reply
            // stays alive while a copy of it exists.
            pair[i] = ServerCMD::GetSolution(std::shared_ptr<RoomDetail>(reply, &design), i);
            MirelSDK::DebugUtil::Log("评分系统：房间{0}的方案图Url：{1}", roomId, design.result_img_url());
        }
    }
    return pairs;
}

}  // namespace

void ServerCMD::GetVoteRoom(Recall recall) {
    auto request = std::make_shared<CGetVoteRoom>();
    request->set_version(1);
    _nowIMsg = request;
    Send<CGetVoteRoom, SGetVoteRoom>(
        *request,
        [recall](const std::shared_ptr<SGetVoteRoom>& reply) {
            // Stays empty when the reply has no room, so recall gets the same value as after a
            // failed request.
            std::any result;
            if (reply->has_room()) {
                MirelSDK::DebugUtil::Log("评分系统：房间{0}的评分次数：{1}", reply->room().room_id(),
                                         reply->vote_count());
                result = std::make_shared<VoteRoomData>(
                    VoteRoomData{reply->vote_count(), std::shared_ptr<Room>(reply, reply->mutable_room())});
            }
            _Dispatch<CGetVoteRoom>(result, recall);
        },
        [recall](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SGetVoteRoom>&) {
            LogGlobal("获取待评价房间请求失败", code, errmsg);
            _Dispatch<CGetVoteRoom>(std::any(), recall);
        });
}

void ServerCMD::GetVoteRecord(std::shared_ptr<const Room> voteRoom, Recall recall) {
    if (!voteRoom) {
        GameErrorLog::Write("装修房间为空");
        // Returns before _nowVoteRecord is touched, so an earlier request still under way remains
        // the current one.
        Answer(recall, std::any());
        return;
    }
    auto request = std::make_shared<CGetVoteRecord>();
    request->set_room_id(voteRoom->room_id());
    _nowIMsg = request;
    // Set before Send, so that a callback finds its own request here unless a newer call has
    // replaced it.
    _nowVoteRecord = request;
    Send<CGetVoteRecord, SGetVoteRecord>(
        *request,
        [request, recall](const std::shared_ptr<SGetVoteRecord>& reply) {
            // Compares pointers, not contents: two requests for the same room still differ. The
            // captured request keeps its address from being reused. An outdated reply skips
            // building the pairs.
            const bool current = _nowVoteRecord == request;
            _AnswerVoteRecord(request, current ? PairsOf(reply, request->room_id()) : nullptr, recall);
        },
        [request, recall](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SGetVoteRecord>&) {
            LogGlobal("获取装修方案请求失败", code, errmsg);
            _AnswerVoteRecord(request, nullptr, recall);
        });
}

void ServerCMD::_AnswerVoteRecord(const std::shared_ptr<const CGetVoteRecord>& request,
                                  const SolutionPairsPtr& pairs, const Recall& recall) {
    if (_nowVoteRecord != request) {
        Answer(recall, std::any());
        return;
    }
    // A reply without pairs still passes a non-null empty list; only a null pointer becomes the
    // empty value.
    _Dispatch<CGetVoteRecord>(pairs ? std::any(pairs) : std::any(), recall);
}

void ServerCMD::Vote(const std::string& solutionId, const std::string& unselectedRecordId, uint32_t roomId,
                     FlagCallback callback) {
    CVote request;
    request.set_record_id(solutionId);
    request.set_unselected_record_id(unselectedRecordId);
    request.set_room_id(roomId);
    Send<CVote, SVote>(
        request,
        [callback](const std::shared_ptr<SVote>& reply) {
            // The bag goes in before the callback runs, so the callback comes after the reward is
            // applied.
            ApplyBag(BagOf(reply));
            Answer(callback, true);
        },
        [callback](ErrorCode, const std::string&, const std::shared_ptr<SVote>&) {
            Answer(callback, false);
        });
}

void ServerCMD::GetFakeVoteReward() {
    Send<CGuideRatingReward, SGuideRatingReward>(
        CGuideRatingReward(),
        [](const std::shared_ptr<SGuideRatingReward>& reply) { ApplyBag(BagOf(reply)); },
        [](ErrorCode, const std::string&, const std::shared_ptr<SGuideRatingReward>&) {});
}
