#pragma once

#include "framework/IInitable.h"
#include "framework/IStart.h"
#include "framework/SubSystem.h"
#include "framework/events/IEventHandler.h"
#include "framework/events/sdkevents/AccountLoginOtherDeviceEvent.h"
#include "framework/events/sdkevents/AdsCloseEvent.h"
#include "framework/events/sdkevents/AdsLoadFailEvent.h"
#include "framework/events/sdkevents/ConnectResServerFailEvent.h"
#include "framework/events/sdkevents/ConnectResServerSuccessEvent.h"
#include "framework/events/sdkevents/DownloadFileEvent.h"
#include "framework/events/sdkevents/LoginEvent.h"
#include "framework/events/sdkevents/ProfileConflictEvent.h"
#include "framework/events/sdkevents/ProfileCreatedEvent.h"
#include "framework/events/sdkevents/ProfileReplacedEvent.h"
#include "platform/engine/TypeName.h"

// The game's answers to the SDK's account and save events: which copy wins a save conflict, the way
// back to the login screen after a wiped save or a login on another device. It also installs the
// exit confirmation as the last back-key handler. Each reaction logs its own failure. Main thread only.
class SDKEventHandler : public SubSystem,
                        public IInitable,
                        public IStart,
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::ProfileConflictEvent>,
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::AccountLoginOtherDeviceEvent>,
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::AdsCloseEvent>,
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::AdsLoadFailEvent>,
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::ProfileCreatedEvent>,
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::LoginEvent>,
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::ConnectResServerFailEvent>,
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::ConnectResServerSuccessEvent>,
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::ProfileReplacedEvent>,
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::DownloadFileEvent> {
public:
    static constexpr const char* kOtherDeviceTitle = "Alert!";

    void Init() override;
    void Release() override;
    void Start() override;

    // A conflict on a device without earlier play, or during a Facebook bind, takes the server copy;
    // any other keeps the local copy.
    void OnNotify(const MirelSDK::SDKEvents::ProfileConflictEvent& message) override;
    void OnNotify(const MirelSDK::SDKEvents::AccountLoginOtherDeviceEvent& message) override;
    void OnNotify(const MirelSDK::SDKEvents::AdsCloseEvent&) override {}
    void OnNotify(const MirelSDK::SDKEvents::AdsLoadFailEvent&) override {}
    void OnNotify(const MirelSDK::SDKEvents::ProfileCreatedEvent&) override {}
    void OnNotify(const MirelSDK::SDKEvents::LoginEvent&) override {}
    void OnNotify(const MirelSDK::SDKEvents::ConnectResServerFailEvent&) override {}
    void OnNotify(const MirelSDK::SDKEvents::ConnectResServerSuccessEvent&) override {}
    // A wiped save leads back to the login screen, unless the player is there already.
    void OnNotify(const MirelSDK::SDKEvents::ProfileReplacedEvent& message) override;
    void OnNotify(const MirelSDK::SDKEvents::DownloadFileEvent&) override {}

private:
    static void _BackToLoginPanel();
    static bool TakeServerCopy();
    static bool IsLoginWindowOpen();
};

ENGINE_TYPE_NAME(SDKEventHandler, "SDKEventHandler")
