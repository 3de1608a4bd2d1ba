/*
 * Stores designs by record id and, separately, the ids of the player's own designs. The two are
 * not checked against each other, so GetSolution can return null for an own id.
 */
#include "game/cache/CachedDataAllFinishedSolution.h"

#include <utility>

#include "assets/pictures/BackStageDownLoadManager.h"

CachedDataAllFinishedSolution& CachedDataAllFinishedSolution::Instance() {
    static CachedDataAllFinishedSolution s_instance;
    return s_instance;
}

std::shared_ptr<RoomSolution> CachedDataAllFinishedSolution::GetSolution(const std::string& id) const {
    const auto found = _dicSolution.find(id);
    return found == _dicSolution.end() ? nullptr : found->second;
}

void CachedDataAllFinishedSolution::Add(std::shared_ptr<RoomSolution> solution) {
    // std::move is only a cast here, so RecordId is still read from a valid pointer.
    if (solution) _dicSolution.insert_or_assign(solution->RecordId(), std::move(solution));
}

void CachedDataAllFinishedSolution::UpdateMySolution(std::vector<std::string> solutionIds) {
    const size_t before = _mySolution.size();
    _mySolution = std::move(solutionIds);
    if (_mySolution.size() != before) _onMySolutionUpdated.Raise(_mySolution);
    BackStageDownLoadManager::Instance().DownLoadPersonalSolutionImage();
}
