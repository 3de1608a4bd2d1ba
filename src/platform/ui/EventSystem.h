#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace engine {

struct RaycastResult {
    Ref<Graphic> graphic;
    Ref<SceneObject> object;
    int sortingOrder = 0;
    int depth = 0;  // drawing order: later in the hierarchy draws on top
};

// Pointer input over the canvases. Screen points are pixels from the bottom-left corner of the screen.
// A hit is an active, enabled raycast-target graphic under the point that every raycast filter on the way
// up accepts; the topmost hit has the highest canvas sorting order, then the latest place in the hierarchy.
// The input switch turns all pointer input off. Main thread only.
class EventSystem {
public:
    static bool InputEnabled();
    static void SetInputEnabled(bool enabled);
    // The pointer's current screen position (the last one given to a pointer call or set here).
    static glm::vec2 PointerPosition();
    static void SetPointerPosition(const glm::vec2& position);

    // Active and enabled root canvases in hierarchy order.
    static std::vector<Ref<Canvas>> RootCanvases();
    // The hits of one root canvas, topmost first.
    static std::vector<RaycastResult> Raycast(const Canvas& rootCanvas, const glm::vec2& screenPoint);
    // The hits of every root canvas, topmost first.
    static std::vector<RaycastResult> RaycastAll(const glm::vec2& screenPoint);

    // The pointer goes down at `screenPoint`: the down receiver above the topmost hit gets it. Returns
    // whether something was hit.
    static bool PointerDown(const glm::vec2& screenPoint);
    // The pointer moves: receivers no longer under it get pointer exit, the pressed drag receiver a drag.
    static void PointerMove(const glm::vec2& screenPoint);
    // The pointer goes up: the pressed object gets pointer up, and a click when the click receiver under
    // the pointer is the one it went down on. Returns whether a click was delivered.
    static bool PointerUp(const glm::vec2& screenPoint);
    // Down and up at one point.
    static bool Click(const glm::vec2& screenPoint);
    // Delivers a click to the click receiver on `object` or its nearest ancestor with one, as a tap on
    // it would (input switch on, object active). Returns whether one got it.
    static bool Click(const Ref<SceneObject>& object);
};

}  // namespace engine
