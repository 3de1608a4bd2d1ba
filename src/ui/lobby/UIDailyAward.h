#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "ui/lobby/UIAwardItem.h"
#include "ui/lobby/UIDailyAwardController.h"

// One day cell of the daily award: the reward's icon and amount, the day's title, the tick of a day
// claimed and the mask of a day passed (optional).
class UIDailyAwardController::UIDailyAward : public UIAwardItem {
public:
    explicit UIDailyAward(engine::Ref<engine::SceneObject> root);

    void SetDayText(const std::string& text);
    // The tick and the mask together.
    void ShowPassed(bool passed);
    void ShowGot(bool got);

    engine::Ref<engine::Text> _txtDay;
    engine::Ref<engine::SceneObject> _goGot;
    engine::Ref<engine::SceneObject> _goPast;
};
