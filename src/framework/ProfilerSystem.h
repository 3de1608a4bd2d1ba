/*
 * Counts frames and their time in Update, and renews the rate that FPS() returns once more than
 * FpsInterval seconds have gathered.
 */
#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IUpdatable.h"
#include "platform/engine/TypeName.h"

// Frame-rate meter over windows of FpsInterval seconds.
class ProfilerSystem : public GlobalSystem<ProfilerSystem>, public IUpdatable {
public:
    static constexpr float FpsInterval = 1.0f;

    void Update(float deltaTime) override;
    float FPS() const { return _fps; }

    bool CodeMemInspectorOn = false;

private:
    int _frameCount = 0;
    // Time beyond the end of a window carries over into the next.
    float _timePass = 0.0f;
    float _fps = 0.0f;
};

ENGINE_TYPE_NAME(ProfilerSystem, "ProfilerSystem")
