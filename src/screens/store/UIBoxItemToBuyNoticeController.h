#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// The entry of the buy dialog "UIBoxItemToBuyNotice". The dialog window itself is not part of this
// client yet: a test turns recording on and answers the recorded requests itself; otherwise a request is
// logged and dropped.
class UIBoxItemToBuyNoticeController {
public:
    static constexpr const char* kWindowName = "UIBoxItemToBuyNotice";

    using OpenCall = std::function<void(engine::Ref<engine::SceneObject>)>;
    using Action = std::function<void()>;

    struct Request {
        int32_t goodsId = 0;
        OpenCall openCall;
        Action sureCall;
        Action cancelCall;
        std::string title;
        std::string content;
        std::string txtBtn;
    };
    struct Recording {
        bool enabled = false;
        std::vector<Request> requests;
    };

    static void Open(int32_t goodsId, OpenCall openCall, Action sureCall, Action cancelCall,
                     const std::string& title, const std::string& content, const std::string& txtBtn);

    static Recording& Recorder();
};
