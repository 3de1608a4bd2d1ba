#pragma once

#include "framework/IInitable.h"
#include "framework/IStart.h"
#include "framework/SubSystem.h"
#include "framework/events/IEventHandler.h"
#include "framework/events/sdkevents/AccountLoginOtherDeviceEvent.h"
#include "framework/events/sdkevents/AdsCloseEvent.h"
#include "framework/events/sdkevents/AdsLoadFailEvent.h"
#include "framework/events/sdkevents/CheckUpdateEvent.h"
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
// exit confirmation as the last back-key handler, and shows the app-update result: an up-to-date app lets the
// start-up loading go on, a suggested update may be declined, a forced one only leads to the store. Each reaction logs its own failure. Main thread only.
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
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::DownloadFileEvent>,
                        public MirelSDK::IEventHandler<MirelSDK::SDKEvents::CheckUpdateEvent> {
public:
    static constexpr const char* kOtherDeviceTitle = "Alert!";
    static constexpr const char* kUpdateTitle = "&key.UI_POPUP_MESSAGE_Title";
    static constexpr const char* kUpdateContent = "&key.UI_NEEDUPDATE_Msg";
    static constexpr const char* kUpdateButton = "&key.UI_BUTTON_Continue";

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
    // Only a finished check counts: Newest accepts the version, Suggested and Force show the update box.
    void OnNotify(const MirelSDK::SDKEvents::CheckUpdateEvent& message) override;

private:
    // The update box; its button opens the store page and shows the box again without a close button.
    // The close button (when shown) accepts the version.
    static void _ShowUpdateBox(bool showBtnClose);
    static void _BackToLoginPanel();
    static bool TakeServerCopy();
    static bool IsLoginWindowOpen();
};

ENGINE_TYPE_NAME(SDKEventHandler, "SDKEventHandler")
