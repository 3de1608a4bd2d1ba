#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

// A reflection probe (headless: only its enabled flag matters). Copies keep the flag.
class ReflectionProbe : public Component {
public:
    ReflectionProbe() = default;

    std::shared_ptr<Component> Clone() const override;
};

ENGINE_REGISTER_COMPONENT(ReflectionProbe, "engine.ReflectionProbe")

}  // namespace engine
