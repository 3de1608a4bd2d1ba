/*
 * Turns screen points into handler calls on scene objects. Root canvases are walked in hierarchy
 * order, graphics under the point are collected and sorted topmost first, and the search for a
 * receiver climbs from the front hit through its parents. The pointer position, the hovered chain
 * and the current press live in UIRuntime, so PointerDown, PointerMove and PointerUp each build on
 * what earlier calls left there. A pointer click needs a press and then a release that resolves to
 * the same receiver.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RaycastFilter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UIRuntime.h"

namespace engine {
namespace {

// Visits a parent before its children and siblings in index order; hit depths and the order of
// root canvases rest on this.
void PreOrder(Transform& transform, const std::function<void(Transform&)>& visit) {
    visit(transform);
    for (int i = 0; i < transform.ChildCount(); ++i) PreOrder(*transform.GetChild(i), visit);
}

// One refusing filter on the object or above it rejects the point. The climb ends at a canvas that
// overrides sorting, but only after the rest of that object's components are asked, so their order
// does not matter.
bool FiltersAccept(const SceneObject& object, const glm::vec2& screenPoint) {
    for (Ref<Transform> t = object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (const auto& component : t->GetSceneObject()->AllComponents()) {
            if (auto* canvas = dynamic_cast<Canvas*>(component.Get()); canvas && canvas->OverrideSorting()) {
                stop = true;
            }
            auto* filter = dynamic_cast<RaycastFilter*>(component.Get());
            if (filter && !filter->IsRaycastLocationValid(screenPoint, {})) return false;
        }
        if (stop) break;
    }
    return true;
}

// The far edges are outside: at a width of 800, x = 799.5 is on screen and x = 800 is not.
bool OnScreen(const glm::vec2& screenPoint) {
    return screenPoint.x >= 0 && screenPoint.y >= 0 && screenPoint.x < static_cast<float>(Screen::width()) &&
           screenPoint.y < static_cast<float>(Screen::height());
}

bool IsHit(Graphic& graphic, const glm::vec2& screenPoint) {
    if (!graphic.IsActive() || !graphic.RaycastTarget()) return false;
    Ref<RectTransform> rect = graphic.GetRectTransform();
    if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint)) return false;
    return FiltersAccept(*graphic.GetSceneObject(), screenPoint);
}

void CollectHits(const Canvas& rootCanvas, const glm::vec2& screenPoint, int& depth,
                 std::vector<RaycastResult>& hits) {
    if (!OnScreen(screenPoint)) return;
    PreOrder(*rootCanvas.GetTransform(), [&](Transform& transform) {
        SceneObject& object = *transform.GetSceneObject();
        if (!object.ActiveInHierarchy()) return;
        for (const auto& graphic : object.GetComponents<Graphic>()) {
            // Counted before the hit test, so depth is the graphic's place in the walk and does
            // not depend on which others were hit.
            ++depth;
            if (!IsHit(*graphic, screenPoint)) continue;
            Ref<Canvas> sorting = Canvas::SortingCanvasOf(object);
            hits.push_back(
                {graphic, Ref<SceneObject>::From(&object), sorting ? sorting->SortingOrder() : 0, depth});
        }
    });
}

// A higher sorting order wins, then the later graphic in the walk: (order 1, depth 2) comes before
// (order 0, depth 9), and (0, 9) before (0, 4).
void SortTopmostFirst(std::vector<RaycastResult>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}

// The nearest object from `object` upwards with an active, enabled component of type H.
template <class H>
Ref<SceneObject> ReceiverOf(const Ref<SceneObject>& object) {
    if (!object) return {};
    for (Ref<Transform> t = object->GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetSceneObject()->AllComponents()) {
            if (dynamic_cast<H*>(component.Get()) && component->IsActiveAndEnabled())
                return t->GetSceneObject();
        }
    }
    return {};
}

// Calls each active, enabled handler of type H on this one object; finding the object is left to
// ReceiverOf. A null receiver is ignored.
template <class H>
void Deliver(const Ref<SceneObject>& receiver, const std::function<void(H&)>& call) {
    if (!receiver) return;
    for (const auto& component : receiver->AllComponents()) {
        auto* handler = dynamic_cast<H*>(component.Get());
        if (handler && component->IsActiveAndEnabled()) call(*handler);
    }
}

Ref<SceneObject> TopmostHit(const glm::vec2& screenPoint) {
    const auto hits = EventSystem::RaycastAll(screenPoint);
    return hits.empty() ? Ref<SceneObject>() : hits.front().object;
}

// The object first, then its ancestors up to the scene root; empty for a null object.
std::vector<Ref<SceneObject>> ChainFrom(const Ref<SceneObject>& object) {
    std::vector<Ref<SceneObject>> chain;
    if (!object) return chain;
    for (Ref<Transform> t = object->GetTransform(); t; t = t->Parent()) chain.push_back(t->GetSceneObject());
    return chain;
}

void SendExits(UIRuntime& ui, const std::vector<Ref<SceneObject>>& nowHovered, const PointerEventData& data) {
    for (const auto& object : ui.hovered) {
        // Objects in both chains get no exit, so moving from a child onto its parent leaves the
        // parent hovered.
        if (std::find(nowHovered.begin(), nowHovered.end(), object) != nowHovered.end()) continue;
        Deliver<PointerExitHandler>(object, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    }
    ui.hovered = nowHovered;
}

// Must run before the pointer position is updated, or delta would be zero. With no press held, as
// at the start of PointerDown, the press position is the point itself.
PointerEventData EventAt(const UIRuntime& ui, const glm::vec2& screenPoint, const Ref<SceneObject>& hit) {
    PointerEventData data;
    data.position = screenPoint;
    data.pressPosition = ui.press.down ? ui.press.position : screenPoint;
    data.delta = screenPoint - ui.pointerPosition;
    data.pointerCurrentRaycast = hit;
    return data;
}

}  // namespace

bool EventSystem::InputEnabled() {
    return UIRuntime::Current().inputEnabled;
}

void EventSystem::SetInputEnabled(bool enabled) {
    UIRuntime::Current().inputEnabled = enabled;
}

glm::vec2 EventSystem::PointerPosition() {
    return UIRuntime::Current().pointerPosition;
}

void EventSystem::SetPointerPosition(const glm::vec2& position) {
    UIRuntime::Current().pointerPosition = position;
}

std::vector<Ref<Canvas>> EventSystem::RootCanvases() {
    std::vector<Ref<Canvas>> roots;
    for (const Ref<SceneObject>& root : SceneManager::GetRootSceneObjects()) {
        PreOrder(root->TransformRef(), [&](Transform& transform) {
            for (const auto& canvas : transform.GetSceneObject()->GetComponents<Canvas>()) {
                // A canvas that is inactive or disabled is left out, along with nested ones, whose
                // graphics are reached through their root.
                if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
            }
        });
    }
    return roots;
}

std::vector<RaycastResult> EventSystem::Raycast(const Canvas& rootCanvas, const glm::vec2& screenPoint) {
    std::vector<RaycastResult> hits;
    int depth = 0;
    CollectHits(rootCanvas, screenPoint, depth, hits);
    SortTopmostFirst(hits);
    return hits;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const glm::vec2& screenPoint) {
    std::vector<RaycastResult> hits;
    int depth = 0;
    // The depth counter runs on across canvases, so at equal sorting order a later canvas lies
    // above an earlier one.
    for (const auto& canvas : RootCanvases()) CollectHits(*canvas, screenPoint, depth, hits);
    SortTopmostFirst(hits);
    return hits;
}

bool EventSystem::PointerDown(const glm::vec2& screenPoint) {
    UIRuntime& ui = UIRuntime::Current();
    if (!ui.inputEnabled) return false;
    const Ref<SceneObject> hit = TopmostHit(screenPoint);
    const PointerEventData data = EventAt(ui, screenPoint, hit);
    ui.pointerPosition = screenPoint;
    SendExits(ui, ChainFrom(hit), data);
    // Receivers are settled at press time, each by its own climb, so a press on one object may
    // send down, click and drag to three different ancestors.
    ui.press = {true, screenPoint, ReceiverOf<PointerDownHandler>(hit), ReceiverOf<PointerClickHandler>(hit),
                ReceiverOf<DragHandler>(hit)};
    Deliver<PointerDownHandler>(ui.press.downReceiver, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    // True when a graphic was hit, even if nothing there handles presses.
    return static_cast<bool>(hit);
}

void EventSystem::PointerMove(const glm::vec2& screenPoint) {
    UIRuntime& ui = UIRuntime::Current();
    if (!ui.inputEnabled) return;
    const Ref<SceneObject> hit = TopmostHit(screenPoint);
    const PointerEventData data = EventAt(ui, screenPoint, hit);
    ui.pointerPosition = screenPoint;
    SendExits(ui, ChainFrom(hit), data);
    // The drag stays with the receiver found at the press, even after the pointer has left it.
    if (ui.press.down) Deliver<DragHandler>(ui.press.dragReceiver, [&](DragHandler& h) { h.OnDrag(data); });
}

bool EventSystem::PointerUp(const glm::vec2& screenPoint) {
    UIRuntime& ui = UIRuntime::Current();
    if (!ui.inputEnabled || !ui.press.down) return false;
    const Ref<SceneObject> hit = TopmostHit(screenPoint);
    const PointerEventData data = EventAt(ui, screenPoint, hit);
    ui.pointerPosition = screenPoint;
    // The press is copied and cleared before the handlers run, so a handler that calls back into
    // the event system finds no press held.
    const UIRuntime::Press press = ui.press;
    ui.press = {};
    // The release goes to the object that took the press, wherever the pointer is now.
    Deliver<PointerUpHandler>(press.downReceiver, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    const Ref<SceneObject> clickReceiver = ReceiverOf<PointerClickHandler>(hit);
    // Receivers are compared, not hits: pressing one child of a button and releasing on another
    // still clicks when both resolve to the button.
    if (!clickReceiver || clickReceiver != press.clickReceiver) return false;
    Deliver<PointerClickHandler>(clickReceiver, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    return true;
}

bool EventSystem::Click(const glm::vec2& screenPoint) {
    if (!PointerDown(screenPoint)) return false;
    // True only when the release delivers a click, not merely when something was hit.
    return PointerUp(screenPoint);
}

// Skips the raycast, so a covered or off-screen object can be clicked. No down, up or exit events
// are sent, and the press and hovered chain stay as they are.
bool EventSystem::Click(const Ref<SceneObject>& object) {
    UIRuntime& ui = UIRuntime::Current();
    if (!ui.inputEnabled || !object || !object->ActiveInHierarchy()) return false;
    const Ref<SceneObject> receiver = ReceiverOf<PointerClickHandler>(object);
    if (!receiver) return false;
    PointerEventData data;
    // No screen point is given, so the event carries the last known pointer position and leaves
    // its raycast object unset.
    data.position = data.pressPosition = ui.pointerPosition;
    Deliver<PointerClickHandler>(receiver, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    return true;
}

}  // namespace engine
