#include "screens/decorate/RoomDetailPageSeam.h"

#include "framework/DebugUtil.h"

void RoomDetailPageSeam::ShowRoomDetailMsgUI(uint32_t roomId, ShowType showType) {
    Recording& recording = Recorder();
    if (recording.enabled) {
        recording.requests.push_back({roomId, showType});
        return;
    }
    MirelSDK::DebugUtil::Log("ShowRoomDetailMsgUI, no room page yet, room id = ", roomId,
                             ", show type = ", static_cast<int>(showType));
}

RoomDetailPageSeam::Recording& RoomDetailPageSeam::Recorder() {
    static Recording recording;
    return recording;
}
