/*
 * Forwards each analytics query to a reader function kept in one file-wide set, so this layer
 * needs no link to the game code. Before Install, queries give default values or nullopt.
 */
#include "analytics/BIGameState.h"

#include <utility>

namespace {

BIGameState::Readers s_readers;

}  // namespace

void BIGameState::Install(Readers readers) {
    // Replaces the whole set: a reader left empty in the new one is gone, even if it was installed
    // before.
    s_readers = std::move(readers);
}

BIGameState::Player BIGameState::ReadPlayer() {
    return s_readers.player ? s_readers.player() : Player{};
}

int32_t BIGameState::CommittedRoomCount() {
    return s_readers.committedRoomCount ? s_readers.committedRoomCount() : 0;
}

std::optional<std::string> BIGameState::RoomActType(uint32_t roomId) {
    return s_readers.roomActType ? s_readers.roomActType(roomId) : std::nullopt;
}

std::optional<int32_t> BIGameState::ItemType(int32_t itemId) {
    return s_readers.itemType ? s_readers.itemType(itemId) : std::nullopt;
}

std::optional<int32_t> BIGameState::NodeType(int32_t nodeId) {
    return s_readers.nodeType ? s_readers.nodeType(nodeId) : std::nullopt;
}
