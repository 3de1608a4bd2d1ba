/*
 * Plays the game as a user would, by screen taps, drags, typed text and the back key, while the
 * engine runs frame by frame on simulated time. Most actions wait through PlayUntil until the
 * target can be reached, mark the request log, and only then act, so that WaitForRequest can tell
 * new requests from old ones. Objects are named by paths that Find resolves afresh on every check,
 * because windows come and go between frames. A failed step carries the last obstacle seen and,
 * through Fail, the window stack and the latest requests.
 */
#include "support/ScriptedPlayer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <sstream>
#include <variant>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/services/LocalNativeBridge.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/guide/UIGuideController.h"
#include "ui/window/UIManager.h"

namespace testsupport {
namespace {

// Describe indexes this table with the numeric value of a window's layer, so the entries must stay
// in the order of UIWindowLayer and cover each of its values.
constexpr const char* kLayerNames[] = {"None",         "Normal", "Email", "MainBottomBar", "MainTopBar", "TipsHasGuide",
                                       "Guide",        "Tips",   "Effect", "Waiting",      "Debug",      "Max"};

// Looked up on each call and not kept, since a scene change can replace the manager. The result is
// null while no manager is active, which callers have to check.
engine::Ref<UIManager> WindowManager() {
    return engine::FindFirstActive<UIManager>();
}

engine::Ref<UIWindow> CachedWindow(const std::string& name) {
    const engine::Ref<UIManager> manager = WindowManager();
    return manager ? manager->GetUIWindow<UIWindow>(name) : engine::Ref<UIWindow>();
}

// Being known to the manager is not enough: a window can stay cached after it closes, or be
// flagged open under an inactive parent. Both count as not open here.
bool IsOpen(const std::string& name) {
    const engine::Ref<UIWindow> window = CachedWindow(name);
    return window && window->mIsOpen && window->GetSceneObject()->ActiveInHierarchy();
}

// Empty parts are dropped, so "/Shop//Buy/" gives the same two parts as "Shop/Buy", and an empty
// path gives none.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream stream(path);
    for (std::string part; std::getline(stream, part, '/');) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// "Name[2]" is the third child called "Name"; "Name" the first.
engine::Ref<engine::Transform> ChildNamed(const engine::Ref<engine::Transform>& parent, std::string part) {
    int wanted = 0;
    // For "Name[2]" the digits between the brackets are read into `wanted` and the name is cut
    // back to "Name". The number has to fill the brackets completely: "Name[]" and "Name[2x]" find
    // nothing. Without a closing bracket at the end the whole part is taken as a plain name.
    if (const size_t open = part.rfind('['); open != std::string::npos && part.back() == ']') {
        const auto [end, error] = std::from_chars(part.data() + open + 1, part.data() + part.size() - 1, wanted);
        if (error != std::errc() || end != part.data() + part.size() - 1) return {};
        part.resize(open);
    }
    for (int index = 0; index < parent->ChildCount(); ++index) {
        const engine::Ref<engine::Transform> child = parent->GetChild(index);
        // The count goes down only on children whose name matches, because && skips the decrement
        // for the others. With `wanted` at 2, the first match leaves 1, the second leaves 0 and
        // the third is returned.
        if (child->Name() == part && wanted-- == 0) return child;
    }
    return {};
}

// A window known to the manager wins over a scene root of the same name, wherever it hangs in the
// scene and even while it is closed. Only the exact name counts; an index in brackets is not
// understood here.
engine::Ref<engine::SceneObject> RootNamed(const std::string& name) {
    if (const engine::Ref<UIWindow> window = CachedWindow(name)) return window->GetSceneObject();
    for (const engine::Ref<engine::SceneObject>& root : engine::SceneManager::GetRootSceneObjects()) {
        if (root->Name() == name) return root;
    }
    return {};
}

// The nearest object from `object` upwards with an active, enabled component of type T.
template <class T>
engine::Ref<engine::SceneObject> NearestWith(const engine::Ref<engine::SceneObject>& object) {
    if (!object) return {};
    for (engine::Ref<engine::Transform> t = object->GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetSceneObject()->AllComponents()) {
            // The cast tests the component's real type, so T may be a handler class that a
            // component implements beside its own base. Disabled components are passed over and
            // the search goes on upwards.
            if (dynamic_cast<T*>(component.Get()) && component->IsActiveAndEnabled()) return t->GetSceneObject();
        }
    }
    return {};
}

// What a press on `object` reaches: the nearest click receiver, else the nearest control (a slider or an
// input field takes the pointer without a click).
engine::Ref<engine::SceneObject> ClickReceiverOf(const engine::Ref<engine::SceneObject>& object) {
    if (const auto receiver = NearestWith<engine::PointerClickHandler>(object)) return receiver;
    return NearestWith<engine::Selectable>(object);
}

std::string PointText(const glm::vec2& point) {
    return "(" + std::to_string(static_cast<int>(point.x)) + ", " + std::to_string(static_cast<int>(point.y)) + ")";
}

// The lower edges belong to the screen and the upper ones do not: on a screen 100 wide, x = 0 and
// x = 99.5 are on it, x = 100 is off.
bool OnScreen(const glm::vec2& point) {
    return point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(engine::Screen::width()) &&
           point.y < static_cast<float>(engine::Screen::height());
}

// A scroll view without a viewport of its own is measured by its own rectangle.
engine::Ref<engine::RectTransform> ViewOf(const engine::ScrollRect& scroll) {
    return scroll.Viewport() ? scroll.Viewport() : engine::RectTransform::Of(scroll.GetSceneObject());
}

// The first scroll view whose content holds `target` and whose viewport does not hold `point`; null when
// every one does.
engine::Ref<engine::SceneObject> ScrollViewHiding(const engine::Ref<engine::SceneObject>& target,
                                                  const glm::vec2& point) {
    for (engine::Ref<engine::Transform> t = target->GetTransform()->Parent(); t; t = t->Parent()) {
        const auto scroll = t->GetSceneObject()->GetComponent<engine::ScrollRect>();
        if (!scroll || !scroll->IsActiveAndEnabled() || !scroll->Content()) continue;
        const engine::Ref<engine::Transform> content = scroll->Content()->GetTransform();
        // Only what lies in the content moves and is clipped. A scrollbar beside the content is a
        // child of the scroll view too, but must not be reported as hidden by it.
        if (target->GetTransform() != content && !target->GetTransform()->IsChildOf(*content)) continue;
        // A view that holds the point does not end the search, since with nested views an outer
        // one may still hide the target.
        if (!engine::RectTransformUtility::RectangleContainsScreenPoint(*ViewOf(*scroll), point))
            return t->GetSceneObject();
    }
    return {};
}

// Goes depth first and shares `found` through the whole recursion, so the first accepted text ends
// the search in the remaining branches as well. An inactive object cuts off everything below it.
void VisitActiveTexts(const engine::Ref<engine::Transform>& transform,
                      const std::function<bool(const engine::Text&)>& visit, bool& found) {
    if (found || !transform->GetSceneObject()->ActiveInHierarchy()) return;
    for (const auto& text : transform->GetSceneObject()->GetComponents<engine::Text>()) {
        if (text->IsActiveAndEnabled() && visit(*text)) {
            found = true;
            return;
        }
    }
    for (int index = 0; index < transform->ChildCount(); ++index) VisitActiveTexts(transform->GetChild(index), visit, found);
}

std::optional<int64_t> NumberAt(const std::string& path) {
    const engine::Ref<engine::SceneObject> object = ScriptedPlayer::Find(path);
    const engine::Ref<engine::Text> text = object ? object->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    if (!text) return std::nullopt;
    const std::string& shown = text->GetText();
    int64_t value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    // The number has to make up the whole text: "1200" is read, while "1,200" stops at the comma
    // and gives no value, as does an empty text.
    if (error != std::errc() || end != shown.data() + shown.size()) return std::nullopt;
    return value;
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(engine::Engine& engine, RequestLog requests)
    : engine_(engine), requests_(std::move(requests)) {
    auto bridge = std::make_shared<engine::LocalNativeBridge>();
    // The script captures copies of the two pointers instead of `this`, so a dialog request never
    // reaches into the player itself. It keeps the seventh argument, the name of the object to be
    // answered, for AnswerPrivacy; a call with fewer arguments, or with no string there, throws.
    bridge->SetScript("popupPrivacy", [shown = privacyShown_, receiver = privacyReceiver_](const engine::NativeCall& call) {
        *receiver = std::get<std::string>(call.args.at(6));
        ++*shown;
        return engine::NativeValue{};
    });
    engine::NativeBridge::SetCurrent(std::move(bridge));
}

// The condition is tested before time moves, so one that already holds costs no clock step.
// Otherwise the engine clock advances by the same kFrameTime that the engine is given for the
// frame, which keeps time-outs and animations in step. Conditions often store what they saw in the
// caller's variables, for the failure message.
bool ScriptedPlayer::PlayUntil(const std::function<bool()>& done, int maxFrames) {
    return engine_.RunUntil(
        [&] {
            if (done()) return true;
            engine::Clock::Advance(
                std::chrono::duration_cast<engine::Clock::Duration>(std::chrono::duration<float>(kFrameTime)));
            return false;
        },
        maxFrames, kFrameTime);
}

ScriptedPlayer::Step ScriptedPlayer::WaitForWindow(const std::string& name, int maxFrames) {
    if (PlayUntil([&] { return IsOpen(name); }, maxFrames)) return ::testing::AssertionSuccess();
    return Fail("window \"" + name + "\" did not open");
}

ScriptedPlayer::Step ScriptedPlayer::WaitForWindowGone(const std::string& name, int maxFrames) {
    // A window that never opened counts as gone, so this succeeds at once if it is called too
    // early. Wait for the window to open first when the closing itself matters.
    if (PlayUntil([&] { return !IsOpen(name); }, maxFrames)) return ::testing::AssertionSuccess();
    return Fail("window \"" + name + "\" stayed open");
}

// A part of a text is enough: waiting for "Level" is met by "Level 12". All scene roots are
// searched again on each check.
ScriptedPlayer::Step ScriptedPlayer::WaitForText(const std::string& text, int maxFrames) {
    const auto shown = [&] {
        bool found = false;
        for (const engine::Ref<engine::SceneObject>& root : engine::SceneManager::GetRootSceneObjects()) {
            VisitActiveTexts(root->GetTransform(),
                             [&](const engine::Text& candidate) { return candidate.GetText().find(text) != std::string::npos; },
                             found);
        }
        return found;
    };
    if (PlayUntil(shown, maxFrames)) return ::testing::AssertionSuccess();
    return Fail("no text showed \"" + text + "\"");
}

ScriptedPlayer::Step ScriptedPlayer::WaitForRequest(const std::string& type, int maxFrames) {
    size_t found = 0;
    const auto arrived = [&] {
        const std::vector<std::string> requests = Requests();
        // The search starts behind both the last mark and the last request of this type already
        // waited for. With the log A, B, A and the mark at 0, the first wait for A takes index 0,
        // the second index 2, and a third needs a new entry. The position is kept per type, so B
        // can still be waited for after the second A. An unknown type starts at 0.
        for (size_t index = std::max(requestMark_, nextRequest_[type]); index < requests.size(); ++index) {
            if (requests[index] != type) continue;
            found = index;
            return true;
        }
        return false;
    };
    if (!PlayUntil(arrived, maxFrames)) return Fail("no further request " + type + " reached the server since the last tap");
    nextRequest_[type] = found + 1;
    return ::testing::AssertionSuccess();
}

// Both positions are indexes into the log. Kept across a change of log, they would make
// WaitForRequest skip the first entries of the new one.
void ScriptedPlayer::SetRequestLog(RequestLog requests) {
    requests_ = std::move(requests);
    requestMark_ = 0;
    nextRequest_.clear();
}

// Without a log the list is empty, so WaitForRequest runs through its frames and then fails.
std::vector<std::string> ScriptedPlayer::Requests() const {
    return requests_ ? requests_() : std::vector<std::string>{};
}

ScriptedPlayer::Step ScriptedPlayer::Tap(const std::string& path, int maxFrames) {
    return TapWhenReady(path, [&] { return Find(path); }, &WhyNotTappable, maxFrames);
}

// The obstacle function returns the reason as text, and an empty text means ready. `why` is
// written anew on each check, so after a time-out it holds the last obstacle and not the first.
ScriptedPlayer::Step ScriptedPlayer::WaitUntilTappable(const std::string& what, const Finder& find, Obstacle whyNot,
                                                       int maxFrames) {
    std::string why;
    const bool ready = PlayUntil(
        [&] {
            const engine::Ref<engine::SceneObject> target = find();
            why = target ? whyNot(target) : "it does not exist";
            return why.empty();
        },
        maxFrames);
    if (!ready) return Fail("cannot tap " + what + ": " + why);
    // The mark is set before the caller acts, so that a request sent during the click itself still
    // lies behind the mark.
    MarkRequests();
    return ::testing::AssertionSuccess();
}

ScriptedPlayer::Step ScriptedPlayer::TapWhenReady(const std::string& what, const Finder& find, Obstacle whyNot,
                                                  int maxFrames) {
    if (Step ready = WaitUntilTappable(what, find, whyNot, maxFrames); !ready) return ready;
    // The object is looked up again because the wait hands back no reference. A click that reaches
    // no receiver is a failure of its own, even though the checks before it passed.
    if (!engine::EventSystem::Click(ScreenPointOf(find()))) return Fail("the tap on " + what + " delivered no click");
    return ::testing::AssertionSuccess();
}

// Runs no frames and sets no request mark, so the target must be tappable already, and a later
// WaitForRequest still counts from the earlier mark. Its failures come without the report that
// Fail adds.
ScriptedPlayer::Step ScriptedPlayer::TapNow(const engine::Ref<engine::SceneObject>& target) {
    const std::string why = target ? WhyNotTappable(target) : "it does not exist";
    if (!why.empty()) return ::testing::AssertionFailure() << "cannot tap " << (target ? PathOf(target) : "") << ": " << why;
    if (!engine::EventSystem::Click(ScreenPointOf(target)))
        return ::testing::AssertionFailure() << "the tap on " << PathOf(target) << " delivered no click";
    return ::testing::AssertionSuccess();
}

ScriptedPlayer::Step ScriptedPlayer::FollowGuide(int maxFrames, const std::string& cell) {
    // Gives the guide only once its window is open, it has a target and its hole is active. A
    // guide window between two steps can be open without these, and a tap then would go astray.
    const auto guide = [] {
        if (!IsOpen(UIGuideController::kWindowName)) return engine::Ref<UIGuideController>();
        const auto open = CachedWindow(UIGuideController::kWindowName).As<UIGuideController>();
        const bool holed = open && open->_targetObj && open->Hole && open->Hole->ActiveInHierarchy();
        return holed ? open : engine::Ref<UIGuideController>();
    };
    if (!PlayUntil([&] { return static_cast<bool>(guide()); }, maxFrames)) return Fail("no guide pointed at a target");
    // The path is taken once, for the messages only; the place to tap is worked out again on each
    // check.
    const std::string target = PathOf(guide()->_targetObj);
    // The hole's own rectangle: its centre is where the player taps.
    const auto point = [&] {
        const auto open = guide();
        if (!open) return engine::Ref<engine::SceneObject>();
        // Without a cell the tap goes to the centre of the hole. With one it goes to that child of
        // the target, which helps when the hole covers a list of which one entry is wanted. If the
        // guide closes meanwhile, the result is null and reads as "it does not exist".
        if (cell.empty()) return open->Hole;
        const auto found = open->_targetObj->GetTransform()->Find(cell);
        return found ? found->GetSceneObject() : engine::Ref<engine::SceneObject>();
    };
    const std::string what = cell.empty() ? "the hole over the guide's target " + target
                                          : "the cell " + cell + " of the guide's target " + target;
    // The usual check would ask whether the hole itself takes the click. Here the click has to
    // pass through to what lies beneath, so a different obstacle function is used.
    return TapWhenReady(what, point, &WhyNothingUnderTheHole, maxFrames);
}

bool ScriptedPlayer::WaitForInput(int maxFrames) {
    return PlayUntil([] { return engine::EventSystem::InputEnabled(); }, maxFrames);
}

// Success means that the key was pressed, not that a window reacted to it; follow with
// WaitForWindowGone or a similar wait.
ScriptedPlayer::Step ScriptedPlayer::Back(int maxFrames) {
    if (!WaitForInput(maxFrames)) return Fail("cannot press back: input is switched off");
    MarkRequests();
    engine::Input::PressBackKey();
    return ::testing::AssertionSuccess();
}

ScriptedPlayer::Step ScriptedPlayer::TapAt(const glm::vec2& point, int maxFrames) {
    const std::string where = PointText(point);
    // The screen test comes before the wait for input, so a bad point fails at once without
    // playing a frame.
    if (!OnScreen(point)) return Fail("cannot tap at " + where + ": it is off the screen");
    if (!WaitForInput(maxFrames)) return Fail("cannot tap at " + where + ": input is switched off");
    MarkRequests();
    // The result is ignored on purpose of this call: a bare point names no target, so a tap that
    // hits nothing is still a success.
    engine::EventSystem::Click(point);
    return ::testing::AssertionSuccess();
}

namespace {

engine::Ref<engine::ScrollRect> ScrollViewOf(const engine::Ref<engine::SceneObject>& object) {
    const engine::Ref<engine::SceneObject> view = NearestWith<engine::ScrollRect>(object);
    return view ? view->GetComponent<engine::ScrollRect>() : engine::Ref<engine::ScrollRect>();
}

// Why a drag on the scroll view would not reach it; empty when it would.
std::string WhyNotScrollable(const engine::Ref<engine::ScrollRect>& scroll) {
    if (!scroll) return "it lies in no scroll view";
    if (!scroll->Content()) return "its scroll view has no content";
    if (!engine::EventSystem::InputEnabled()) return "input is switched off";
    // The test uses the centre of the view and not the object named by the caller, which may well
    // be scrolled out of sight.
    const glm::vec2 point = ScriptedPlayer::ScreenPointOf(ViewOf(*scroll)->GetSceneObject());
    if (!OnScreen(point)) return "its view's centre is off the screen";
    const auto hits = engine::EventSystem::RaycastAll(point);
    const engine::Ref<engine::Transform> view = scroll->GetTransform();
    // The frontmost hit must be the scroll view or something inside it. A window or mask lying
    // over the view takes the drag, and its path goes into the message.
    if (hits.empty() || (hits.front().object->GetTransform() != view &&
                         !hits.front().object->GetTransform()->IsChildOf(*view)))
        return "the drag goes to " + (hits.empty() ? std::string("nothing") : ScriptedPlayer::PathOf(hits.front().object));
    return "";
}

// Moves the content by `delta` on the axes the view scrolls, no further than keeps the view covered.
void Drag(engine::ScrollRect& scroll, const glm::vec2& delta) {
    const auto content = scroll.Content()->GetWorldCorners();
    const auto view = ViewOf(scroll)->GetWorldCorners();
    glm::vec2 shift(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        const bool scrolls = axis == 0 ? scroll.horizontal : scroll.vertical;
        // Corners 0 and 2 are opposite, the low and the high one. For a view from 0 to 100 and
        // content from 0 to 300, `low` is 100 - 300 = -200 and `high` is 0, so a delta of -250
        // becomes -200 and one of 50 becomes 0.
        const float low = view[2][axis] - content[2][axis];
        const float high = view[0][axis] - content[0][axis];
        // Content smaller than the view gives low > high: 0 to 60 in a view of 0 to 100 gives 40
        // and 0. Such an axis stays put, and std::clamp must not be called with crossed limits.
        if (scrolls && low <= high) shift[axis] = std::clamp(delta[axis], low, high);
    }
    // A drag that moves nothing raises no change event. After a real move the event is raised by
    // hand, so that listeners learn of the new position.
    if (shift == glm::vec2(0, 0)) return;
    scroll.Content()->SetAnchoredPosition(scroll.Content()->AnchoredPosition() + shift);
    scroll.onValueChanged.Raise(scroll.NormalizedPosition());
}

// What the object shows: a toggle "on" or "off", an input field's or a text's text.
std::optional<std::string> ShownBy(const engine::Ref<engine::SceneObject>& object) {
    if (!object) return std::nullopt;
    if (const auto toggle = object->GetComponent<engine::Toggle>()) return toggle->IsOn() ? "on" : "off";
    if (const auto field = object->GetComponent<engine::InputField>()) return field->GetText();
    if (const auto text = object->GetComponent<engine::Text>()) return text->GetText();
    return std::nullopt;
}

void DescribeTree(const engine::Ref<engine::Transform>& transform, int depth, std::string& out) {
    const auto object = transform->GetSceneObject();
    // The mark tells whether the object itself is switched off. Children of an inactive parent
    // carry no mark of their own unless they are switched off too.
    out += std::string(2 * depth, ' ') + transform->Name() + (object->ActiveSelf() ? "" : " (inactive)");
    if (const auto shown = ShownBy(object)) out += " \"" + *shown + "\"";
    out += "\n";
    for (int index = 0; index < transform->ChildCount(); ++index) DescribeTree(transform->GetChild(index), depth + 1, out);
}

}  // namespace

ScriptedPlayer::Step ScriptedPlayer::Scroll(const std::string& path, const glm::vec2& delta, int maxFrames) {
    std::string why;
    const bool ready = PlayUntil(
        [&] {
            const engine::Ref<engine::SceneObject> object = Find(path);
            why = !object ? "it does not exist" : !object->ActiveInHierarchy() ? "it is inactive"
                                                                                : WhyNotScrollable(ScrollViewOf(object));
            return why.empty();
        },
        maxFrames);
    if (!ready) return Fail("cannot scroll " + path + ": " + why);
    MarkRequests();
    // Listeners may send requests during the drag, hence the mark before it. The step also
    // succeeds when the content is already at its end and does not move.
    Drag(*ScrollViewOf(Find(path)), delta);
    return ::testing::AssertionSuccess();
}

ScriptedPlayer::Step ScriptedPlayer::Type(const std::string& path, const std::string& text, int maxFrames) {
    // The field has to be reachable by a tap, as it would be for a user, but no tap is sent: the
    // text goes straight to the component. The wait also sets the request mark.
    if (Step ready = WaitUntilTappable(path, [&] { return Find(path); }, &WhyNotTappable, maxFrames); !ready)
        return ready;
    const engine::Ref<engine::SceneObject> object = Find(path);
    const auto field = object->GetComponent<engine::InputField>();
    if (!field) return Fail("cannot type into " + path + ": it is no input field");
    field->Type(text);
    return ::testing::AssertionSuccess();
}

ScriptedPlayer::Step ScriptedPlayer::Expect(const std::string& path, const std::string& value, int maxFrames) {
    std::optional<std::string> shown;
    // Each check stores what it saw, so the message quotes the last value. A missing object never
    // equals `value`, not even an empty one.
    if (PlayUntil([&] { return (shown = ShownBy(Find(path))) == value; }, maxFrames)) return ::testing::AssertionSuccess();
    return Fail(path + (shown ? " shows \"" + *shown + "\"" : " shows nothing") + ", not \"" + value + "\"");
}

ScriptedPlayer::Step ScriptedPlayer::ExpectTopBar(const std::string& number, int64_t value, int maxFrames) {
    // Pointers to members tie each name to its field, so one comparison serves all three. An
    // unknown name fails at once, without playing frames.
    const std::map<std::string, int64_t TopBar::*> numbers{
        {"cash", &TopBar::cash}, {"gems", &TopBar::gems}, {"energy", &TopBar::energy}};
    const auto field = numbers.find(number);
    if (field == numbers.end()) return Fail("the top bar shows no " + number);
    std::optional<TopBar> shown;
    // The assignment has to come first: && keeps the field from being read while there are no
    // numbers.
    if (PlayUntil([&] { return (shown = TopBarNumbers()) && (*shown).*field->second == value; }, maxFrames))
        return ::testing::AssertionSuccess();
    if (!shown) return Fail("the top bar is not open");
    return Fail("the top bar shows " + number + " " + std::to_string((*shown).*field->second) + ", not " +
                std::to_string(value));
}

std::optional<std::string> ScriptedPlayer::Tree(const std::string& path) {
    const engine::Ref<engine::SceneObject> object = Find(path);
    if (!object) return std::nullopt;
    std::string out;
    DescribeTree(object->GetTransform(), 0, out);
    return out;
}

ScriptedPlayer::Step ScriptedPlayer::AnswerPrivacy(bool agree, int maxFrames) {
    const int before = PrivacyShownCount();
    // A dialog that has already shown is answered without waiting. The count is not reset here, so
    // later calls do not wait for another showing.
    if (before == 0 && !PlayUntil([&] { return PrivacyShownCount() > 0; }, maxFrames)) {
        return Fail("the privacy dialog did not show");
    }
    MarkRequests();
    engine::Input::SendMessage(*privacyReceiver_, agree ? "OnPrivacyAccepted" : "OnPrivacyRefused", "");
    return ::testing::AssertionSuccess();
}

std::optional<std::string> ScriptedPlayer::TextAt(const std::string& path) const {
    const engine::Ref<engine::SceneObject> object = Find(path);
    const engine::Ref<engine::Text> text = object ? object->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    if (!text) return std::nullopt;
    return text->GetText();
}

std::vector<ScriptedPlayer::Window> ScriptedPlayer::WindowStack() {
    std::vector<Window> stack;
    const engine::Ref<UIManager> manager = WindowManager();
    if (!manager) return stack;
    // Follows the manager's own order, layer by layer. Hidden windows are kept in the list with
    // `open` false, and empty entries are skipped.
    for (const auto& [layer, windows] : manager->_layerList) {
        for (const engine::Ref<UIWindow>& window : windows) {
            if (window) stack.push_back({window->mWindowName, static_cast<UIWindowLayer>(layer), window->mIsOpen});
        }
    }
    return stack;
}

std::optional<ScriptedPlayer::TopBar> ScriptedPlayer::TopBarNumbers() {
    if (!IsOpen("UILobbyTop")) return std::nullopt;
    const auto energy = NumberAt("UILobbyTop/Top/BtnKey/Text");
    const auto cash = NumberAt("UILobbyTop/Top/BtnCash/Text");
    const auto gems = NumberAt("UILobbyTop/Top/Btndiamond/Text");
    // All or nothing: while one text is missing or is no plain number, there is no result, so
    // callers never see a half-filled bar.
    if (!energy || !cash || !gems) return std::nullopt;
    // The values are given by position, so their order has to match the order of the fields in
    // TopBar.
    return TopBar{*energy, *cash, *gems};
}

engine::Ref<engine::SceneObject> ScriptedPlayer::Find(const std::string& path) {
    const std::vector<std::string> parts = Split(path);
    std::vector<std::string> rootNames;
    // Builds the possible root names, each one part longer: "A/B/C" gives "A", "A/B" and "A/B/C".
    for (const std::string& part : parts) rootNames.push_back(rootNames.empty() ? part : rootNames.back() + "/" + part);
    // The longest name is tried first, because a window's name may itself contain slashes. With a
    // window "UI/Shop", the path "UI/Shop/Buy" fails as a whole, then finds the window and looks
    // for its child "Buy". The first root found decides: if the rest of the path does not resolve
    // below it, no shorter root is tried.
    for (size_t rootParts = parts.size(); rootParts > 0; --rootParts) {
        const engine::Ref<engine::SceneObject> root = RootNamed(rootNames[rootParts - 1]);
        if (!root) continue;
        engine::Ref<engine::Transform> at = root->GetTransform();
        for (size_t index = rootParts; at && index < parts.size(); ++index) at = ChildNamed(at, parts[index]);
        return at ? at->GetSceneObject() : engine::Ref<engine::SceneObject>();
    }
    return {};
}

glm::vec2 ScriptedPlayer::ScreenPointOf(const engine::Ref<engine::SceneObject>& object) {
    return ScreenPointAt(object, {0.5f, 0.5f});
}

glm::vec2 ScriptedPlayer::ScreenPointAt(const engine::Ref<engine::SceneObject>& object, const glm::vec2& fraction) {
    const engine::Ref<engine::RectTransform> rect = engine::RectTransform::Of(object);
    glm::vec3 centre = object->GetTransform()->Position();
    if (rect) {
        const auto corners = rect->GetWorldCorners();
        // The fraction runs from corner 0 to the opposite corner 2: (0, 0) is the first, (1, 1)
        // the second and (0.5, 0.5) the centre. An object without a rectangle is taken at its
        // position.
        centre = corners[0] + (corners[2] - corners[0]) * glm::vec3(fraction, 0.5f);
    }
    const engine::Ref<engine::Canvas> nearest = engine::Canvas::NearestCanvas(*object->GetTransform());
    if (!nearest) return {centre.x, centre.y};
    const engine::Ref<engine::Canvas> root = nearest->RootCanvas();
    const engine::Ref<engine::RectTransform> rootRect = engine::RectTransform::Of(root->GetSceneObject());
    const glm::vec2 pivot = rootRect ? rootRect->Pivot() : glm::vec2(0.5f, 0.5f);
    const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    // The point is relative to the root canvas's pivot, and adding the pivot's share of the screen
    // moves the origin to the lower left corner. On a screen 1000 wide with a pivot of 0.5, a
    // local x of -200 becomes 300. Objects outside any canvas keep their world x and y.
    return glm::vec2(root->GetTransform()->InverseTransformPoint(centre)) + screen * pivot;
}

// Puts each parent's name in front while climbing. Siblings of the same name get the same path, as
// no index is added.
std::string ScriptedPlayer::PathOf(const engine::Ref<engine::SceneObject>& object) {
    std::string path;
    for (engine::Ref<engine::Transform> t = object->GetTransform(); t; t = t->Parent()) {
        path = path.empty() ? t->Name() : t->Name() + "/" + path;
    }
    return path;
}

std::string ScriptedPlayer::WhyNotTappable(const engine::Ref<engine::SceneObject>& target) {
    if (!target->ActiveInHierarchy()) return "it is inactive";
    if (!engine::EventSystem::InputEnabled()) return "input is switched off";
    return WhyNotTappableAt(target, ScreenPointOf(target));
}

std::string ScriptedPlayer::WhyNotTappableAt(const engine::Ref<engine::SceneObject>& target, const glm::vec2& point) {
    const engine::Ref<engine::SceneObject> receiver = ClickReceiverOf(target);
    if (!receiver) return "nothing on it takes a click";
    const std::string where = " at " + PointText(point);
    if (!OnScreen(point)) return "its point" + where + " is off the screen";
    if (const auto view = ScrollViewHiding(target, point))
        return "its point" + where + " lies outside the viewport of " + PathOf(view);
    const auto hits = engine::EventSystem::RaycastAll(point);
    if (hits.empty()) return "nothing is hit" + where;
    // Receivers are compared, not objects: the frontmost hit on a button is often its label, whose
    // click still goes to the button. Any other receiver means that something covers the target.
    if (ClickReceiverOf(hits.front().object) != receiver)
        return "the tap" + where + " goes to " + PathOf(hits.front().object);
    return "";
}

std::string ScriptedPlayer::WhyNothingUnderTheHole(const engine::Ref<engine::SceneObject>& target) {
    if (!target->ActiveInHierarchy()) return "it is inactive";
    if (!engine::EventSystem::InputEnabled()) return "input is switched off";
    const glm::vec2 point = ScreenPointOf(target);
    if (!OnScreen(point))
        return "its point " + PointText(point) + " is off the screen";
    const auto hits = engine::EventSystem::RaycastAll(point);
    if (hits.empty()) return "nothing is hit at its point";
    const engine::Ref<engine::SceneObject> receiver = ClickReceiverOf(hits.front().object);
    if (!receiver) return "nothing under the hole takes a click (the tap goes to " + PathOf(hits.front().object) + ")";
    const engine::Ref<UIWindow> guide = CachedWindow(UIGuideController::kWindowName);
    // Any receiver will do except one inside the guide's own window, since a tap caught there does
    // not reach the control the guide points at.
    if (guide && receiver->GetTransform()->IsChildOf(*guide->GetSceneObject()->GetTransform()))
        return "the tap goes to the guide's own " + PathOf(receiver);
    return "";
}

std::string ScriptedPlayer::Describe(const std::vector<Window>& stack) {
    std::string text;
    for (const Window& window : stack) {
        text += "\n  " + window.name + " on " + kLayerNames[static_cast<int>(window.layer)] +
                (window.open ? " (open)" : " (hidden)");
    }
    return text.empty() ? "\n  (no windows)" : text;
}

std::string ScriptedPlayer::Report() const {
    std::string text = "window stack:" + Describe(WindowStack()) + "\nlast requests:";
    const std::vector<std::string> requests = Requests();
    // The comparison guards the unsigned subtraction, which would wrap round to a huge index for a
    // log shorter than the limit.
    const size_t first = requests.size() > kReportedRequests ? requests.size() - kReportedRequests : 0;
    for (size_t index = first; index < requests.size(); ++index) text += " " + requests[index];
    return requests.empty() ? text + " (none)" : text;
}

ScriptedPlayer::Step ScriptedPlayer::Fail(const std::string& what) const {
    return ::testing::AssertionFailure() << what << "\n" << Report();
}

}  // namespace testsupport
