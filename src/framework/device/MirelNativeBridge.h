#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/crypto/Bytes.h"
#include "platform/engine/Screen.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/NativeObject.h"
#include "platform/services/NativeValue.h"

namespace MirelSDK {

// The bridge to the app's platform-side class "com.mirelworks.MirelNativeBridge" and to the native
// bundle decryptor. Starts on first use: reads the current activity, and when there is one binds the
// bridge class, initialises it and reads the version name, version code and device type. Unbound (no
// activity at start), every bridge call is skipped and gives the neutral value. A platform-side
// failure of a bridge call reaches the caller as engine::NativeBridgeError. Main thread only.
class MirelNativeBridge {
public:
    static constexpr const char* kBridgeClass = "com.mirelworks.MirelNativeBridge";

    static std::string AndroidVersionName();
    // 0 when unbound.
    static std::int32_t AndroidVersionCode();
    static std::string AndroidDeviceType();

    static bool IsAppInstalled(const std::string& packageName);
    static bool IsFacebookInstalled();
    // The Android API level; a failure to read it reaches the caller.
    static std::int32_t GetAndroidSDKVersion();
    static void ShowPrivacy(const std::string& title, const std::string& message,
                            const std::string& linkTitle, const std::string& linkUrl,
                            const std::string& agreeTitle, const std::string& cancelTitle,
                            const std::string& objectName);
    static void OpenFacebookAndroid(const std::string& facebookUrl, const std::string& pageId);
    static void OpenTwitterAndroid(const std::string& name, const std::string& pageId);
    static void OpenInstagramAndroid(const std::string& name, const std::string& pageId);
    static std::string GetVersionName() { return AndroidVersionName(); }
    static std::int32_t GetVersionCode() { return AndroidVersionCode(); }
    static std::string getDeviceType() { return AndroidDeviceType(); }
    static std::string getDeivceId();
    static std::string getIMEI();
    static std::string getAndroidID();
    static std::string getMacAddress();
    // A JSON array text, one element per owned store purchase.
    static std::string getPurchases();
    static engine::ScreenOrientation GetScreenOrientation();

    // The platform's sound pool.
    static std::int32_t LoadSound(const std::string& soundName);
    // -1, without a platform call, while sounds are switched off.
    static std::int32_t PlaySound(const std::string& soundName, bool loop);
    static void StopSound(std::int32_t soundId);
    static void PauseAllSound();
    static void ResumeAllSound();
    static void ReleaseSoundPool();
    static void TestSound();
    static void InitSound(const std::string& path);

    static void RequestInAppUpdate();
    static bool FBMessagerShare(const std::string& linkUrl, const std::string& imageUrl,
                                const std::string& pageId, const std::string& title,
                                const std::string& subTitle, const std::string& buttonText);
    static bool IsFacebookDataAccessValid();
    static void ReauthorizeFacebookDataAccess();

    // Nothing on this platform.
    static void OpenSettingIOS() {}
    static void OpenAppStoreRate(const std::string&) {}
    static void SaveDataToKeyChain(const std::string&, const std::string&) {}
    static void ShowRateUsViewController(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&,
                                         const std::string&) {}
    static bool IsNotificationPermissionOpen() { return true; }
    static std::string GetDataFromKeyChain(const std::string&) { return ""; }

    // The plain content of an enciphered bundle file: the native decryptor's output, or, when the
    // native entry is missing or fails, the fallback cipher over the whole file (NativeFileDecryptor).
    static engine::crypto::Bytes DecryptFile(const std::string& filePath);

    // Forgets the start and the bound native entry; the next use starts again (tests).
    static void Reset();

private:
    struct State {
        std::string aj;  // the bridge class; empty while unbound
        engine::NativeObject activityObj;
        std::string AndroidVersionName;
        std::int32_t AndroidVersionCode = 0;
        std::string AndroidDeviceType;
    };

    static State& Started();
    static State Start();
    // A static method of the bridge class; null without a call while unbound.
    static engine::NativeValue Bridge(const std::string& method, std::vector<engine::NativeValue> args = {});
    template <class T>
    static T BridgeAs(const std::string& method, std::vector<engine::NativeValue> args = {}) {
        return engine::NativeAs<T>(Bridge(method, std::move(args)));
    }

    static inline std::optional<State> s_state;
};

}  // namespace MirelSDK
