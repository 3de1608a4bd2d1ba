#pragma once

#include <memory>

#include "platform/assets/AsyncOperation.h"
#include "platform/engine/Object.h"

namespace engine {

// The asynchronous load of one asset; Asset() is null when the bundle has no such asset.
class AssetLoadRequest : public AsyncOperation {
public:
    const std::shared_ptr<Object>& Asset() const { return asset_; }
    template <class T>
    std::shared_ptr<T> Asset() const {
        return std::dynamic_pointer_cast<T>(asset_);
    }

private:
    friend class Bundle;
    std::shared_ptr<Object> asset_;
};

}  // namespace engine
