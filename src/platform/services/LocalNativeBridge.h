#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/NativeBridge.h"
#include "platform/services/NativeCall.h"

namespace engine {

// The native bridge of this machine: records every call in order and answers from scripts, else from
// the device facts (DeviceInfo): the player's "currentActivity" (an activity while bound, the null
// object when unbound), "getApplicationContext", "SDK_INT", "getVersionName", "getVersionCode",
// "getDeviceType", "getDeviceId", and "getPurchased" (the local store's owned, unconfirmed purchases); any
// other member answers null. It has no native libraries unless a file decryptor is set.
class LocalNativeBridge : public NativeBridge {
public:
    using Script = std::function<NativeValue(const NativeCall& call)>;

    static constexpr const char* kActivityClass = "android.app.Activity";
    static constexpr const char* kContextClass = "android.content.Context";

    NativeValue GetStatic(const std::string& className, const std::string& field) override;
    NativeValue CallStatic(const std::string& className, const std::string& method,
                           const std::vector<NativeValue>& args) override;
    NativeValue Call(const NativeObject& target, const std::string& method,
                     const std::vector<NativeValue>& args) override;
    FileDecryptor FindFileDecryptor(const std::string& library, const std::string& entry) override;

    // Unbound: the player has no current activity.
    void SetBound(bool bound) { bound_ = bound; }
    // Answers every later use of `member` (field or method, any class); a script may throw
    // NativeBridgeError to fail the call.
    void SetScript(const std::string& member, Script script);
    void SetAnswer(const std::string& member, NativeValue answer);
    // Installs the library "AESNative" with its entry "AESDecryptFile" (empty: removes it).
    void SetFileDecryptor(FileDecryptor decryptor) { decryptor_ = std::move(decryptor); }

    const std::vector<NativeCall>& Calls() const { return calls_; }
    // The members of Calls(), in order.
    std::vector<std::string> CallNames() const;
    void ClearCalls() { calls_.clear(); }

    static NativeObject Activity() { return {1, kActivityClass}; }
    static NativeObject ApplicationContext() { return {2, kContextClass}; }

private:
    NativeValue Answer(NativeCall call);
    NativeValue DefaultAnswer(const NativeCall& call) const;

    bool bound_ = true;
    std::map<std::string, Script> scripts_;
    std::vector<NativeCall> calls_;
    FileDecryptor decryptor_;
};

}  // namespace engine
