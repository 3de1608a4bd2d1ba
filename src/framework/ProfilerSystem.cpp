#include "framework/ProfilerSystem.h"

#include <cmath>

void ProfilerSystem::Update(float deltaTime) {
    if (!Enable) {
        return;
    }
    ++_frameCount;
    _timePass += deltaTime;
    if (_timePass > FpsInterval) {
        _fps = static_cast<float>(_frameCount) / _timePass;
        _frameCount = 0;
        _timePass -= FpsInterval;
    }
    if (_timePass > FpsInterval) {
        // The frame outlasted a whole window: every further window is empty. Skip them in one step,
        // since subtracting one interval at a time never ends once the float is large.
        _fps = 0.0f;
        _timePass -= std::ceil(_timePass - FpsInterval) * FpsInterval;
    }
}
