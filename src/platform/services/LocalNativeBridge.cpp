/*
 * Answers platform calls from a test's scripts or from built-in defaults. The three kinds of
 * access become one NativeCall and meet in Answer, which records the call, looks for a script
 * under the member name alone and otherwise falls back to DefaultAnswer. The class name and the
 * arguments take no part in that choice, though a script can read them.
 */
#include "platform/services/LocalNativeBridge.h"

#include "platform/services/DeviceInfo.h"
#include "platform/services/LocalStoreService.h"

namespace engine {

NativeValue LocalNativeBridge::GetStatic(const std::string& className, const std::string& field) {
    return Answer({NativeCallKind::StaticField, className, field, {}});
}

NativeValue LocalNativeBridge::CallStatic(const std::string& className, const std::string& method,
                                          const std::vector<NativeValue>& args) {
    return Answer({NativeCallKind::StaticMethod, className, method, args});
}

NativeValue LocalNativeBridge::Call(const NativeObject& target, const std::string& method,
                                    const std::vector<NativeValue>& args) {
    // A null target throws before anything is recorded, so the attempt does not show in Calls().
    if (!target) throw NativeBridgeError("Calling \"" + method + "\" on a null platform object");
    return Answer({NativeCallKind::InstanceMethod, target.className, method, args});
}

NativeBridge::FileDecryptor LocalNativeBridge::FindFileDecryptor(const std::string& library,
                                                                 const std::string& entry) {
    // Both names must match exactly; any other pair gives an empty decryptor.
    if (library == "AESNative" && entry == "AESDecryptFile") return decryptor_;
    return {};
}

void LocalNativeBridge::SetScript(const std::string& member, Script script) {
    scripts_[member] = std::move(script);
}

void LocalNativeBridge::SetAnswer(const std::string& member, NativeValue answer) {
    // The script holds its own copy of the value and gives it at each use; it replaces an earlier
    // script of the same member.
    SetScript(member, [answer](const NativeCall&) { return answer; });
}

std::vector<std::string> LocalNativeBridge::CallNames() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const auto& call : calls_) names.push_back(call.member);
    return names;
}

NativeValue LocalNativeBridge::Answer(NativeCall call) {
    // Recorded before the script runs, so a call whose script throws is still listed. The script
    // gets the local `call` and not the element in calls_, which could move if the script itself
    // used the bridge.
    calls_.push_back(call);
    const auto script = scripts_.find(call.member);
    if (script != scripts_.end()) return script->second(call);
    return DefaultAnswer(call);
}

NativeValue LocalNativeBridge::DefaultAnswer(const NativeCall& call) const {
    const std::string& member = call.member;
    if (member == "currentActivity") return bound_ ? NativeValue(Activity()) : NativeValue();
    if (member == "getApplicationContext") return ApplicationContext();
    if (member == "getPurchased") return LocalStoreService::OwnedPurchasesText();
    // The facts are asked for at each call and not kept here.
    const DeviceFacts facts = DeviceInfo::Get();
    if (member == "SDK_INT") return facts.androidSdkInt;
    if (member == "getVersionName") return facts.versionName;
    if (member == "getVersionCode") return facts.versionCode;
    if (member == "getDeviceType") return facts.deviceType;
    if (member == "getDeviceId") return facts.deviceUniqueIdentifier;
    return {};
}

}  // namespace engine
