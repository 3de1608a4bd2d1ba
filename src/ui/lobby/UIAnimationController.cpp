/*
 * Turns an opening of the effect window into one FlyRequest. OnOpenWindow clones the icons, works
 * out a Flight for each copy and launches them one after another; the tween's end calls Landed,
 * which starts FinishCopy, and the last copy to finish calls FinishRequest. Several requests can
 * be in the air in the one window, so the counting is kept per request and the window stays until
 * _requests is empty. The object's name carries the reward id through these steps, so it must stay
 * a plain number.
 */
#include "ui/lobby/UIAnimationController.h"

#include <charconv>
#include <exception>

#include "framework/AudioSubSystem.h"
#include "framework/scene/myHelp.h"
#include "platform/assets/Template.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tweens.h"
#include "ui/UIRoot.h"
#include "ui/common/Global.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/lobby/UILobbyTopController.h"
#include "ui/window/UIManager.h"

namespace {

constexpr int kEnergy = 1001;
constexpr int kCash = 1002;
constexpr int kGem = 1003;
constexpr int kItemSound = 200004;
constexpr glm::vec3 kCurrencyStartOffset{0, -20, 0};
constexpr glm::vec3 kItemStartOffset{0, 20, 0};

engine::Ref<engine::SceneObject> OpenEffectWindow(const UIWindowArgs& args = {}) {
    const engine::Ref<UIWindow> window = UIManager::Instance()->OpenWindow(
        UIAnimationController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Effect, args);
    return window ? window->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

// The object's position in the space of the UI root object.
glm::vec3 InRootSpace(const engine::Ref<engine::SceneObject>& object) {
    const UIRoot* root = UIRoot::Instance().Get();
    return myHelp::GetRelativePosByOtherObj(object, root ? root->mRoot : nullptr);
}

}  // namespace

engine::Ref<engine::SceneObject> UIAnimationController::CreateUIAnimation(Icons listImage, Callback recall,
                                                                          engine::Ref<engine::SceneObject> targetObj) {
    // The order here is what OnOpenWindow reads by index: 0 icons, 1 completion, 2 target. recall
    // is copied, not moved, because the line below still needs it when no window comes back.
    const engine::Ref<engine::SceneObject> window =
        OpenEffectWindow(UIWindowArgs::Of(std::move(listImage), recall, std::move(targetObj)));
    if (!window && recall) recall();
    return window;
}

engine::Ref<engine::SceneObject> UIAnimationController::CloneAnimationObject(
    const engine::Ref<engine::SceneObject>& templ) {
    const engine::Ref<engine::SceneObject> window = OpenEffectWindow();
    if (!window || !templ) return {};
    return engine::Instantiate(templ, window->GetTransform(), false);
}

engine::Ref<engine::SceneObject> UIAnimationController::AddChild(const engine::Ref<engine::SceneObject>& obj) {
    const engine::Ref<engine::SceneObject> window = OpenEffectWindow();
    if (window && obj) obj->GetTransform()->SetParent(window->GetTransform(), true);
    return obj;
}

void UIAnimationController::InstallHooks() {
    Global::Hooks().createUIAnimation = [](Icons icons, engine::Ref<engine::SceneObject> target, Callback onFinish) {
        // The hook takes the target before the completion, CreateUIAnimation after it, so the two
        // are swapped here.
        CreateUIAnimation(std::move(icons), std::move(onFinish), std::move(target));
    };
}

void UIAnimationController::UninstallHooks() {
    Global::Hooks().createUIAnimation = nullptr;
}

void UIAnimationController::PrivateAwake() {
    _cashRes = Global::LoadRes<engine::Sprite>("ui_public_icon_show_cash_128");
    _gemRes = Global::LoadRes<engine::Sprite>("ui_public_icon_show_gem_128");
    _energyRes = Global::LoadRes<engine::Sprite>("ui_public_icon_show_energy_128");
}

void UIAnimationController::OnOpenWindow(const UIWindowArgs& objs) {
    TakeLandingPoints();
    if (objs.Empty()) return Close();
    auto request = std::make_shared<FlyRequest>();
    if (const Callback* action = objs.Get<Callback>(1)) request->_playAnimFinish = *action;
    if (const Icons* icons = objs.Get<Icons>(0)) {
        for (const engine::Ref<engine::SceneObject>& icon : *icons) {
            if (icon) MakeCopies(icon, *request);
        }
    }
    // Stored before the check for copies, so that a request with nothing to fly ends through the
    // same FinishRequest, with its completion run during the opening.
    _requests.push_back(request);
    if (request->_listFlyImage.empty()) return FinishRequest(request);
    const engine::Ref<engine::SceneObject>* target = objs.Get<engine::Ref<engine::SceneObject>>(2);
    const bool hasTarget = target && *target;
    const glm::vec3 targetPoint = hasTarget ? InRootSpace(*target) : glm::vec3(0);
    for (size_t index = 0; index < request->_listFlyImage.size(); ++index) {
        const engine::Ref<engine::Image>& copy = request->_listFlyImage[index];
        // Makes the copy opaque, whatever alpha its source icon had. An error is only logged,
        // since a copy that is not launched would keep the request's count from reaching its
        // total.
        try {
            copy->SetColor({copy->Color().x, copy->Color().y, copy->Color().z, 1});
        } catch (const std::exception& error) {
            engine::Log::Error(error.what());
        }
        if (!hasTarget) AttachEffect(copy, "FlyCoin_1");
        const Flight flight = hasTarget ? TargetFlight(copy, targetPoint) : CounterFlight(copy);
        // Example: a cash icon and an item icon give three copies, launched at 0, 0.1 and 0.2
        // seconds; the last one lands at 1.2 and is finished at about 1.7.
        Launch(request, copy, flight, static_cast<float>(index) * kLaunchInterval);
    }
}

// Reads where the counters and the profile tab are at this opening. A point whose window is not
// there keeps its earlier value, which is zero at first.
void UIAnimationController::TakeLandingPoints() {
    UIManager& windows = *UIManager::Instance();
    const UIRoot* root = UIRoot::Instance().Get();
    const auto top = windows.GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
    if (top && root && root->mUICamera) {
        _posCashTarget = InRootSpace(top->IconCash);
        _posGemTarget = InRootSpace(top->IconDiamond);
        _posEnergyTarget = InRootSpace(top->IconKey);
    }
    const auto bottom = windows.GetUIWindow<UILobbyBottomController>(UILobbyBottomController::kWindowName);
    if (bottom) _posItemTarget = InRootSpace(bottom->BtnOwn);
}

// Accepts a name only if the whole of it is a number that fits an int: "1002" gives 1002, while
// "1002(Clone)", an empty name or too many digits give 0.
int UIAnimationController::RewardId(const engine::Ref<engine::SceneObject>& object) {
    const std::string& name = object->Name();
    int id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    return error == std::errc() && end == name.data() + name.size() ? id : 0;
}

bool UIAnimationController::IsCurrency(int id) {
    return id == kEnergy || id == kCash || id == kGem;
}

// A currency icon yields two small copies with the stock picture, any other icon one larger copy
// with its own picture.
void UIAnimationController::MakeCopies(const engine::Ref<engine::SceneObject>& icon, FlyRequest& request) {
    const int id = RewardId(icon);
    const bool currency = IsCurrency(id);
    const std::shared_ptr<engine::Sprite> picture = id == kEnergy ? _energyRes : id == kCash ? _cashRes : _gemRes;
    const glm::vec3 world = icon->GetTransform()->Position();
    for (int made = 0; made < (currency ? 2 : 1); ++made) {
        const engine::Ref<engine::SceneObject> clone = engine::Instantiate(icon, GetTransform(), false);
        const engine::Ref<engine::Transform> transform = clone->GetTransform();
        transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
        transform->SetLocalScale(glm::vec3(1));
        transform->SetLocalPosition({world.x, world.y, 0});
        // RewardId reads this name again for the route and the shrinking, so the clone must carry
        // exactly the icon's name.
        clone->SetName(icon->Name());
        const engine::Ref<engine::Image> copy = clone->GetComponent<engine::Image>();
        if (!copy) {
            engine::DestroyImmediate(clone);
            continue;
        }
        if (currency) copy->SetSprite(picture);
        if (const auto rect = engine::RectTransform::Of(clone)) rect->SetSizeDelta(currency ? currencySize : itemSize);
        request._listFlyImage.push_back(copy);
    }
}

// The start is relative to the copy's place, while the middle and landing points are fixed
// positions. For example, a cash copy at (10, 50, 0) starts at (10, 30, 0), passes (206, 381, 0)
// and lands on _posCashTarget.
UIAnimationController::Flight UIAnimationController::CounterFlight(const engine::Ref<engine::Image>& copy) const {
    const int id = RewardId(copy->GetSceneObject());
    const glm::vec3 place = copy->GetSceneObject()->GetTransform()->LocalPosition();
    if (id == kEnergy) return {place + kCurrencyStartOffset, {0, 381, 0}, _posEnergyTarget, 200001};
    if (id == kCash) return {place + kCurrencyStartOffset, {206, 381, 0}, _posCashTarget, 200002};
    if (id == kGem) return {place + kCurrencyStartOffset, {100, 381, 0}, _posGemTarget, 200003};
    return TargetFlight(copy, _posItemTarget);
}

UIAnimationController::Flight UIAnimationController::TargetFlight(const engine::Ref<engine::Image>& copy,
                                                                  const glm::vec3& landing) {
    const glm::vec3 place = copy->GetSceneObject()->GetTransform()->LocalPosition();
    const int x = engine::Random::Range(-66, 66);
    const int y = engine::Random::Range(57, 300);
    return {place + kItemStartOffset, {static_cast<float>(x), static_cast<float>(-y), 0}, landing, kItemSound};
}

void UIAnimationController::Launch(const std::shared_ptr<FlyRequest>& request, const engine::Ref<engine::Image>& copy,
                                   const Flight& flight, float delay) {
    const engine::Ref<engine::Transform> transform = copy->GetSceneObject()->GetTransform();
    const std::vector<glm::vec3> path{flight.start,  flight.start + glm::vec3(0, 1, 0), flight.start,
                                      flight.start + glm::vec3(70, 0, 0), flight.middle, flight.landing};
    // The callback keeps the request alive but refers to the window only through SelfRef, so a
    // landing after the window is gone does nothing.
    engine::Tweens::LocalPath(transform, path, kFlightSeconds)
        ->SetDelay(delay)
        .OnComplete([self = SelfRef<UIAnimationController>(), request, copy, sound = flight.sound] {
            if (self) self->Landed(request, copy, sound);
        });
    if (!IsCurrency(RewardId(copy->GetSceneObject()))) engine::Tweens::Scale(transform, {0.5f, 0.5f, 1}, kFlightSeconds);
}

void UIAnimationController::Landed(const std::shared_ptr<FlyRequest>& request, const engine::Ref<engine::Image>& copy,
                                   int sound) {
    // A failing sound must not stop the landing, because FinishCopy below is what moves the
    // request's count on.
    try {
        if (AudioSubSystem* audio = AudioSubSystem::Instance) audio->PlaySound(sound, 1);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("play sound error : ") + error.what());
    }
    AttachEffect(copy, "FlyCoin_2");
    StartRoutine(FinishCopy(request, copy));
}

