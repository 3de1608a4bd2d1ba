/*
 * Holds one process-wide starting point for the commit result's count-up; each Keep overwrites it
 * and Forget empties it.
 */
#include "screens/roompage/CommitStartingExp.h"

#include "game/player/UserData.h"

namespace {

std::optional<CommitStartingExp>& Slot() {
    static std::optional<CommitStartingExp> kept;
    return kept;
}

}  // namespace

void CommitStartingExp::Keep() {
    // Without user data, an earlier kept value stays.
    if (UserData::Instance == nullptr) return;
    Slot() = CommitStartingExp{UserData::Instance->Exp(), UserData::Instance->Level()};
}

std::optional<CommitStartingExp> CommitStartingExp::Kept() {
    return Slot();
}

void CommitStartingExp::Forget() {
    Slot().reset();
}
