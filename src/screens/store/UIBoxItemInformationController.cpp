#include "screens/store/UIBoxItemInformationController.h"

#include <string>

#include "platform/engine/Log.h"

void UIBoxItemInformationController::PopUp(int32_t goodsID, BiEventHome::GamePosition gamePosition,
                                           int32_t showCount, ClickCallback onClickOkCancel) {
    Recording& recording = Recorder();
    if (!recording.enabled) {
        engine::Log::Error(std::string(kWindowName) +
                           " is not available, goods id = " + std::to_string(goodsID));
        return;
    }
    recording.requests.push_back(Request{goodsID, gamePosition, showCount, std::move(onClickOkCancel)});
}

UIBoxItemInformationController::Recording& UIBoxItemInformationController::Recorder() {
    static Recording recording;
    return recording;
}
