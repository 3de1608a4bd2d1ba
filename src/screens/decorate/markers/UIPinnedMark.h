#pragma once

#include <utility>

#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "screens/decorate/markers/MarkerObject.h"
#include "screens/forcegraph/UIFDGNode.h"

// A mark that the bubble layout keeps pinned over its node: the clone is renamed after the node and
// shown at once; its size is its rectangle's height.
class UIPinnedMark : public UIFDGNode {
public:
    float Size() const override { return MarkerObject::Height(_goRect); }

protected:
    template <class Derived>
    UIPinnedMark(int nodeId, engine::Ref<engine::SceneObject> sceneObject, UIFDGNodeType type,
                 const Derived* self)
        : UIFDGNode(std::move(sceneObject), nodeId, type, self), _goRect(MarkerObject::TakeOver(*this, nodeId)) {
        SetActive(true);
    }

    engine::Ref<engine::RectTransform> _goRect;
};
