#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "assets/deco/ResObject.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindow.h"

class Goods;

// The item after an ad reward: the owned count shows one less at first and the owned count 0.75 s later,
// the count background and the video sign shown as asked. Both buttons close it without destroying it.
class UIPublicGetRewardByAdsPlusTimeController : public UIWindow {
public:
    static constexpr const char* kWindowName = "UIPublicGetRewardByAdsPlusTime";
    static constexpr float kCountUpDelay = 0.75f;

    // Title and content may be text keys or ready texts.
    static void Open(int32_t itemId, bool showAmont, bool showVidoSign, const std::string& txtTitle,
                     const std::string& txtContent);

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    static engine::Routine CountUp(engine::Ref<engine::Text> label, int32_t owned);

    std::shared_ptr<Goods> _goods;
    engine::Ref<engine::Text> TxtTitle;
    engine::Ref<engine::Text> DescriptionText;
    engine::Ref<engine::Text> TxtAmont;
    engine::Ref<engine::SceneObject> BtnSure;
    engine::Ref<engine::SceneObject> BtnClose;
    engine::Ref<engine::SceneObject> AmontBg;
    engine::Ref<engine::SceneObject> AdsBg;
    engine::Ref<engine::Image> TargetPropImage;
    std::shared_ptr<ResObject> _picture;
    engine::RoutineHandle _countUp;
};

ENGINE_REGISTER_COMPONENT(UIPublicGetRewardByAdsPlusTimeController, "UIPublicGetRewardByAdsPlusTimeController")
