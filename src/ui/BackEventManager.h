#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "framework/DebugUtil.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/TypeName.h"

// Dispatches the back key to handlers ordered by ascending priority; the first that accepts it consumes
// it. A handler carries the identity of its function and object, so subscribing one twice at one
// priority keeps one entry. The exit confirmation (HandleBackAction) asks whether to leave the game.
// Main thread only.
class BackEventManager : public GlobalSystem<BackEventManager>, public IInitable {
public:
    // A back handler: `call` answers true when it consumed the key; equal when `target` and `method`
    // are (the same function on the same object).
    struct Handler {
        const void* target = nullptr;
        std::string method;
        std::function<bool()> call;

        explicit operator bool() const { return static_cast<bool>(call); }
        bool operator==(const Handler& other) const { return target == other.target && method == other.method; }
    };

    struct ActionItem {
        std::string name;
        int priority = 0;
        Handler action;

        bool operator==(const ActionItem& other) const {
            return action == other.action && priority == other.priority;
        }
    };

    static constexpr int kExitPriority = 2147483647;
    static constexpr const char* kExitName = "Exit Panel";

    bool ForbidenExit = false;
    std::vector<ActionItem> actionHandlers;

    void Init() override;
    void Release() override;

    // On the registered instance; nothing while none is registered.
    static void Subscribe(Handler handler, int priority, const std::string& name);
    static void UnSubscribe(const Handler& handler, int priority);
    static void UnSubscribe(const std::string& name);

    // Offers the key to the handlers; true when one consumed it.
    bool Back();
    // The exit confirmation: refused while ForbidenExit, else the exit box.
    bool HandleBackAction();
    // The exit confirmation as a handler of this instance.
    Handler ExitHandler();

    // Run before the game quits from the exit box (the reminder notifications); set by the plug-ins.
    void SetBeforeQuit(std::function<void()> beforeQuit) { _beforeQuit = std::move(beforeQuit); }

    template <class... A>
    void Log(std::string_view str, A&&... args) {
        MirelSDK::DebugUtil::Log("BackEvent:" + DotNetFormat::Format(Culture::Invariant(), str, std::forward<A>(args)...));
    }

private:
    void Quit();

    std::function<void()> _beforeQuit;
    engine::EventToken _deviceToken;
};

ENGINE_TYPE_NAME(BackEventManager, "BackEventManager")
