#pragma once

#include "screens/decorate/markers/UIPinnedMark.h"

// The mark over a node that holds an unbought preview.
class UIMarkNotOwned : public UIPinnedMark {
public:
    UIMarkNotOwned(int nodeId, engine::Ref<engine::SceneObject> sceneObject)
        : UIPinnedMark(nodeId, std::move(sceneObject), UIFDGNodeType::NotOwnedMark, this) {}
};

ENGINE_TYPE_NAME(UIMarkNotOwned, "UIMarkNotOwned")
