/*
 * Subscribes one object to the SDK's events and turns four of them into calls on the save storage,
 * the message box and the start-up loading. Init and Release walk the same event list, so the two
 * stay matched, while the back-key exit handler is added later, in Start, and taken away in
 * Release. The reactions run inside LoggedCall and lean on static helpers, so the message box
 * callbacks hold no pointer to the handler. The outcome of an update check is passed on through
 * UIGameLoadController::versionChecked.
 */
#include "plugins/SDKEventHandler.h"

#include <stdexcept>
#include <string>

#include "framework/Main.h"
#include "framework/events/EventManager.h"
#include "framework/utils/LoggedCall.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "net/ui/UISeam.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "plugins/FaceBookSubSystem.h"
#include "ui/BackEventManager.h"
#include "ui/loading/UIGameLoadController.h"
#include "ui/UISubSystem.h"
#include "ui/loading/RoomcraftCommon.h"
#include "ui/window/UIManager.h"

namespace Events = MirelSDK::SDKEvents;

namespace {

// Carries the event types as a pack and holds no data; passing an empty value lets the compiler
// deduce the pack.
template <class... Events>
struct EventList {};

// Every event the handler hears, in subscription order.
using HandledEvents =
    EventList<Events::ProfileConflictEvent, Events::AccountLoginOtherDeviceEvent, Events::AdsCloseEvent,
              Events::AdsLoadFailEvent, Events::ProfileCreatedEvent, Events::LoginEvent,
              Events::ConnectResServerFailEvent, Events::ConnectResServerSuccessEvent,
              Events::ProfileReplacedEvent, Events::DownloadFileEvent, Events::CheckUpdateEvent>;

// The comma fold makes one call per listed type, from left to right. The list decides what is
// heard: adding an IEventHandler base to the class without listing its event here subscribes
// nothing.
template <class... Events>
void SubscribeAll(SDKEventHandler* handler, EventList<Events...>) {
    (MirelSDK::EventManager::Instance().Subscribe<Events>(handler), ...);
}

template <class... Events>
void UnsubscribeAll(SDKEventHandler* handler, EventList<Events...>) {
    (MirelSDK::EventManager::Instance().Unsubscribe<Events>(handler), ...);
}

}  // namespace

void SDKEventHandler::Init() {
    SubscribeAll(this, HandledEvents{});
}

void SDKEventHandler::Release() {
    UnsubscribeAll(this, HandledEvents{});
    // The handler and priority must match the ones passed in Start. Without a BackEventManager
    // instance there is nothing to take away.
    if (BackEventManager::Instance)
        BackEventManager::UnSubscribe(BackEventManager::Instance->ExitHandler(),
                                      BackEventManager::kExitPriority);
}

void SDKEventHandler::Start() {
    if (BackEventManager::Instance) {
        BackEventManager::Subscribe(BackEventManager::Instance->ExitHandler(),
                                    BackEventManager::kExitPriority, BackEventManager::kExitName);
    }
}

void SDKEventHandler::_BackToLoginPanel() {
    if (Game* game = Main::Game()) game->Logout();
}

// True means the server copy wins. A missing StorageDomora is treated like a first play, so no
// local progress is at stake. With earlier play and no Facebook binding mark the result is false,
// and the local copy stays.
bool SDKEventHandler::TakeServerCopy() {
    const auto domora = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
    if (!domora || !domora->NotFirstPlay()) return true;
    return FaceBookSubSystem::Instance != nullptr && FaceBookSubSystem::Instance->BindingMark();
}

bool SDKEventHandler::IsLoginWindowOpen() {
    const engine::Ref<UIWindow> window =
        UIManager::Instance()->GetUIWindow<UIWindow>(UISubSystem::kLoginWindow);
    // A window that was not found counts as closed, just like one that exists but is not open.
    return window && window->mIsOpen;
}

void SDKEventHandler::OnNotify(const Events::ProfileConflictEvent& message) {
    LoggedCall("SDKEventHandler: ProfileConflictEvent", [&] {
        engine::Log::Info("facebook：有冲突");
        // Both branches below dereference the server copy, so a conflict without one must end
        // here, before anything is resolved.
        if (!message.ServerProfile) throw std::invalid_argument("the conflict holds no server copy");
        if (TakeServerCopy()) {
            MirelSDK::StorageManager::Instance()->ResolveProfileConfict(*message.ServerProfile, true);
            return;
        }
        UISeam::Get().HideUIWaiting();
        MirelSDK::StorageManager::Instance()->ResolveProfileConfict(*message.ServerProfile, false);
    });
}

void SDKEventHandler::OnNotify(const Events::ProfileReplacedEvent& message) {
    LoggedCall("SDKEventHandler: ProfileReplacedEvent", [&] {
        // This check comes first, so with the login window open even an event with clear set
        // causes no logout.
        if (IsLoginWindowOpen()) {
            engine::Log::Info("user in the login UI, dont show the dialog!");
            return;
        }
        engine::Log::Info(std::string("profileReplaceEvent = ProfileReplacedEvent(clear=") +
                          (message.clear ? "True" : "False") + ")");
        if (!message.clear) return;
        engine::Log::Info("profile clear data");
        _BackToLoginPanel();
    });
}

void SDKEventHandler::OnNotify(const Events::AccountLoginOtherDeviceEvent&) {
    LoggedCall("SDKEventHandler: AccountLoginOtherDeviceEvent", [] {
        engine::Log::Info("AccountLoginOtherDeviceEvent:  scenename = " +
                          engine::SceneManager::ActiveSceneName());
        // With no close button and no closing by the back key, the OK button is the way out of
        // this box, and it leads to the logout.
        UISeam::Get().ShowMsgBox({.title = kOtherDeviceTitle,
                                  .content = "&key.UI_MULTIDEVICE_LOGIN_Msg",
                                  .sureBtnTxt = "&key.UI_BUTTON_OK",
                                  .clickSure = [] { _BackToLoginPanel(); },
                                  .showBtnClose = false,
                                  .canBackClose = false});
    });
}

void SDKEventHandler::OnNotify(const Events::CheckUpdateEvent& message) {
    LoggedCall("SDKEventHandler: CheckUpdateEvent", [&] {
        using Type = Events::CheckUpdateEvent::CheckUpdateEventType;
        if (message.checkUpdateEventType != Type::CHECK_UPDATE_EVENT_TYPE_FINISH) return;
        if (message.updateResult == MirelSDK::AppUpdateResult::Newest) {
            UIGameLoadController::versionChecked = true;
            return;
        }
        // Newest has already returned, so Suggested gives true and any other result gives false,
        // which is a box that cannot be closed.
        _ShowUpdateBox(message.updateResult == MirelSDK::AppUpdateResult::Suggested);
    });
}

void SDKEventHandler::_ShowUpdateBox(bool showBtnClose) {
    UISeam::Get().ShowMsgBox({.title = kUpdateTitle,
                              .content = kUpdateContent,
                              .sureBtnTxt = kUpdateButton,
                              .clickSure =
                                  [] {
                                      RoomcraftCommon::RoomcraftCommon::Instance().OpenAppStore();
                                      // Shown again so that coming back from the store does not
                                      // let the player past the box. A suggested update starts as
                                      // _ShowUpdateBox(true) and can be declined; after one press
                                      // of the button it becomes _ShowUpdateBox(false), and
                                      // declining is no longer offered.
                                      _ShowUpdateBox(false);
                                  },
                              .showBtnClose = showBtnClose,
                              .clickClose = [] { UIGameLoadController::versionChecked = true; },
                              .canBackClose = false});
}
