#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "analytics/schema/home/home_bi.pb.h"

// The entry of the item information dialog "UIBoxItemInformation". The dialog window itself is not part
// of this client yet: a test turns recording on and answers the recorded requests itself; otherwise a
// request is logged and dropped.
class UIBoxItemInformationController {
public:
    static constexpr const char* kWindowName = "UIBoxItemInformation";

    enum class ButtonType : int32_t { OK = 0, Cancel = 1 };
    using ClickCallback = std::function<void(ButtonType)>;

    struct Request {
        int32_t goodsID = 0;
        BiEventHome::GamePosition gamePosition = BiEventHome::GAME_POSITION_NONE;
        int32_t showCount = 0;
        ClickCallback onClickOkCancel;
    };
    struct Recording {
        bool enabled = false;
        std::vector<Request> requests;
    };

    static void PopUp(int32_t goodsID, BiEventHome::GamePosition gamePosition, int32_t showCount,
                      ClickCallback onClickOkCancel);

    static Recording& Recorder();
};
