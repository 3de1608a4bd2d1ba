/*
 * Runs the device layer against a local bridge that records each platform call and gives scripted
 * answers. The first use of the native bridge starts it and reads the version values, which are
 * then kept; operations after that are single calls. The tests check order, arguments and results,
 * what happens when the platform is unbound or throws, and file decryption with its fallback. The
 * back key and the advertising id are driven through engine frames. The bridge and its helpers
 * hold static state, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/audio/AudioManager.h"
#include "framework/device/Device.h"
#include "framework/device/DeviceHelper.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/device/NativeFileDecryptor.h"
#include "framework/device/SystemInfomation.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/LocalNativeBridge.h"
#include "platform/ui/Input.h"
#include "support/EngineFixture.h"

using MirelSDK::MirelNativeBridge;
using MirelSDK::NativeFileDecryptor;
using Bytes = engine::crypto::Bytes;
using Names = std::vector<std::string>;

namespace {

class NativeBridgeTest : public EngineFixture {
protected:
    // The device facts are in place before any test touches the bridge, because versions and
    // device type are read once at its start.
    NativeBridgeTest() {
        MirelNativeBridge::Reset();
        MirelSDK::Audio::AudioManager::Reset();
        engine::NativeBridge::SetCurrent(bridge);
        engine::DeviceInfo::Update([](engine::DeviceFacts& facts) {
            facts.versionName = "2.5.0";
            facts.versionCode = 250;
            facts.deviceType = "tablet";
        });
    }
    // The fallback decryptor and the current bridge are static, so they are cleared here. Without
    // that, a later test could decrypt through this test's fallback.
    ~NativeBridgeTest() override {
        MirelNativeBridge::Reset();
        MirelSDK::Audio::AudioManager::Reset();
        NativeFileDecryptor::SetFallback({});
        engine::NativeBridge::SetCurrent(nullptr);
        engine::DeviceInfo::Reset();
    }

    // Binary mode keeps the bytes as given, which matters for content that is compared byte by
    // byte after decryption.
    std::string WriteFile(const std::string& name, const std::string& content) {
        const std::string path = (DataFolder() / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::shared_ptr<engine::LocalNativeBridge> bridge = std::make_shared<engine::LocalNativeBridge>();
};

TEST_F(NativeBridgeTest, FirstUseStartsTheBridgeInOrder) {
    EXPECT_EQ(MirelNativeBridge::AndroidVersionCode(), 250);
    // The activity and the application context are fetched before initialize because both are
    // passed to it. The versions and the device type are asked for only after it.
    EXPECT_EQ(bridge->CallNames(),
              (Names{"currentActivity", "currentActivity", "getApplicationContext", "initialize",
                     "getVersionName", "getVersionCode", "getDeviceType"}));
    // Index 3 is initialize in the list above; the context is its first argument and the activity
    // its second.
    const engine::NativeCall& initialize = bridge->Calls()[3];
    EXPECT_EQ(initialize.target, MirelNativeBridge::kBridgeClass);
    ASSERT_EQ(initialize.args.size(), 2u);
    EXPECT_EQ(std::get<engine::NativeObject>(initialize.args[0]),
              engine::LocalNativeBridge::ApplicationContext());
    EXPECT_EQ(std::get<engine::NativeObject>(initialize.args[1]), engine::LocalNativeBridge::Activity());
    EXPECT_EQ(MirelNativeBridge::AndroidVersionName(), "2.5.0");
    EXPECT_EQ(MirelSDK::DeviceHelper::GetDeviceType(), "tablet");
    // The version name and the device type come from the values kept at the start, so the count
    // stays at seven.
    EXPECT_EQ(bridge->Calls().size(), 7u);  // the start runs once
}

TEST_F(NativeBridgeTest, UnboundLeavesVersionsEmptyAndSkipsBridgeCalls) {
    bridge->SetBound(false);
    EXPECT_EQ(MirelNativeBridge::AndroidVersionCode(), 0);
    EXPECT_EQ(MirelNativeBridge::AndroidVersionName(), "");
    // The start gives up after its two activity lookups, so initialize and the version calls never
    // happen and the versions keep their defaults, 0 and an empty string.
    EXPECT_EQ(bridge->CallNames(), (Names{"currentActivity", "currentActivity"}));
    EXPECT_FALSE(MirelNativeBridge::IsFacebookInstalled());
    EXPECT_EQ(MirelNativeBridge::getPurchases(), "");
    // The two operations above answered with false and an empty string without reaching the
    // bridge, so the count is still two.
    EXPECT_EQ(bridge->Calls().size(), 2u);
}

TEST_F(NativeBridgeTest, OperationsCallTheirJavaMethodsWithArgumentsInOrder) {
    // This call is made for its side effect: it runs the start, whose calls are then cleared so
    // that only those of the operations are left to compare.
    MirelNativeBridge::AndroidVersionCode();
    bridge->ClearCalls();
    MirelNativeBridge::ShowPrivacy("t", "m", "lt", "url", "agree", "cancel", "UILogin");
    MirelNativeBridge::OpenFacebookAndroid("fb://page", "123");
    MirelNativeBridge::FBMessagerShare("l", "i", "p", "t", "s", "b");
    MirelNativeBridge::getDeivceId();
    MirelNativeBridge::getPurchases();
    MirelNativeBridge::RequestInAppUpdate();
    MirelNativeBridge::InitSound("sounds");
    // The platform names differ from the C++ ones in places, such as popupPrivacy for ShowPrivacy
    // and getPurchased for getPurchases. They are looked up by text, so a spelling change would
    // show only here.
    EXPECT_EQ(bridge->CallNames(),
              (Names{"popupPrivacy", "openFacebookPage", "FBMessagerShare", "getDeviceId", "getPurchased",
                     "RequestAppUpdate", "initSoundPool"}));
    const auto& privacy = bridge->Calls()[0].args;
    ASSERT_EQ(privacy.size(), 7u);
    // The seventh of seven arguments still holds the last value passed, so none was dropped or
    // moved on the way.
    EXPECT_EQ(std::get<std::string>(privacy[6]), "UILogin");
}

TEST_F(NativeBridgeTest, ReauthorizeAsksOnlyWhenAccessIsInvalid) {
    MirelNativeBridge::AndroidVersionCode();
    bridge->ClearCalls();
    bridge->SetAnswer("isFacebookDataAccessValid", true);
    MirelNativeBridge::ReauthorizeFacebookDataAccess();
    EXPECT_EQ(bridge->CallNames(), (Names{"isFacebookDataAccessValid"}));
    // The recorded calls are not cleared in between, so the list below still begins with the
    // question from the first round.
    bridge->SetAnswer("isFacebookDataAccessValid", false);
    MirelNativeBridge::ReauthorizeFacebookDataAccess();
    EXPECT_EQ(bridge->CallNames(), (Names{"isFacebookDataAccessValid", "isFacebookDataAccessValid",
                                          "reauthorizeFacebookDataAccess"}));
}

TEST_F(NativeBridgeTest, PlatformFailuresReachTheCaller) {
    // The error passes through unchanged and is not turned into a default version.
    bridge->SetScript("SDK_INT", [](const engine::NativeCall&) -> engine::NativeValue {
        throw engine::NativeBridgeError("no field");
    });
    EXPECT_THROW(MirelNativeBridge::GetAndroidSDKVersion(), engine::NativeBridgeError);
    // A failed read leaves nothing behind: the next call asks again and gets 34.
    bridge->SetAnswer("SDK_INT", 34);
    EXPECT_EQ(MirelNativeBridge::GetAndroidSDKVersion(), 34);
}

TEST_F(NativeBridgeTest, TheNativeSoundPoolIsRefusedWhileSoundsAreOff) {
    bridge->SetAnswer("playSound", 9);
    EXPECT_EQ(MirelNativeBridge::PlaySound("click", false), 9);
    // The switch belongs to the audio manager, yet it also governs the native pool. The call
    // returns -1 before anything reaches the platform.
    MirelSDK::Audio::AudioManager::SoundClose(true);
    bridge->ClearCalls();
    EXPECT_EQ(MirelNativeBridge::PlaySound("click", false), -1);
    EXPECT_TRUE(bridge->Calls().empty());
}

// A native entry that answers `status` with `plain`, reallocating the buffer as a native library may.
engine::NativeBridge::FileDecryptor NativeEntry(std::int32_t status, std::string plain) {
    // The values are captured by copy, so the entry stays valid after this function returns.
    // Reallocating may move the buffer, so the caller must go on with the pointer written back and
    // not with its old one. The extra byte keeps the size above zero when the plain text is empty.
    return [status, plain](const char*, void** buffer, std::int32_t* length) {
        *buffer = std::realloc(*buffer, plain.size() + 1);
        std::memcpy(*buffer, plain.data(), plain.size());
        *length = static_cast<std::int32_t>(plain.size());
        return status;
    };
}

TEST_F(NativeBridgeTest, DecryptFileTakesTheNativeResultElseTheFallbackOverTheWholeFile) {
    const std::string path = WriteFile("a.ab", "cipher");
    // The added mark makes the fallback's output recognisable, and having all six input bytes in
    // front of it shows that it was given the whole file.
    NativeFileDecryptor::SetFallback([](const Bytes& cipher) {
        Bytes plain = cipher;
        plain.push_back('!');
        return std::optional<Bytes>(plain);
    });
    const Bytes fallback{'c', 'i', 'p', 'h', 'e', 'r', '!'};
    struct Case {
        const char* what;
        engine::NativeBridge::FileDecryptor entry;
        Bytes expected;
    };
    // Only status 0 counts as success. A status of 1, a missing entry or an exception leads to the
    // fallback, and the text that came with status 1 is dropped. Success with no bytes is a real
    // result and must not be taken for a failure.
    const std::vector<Case> cases = {
        {"no native library", {}, fallback},
        {"native status 1", NativeEntry(1, "ignored"), fallback},
        {"native success", NativeEntry(0, "plain"), Bytes{'p', 'l', 'a', 'i', 'n'}},
        {"native success, empty", NativeEntry(0, ""), Bytes{}},
        {"native throws",
         [](const char*, void**, std::int32_t*) -> std::int32_t { throw std::runtime_error("crashed"); },
         fallback},
    };
    for (const Case& c : cases) {
        // The bridge is reset for each case so that nothing kept from the previous decryptor is
        // used with the new one.
        MirelNativeBridge::Reset();
        bridge->SetFileDecryptor(c.entry);
        EXPECT_EQ(MirelNativeBridge::DecryptFile(path), c.expected) << c.what;
    }
}

TEST_F(NativeBridgeTest, DecryptFileFailsClearlyWithoutFileOrFallback) {
    // A missing file is an error in itself. The second throw has another cause: the file exists,
    // but there is neither a native entry nor a fallback to decrypt it.
    EXPECT_THROW(MirelNativeBridge::DecryptFile((DataFolder() / "missing.ab").string()), std::runtime_error);
    const std::string path = WriteFile("b.ab", "cipher");
    EXPECT_THROW(MirelNativeBridge::DecryptFile(path), std::runtime_error);
    bridge->SetFileDecryptor(NativeEntry(0, "plain"));
    MirelNativeBridge::Reset();
    // With a native entry in place the same file decrypts, although still no fallback is set.
    EXPECT_EQ(NativeFileDecryptor::TryNative(path), (Bytes{'p', 'l', 'a', 'i', 'n'}));
}

TEST_F(NativeBridgeTest, TheBackKeyRunsTheCallbacksInOrder) {
    // The first and third callbacks do the same thing but are separate registrations, so both run
    // and neither replaces the other.
    auto device = MirelSDK::Device::Instance();
    std::vector<std::string> ran;
    device->AddBackButtonCallback([&] { ran.push_back("first"); });
    const auto second = device->AddBackButtonCallback([&] { ran.push_back("second"); });
    device->AddBackButtonCallback([&] { ran.push_back("first"); });
    Frames(1);
    EXPECT_TRUE(ran.empty());

    engine::Input::PressBackKey();
    // Two frames pass after one key press, and each callback still runs once, so the press is not
    // seen again in the second frame.
    Frames(2);
    EXPECT_EQ(ran, (Names{"first", "second", "first"}));

    // Removal goes by the value returned at registration, and the remaining two keep their order.
    device->RemoveBackButtonCallback(second);
    ran.clear();
    engine::Input::PressBackKey();
    Frames(1);
    EXPECT_EQ(ran, (Names{"first", "first"}));
}

TEST_F(NativeBridgeTest, TheAdvertisingIdIsKeptOnlyWhenTheRequestSucceeds) {
    // The id is static, so it is emptied first; otherwise a value from earlier could hide a failed
    // request.
    MirelSDK::SystemInfomation::ADID.clear();
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) {
        facts.advertisingId = {"", false, "denied"};
    });
    MirelSDK::SystemInfomation::OnRuntimeLoad();
    Frames(2);
    EXPECT_EQ(MirelSDK::SystemInfomation::GetADID(), "");

    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) { facts.advertisingId = {"ad-9", true, ""}; });
    MirelSDK::SystemInfomation::OnRuntimeLoad();
    // The answer arrives with the next frame and not inside the call, so the id is still empty
    // here and set one frame later.
    EXPECT_EQ(MirelSDK::SystemInfomation::GetADID(), "");
    Frames(1);
    EXPECT_EQ(MirelSDK::SystemInfomation::GetADID(), "ad-9");
    MirelSDK::SystemInfomation::ADID.clear();
}

}  // namespace
