/*
 * Routes the device's back button to whoever should react to it. Init hangs Back on the device and
 * keeps the token that Release needs to take it off again. The static subscribe calls edit the
 * registered instance's sorted list, which Back walks from the front until a handler consumes the
 * key. HandleBackAction is itself offered as a handler through ExitHandler, and its message box
 * leads to Quit.
 */
#include "ui/BackEventManager.h"

#include <algorithm>
#include <exception>

#include "framework/device/Device.h"
#include "platform/engine/Application.h"
#include "platform/engine/ExceptionText.h"
#include "platform/prefs/Prefs.h"
#include "ui/common/Global.h"
#include "ui/dialogs/UIMsgBoxController.h"

void BackEventManager::Init() {
    _deviceToken = MirelSDK::Device::Instance()->AddBackButtonCallback([this] { Back(); });
}

void BackEventManager::Release() {
    if (auto device = MirelSDK::Device::Instance()) device->RemoveBackButtonCallback(_deviceToken);
}

void BackEventManager::Subscribe(Handler handler, int priority, const std::string& name) {
    if (!Instance || !handler) return;
    std::vector<ActionItem>& handlers = Instance->actionHandlers;
    ActionItem item{name, priority, std::move(handler)};
    // The name takes no part in equality, so the same handler at the same priority under a second
    // name is dropped, while at another priority it gets its own entry.
    if (std::ranges::find(handlers, item) != handlers.end()) return;
    handlers.push_back(std::move(item));
    // Stable, so equal priorities keep their order of subscription: 5, 1, 5 becomes 1, first 5,
    // second 5.
    std::ranges::stable_sort(handlers, {}, &ActionItem::priority);
}

void BackEventManager::UnSubscribe(const Handler& handler, int priority) {
    if (!Instance) return;
    std::vector<ActionItem>& handlers = Instance->actionHandlers;
    // The name can stay empty because the comparison ignores it; the priority must be the one
    // given to Subscribe.
    const auto found = std::ranges::find(handlers, ActionItem{{}, priority, handler});
    if (found != handlers.end()) handlers.erase(found);
}

void BackEventManager::UnSubscribe(const std::string& name) {
    if (!Instance) return;
    std::vector<ActionItem>& handlers = Instance->actionHandlers;
    // Runs backwards so that an erase doesn't shift the entries still to be checked.
    for (auto index = handlers.size(); index-- > 0;) {
        if (handlers[index].name == name) handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

bool BackEventManager::Back() {
    Log("Start Back");
    for (size_t index = 0; index < actionHandlers.size(); ++index) {
        // A copy, since the handler may subscribe or unsubscribe while it runs and so move or
        // destroy the list's own entry.
        const ActionItem item = actionHandlers[index];
        if (!item.action) continue;
        bool consumed = false;
        try {
            consumed = item.action.call();
        } catch (...) {
            // A handler that throws counts as not having consumed the key, and the next one is
            // asked.
            consumed = false;
        }
        if (consumed) {
            Log("{0}:true,priority:{1}", item.name, item.priority);
            return true;
        }
        Log("{0}:false,priority:{1}", item.name, item.priority);
    }
    return false;
}

bool BackEventManager::HandleBackAction() {
    if (ForbidenExit) {
        Log("ForbidenExit");
        return false;
    }
    try {
        engine::Prefs::Save();
        Global::ShowMsgBox("&key.UI_LOGOUT_POPUP_REMIND_Title", "&key.UI_LOGOUT_POPUP_REMIND_Content",
                           UIMsgBoxController::COMMON_BUTTON_OK, [this] { Quit(); }, true, nullptr, true);
    } catch (...) {
        MirelSDK::DebugUtil::LogError(engine::ExceptionText());
    }
    return true;
}

BackEventManager::Handler BackEventManager::ExitHandler() {
    return {this, "HandleBackAction", [this] { return HandleBackAction(); }};
}

void BackEventManager::Quit() {
    // Comes first, because the process may end in the calls below.
    if (_beforeQuit) _beforeQuit();
    if (engine::Application::Platform() == engine::RuntimePlatform::Android) engine::Application::ExitProcess(0);
    engine::Application::Quit();
}
