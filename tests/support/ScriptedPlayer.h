#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "ui/window/UIWindowLayer.h"

namespace testsupport {

// A player of the running client, as a person on a phone plays it: it steps frames back to back (the
// wall clock moved with frame time), waits for what shows, taps objects at their screen point through
// the toolkit's hit test (so overlays, the input switch and the guide's hole decide what is hit) and
// answers the native privacy dialog. Every wait is bounded by a number of frames; a step that fails says
// why, with the window stack and the last requests the server received. Main thread only.
//
// Paths: "<window>/<child path>" below a window the window manager caches ("UILogin/BtnPlaygame"; a window
// name may hold "/" itself, the longest that names a window counts), or "<root object>/<child path>" below
// a scene root when no window has that name. A child name may end in "[n]" to take the n-th child of that
// name (from 0).
class ScriptedPlayer {
public:
    // The type names of the requests the server has received, in arrival order.
    using RequestLog = std::function<std::vector<std::string>()>;
    using Step = ::testing::AssertionResult;

    struct Window {
        std::string name;
        UIWindowLayer layer = UIWindowLayer::None;
        bool open = false;

        bool operator==(const Window&) const = default;
    };
    struct TopBar {
        int64_t energy = 0;
        int64_t cash = 0;
        int64_t gems = 0;

        bool operator==(const TopBar&) const = default;
    };

    static constexpr int kDefaultMaxFrames = 900;
    static constexpr size_t kReportedRequests = 12;

    // Makes a native bridge of its own current, which records the privacy dialog instead of answering it.
    // `engine` must outlive the player.
    ScriptedPlayer(engine::Engine& engine, RequestLog requests);

    // Frames of kFrameTime seconds, the wall clock moved by as much, until `done` holds; at most
    // `maxFrames` of them.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = kDefaultMaxFrames);

    // Until the window is open.
    Step WaitForWindow(const std::string& name, int maxFrames = kDefaultMaxFrames);
    // Until the window is closed or gone.
    Step WaitForWindowGone(const std::string& name, int maxFrames = kDefaultMaxFrames);
    // Until an active text anywhere shows `text` as part of it.
    Step WaitForText(const std::string& text, int maxFrames = kDefaultMaxFrames);
    // Until the server has received a request of `type` after the mark (the last tap, privacy answer or
    // MarkRequests) that no earlier wait took: a request that went out before the mark never counts.
    Step WaitForRequest(const std::string& type, int maxFrames = kDefaultMaxFrames);
    // Request waits from now on count only the requests that reach the server later.
    void MarkRequests() { requestMark_ = Requests().size(); }
    // Until the object at `path` is active and its screen point hits it, then taps there.
    Step Tap(const std::string& path, int maxFrames = kDefaultMaxFrames);
    // Taps the object at its screen point now, as Tap does once nothing covers it; fails with the reason
    // when the tap would not reach it. For screen tests that press a control as the player does.
    static Step TapNow(const engine::Ref<engine::SceneObject>& target);
    // Until the guide overlay is open over a target, then taps at the centre of its hole: whatever control
    // the hit test finds there takes the tap (the target may be a frame laid over the control it marks).
    // With `cell`, a path below the target (a cell of the list the guide points at), taps that cell's point
    // instead, once a control of it is hit there through the hole.
    Step FollowGuide(int maxFrames = kDefaultMaxFrames, const std::string& cell = {});
    // Until input is on, then presses the back key.
    Step Back(int maxFrames = kDefaultMaxFrames);
    // Until input is on, then taps at the screen point (pixels from the bottom-left corner), whatever is
    // there or not.
    Step TapAt(const glm::vec2& point, int maxFrames = kDefaultMaxFrames);
    // Until the scroll view at `path` (or the one it lies in) is uncovered at its centre, then drags its
    // content by `delta` pixels (right and up positive), as far as the content reaches.
    Step Scroll(const std::string& path, const glm::vec2& delta, int maxFrames = kDefaultMaxFrames);
    // Until the input field at `path` can be tapped, then types `text` into it.
    Step Type(const std::string& path, const std::string& text, int maxFrames = kDefaultMaxFrames);
    // Until the object at `path` shows `value`: a text its text, an input field its text, a toggle "on" or
    // "off".
    Step Expect(const std::string& path, const std::string& value, int maxFrames = kDefaultMaxFrames);
    // Until the lobby top bar shows `value` for "cash", "gems" or "energy".
    Step ExpectTopBar(const std::string& number, int64_t value, int maxFrames = kDefaultMaxFrames);
    // Until the privacy dialog has shown, then agrees to it (or refuses).
    Step AnswerPrivacy(bool agree, int maxFrames = kDefaultMaxFrames);

