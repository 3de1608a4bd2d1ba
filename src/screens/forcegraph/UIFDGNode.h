#pragma once

#include <string>

#include "framework/scene/UISceneObjectWrapper.h"
#include "platform/engine/Engine.h"

// A marker over a node of the room that the bubble layout spreads: bubbles move, every other kind
// stays pinned over its node.
class UIFDGNode : public UISceneObjectWrapper {
public:
    enum class UIFDGNodeType { Bubble = 0, NotOwnedMark = 1, AdsMark = 2 };

    UIFDGNode(engine::Ref<engine::SceneObject> sceneObject, int id, UIFDGNodeType type);

    // The marker's size on screen; 1 unless a marker kind says otherwise.
    virtual float Size() const;
    int GetId() const { return _id; }
    UIFDGNodeType GetNodeType() const { return _nodeType; }

protected:
    // For derived markers, which pass `this`: the wrapper's type name is then theirs.
    template <class Derived>
    UIFDGNode(engine::Ref<engine::SceneObject> sceneObject, int id, UIFDGNodeType type, const Derived* self)
        : UISceneObjectWrapper(std::move(sceneObject), self), _id(id), _nodeType(type) {}

    int _id;
    UIFDGNodeType _nodeType;
};

ENGINE_TYPE_NAME(UIFDGNode, "UIFDGNode")
