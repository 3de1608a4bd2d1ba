#pragma once

#include <memory>
#include <vector>

#include "framework/utils/AwardItem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "ui/lobby/UIAwardItem.h"

// The reward cells a window clones from its template: each shows its award with the "+ {0}" count, its
// icon at "AwardType" and its count at "AwardValue".
class AwardCells {
public:
    using List = std::vector<std::unique_ptr<UIAwardItem>>;

    // A shown clone of `templ` under `parent`, showing the award, appended to `cells`.
    static void Add(List& cells, const engine::Ref<engine::SceneObject>& templ,
                    const engine::Ref<engine::Transform>& parent, const AwardItem& award, bool isReward);
    // Disposes every cell and destroys its clone.
    static void DestroyAll(List& cells);
};
