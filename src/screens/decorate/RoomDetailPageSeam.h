#pragma once

#include <cstdint>
#include <vector>

// The decorating screen's way to the room detail page "UIRoomDetailedMsgPage", in one place: a test turns
// recording on and reads the requests instead of opening the page. Main thread only.
class RoomDetailPageSeam {
public:
    // The page's show types, with their values.
    enum class ShowType { EnterRoom = 0, CommonInfo = 1, CommitRoom = 2, Vote = 3 };

    struct Request {
        uint32_t roomId = 0;
        ShowType showType = ShowType::CommonInfo;
        bool operator==(const Request&) const = default;
    };
    struct Recording {
        bool enabled = false;
        std::vector<Request> requests;
    };

    // UIRoomDetailedMsgPageController.ShowRoomDetailMsgUI.
    static void ShowRoomDetailMsgUI(uint32_t roomId, ShowType showType);

    static Recording& Recorder();
};
