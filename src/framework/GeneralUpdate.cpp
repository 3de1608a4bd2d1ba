#include "framework/GeneralUpdate.h"

namespace MirelSDK {

void GeneralUpdate::Register(std::function<void()> action) {
    if (action) {
        m_Updates.push_back(std::move(action));
    }
}

void GeneralUpdate::OnFrame(float) {
    // Callbacks registered during the walk run from the next frame; each is copied before it runs
    // so that growing the list cannot pull it from under its own call.
    const std::size_t count = m_Updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::function<void()> action = m_Updates[i];
        action();
    }
}

}  // namespace MirelSDK
