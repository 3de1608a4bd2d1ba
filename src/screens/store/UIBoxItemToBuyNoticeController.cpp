#include "screens/store/UIBoxItemToBuyNoticeController.h"

#include "platform/engine/Log.h"

void UIBoxItemToBuyNoticeController::Open(int32_t goodsId, OpenCall openCall, Action sureCall,
                                          Action cancelCall, const std::string& title,
                                          const std::string& content, const std::string& txtBtn) {
    Recording& recording = Recorder();
    if (!recording.enabled) {
        engine::Log::Error(std::string(kWindowName) +
                           " is not available, goods id = " + std::to_string(goodsId));
        return;
    }
    recording.requests.push_back(Request{goodsId, std::move(openCall), std::move(sureCall),
                                         std::move(cancelCall), title, content, txtBtn});
}

UIBoxItemToBuyNoticeController::Recording& UIBoxItemToBuyNoticeController::Recorder() {
    static Recording recording;
    return recording;
}
