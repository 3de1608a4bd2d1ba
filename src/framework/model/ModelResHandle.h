#pragma once

#include <functional>

// The disposable handle of one model request, as the resource service hands it back. Disposing runs the
// service's release once; later calls do nothing. Main thread only.
class ModelResHandle {
public:
    using DisposeFunction = std::function<void()>;

    explicit ModelResHandle(DisposeFunction dispose);
    ~ModelResHandle() = default;
    ModelResHandle(const ModelResHandle&) = delete;
    ModelResHandle& operator=(const ModelResHandle&) = delete;

    void Dispose();
    bool Disposed() const { return _disposed; }

private:
    DisposeFunction _dispose;
    bool _disposed = false;
};
