/*
 * Computes the room viewport from the current screen size and orientation on every call, so
 * nothing has to be refreshed after a rotation.
 */
#include "game/room/RoomView.h"

#include "framework/render/SceneRenderer2.h"
#include "platform/engine/Screen.h"

RoomView& RoomView::Instance() {
    static RoomView instance;
    return instance;
}

RoomView::RoomView() {
    // The lambda goes through Instance(), so it must not be called before this constructor has
    // returned, while the static is still being initialised.
    SceneRenderer2::SetViewportSizeProvider([] { return RoomView::Instance().GetViewportRectSize(); });
}

bool RoomView::_IsPortrait() {
    const engine::ScreenOrientation orientation = engine::Screen::orientation();
    return orientation == engine::ScreenOrientation::Portrait ||
           orientation == engine::ScreenOrientation::PortraitUpsideDown;
}

glm::vec2 RoomView::GetViewportRectSize() const {
    if (!_IsPortrait()) return {0, 0};
    const auto width = static_cast<float>(engine::Screen::width());
    // A screen 1000 pixels wide gives a band about 1050 high.
    return {width, width / XpY};
}

glm::vec2 RoomView::GetViewportPosition() const {
    if (!_IsPortrait()) return {0, 0};
    return {0, static_cast<float>(engine::Screen::height()) - GetViewportRectSize().y};
}

glm::vec2 RoomView::GetNormalizedPosition(const glm::vec2& screenPosition) const {
    // This return also keeps the division below away from the zero size of landscape.
    if (!_IsPortrait()) return {0, 0};
    const glm::vec2 size = GetViewportRectSize();
    const glm::vec2 corner = GetViewportPosition();
    return {(screenPosition.x - corner.x) / size.x, (screenPosition.y - corner.y) / size.y};
}

engine::Rect RoomView::GetNormalizedViewportRect() const {
    if (!_IsPortrait()) return {0, 0, 1, 1};
    const float height =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()) / XpY;
    // On a 1000 by 2000 screen the height is about 0.525 and the bottom edge 0.475.
    return {0, 1 - height, 1, height};
}
