/*
 * Keeps only the latest overlay request, while the request count grows until Clear.
 */
#include "net/ui/GameUIRecorder.h"

#include <utility>

void GameUIRecorder::ShowUIWaiting(Waiting waiting) {
    _waiting = std::move(waiting);
    _waitingShown = true;
    ++_waitingRequests;
}

void GameUIRecorder::HideUIWaiting() {
    // Drops the held onTimeout without running it.
    _waiting = {};
    _waitingShown = false;
}

void GameUIRecorder::Clear() { *this = GameUIRecorder(); }
