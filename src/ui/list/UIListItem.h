#pragma once

#include <any>
#include <optional>

#include "framework/SceneObjectFactory.h"
#include "framework/scene/UISceneObjectWrapper.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

// A cell of a virtualised list showing data of type D. A cell object is initialised once (OnInit), then
// shows one datum after another while attached (OnUse, OnSelected) and is told when it leaves a slot
// (OnDispose); Release disposes it once more and destroys its object.
template <class D>
class UIListItem {
public:
    virtual ~UIListItem() = default;

    void Init(engine::Ref<engine::SceneObject> go, std::any context) {
        _go.emplace(go);
        go->SetActive(true);
        _context = std::move(context);
        OnInit(*_go);
    }
    // Moves the cell's object under `parent` with its local pose reset.
    void SetParent(const engine::Ref<engine::Transform>& parent) {
        const engine::Ref<engine::Transform> transform = Object()->GetTransform();
        transform->SetParent(parent, false);
        transform->SetLocalPosition({0, 0, 0});
        transform->SetLocalRotation({1, 0, 0, 0});
        transform->SetLocalScale({1, 1, 1});
    }
    void SetActive(bool active) { Object()->SetActive(active); }
    void Dispose() { OnDispose(); }
    void ReUse(const D& data) { OnUse(data); }
    void Execute(const D& data) { OnExecute(data); }
    void SetSelected(bool selected) { OnSelected(selected); }
    void SetIndex(int index) { _index = index; }
    void Release() {
        Dispose();
        if (_go) SceneObjectFactory::Destroy(_go->GetSceneObject());
        _go.reset();
    }

    engine::Ref<engine::SceneObject> Object() const {
        return _go ? _go->GetSceneObject() : engine::Ref<engine::SceneObject>();
    }
    int Index() const { return _index; }

protected:
    virtual void OnInit(UISceneObjectWrapper& go) = 0;
    virtual void OnDispose() = 0;
    virtual void OnUse(const D& data) = 0;
    virtual void OnExecute(const D& data) = 0;
    virtual void OnSelected(bool selected) = 0;

    std::optional<UISceneObjectWrapper> _go;
    std::any _context;
    int _index = -1;
};
