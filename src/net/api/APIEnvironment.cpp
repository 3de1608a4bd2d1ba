/*
 * Supplies the default hooks through which the request pipeline reads device facts, the clock and
 * the server settings. Each default asks its source again on every call, so the value is current
 * unless the caller keeps it, as APIManager does with the server settings.
 */
#include "net/api/APIEnvironment.h"

#include "assets/settings/ConfigurationController.h"
#include "framework/device/DeviceHelper.h"
#include "framework/device/MirelNativeBridge.h"
#include "platform/engine/Application.h"
#include "platform/services/DeviceInfo.h"

namespace MirelSDK {

int APIEnvironment::DefaultReachability() {
    return static_cast<int>(engine::DeviceInfo::Get().internetReachability);
}

std::string APIEnvironment::DefaultAppVersionName() {
    return DeviceHelper::GetAppVersion();
}

int APIEnvironment::DefaultAndroidVersionCode() {
    return MirelNativeBridge::AndroidVersionCode();
}

std::string APIEnvironment::DefaultProductName() {
    return engine::Application::ProductName();
}

uint64_t APIEnvironment::DefaultCurrentTimeMillis() {
    return DeviceHelper::CurrentTimeMillis();
}

// Drops the report, so until the hook is filled a failure passed to it leaves no trace here.
void APIEnvironment::DefaultSendException(const std::string&, int) {}

APIEnvironment::ServerSettings APIEnvironment::DefaultServer() {
    const ConfigurationController& settings = ConfigurationController::Instance();
    return {settings.APIServerURL(), settings.APIServerSecret(), settings.APIServerTimeout()};
}

// This also removes an installed SendException hook, which must be set again if reports are still
// wanted.
void APIEnvironment::Reset() {
    Reachability = DefaultReachability;
    AppVersionName = DefaultAppVersionName;
    AndroidVersionCode = DefaultAndroidVersionCode;
    ProductName = DefaultProductName;
    CurrentTimeMillis = DefaultCurrentTimeMillis;
    SendException = DefaultSendException;
    Server = DefaultServer;
}

}  // namespace MirelSDK
