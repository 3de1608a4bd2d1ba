#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

// A scene light (headless: only its enabled flag matters). Copies keep the flag.
class Light : public Component {
public:
    Light() = default;

    std::shared_ptr<Component> Clone() const override;
};

ENGINE_REGISTER_COMPONENT(Light, "engine.Light")

}  // namespace engine
