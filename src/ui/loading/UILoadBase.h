#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// Base of the two loading screens. The concrete screen reports an integer progress on its own scale
// (`SliderFullValue`); every frame the base moves the shown progress toward it by at most 1.5% of the
// full value (at least 1), draws it on the bar "LoadingObj/Slider" and as "{0}%" on "StepValue", and
// calls OnLoadFinish once, in the frame the display reaches the full value. The shown progress never
// overshoots the report and never runs backwards except through Reset. The fake clock accumulates
// frame time up to `FakeTotalTime` and drives nothing. Main thread only.
class UILoadBase : public engine::Component {
public:
    static constexpr const char* kScreenPath = "UI/UIGameLoad";

    // A fresh copy of the built-in screen "UI/UIGameLoad" under the UI root with the loading component
    // registered as `componentType`; null (logged) when the template is missing or cannot be built.
    static engine::Ref<engine::SceneObject> CreateScreen(const std::string& componentType);

    uint32_t SliderFullValue = 0;

    uint32_t LoadingProgress() const { return _loadingProgress; }
    void SetLoadingProgress(uint32_t progress) { _loadingProgress = progress; }
    float FakeTotalTime() const { return _fakeTotalTime; }
    // Never below one second.
    void SetFakeTotalTime(float seconds);
    uint32_t DisplayProgress() const { return _displayProgress; }

    void Reset();
    void Pause();
    void LoadFinish() { OnLoadFinish(); }

protected:
    virtual void OnAwake() = 0;
    // Once before the first frame, after the two children are found (the engine's own OnStart is taken).
    virtual void OnLoadStart() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnLoadFinish() = 0;

    engine::Ref<engine::Text> _loadingText;
    engine::Ref<engine::Slider> _slider;

private:
    void OnWake() final { OnAwake(); }
    void OnStart() final;
    void OnFrame(float dt) final;
    void UpdateSliderProgress(float dt);
    uint32_t Step() const;

    uint32_t _loadingProgress = 0;
    uint32_t _displayProgress = 0;
    float _fakeCurrentTime = 0;
    float _fakeTotalTime = 1;
    bool _pause = false;
};
