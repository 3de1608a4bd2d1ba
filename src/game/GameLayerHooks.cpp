/*
 * Connects game state held by the user data, item, room and design caches to two consumers that
 * receive it as plain functions. Install hands over the functions without running them; each one
 * looks up its source when it is called, so the answers follow the state of that moment. Lookups
 * that find nothing answer with nullopt or a default value.
 */
#include "game/GameLayerHooks.h"

#include <optional>
#include <string>
#include <vector>

#include "analytics/BIGameState.h"
#include "assets/pictures/BackStageDownLoadSources.h"
#include "game/RoomManager.h"
#include "game/cache/CachedDataAllFinishedSolution.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/player/CachedItemData.h"
#include "game/player/UserData.h"

namespace {

BIGameState::Player ReadPlayer() {
    // Before the user data exists, a value-initialized Player is returned.
    if (UserData::Instance == nullptr) return {};
    const UserData& user = *UserData::Instance;
    // The values are matched by position, so their order must follow the fields of
    // BIGameState::Player.
    return {user.Level(), user.Exp(),    user.PlayerName(),    user.Gem(),
            user.Cash(),  user.Energy(), user.AverageRating(), user.MaxScore()};
}

std::optional<std::string> RoomActType(uint32_t roomId) {
    const CachedDataRoomList::RoomPtr room = CachedDataRoomList::Instance().GetRoomData(roomId);
    return room ? std::optional<std::string>(room->room_act_type()) : std::nullopt;
}

std::optional<int32_t> ItemType(int32_t itemId) {
    const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(itemId);
    return goods ? std::optional<int32_t>(goods->itemType()) : std::nullopt;
}

std::optional<int32_t> NodeType(int32_t nodeId) {
    // Both the manager and the node may be absent; either case gives nullopt.
    if (RoomManager::Instance == nullptr) return std::nullopt;
    const RoomNode* node = RoomManager::Instance->GetRoomNodeCfg(nodeId);
    return node ? std::optional<int32_t>(static_cast<int32_t>(node->node_type())) : std::nullopt;
}

const CachedDataRoomList::RoomListPtr& ListOf(ChapterListType type) {
    // The function returns a reference, so the null list for other types has to be static; a local
    // one would be gone when the caller reads it.
    static const CachedDataRoomList::RoomListPtr kNone;
    const CachedDataRoomList& rooms = CachedDataRoomList::Instance();
    switch (type) {
        case ChapterListType::LiveRoom:
            return rooms.GetLiveRoomDataList();
        case ChapterListType::VotingRoom:
            return rooms.GetVotingRoomDataList();
        case ChapterListType::PastRoom:
            return rooms.GetPastRoomDataList();
        default:
            return kNone;
    }
}

// Copies the rooms, so the result does not depend on the cached list afterwards. A null list gives
// nullopt, while a list without rooms gives an empty vector, which lets the caller tell the two
// apart.
std::optional<std::vector<Room>> RoomList(ChapterListType type) {
    const CachedDataRoomList::RoomListPtr& list = ListOf(type);
    if (!list) return std::nullopt;
    std::vector<Room> rooms;
    rooms.reserve(list->size());
    for (const CachedDataRoomList::RoomPtr& room : *list) {
        // Null entries are left out, so the result can be shorter than the list.
        if (room) rooms.push_back(*room);
    }
    return rooms;
}

std::vector<BackStageDownLoadSources::GoodsUrls> GoodsUrls() {
    std::vector<BackStageDownLoadSources::GoodsUrls> urls;
    for (const auto& [id, goods] : CachedItemData::Instance().GetAllGoods())
        urls.push_back({goods->url2dFullUrl(), goods->url2dLargeFullUrl(), goods->url3dFullUrl()});
    return urls;
}

std::vector<BackStageDownLoadSources::SolutionUrls> FinishedSolutionUrls() {
    std::vector<BackStageDownLoadSources::SolutionUrls> urls;
    const CachedDataAllFinishedSolution& designs = CachedDataAllFinishedSolution::Instance();
    for (const std::string& id : designs.GetMySolution()) {
        // An id in the player's own list whose solution is not found adds no entry.
        if (const auto solution = designs.GetSolution(id))
            urls.push_back({solution->ResultImgUrl(), solution->resultImgUrlSmail()});
    }
    return urls;
}

}  // namespace

void GameLayerHooks::Install() {
    BIGameState::Install({
        .player = &ReadPlayer,
        .committedRoomCount = [] { return CachedDataRoomList::Instance().GetCommittedRoomCount(); },
        .roomActType = &RoomActType,
        .itemType = &ItemType,
        .nodeType = &NodeType,
    });
    // Filled by position: room lists first, then goods, then finished solutions.
    BackStageDownLoadSources::Install({&RoomList, &GoodsUrls, &FinishedSolutionUrls});
}
