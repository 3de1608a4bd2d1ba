#pragma once

#include <memory>
#include <type_traits>

#include "platform/assets/TextAsset.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"

namespace engine {

// The asset as a T when it is alive and usable as one: a sprite also needs its texture to exist, a
// text asset needs a text. Null otherwise.
template <class T>
std::shared_ptr<T> AsUsable(const std::shared_ptr<Object>& asset) {
    if (!asset || asset->IsDestroyed()) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) return nullptr;
    if constexpr (std::is_same_v<T, Sprite>) {
        if (!typed->HasLiveTexture()) return nullptr;
    } else if constexpr (std::is_same_v<T, TextAsset>) {
        if (!typed->Text()) return nullptr;
    }
    return typed;
}

template <class T>
bool IsUsableAs(const std::shared_ptr<Object>& asset) {
    return AsUsable<T>(asset) != nullptr;
}

}  // namespace engine
