/*
 * Fetches a room to vote on, then its design pairs, then their pictures, each step started by the
 * previous reply. The room is cached only once its pairs have arrived. The pairs pointer also
 * identifies a download round, so callbacks of an older round are dropped.
 */
#include "game/cache/CachedVoteData.h"

#include <filesystem>
#include <utility>

#include "assets/pictures/OnlineImgManager.h"
#include "game/cache/CachedDataRoomList.h"

CachedVoteData& CachedVoteData::Instance() {
    static CachedVoteData s_instance;
    return s_instance;
}

std::string CachedVoteData::cacheDiskPath() const {
    return OnlineImgManager::Instance().cacheDiskPath();
}

void CachedVoteData::GetVoteRoom(bool useUp, VoteRoomRecall recall) {
    if (_voteRoomData) {
        if (useUp && recall) recall(_voteRoomData, _listRoomSolution);
        return;
    }
    ServerCMD::GetVoteRoom([this, recall = std::move(recall)](const std::any& result) {
        const auto* fetched = std::any_cast<std::shared_ptr<VoteRoomData>>(&result);
        if (!fetched || !*fetched) return;
        const std::shared_ptr<VoteRoomData> voteRoom = *fetched;
        // The caller is answered only after this second request, so it gets room and pairs
        // together.
        GetVoteRoomSolution(voteRoom->VoteRoom, [this, voteRoom, recall](const Pairs& pairs) {
            if (pairs) _voteRoomData = voteRoom;
            // Adds the room only if the map lacks it, even when no pairs came.
            CachedDataRoomList::Instance().SetListRoomData(std::make_shared<CachedDataRoomList::RoomList>(
                CachedDataRoomList::RoomList{voteRoom->VoteRoom}));
            if (recall) recall(voteRoom, pairs);
        });
    });
}

void CachedVoteData::GetVoteRoomSolution(std::shared_ptr<const Room> room, PairsRecall recall) {
    ServerCMD::GetVoteRecord(std::move(room), [this, recall = std::move(recall)](const std::any& result) {
        const auto* fetched = std::any_cast<Pairs>(&result);
        const Pairs pairs = fetched ? *fetched : nullptr;
        if (pairs) {
            _listRoomSolution = pairs;
            DownloadPictures(pairs);
        }
        if (recall) recall(pairs);
    });
}

void CachedVoteData::ClearCachedData() {
    _voteRoomData.reset();
    _listRoomSolution.reset();
}

// With _downloadingPairs null, late picture callbacks no longer match and are ignored.
void CachedVoteData::Release() {
    ClearCachedData();
    _failSolutions.clear();
    _downloadingPairs.reset();
    _picturesDone = 0;
}

void CachedVoteData::RefreshVoteCount(int32_t voteCount) {
    if (_voteRoomData) _voteRoomData->VoteCount = voteCount;
}

void CachedVoteData::DownloadPictures(const Pairs& pairs) {
    // Set before the downloads start, since each callback compares its own pairs with it.
    _downloadingPairs = pairs;
    _failSolutions.clear();
    _picturesDone = 0;
    for (const ServerCMD::SolutionPair& pair : *pairs) {
        for (const std::shared_ptr<RoomSolution>& design : pair) {
            // An absent design starts no download and so does not add to _picturesDone.
            if (!design) continue;
            OnlineImgManager::Instance().DownloadImage(
                design->ResultImgUrl(),
                [this, pairs, design](bool ok) { OnPictureDownloaded(pairs, design, ok); }, true);
        }
    }
}

void CachedVoteData::OnPictureDownloaded(const Pairs& pairs, const std::shared_ptr<RoomSolution>& design,
                                         bool ok) {
    if (pairs != _downloadingPairs) return;
    ++_picturesDone;
    if (!ok) _failSolutions.push_back(design);
    // Runs again on every download from the tenth on, so a failed design that found no substitute
    // earlier can still get one.
    if (_picturesDone >= kDownloadsBeforeSubstitution) ReplacefailedSolution();
}

void CachedVoteData::ReplacefailedSolution() {
    for (const std::shared_ptr<RoomSolution>& failed : _failSolutions)
        failed->ResultImgUrl(GetSuccessSolutionRes(*failed));
}

// Searches for a picture on disk, skipping the failed design's own slot: place id 0 passes over
// slot 0 of each pair. Returns an empty address if none is found. _downloadingPairs is not null
// here, as the caller has just matched it.
std::string CachedVoteData::GetSuccessSolutionRes(const RoomSolution& failed) const {
    std::error_code error;
    for (const ServerCMD::SolutionPair& pair : *_downloadingPairs) {
        for (size_t slot = 0; slot < pair.size(); ++slot) {
            const std::shared_ptr<RoomSolution>& design = pair[slot];
            if (!design || static_cast<int32_t>(slot) == failed.RecordPlaceId() ||
                design->RecordId() == failed.RecordId())
                continue;
            // With the error code, a file system error counts as a missing file instead of
            // throwing.
            if (std::filesystem::exists(OnlineImgManager::Instance().CacheFileOf(design->ResultImgUrl()),
                                        error))
                return design->ResultImgUrl();
        }
    }
    return "";
}
