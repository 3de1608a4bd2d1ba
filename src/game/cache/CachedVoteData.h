#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/cache/RoomSolution.h"
#include "game/cache/VoteRoomData.h"
#include "game/commands/ServerCMD.h"

// The room the player votes on and its design pairs, fetched once and kept until the voting screen clears
// them. Every design picture is downloaded ahead; from the tenth finished download on, each design whose
// picture failed takes the address of another design whose picture is on the device. When no pairs come,
// the room is not kept, so the next GetVoteRoom asks again. Lives for the whole run. Main thread only.
class CachedVoteData {
public:
    using Pairs = ServerCMD::SolutionPairsPtr;
    using VoteRoomRecall =
        std::function<void(const std::shared_ptr<VoteRoomData>& voteRoom, const Pairs& pairs)>;
    using PairsRecall = std::function<void(const Pairs& pairs)>;

    // Downloads finished before the failed pictures are substituted.
    static constexpr int kDownloadsBeforeSubstitution = 10;

    static CachedVoteData& Instance();

    // The picture cache folder.
    std::string cacheDiskPath() const;

    // No cached room: fetches the room, then its pairs, and answers (room, pairs or none); a failed room
    // fetch answers nothing. A cached room: answered at once when useUp, else nothing happens.
    void GetVoteRoom(bool useUp, VoteRoomRecall recall);
    // Fetches the room's pairs, starts their picture downloads and answers at once, pairs or none. Pairs
    // replace the cached ones; none leaves them.
    void GetVoteRoomSolution(std::shared_ptr<const Room> room, PairsRecall recall);
    const Pairs& GetNowRoomSolutions() const { return _listRoomSolution; }
    // Forgets the room and its pairs; the failed designs stay.
    void ClearCachedData();
    // Forgets everything, the failed designs too, and ignores the picture downloads still running: for the
    // end of a client run.
    void Release();
    void RefreshVoteCount(int32_t voteCount);

private:
    CachedVoteData() = default;

    void DownloadPictures(const Pairs& pairs);
    void OnPictureDownloaded(const Pairs& pairs, const std::shared_ptr<RoomSolution>& design, bool ok);
    void ReplacefailedSolution();
    std::string GetSuccessSolutionRes(const RoomSolution& failed) const;

    Pairs _listRoomSolution;
    std::shared_ptr<VoteRoomData> _voteRoomData;
    std::vector<std::shared_ptr<RoomSolution>> _failSolutions;
    // The pairs whose pictures are downloading and the downloads finished; earlier pairs' are ignored.
    Pairs _downloadingPairs;
    int _picturesDone = 0;
};