// The parameters are taken by value because the routine goes on using them after the wait, when
// the caller's references may be gone.
engine::Routine UIAnimationController::FinishCopy(std::shared_ptr<FlyRequest> request, engine::Ref<engine::Image> copy) {
    co_await engine::Seconds{kFinishSeconds};
    // Exactly one copy, the last, brings the count to the total and finishes the request. copy is
    // tested afterwards because closing the window may already have destroyed it.
    if (++request->_flyFinishedCount == request->_listFlyImage.size()) FinishRequest(request);
    if (copy) engine::Destroy(copy->GetSceneObject());
}

// The request leaves _requests before the close, so that OnDestroy cannot clear its completion,
// which is still to be called on the last line.
void UIAnimationController::FinishRequest(const std::shared_ptr<FlyRequest>& request) {
    std::erase(_requests, request);
    if (_requests.empty()) CloseWindowWithinUIMgr(true);
    if (request->_playAnimFinish) request->_playAnimFinish();
}

// Moves the requests out first, since the close can lead to OnDestroy, which would empty the
// completions still to be called here.
void UIAnimationController::Close() {
    const std::vector<std::shared_ptr<FlyRequest>> flying = std::move(_requests);
    _requests.clear();
    CloseWindowWithinUIMgr(true);
    for (const std::shared_ptr<FlyRequest>& request : flying) {
        if (request->_playAnimFinish) request->_playAnimFinish();
    }
}

// Pending tweens and routines share ownership of the requests, so emptying the list alone would
// not release what the completions hold.
void UIAnimationController::OnDestroy() {
    for (const std::shared_ptr<FlyRequest>& request : _requests) request->_playAnimFinish = nullptr;
    _requests.clear();
}

// Hangs the effect under the copy, so that it travels with it and is destroyed with it; a missing
// effect is skipped and the flight goes on.
void UIAnimationController::AttachEffect(const engine::Ref<engine::Image>& copy, const std::string& effectName) {
    const std::shared_ptr<engine::Template> effect = Global::LoadRes<engine::Template>(effectName);
    if (!effect || !copy) return;
    const engine::Ref<engine::SceneObject> made = effect->Instantiate(copy->GetSceneObject()->GetTransform());
    if (!made) return;
    const engine::Ref<engine::Transform> transform = made->GetTransform();
    transform->SetLocalPosition(glm::vec3(0));
    transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
    transform->SetLocalScale(glm::vec3(1));
}
