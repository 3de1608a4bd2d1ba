#pragma once

#include <memory>

#include "platform/assets/AsyncOperation.h"

namespace engine {

class Bundle;

// The asynchronous opening of a bundle from memory; Bundle() is null when the image was refused.
class BundleCreateRequest : public AsyncOperation {
public:
    const std::shared_ptr<engine::Bundle>& Bundle() const { return bundle_; }

private:
    friend class Bundle;
    std::shared_ptr<engine::Bundle> bundle_;
};

}  // namespace engine
