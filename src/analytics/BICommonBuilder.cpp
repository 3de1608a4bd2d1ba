#include "analytics/BICommonBuilder.h"

#include <string>

#include "assets/settings/ChangeableConfig.h"
#include "framework/device/MirelNativeBridge.h"
#include "net/account/AccountManager.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"

namespace MirelSDK {

namespace {

constexpr const char* kEnvironment = "prod";

// Calls `set` with the record's text only when it holds a non-empty one.
template <class Setter>
void SetIfNotEmpty(const StorageText& text, Setter set) {
    if (text && !text->empty()) set(*text);
}

PlayerType PlayerTypeOf(const AccountManager& account) {
    if (account.HasBindFacebook()) return PLAYER_TYPE_FACEBOOK;
    if (account.HasBindEmail()) return PLAYER_TYPE_EMAIL;
    return PLAYER_TYPE_GUEST;
}

}  // namespace

std::optional<BiEvent::Common> BICommonBuilder::Build() {
    const engine::Ref<StorageManager> storage = StorageManager::Instance();
    if (!storage->Inited()) return std::nullopt;
    const std::shared_ptr<StorageCommon> account = storage->GetStorage<StorageCommon>();
    if (!account) return std::nullopt;
    BiEvent::Common common;
    FillAccount(*account, common);
    FillDevice(*account, common);
    FillState(common);
    return common;
}

void BICommonBuilder::FillAccount(const StorageCommon& account, BiEvent::Common& common) {
    common.set_player_id(account.PlayerId());
    common.set_player_type(PlayerTypeOf(*AccountManager::Instance()));
    SetIfNotEmpty(account.Name(), [&](const std::string& text) { common.set_player_name(text); });
    SetIfNotEmpty(account.Email(), [&](const std::string& text) { common.set_player_email(text); });
    SetIfNotEmpty(account.FacebookId(), [&](const std::string& text) { common.set_facebook_id(text); });
    SetIfNotEmpty(account.FacebookEmail(), [&](const std::string& text) { common.set_facebook_email(text); });
    SetIfNotEmpty(account.FacebookName(), [&](const std::string& text) { common.set_facebook_name(text); });
    common.set_revenue_usd_cents(account.RevenueUSDCents());
    common.set_member(false);
    common.set_member_age(0);
    common.set_member_time(0);
    SetIfNotEmpty(account.ResVersion(), [&](const std::string& text) { common.set_resource_version(text); });
    common.set_installed_at(account.InstalledAt());
    SetIfNotEmpty(account.AdjustId(), [&](const std::string& text) { common.set_adjust_id(text); });
    SetIfNotEmpty(account.Adid(), [&](const std::string& text) { common.set_adid(text); });
    SetIfNotEmpty(account.Idfa(), [&](const std::string& text) { common.set_idfa(text); });
    SetIfNotEmpty(account.Country(), [&](const std::string& text) { common.set_device_country(text); });
}

void BICommonBuilder::FillDevice(const StorageCommon& account, BiEvent::Common& common) {
    common.set_platform(DeviceHelper::GetPlatform());
    common.set_environment(kEnvironment);
    common.set_client_version(std::to_string(MirelNativeBridge::AndroidVersionCode()));
    common.set_created_at(DeviceHelper::CurrentTimeMillis());
    common.set_device_id(DeviceHelper::GetDeviceId());
    const std::string osName = DeviceHelper::GetOSName();
    common.set_device_os_name(osName);
    common.set_device_os_version(osName);
    common.set_device_screen_resolution(DeviceHelper::GetResolution());
    common.set_device_language(DeviceHelper::GetLanguage());
    common.set_device_memory(std::to_string(DeviceHelper::GetTotalMemory()));
    common.set_device_model(DeviceHelper::GetDeviceModel());
    const StorageText& storedZone = account.TimeZone();
    common.set_device_timezone(storedZone && !storedZone->empty() ? *storedZone
                                                                  : DeviceHelper::GetTimezone());
    common.set_device_type(DeviceHelper::GetDeviceType());
    common.set_network_type(NetworkStatusName(DeviceHelper::GetNetworkStatus()));
    common.set_ip(DeviceHelper::GetLocalIp());
}

void BICommonBuilder::FillState(BiEvent::Common& common) {
    const engine::Ref<StorageManager> storage = StorageManager::Instance();
    common.set_local_version(storage->LocalVersion());
    common.set_remote_version_ack(storage->RemoteVersionACK());
    common.set_remote_version_local(storage->RemoteVersionSYN());
    common.set_has_login(AccountManager::Instance()->HasLogin());
    common.set_has_network(APIManager::Instance()->HasNetwork());
    common.set_abtests(ChangeableConfig::Instance().GetGroups());
}

const char* BICommonBuilder::NetworkStatusName(DeviceHelper::NetworkStatus status) {
    switch (status) {
        case DeviceHelper::NetworkStatus::NoNetwork:
            return "NoNetwork";
        case DeviceHelper::NetworkStatus::Cellular:
            return "Cellular";
        case DeviceHelper::NetworkStatus::Wifi:
            return "Wifi";
        default:
            return "Unknown";
    }
}

}  // namespace MirelSDK
