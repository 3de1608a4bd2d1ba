#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// Small UI scenes for tests. A root canvas at the scene root maps the screen centre to its origin.
namespace uitest {

inline engine::Ref<engine::SceneObject> MakeCanvas(const std::string& name, int sortingOrder,
                                                   const engine::Ref<engine::Transform>& parent = {}) {
    auto object = engine::SceneObject::Create(name);
    if (parent) object->GetTransform()->SetParent(parent, false);
    engine::RectTransform::Of(object);
    auto canvas = object->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return object;
}

// A centre-anchored child of `size` at `position` with an Image.
inline engine::Ref<engine::SceneObject> MakeBox(const engine::Ref<engine::SceneObject>& parent,
                                                const std::string& name, glm::vec2 position, glm::vec2 size) {
    auto object = engine::SceneObject::Create(name);
    object->GetTransform()->SetParent(parent->GetTransform(), false);
    auto rect = engine::RectTransform::Of(object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    object->AddComponent<engine::Image>();
    return object;
}

inline engine::Ref<engine::Button> MakeButton(const engine::Ref<engine::SceneObject>& parent,
                                              const std::string& name, glm::vec2 position, glm::vec2 size) {
    return MakeBox(parent, name, position, size)->AddComponent<engine::Button>();
}

// The screen point over UI point `p` of a root canvas at the scene root.
inline glm::vec2 ScreenAt(glm::vec2 p) {
    return glm::vec2(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f) + p;
}

}  // namespace uitest
