#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

// Size wishes of one child of a layout group; a negative size means "not set".
class LayoutElement : public Component {
public:
    LayoutElement() = default;

    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    int layoutPriority = 1;

    std::shared_ptr<Component> Clone() const override { return std::make_shared<LayoutElement>(*this); }
};

ENGINE_REGISTER_COMPONENT(LayoutElement, "engine.UI.LayoutElement")

}  // namespace engine
