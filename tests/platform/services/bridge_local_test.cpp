/*
 * Checks LocalNativeBridge, which stands in for the native platform side: it records each call and
 * answers it without a device. An answer comes from a script or fixed value set for the method
 * name, and otherwise from DeviceInfo or a default. Errors surface as NativeBridgeError, whether
 * from a missing object, a script that throws or a result read as the wrong type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/DeviceInfo.h"
#include "platform/services/LocalNativeBridge.h"

namespace {

using Names = std::vector<std::string>;

TEST(LocalNativeBridgeTest, RecordsCallsInOrderWithTheirArguments) {
    engine::LocalNativeBridge bridge;
    // The text is wrapped in std::string because that is the type std::get asks for below; a bare
    // literal would be a const char pointer.
    bridge.CallStatic("com.example.Bridge", "share", {std::string("link"), true, 7});
    bridge.Call(engine::LocalNativeBridge::Activity(), "finish", {});
    bridge.GetStatic(engine::NativeBridge::kPlayerClass, "currentActivity");
    // Reading a static field is recorded in the same list as the method calls.
    EXPECT_EQ(bridge.CallNames(), (Names{"share", "finish", "currentActivity"}));
    const engine::NativeCall& share = bridge.Calls()[0];
    EXPECT_EQ(share.kind, engine::NativeCallKind::StaticMethod);
    EXPECT_EQ(share.target, "com.example.Bridge");
    ASSERT_EQ(share.args.size(), 3u);
    EXPECT_EQ(std::get<std::string>(share.args[0]), "link");
    EXPECT_EQ(std::get<bool>(share.args[1]), true);
    // For a call on an object, the target recorded is the name of its class.
    EXPECT_EQ(bridge.Calls()[1].target, engine::LocalNativeBridge::kActivityClass);
}

TEST(LocalNativeBridgeTest, BoundHasAnActivityAndUnboundHasNone) {
    engine::LocalNativeBridge bridge;
    // Reads the field anew at each use, so it sees the change made by SetBound. When unbound, the
    // read gives an empty object, and calling a method on that throws.
    const auto read = [&] {
        return engine::NativeAs<engine::NativeObject>(
            bridge.GetStatic(engine::NativeBridge::kPlayerClass, "currentActivity"));
    };
    EXPECT_TRUE(read());
    bridge.SetBound(false);
    EXPECT_FALSE(read());
    EXPECT_THROW(bridge.Call(read(), "getApplicationContext", {}), engine::NativeBridgeError);
}

TEST(LocalNativeBridgeTest, AnswersFromScriptsElseFromTheDeviceFacts) {
    // The device facts are shared by the whole process, so the Reset at the end is needed to keep
    // version code 42 out of later tests.
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) { facts.versionCode = 42; });
    engine::LocalNativeBridge bridge;
    EXPECT_EQ(engine::NativeAs<std::int32_t>(bridge.CallStatic("B", "getVersionCode", {})), 42);
    EXPECT_EQ(engine::NativeAs<std::string>(bridge.CallStatic("B", "getPurchased", {})), "[]");
    EXPECT_FALSE(engine::NativeAs<bool>(bridge.CallStatic("B", "isFacebookInstalled", {})));

    // A set answer goes before the device facts: the same call that gave 42 above now gives 7.
    bridge.SetAnswer("getVersionCode", 7);
    bridge.SetScript("isAppInstalled", [](const engine::NativeCall& call) {
        return engine::NativeValue(std::get<std::string>(call.args.at(0)) == "com.facebook.katana");
    });
    // The return type is written out because the body only throws, and the lambda would otherwise
    // be deduced to return void.
    bridge.SetScript("getIMEI", [](const engine::NativeCall&) -> engine::NativeValue {
        throw engine::NativeBridgeError("permission denied");
    });
    EXPECT_EQ(engine::NativeAs<std::int32_t>(bridge.CallStatic("B", "getVersionCode", {})), 7);
    EXPECT_TRUE(engine::NativeAs<bool>(
        bridge.CallStatic("B", "isAppInstalled", {std::string("com.facebook.katana")})));
    EXPECT_THROW(bridge.CallStatic("B", "getIMEI", {}), engine::NativeBridgeError);
    // A result of the wrong type is an error, not a silent zero.
    EXPECT_THROW(engine::NativeAs<std::int32_t>(bridge.CallStatic("B", "getPurchased", {})),
                 engine::NativeBridgeError);
    engine::DeviceInfo::Reset();
}

TEST(LocalNativeBridgeTest, HasNoNativeDecryptorUntilOneIsSet) {
    engine::LocalNativeBridge bridge;
    EXPECT_FALSE(bridge.FindFileDecryptor("AESNative", "AESDecryptFile"));
    bridge.SetFileDecryptor([](const char*, void**, std::int32_t*) { return 0; });
    EXPECT_TRUE(bridge.FindFileDecryptor("AESNative", "AESDecryptFile"));
    // The decryptor is found under its own function name only; another name in the same library
    // still gives nothing.
    EXPECT_FALSE(bridge.FindFileDecryptor("AESNative", "Other"));
}

}  // namespace
