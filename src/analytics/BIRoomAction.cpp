/*
 * Fills the room part of a home analytics event from the caller's values and commits it under the
 * action's number and name. One value is not passed in: the activity type, looked up from the room
 * id.
 */
#include "analytics/BIRoomAction.h"

#include <optional>

#include "analytics/BIGameState.h"

void BIRoomAction::SetData(BiEventHome::RoomAction roomAction, int32_t roomId, int32_t enterTimes,
                           int32_t decorId, const std::string& selectGoodsStatus, int32_t price,
                           int32_t amount, uint64_t roomValue, int32_t mandatoryComplete,
                           int32_t optionalComplete, bool inRoom) {
    BiEventHome::Room& room = *biEventHome().mutable_room();
    // The activity type below is set only when the lookup finds one, so without this a value
    // already in the message would survive for a room that has none.
    room.Clear();
    room.set_room_action(roomAction);
    // The cast keeps the 32 bits, so an id of -1 becomes 4294967295.
    room.set_room_id(static_cast<uint32_t>(roomId));
    room.set_enter_time(static_cast<uint32_t>(enterTimes));
    room.set_decor_id(static_cast<uint32_t>(decorId));
    room.set_own_status(selectGoodsStatus);
    room.set_price(static_cast<uint32_t>(price));  // the 32 bits widened without sign
    room.set_amount(static_cast<uint32_t>(amount));
    room.set_room_value(roomValue);
    room.set_mandatory_complete(static_cast<uint32_t>(mandatoryComplete));
    room.set_optional_complete(static_cast<uint32_t>(optionalComplete));
    room.set_in_room(inRoom);
    if (const std::optional<std::string> actType = BIGameState::RoomActType(static_cast<uint32_t>(roomId)))
        room.set_activity_type(*actType);
    CommitBI("BIRoomAction", static_cast<int32_t>(roomAction), BiEventHome::RoomAction_Name(roomAction));
}