    // How often the privacy dialog has shown.
    int PrivacyShownCount() const { return *privacyShown_; }
    // The text of the Text component at `path`; nothing when there is none.
    std::optional<std::string> TextAt(const std::string& path) const;
    // The objects below `path`, one a line, indented by depth: the name, "(inactive)" for an inactive one,
    // and what it shows (see Expect). Nothing when there is no such object.
    static std::optional<std::string> Tree(const std::string& path);
    // The windows the window manager lists, lowest layer first and in placement order within a layer.
    static std::vector<Window> WindowStack();
    // The energy, cash and gems the lobby top bar shows; nothing when it is not open.
    static std::optional<TopBar> TopBarNumbers();
    // The object at `path`, inactive ones included; null when there is none.
    static engine::Ref<engine::SceneObject> Find(const std::string& path);
    // The screen point at the centre of the object's rectangle.
    static glm::vec2 ScreenPointOf(const engine::Ref<engine::SceneObject>& object);
    // The screen point at `fraction` of the object's rectangle ((0, 0) its bottom-left corner, (1, 1) its
    // top-right).
    static glm::vec2 ScreenPointAt(const engine::Ref<engine::SceneObject>& object, const glm::vec2& fraction);
    // Why a tap at the object's point would not reach it; empty when it would.
    static std::string WhyNotTappable(const engine::Ref<engine::SceneObject>& target);
    // Why a tap at `point` would not reach the control `target` (its click receiver, or the control it
    // belongs to): the point is off the screen or outside the viewport of a scroll view the target sits in,
    // nothing is hit there, or the topmost hit belongs to another receiver. Empty when it would.
    static std::string WhyNotTappableAt(const engine::Ref<engine::SceneObject>& target, const glm::vec2& point);

    // The path of an object from its scene root.
    static std::string PathOf(const engine::Ref<engine::SceneObject>& object);
    // The window stack and the last requests, for a failure message.
    std::string Report() const;
    static std::string Describe(const std::vector<Window>& stack);

    // A new log starts unmarked, with no request taken.
    void SetRequestLog(RequestLog requests);

private:
    using Finder = std::function<engine::Ref<engine::SceneObject>()>;
    // Why a tap on the target cannot be made yet; empty when it can.
    using Obstacle = std::string (*)(const engine::Ref<engine::SceneObject>& target);

    // Until the target can be tapped; marks the requests then.
    Step WaitUntilTappable(const std::string& what, const Finder& find, Obstacle whyNot, int maxFrames);
    Step TapWhenReady(const std::string& what, const Finder& find, Obstacle whyNot, int maxFrames);
    // Until input is on; false when it stays off.
    bool WaitForInput(int maxFrames);
    Step Fail(const std::string& what) const;
    std::vector<std::string> Requests() const;
    // Why a tap at the guide target's point would not reach a control under the guide's hole; empty when it
    // would.
    static std::string WhyNothingUnderTheHole(const engine::Ref<engine::SceneObject>& target);

    engine::Engine& engine_;
    RequestLog requests_;
    static constexpr float kFrameTime = engine::Engine::kDefaultFrameTime;
    // Where in the request log the waits start, and per type where they go on after the last one taken.
    size_t requestMark_ = 0;
    std::map<std::string, size_t> nextRequest_;
    std::shared_ptr<int> privacyShown_ = std::make_shared<int>(0);
    std::shared_ptr<std::string> privacyReceiver_ = std::make_shared<std::string>();
};

}  // namespace testsupport
