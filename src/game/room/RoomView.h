#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Rect.h"

// The room viewport: on a portrait screen, the band at the top of the screen, as wide as the screen,
// with width-to-height ratio XpY, in which the room camera draws. In landscape there is no band: sizes
// and positions are zero and the camera takes the whole screen. Screen pixels have their origin at the
// lower left. Creating it gives the scene renderer its viewport size. Main thread only.
class RoomView {
public:
    static constexpr float XpY = 0.952381f;

    static RoomView& Instance();

    // (screen width, screen width / XpY) in portrait.
    glm::vec2 GetViewportRectSize() const;
    // The lower-left corner in portrait.
    glm::vec2 GetViewportPosition() const;
    // 0 to 1 on each axis inside the viewport in portrait.
    glm::vec2 GetNormalizedPosition(const glm::vec2& screenPosition) const;
    // The camera rectangle in screen fractions.
    engine::Rect GetNormalizedViewportRect() const;

private:
    RoomView();

    static bool _IsPortrait();
};
