#pragma once

#include <functional>
#include <utility>

namespace DataInspector {

// Something opened in the GUI and closed when the scope ends (also when it ends by an exception).
// Scopes nest: close them in the reverse order of opening.
class GUIScope {
public:
    GUIScope() = default;
    explicit GUIScope(std::function<void()> close) : close_(std::move(close)) {}
    GUIScope(GUIScope&& other) noexcept : close_(std::exchange(other.close_, nullptr)) {}
    GUIScope& operator=(GUIScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            close_ = std::exchange(other.close_, nullptr);
        }
        return *this;
    }
    GUIScope(const GUIScope&) = delete;
    GUIScope& operator=(const GUIScope&) = delete;
    ~GUIScope() { Dispose(); }

    void Dispose() {
        if (auto close = std::exchange(close_, nullptr)) close();
    }

private:
    std::function<void()> close_;
};

}  // namespace DataInspector
