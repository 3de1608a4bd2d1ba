#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "ui/prompts/UIPromptWindow.h"

// The bind-Facebook prompt "UIBindFaceBook": connect closes it and starts the Facebook login and binding,
// which report their own results.
class UIBindFaceBookController : public UIPromptWindow {
public:
    static constexpr const char* kWindowName = "UIBindFaceBook";

    UIBindFaceBookController();

    void PrivateAwake() override;

private:
    void OnConnect();
};

ENGINE_REGISTER_COMPONENT(UIBindFaceBookController, "UIBindFaceBookController")
