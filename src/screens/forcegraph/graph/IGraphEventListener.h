#pragma once

namespace forcegraph {

// Told after every change of a graph that notifies.
class IGraphEventListener {
public:
    virtual ~IGraphEventListener() = default;
    virtual void GraphChanged() = 0;
};

}  // namespace forcegraph
