#pragma once

#include <google/protobuf/message.h>
#include <google/protobuf/repeated_field.h>

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/RoomManager.h"
#include "game/cache/RoomSolution.h"
#include "game/cache/VoteRoomData.h"
#include "game/commands/CMDDelegate.h"
#include "game/player/CachedItemData.h"
#include "home/home_api.pb.h"
#include "home/home_common.pb.h"
#include "platform/error_code.pb.h"
#include "social/activity.pb.h"
#include "social/mail.pb.h"

class TableShop;
class TableGame_Shop;

// The game's command facade: one operation per game-server command. Each builds its request, sends it
// through the request pipeline and, when the reply is handled on the main thread, fills the game's caches
// and the player state, reports analytics item changes and answers its caller once, failures included.
// A reply without a bag applies none. Main thread only.
class ServerCMD {
public:
    using Recall = std::function<void(const std::any& serverData)>;
    using Rewards = std::shared_ptr<const google::protobuf::RepeatedPtrField<Reward>>;
    using RewardsCallback = std::function<void(bool success, const Rewards& rewards)>;
    using FlagCallback = std::function<void(bool success)>;
    using RoomNodes = std::shared_ptr<const google::protobuf::RepeatedPtrField<RoomNode>>;
    using RoomNodesCallback = std::function<void(const RoomNodes& roomNodes)>;
    using CommitCallback = std::function<void(bool success, const std::shared_ptr<SCommitRoom>& reply)>;
    using DailyBonusCallback = std::function<void(bool success, const std::shared_ptr<DailyBonusInfo>& info)>;
    using Bundles = std::shared_ptr<const google::protobuf::RepeatedPtrField<SGetNormalBundles::TimeBundle>>;
    using BundlesCallback = std::function<void(bool success, const Bundles& bundles)>;
    using GoodsList = CachedItemData::GoodsList;
    using MailList = std::vector<std::shared_ptr<Mail>>;
    using Activities = std::shared_ptr<const google::protobuf::RepeatedPtrField<ResActivity>>;
    using DiscountCallback = std::function<void(bool success, const std::string& saleId, uint64_t startTime,
                                                uint64_t endTime, const std::string& config, bool manualEnd)>;
    using Solutions = std::vector<std::shared_ptr<RoomSolution>>;
    using RenderCallback = std::function<void(bool success, const std::string& resultImgUrl)>;
    // Two designs of one vote pair: slot 0 the pair's first, slot 1 its second (empty when it has one).
    using SolutionPair = std::array<std::shared_ptr<RoomSolution>, 2>;
    using SolutionPairs = std::vector<SolutionPair>;
    using SolutionPairsPtr = std::shared_ptr<SolutionPairs>;

    // The request most recently sent by one of the tracked list and vote commands.
    static inline std::shared_ptr<const google::protobuf::Message> _nowIMsg;

    // The recall with the server data, then the listeners of the request type.
    static void FunctionInvoke(const google::protobuf::Descriptor* requestType, const std::any& serverData,
                               const Recall& recall, const CMDDelegate::Args& args = {});

    // Rooms.
    static void GetGuideRoom(Recall recall);
    static void GetListLiveRoom(Recall recall);
    static void GetListVotingRoom(Recall recall);
    static void GetListPastRoom(Recall recall);
    static void GetRoomNode(uint32_t roomId, RoomNodesCallback onResponse);
    static void GetAllRoomNode(RoomNodesCallback onResponse);
    static void SaveRoom(uint32_t roomId, const RoomManager::ItemDataMap& itemDatas, FlagCallback onResponse);
    static void GetRoomRecord(uint32_t roomId, FlagCallback onResponse);
    static void CommitRoom(uint32_t roomId, const std::string& activityId, uint32_t pigBankAllValue,
                           const RoomManager::ItemDataMap& itemDatas, CommitCallback onResponse);
    static void CommitGuideRoom(uint32_t roomId, const RoomManager::ItemDataMap& itemDatas,
                                CommitCallback onResponse);
    static void ClientTestCommitRoom(uint32_t roomId, const RoomManager::ItemDataMap& itemDatas,
                                     CommitCallback onResponse);

