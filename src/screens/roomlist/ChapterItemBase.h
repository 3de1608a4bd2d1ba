#pragma once

#include "home/home_common.pb.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// The base of the room-list cells: the act-type badge routine the room pages share.
class ChapterItemBase {
public:
    // The room's act-type badge below `root` ("RoomBonus" with "Pic_Blue", "Pic_Yellow", "TimerGroup" and
    // the text "txt"): a daily (1) or bonus (2) room shows the badge in place of its name; a plain room (0)
    // shows its name and hides the badge. The timer group shows exactly when `showTime`.
    static void SetBonus(const engine::Ref<engine::SceneObject>& root, const Room* room,
                         const engine::Ref<engine::SceneObject>& roomName, bool showTime);
};
