#pragma once

#include <functional>
#include <vector>

#include "framework/Manager.h"

namespace MirelSDK {

// Runs registered callbacks once per frame, in registration order.
class GeneralUpdate : public Manager<GeneralUpdate> {
public:
    // A null action is ignored; registering the same callback twice lists it twice.
    void Register(std::function<void()> action);

protected:
    void OnFrame(float dt) override;

private:
    std::vector<std::function<void()>> m_Updates;
};
ENGINE_REGISTER_COMPONENT(GeneralUpdate, "MirelSDK.GeneralUpdate")

}  // namespace MirelSDK
