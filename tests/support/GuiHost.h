#pragma once

#include <functional>
#include <utility>

#include "platform/engine/Component.h"

// A component whose OnGui runs `draw`: tests put the controls of one GUI event there.
class GuiHost : public engine::Component {
public:
    std::function<void()> draw;

protected:
    void OnGui() override {
        if (draw) draw();
    }
};
