#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IOnAppPause.h"
#include "framework/IOnGameResReady.h"
#include "platform/engine/TypeName.h"

class NotificationSubsystem : public GlobalSystem<NotificationSubsystem>,
                              public IOnAppPause,
                              public IOnGameResReady {
public:
    void OnAppPause(bool pauseStatus) override;
    void OnGameResReady() override;
};

ENGINE_TYPE_NAME(NotificationSubsystem, "NotificationSubsystem")
