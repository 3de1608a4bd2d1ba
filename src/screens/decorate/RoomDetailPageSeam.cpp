/*
 * Opens the room detail page or, while recording is enabled, notes the request and returns without
 * opening it.
 */
#include "screens/decorate/RoomDetailPageSeam.h"

#include "screens/roompage/UIRoomDetailedMsgPageController.h"

void RoomDetailPageSeam::ShowRoomDetailMsgUI(uint32_t roomId, ShowType showType) {
    Recording& recording = Recorder();
    if (recording.enabled) {
        recording.requests.push_back({roomId, showType});
        return;
    }
    // The cast relies on both enums giving the same numbers to their values.
    UIRoomDetailedMsgPageController::ShowRoomDetailMsgUI(
        roomId, static_cast<UIRoomDetailedMsgPageController::ShowType>(showType));
}

RoomDetailPageSeam::Recording& RoomDetailPageSeam::Recorder() {
    static Recording recording;
    return recording;
}