    // Items, bag and shop.
    static void GetAllItemData(FlagCallback callback);
    static void GetShopList(int32_t goodsType, int32_t material, int32_t color);
    static void GetBagFiltraitList(int32_t goodsType, int32_t material, int32_t color);
    static void GetBagAll(Recall recall);
    static void GetGoodsFormIdList(const std::vector<uint32_t>& ids, Recall recall);
    static void BuyGoods(int32_t goodsId, FlagCallback callback, std::any callerObject);
    static std::shared_ptr<Goods> ItemToGoods(std::shared_ptr<const Item> item);

    // Rewards and resources.
    static void RequestAward(RewardEventType eventType, FlagCallback callback);
    static void RequestDailyAward(DailyBonusCallback callback);
    static void ClientTestRequestDailyAward(DailyBonusCallback callback);
    static void GetDailyAward(RewardsCallback callback);
    static void GetEatraReward(Recall recall);
    static void GetDailyVideoReward(Recall recall);
    static void GetBuyItemVideoReward(uint32_t itemId, Recall recall);
    static void GetLevelUpAward(uint32_t level, RewardsCallback callback);
    static void GetPromotionPack(BundlesCallback callback);
    static void UpdateResourceOnPayment(const TableShop* row, const std::string& transactionId,
                                        FlagCallback callback);
    // No row: nothing is sent and the callback gets false.
    static void BuyResource(const TableGame_Shop* row, int32_t popupRoomId, FlagCallback callback);
    static void ExchangeResource(uint32_t useCurId, uint32_t useAmount, uint32_t getCurId, uint32_t getAmount,
                                 uint32_t popupRoomId, FlagCallback callback);

    // Designs.
    static std::shared_ptr<RoomSolution> GetSolution(std::shared_ptr<RoomDetail> roomDetail, int32_t placeId);
    // The player's own committed and finished designs into the finished-design cache.
    static void GetCommitedAndFinishedSolutionList();
    // The handling of that list's reply.
    static void OnCommitedAndFinishedSolutionList(const std::shared_ptr<SListCommittedFinishedRecord>& reply);
    static void GetPlayerFinishedSolutionByBoomId(int32_t roomId, Recall recall);
    // A failure hands on an empty list.
    static void GetTop10Solution(int32_t roomId, Recall recall);
    static void ReRenderRoomImage(const std::string& recordId, RenderCallback callback);

    // Votes. The vote room answers a std::shared_ptr<VoteRoomData>, or nothing on failure or when the
    // reply has no room.
    static void GetVoteRoom(Recall recall);
    // The room's design pairs as a SolutionPairsPtr; nothing on failure or without a room. A reply whose
    // request a newer vote-record request has superseded answers only the recall, with nothing.
    static void GetVoteRecord(std::shared_ptr<const Room> voteRoom, Recall recall);
    // The optional callback hears whether the vote was counted; without one a failure is silent.
    static void Vote(const std::string& solutionId, const std::string& unselectedRecordId, uint32_t roomId,
                     FlagCallback callback = nullptr);
    static void GetFakeVoteReward();

    // Mail, discount, activity and debug.
    static void GetEmailList(Recall recall);
    static void ClaimEmailAward(const std::string& mailId, Recall recall);
    // A failure keeps the mail cached, so that the reward can be asked for again.
    static void EmailReward(const std::string& mailId, Recall recall);
    static void GetDiscountData(DiscountCallback callback);
    static void GetNewActivityRes(Recall recall);
    static void DebugCmd(uint32_t id, int32_t value, const std::string& text);
    static void ShowServerError(ErrorCode code);

private:
    // The most recent vote-record request; a reply to an earlier one is stale.
    static inline std::shared_ptr<const CGetVoteRecord> _nowVoteRecord;

    template <class T>
    static void _Dispatch(const std::any& serverData, const Recall& recall,
                          const CMDDelegate::Args& args = {}) {
        FunctionInvoke(T::descriptor(), serverData, recall, args);
    }
    static void _AnswerVoteRecord(const std::shared_ptr<const CGetVoteRecord>& request,
                                  const SolutionPairsPtr& pairs, const Recall& recall);
    static void _AfterCommit(uint32_t roomId, const std::vector<uint32_t>& adsItems,
                             const std::shared_ptr<SCommitRoom>& reply, const CommitCallback& onResponse);
};
