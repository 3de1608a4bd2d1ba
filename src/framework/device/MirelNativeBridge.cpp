/*
 * Turns typed C++ calls into static calls on the platform-side class, addressed by method name as
 * text. The bridge methods go through Bridge or BridgeAs, which fetch the shared s_state through
 * Started; the first use runs Start and later ones reuse its result. The version name, version
 * code and device type are read during that start and afterwards served from the state.
 * DecryptFile also forces the start, but then hands the work to NativeFileDecryptor, which keeps
 * its own bound entry.
 */
#include "framework/device/MirelNativeBridge.h"

#include "framework/DebugUtil.h"
#include "framework/audio/AudioManager.h"
#include "framework/device/NativeFileDecryptor.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/NativeBridge.h"

namespace MirelSDK {
namespace {

engine::NativeObject CurrentActivity(engine::NativeBridge& bridge) {
    return engine::NativeAs<engine::NativeObject>(
        bridge.GetStatic(engine::NativeBridge::kPlayerClass, "currentActivity"));
}

}  // namespace

// Stores the outcome of Start even when there was no activity, so an unbound bridge stays unbound
// until Reset. When Start throws, nothing is stored and the next use tries again.
MirelNativeBridge::State& MirelNativeBridge::Started() {
    if (!s_state) s_state = Start();
    return *s_state;
}

MirelNativeBridge::State MirelNativeBridge::Start() {
    engine::NativeBridge& bridge = engine::NativeBridge::Current();
    State state;
    state.activityObj = CurrentActivity(bridge);
    const engine::NativeObject activity = CurrentActivity(bridge);
    // Returning here leaves aj empty, which is the mark Bridge tests for, and the version and
    // device fields at their defaults, such as version code 0.
    if (!activity) return state;
    const engine::NativeValue context = bridge.Call(activity, "getApplicationContext", {});
    state.aj = kBridgeClass;
    // The class gets its context and activity before the three reads below call into it. If one of
    // these calls throws, the local state is dropped, so s_state never holds a half-finished
    // start.
    bridge.CallStatic(state.aj, "initialize", {context, activity});
    state.AndroidVersionName =
        engine::NativeAs<std::string>(bridge.CallStatic(state.aj, "getVersionName", {}));
    state.AndroidVersionCode =
        engine::NativeAs<std::int32_t>(bridge.CallStatic(state.aj, "getVersionCode", {}));
    state.AndroidDeviceType = engine::NativeAs<std::string>(bridge.CallStatic(state.aj, "getDeviceType", {}));
    return state;
}

// Drops both caches together, so the next use binds the bridge class and the decryptor entry
// afresh; the fallback cipher stays set.
void MirelNativeBridge::Reset() {
    s_state.reset();
    NativeFileDecryptor::Reset();
}

// Tests the binding before touching the platform, and logs the method it skips. The arguments are
// passed by position, so their order and types must match the platform-side method.
engine::NativeValue MirelNativeBridge::Bridge(const std::string& method,
                                              std::vector<engine::NativeValue> args) {
    const State& state = Started();
    if (state.aj.empty()) {
        DebugUtil::Log("MirelNativeBridge is not bound; skipped " + method);
        return {};
    }
    return engine::NativeBridge::Current().CallStatic(state.aj, method, args);
}

std::string MirelNativeBridge::AndroidVersionName() {
    return Started().AndroidVersionName;
}
std::int32_t MirelNativeBridge::AndroidVersionCode() {
    return Started().AndroidVersionCode;
}
std::string MirelNativeBridge::AndroidDeviceType() {
    return Started().AndroidDeviceType;
}

bool MirelNativeBridge::IsAppInstalled(const std::string& packageName) {
    return BridgeAs<bool>("isAppInstalled", {packageName});
}

bool MirelNativeBridge::IsFacebookInstalled() {
    return BridgeAs<bool>("isFacebookInstalled");
}

// Started is called only for its side effect. The level is a static field of an Android system
// class, so it is read the same way when the bridge class is unbound.
std::int32_t MirelNativeBridge::GetAndroidSDKVersion() {
    Started();
    return engine::NativeAs<std::int32_t>(
        engine::NativeBridge::Current().GetStatic("android.os.Build$VERSION", "SDK_INT"));
}

void MirelNativeBridge::ShowPrivacy(const std::string& title, const std::string& message,
                                    const std::string& linkTitle, const std::string& linkUrl,
                                    const std::string& agreeTitle, const std::string& cancelTitle,
                                    const std::string& objectName) {
    Bridge("popupPrivacy", {title, message, linkTitle, linkUrl, agreeTitle, cancelTitle, objectName});
}

void MirelNativeBridge::OpenFacebookAndroid(const std::string& facebookUrl, const std::string& pageId) {
    Bridge("openFacebookPage", {facebookUrl, pageId});
}

void MirelNativeBridge::OpenTwitterAndroid(const std::string& name, const std::string& pageId) {
    Bridge("openTwitterPage", {name, pageId});
}

void MirelNativeBridge::OpenInstagramAndroid(const std::string& name, const std::string& pageId) {
    Bridge("openInstagramPage", {name, pageId});
}

std::string MirelNativeBridge::getDeivceId() {
    return BridgeAs<std::string>("getDeviceId");
}
std::string MirelNativeBridge::getIMEI() {
    return BridgeAs<std::string>("getIMEI");
}
std::string MirelNativeBridge::getAndroidID() {
    return BridgeAs<std::string>("getAndroidID");
}
std::string MirelNativeBridge::getMacAddress() {
    return BridgeAs<std::string>("getMacAddress");
}
// The platform-side method is getPurchased, spelled differently from this one; the string has to
// follow that side.
std::string MirelNativeBridge::getPurchases() {
    return BridgeAs<std::string>("getPurchased");
}

engine::ScreenOrientation MirelNativeBridge::GetScreenOrientation() {
    Started();
    return engine::Screen::orientation();
}

std::int32_t MirelNativeBridge::LoadSound(const std::string& soundName) {
    return BridgeAs<std::int32_t>("loadSound", {soundName});
}

// The sound switch is tested first, so with sounds off the call neither starts the bridge nor
// reaches the platform. With sounds on, the result is the platform's own.
std::int32_t MirelNativeBridge::PlaySound(const std::string& soundName, bool loop) {
    if (Audio::AudioManager::SoundClose()) return -1;
    return BridgeAs<std::int32_t>("playSound", {soundName, loop});
}

void MirelNativeBridge::StopSound(std::int32_t soundId) {
    Bridge("stopSound", {soundId});
}
void MirelNativeBridge::PauseAllSound() {
    Bridge("pauseAllSound");
}
void MirelNativeBridge::ResumeAllSound() {
    Bridge("resumeAllSound");
}
void MirelNativeBridge::ReleaseSoundPool() {
    Bridge("releaseSoundPool");
}
void MirelNativeBridge::TestSound() {
    Bridge("testSound");
}

void MirelNativeBridge::InitSound(const std::string& path) {
    DebugUtil::Log("JJJJ initing Sound");
    Bridge("initSoundPool", {path});
}

void MirelNativeBridge::RequestInAppUpdate() {
    Bridge("RequestAppUpdate");
}

bool MirelNativeBridge::FBMessagerShare(const std::string& linkUrl, const std::string& imageUrl,
                                        const std::string& pageId, const std::string& title,
                                        const std::string& subTitle, const std::string& buttonText) {
    return BridgeAs<bool>("FBMessagerShare", {linkUrl, imageUrl, pageId, title, subTitle, buttonText});
}

bool MirelNativeBridge::IsFacebookDataAccessValid() {
    return BridgeAs<bool>("isFacebookDataAccessValid");
}

// Asks the platform for the current validity first, so access that is still valid leads to no
// second call.
void MirelNativeBridge::ReauthorizeFacebookDataAccess() {
    if (!IsFacebookDataAccessValid()) Bridge("reauthorizeFacebookDataAccess");
}

// The start runs before the file is touched, so a failure in it reaches the caller first. The
// result itself does not depend on whether the bridge class was bound.
engine::crypto::Bytes MirelNativeBridge::DecryptFile(const std::string& filePath) {
    Started();
    return NativeFileDecryptor::DecryptFile(filePath);
}

}  // namespace MirelSDK
