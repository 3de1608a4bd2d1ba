/*
 * Scripts the native call so that it only registers a poller and returns; the poller sends the
 * acceptance later and then ends by returning true.
 */
#include "app/main/PrivacyDialogAgreement.h"

#include <memory>
#include <string>
#include <variant>

#include "platform/services/LocalNativeBridge.h"
#include "platform/ui/Input.h"

void PrivacyDialogAgreement::Install(engine::Engine& engine) {
    auto bridge = std::make_shared<engine::LocalNativeBridge>();
    bridge->SetScript("popupPrivacy", [&engine](const engine::NativeCall& call) {
        // The receiver is the seventh argument and must be a string; at and get throw otherwise.
        // It is copied because the poller outlives the call.
        const std::string receiver = std::get<std::string>(call.args.at(6));
        const int shownAt = engine::Time::frameCount();
        engine.AddPollerUntil([receiver, shownAt] {
            // A dialog shown in frame 10 is answered in frame 11 at the earliest.
            if (engine::Time::frameCount() <= shownAt) return false;
            engine::Input::SendMessage(receiver, "OnPrivacyAccepted", "");
            return true;
        });
        return engine::NativeValue{};
    });
    engine::NativeBridge::SetCurrent(std::move(bridge));
}
