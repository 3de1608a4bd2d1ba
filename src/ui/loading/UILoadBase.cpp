/*
 * Builds the shared loading screen and animates its bar. OnStart looks up the text and the slider
 * and then hands over to the derived screen. From then on OnFrame calls the screen's OnUpdate
 * first and moves the shown value afterwards, so progress reported in OnUpdate counts in the same
 * frame.
 */
#include "ui/loading/UILoadBase.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "ui/UIRoot.h"
#include "platform/assets/BuiltinResources.h"
#include "platform/assets/Template.h"
#include "platform/engine/Log.h"

namespace {

// A missing child is only logged; the drawing code tests both references, so progress and
// OnLoadFinish go on without a bar or text.
template <class T>
engine::Ref<T> ChildComponent(const engine::Component& owner, const std::string& path) {
    const engine::Ref<engine::Transform> child = owner.GetTransform()->Find(path);
    if (!child) {
        engine::Log::Error("Loading screen child missing: " + path);
        return {};
    }
    return child->GetSceneObject()->GetComponent<T>();
}

}  // namespace

engine::Ref<engine::SceneObject> UILoadBase::CreateScreen(const std::string& componentType) {
    try {
        const auto screen = engine::BuiltinResources::Load<engine::Template>(kScreenPath);
        if (!screen) throw std::runtime_error(std::string("No built-in template ") + kScreenPath);
        engine::Ref<engine::SceneObject> copy =
            screen->Instantiate(UIRoot::Instance()->mRoot->GetTransform(), componentType);
        if (!copy) throw std::runtime_error(std::string("Cannot build ") + kScreenPath);
        return copy;
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return {};
    }
}

void UILoadBase::SetFakeTotalTime(float seconds) { _fakeTotalTime = std::max(seconds, 1.0f); }

void UILoadBase::Reset() {
    _loadingProgress = 0;
    _displayProgress = 0;
    _fakeCurrentTime = 0;
    _pause = false;
}

// Stops the bar and the fake clock while OnUpdate keeps running; only Reset lifts it, and that
// also returns the progress to zero.
void UILoadBase::Pause() { _pause = true; }

void UILoadBase::OnStart() {
    _loadingText = ChildComponent<engine::Text>(*this, "StepValue");
    _slider = ChildComponent<engine::Slider>(*this, "LoadingObj/Slider");
    OnLoadStart();
}

void UILoadBase::OnFrame(float dt) {
    OnUpdate();
    if (!_pause) UpdateSliderProgress(dt);
}

uint32_t UILoadBase::Step() const {
    // The cast truncates: a full value of 130 gives 1.95 and so 1 per frame. Below 67 the product
    // is under 1, and the max keeps the bar moving.
    return std::max<uint32_t>(1, static_cast<uint32_t>(static_cast<float>(SliderFullValue) * 0.015f));
}

void UILoadBase::UpdateSliderProgress(float dt) {
    if (_fakeCurrentTime < _fakeTotalTime) _fakeCurrentTime += dt;
    // This also limits OnLoadFinish to one call: at 130 of 130 the display has caught up with the
    // report, and later frames end here.
    if (_displayProgress >= _loadingProgress) return;
    _displayProgress = std::min(_displayProgress + Step(), _loadingProgress);
    const float ratio = static_cast<float>(_displayProgress) / static_cast<float>(SliderFullValue);
    if (_slider) _slider->SetValue(ratio);
    if (_loadingText) _loadingText->SetText(DotNetFormat::Format(Culture::Current(), "{0}%", ratio * 100.0f));
    if (_displayProgress >= SliderFullValue) OnLoadFinish();
}
