#pragma once

#include "screens/decorate/markers/UIPinnedMark.h"

// The mark over a node whose item was obtained by watching a rewarded advert.
class UIAdsMark : public UIPinnedMark {
public:
    UIAdsMark(int nodeId, engine::Ref<engine::SceneObject> sceneObject)
        : UIPinnedMark(nodeId, std::move(sceneObject), UIFDGNodeType::AdsMark, this) {}
};

ENGINE_TYPE_NAME(UIAdsMark, "UIAdsMark")
