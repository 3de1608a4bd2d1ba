#pragma once

namespace forcegraph {

// Steps a simulation and shows its state.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Clear() = 0;
    virtual void Draw(float iTimeStep) = 0;
};

}  // namespace forcegraph
