/*
 * Assembles the header that BIManager puts on an outgoing event. Build first makes sure the save
 * can be read, then fills one message in three passes: account record, device facts, then
 * versions, login and network. Nothing is cached between calls, so each header shows the values of
 * the moment it was built. Without an account record there is no header at all, rather than a
 * partly filled one.
 */
#include "analytics/BICommonBuilder.h"

#include <string>

#include "assets/settings/ChangeableConfig.h"
#include "framework/device/DeviceHelper.h"
#include "framework/device/MirelNativeBridge.h"
#include "net/account/AccountManager.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"

namespace MirelSDK {

namespace {

constexpr const char* kEnvironment = "prod";

// The record's text, empty when it has none. An empty text is never written (proto3), so an empty and a
// missing record text both leave the header's field absent.
const std::string& TextOf(const StorageText& text) {
    // Static because the function returns a reference, which must outlive the call; the other
    // branch refers to the record's own text.
    static const std::string kNone;
    return text ? *text : kNone;
}

PlayerType PlayerTypeOf(const AccountManager& account) {
    // The order decides for an account bound both ways: Facebook wins over email. With neither
    // binding the player counts as a guest.
    if (account.HasBindFacebook()) return PLAYER_TYPE_FACEBOOK;
    if (account.HasBindEmail()) return PLAYER_TYPE_EMAIL;
    return PLAYER_TYPE_GUEST;
}


}  // namespace

std::optional<BiEvent::Common> BICommonBuilder::Build() {
    const engine::Ref<StorageManager> storage = StorageManager::Instance();
    // An empty result is an expected state early in a run. BIManager then queues the event without
    // a header and tries again when it forms a batch.
    if (!storage->Inited()) return std::nullopt;
    const std::shared_ptr<StorageCommon> account = storage->GetStorage<StorageCommon>();
    if (!account) return std::nullopt;
    BiEvent::Common common;
    FillAccount(*account, common);
    // The account record is passed here too, because the time zone may come from it.
    FillDevice(*account, common);
    FillState(common);
    return common;
}

void BICommonBuilder::FillAccount(const StorageCommon& account, BiEvent::Common& common) {
    common.set_player_id(account.PlayerId());
    common.set_player_type(PlayerTypeOf(*AccountManager::Instance()));
    common.set_player_name(TextOf(account.Name()));
    common.set_player_email(TextOf(account.Email()));
    common.set_facebook_id(TextOf(account.FacebookId()));
    common.set_facebook_email(TextOf(account.FacebookEmail()));
    common.set_facebook_name(TextOf(account.FacebookName()));
    common.set_revenue_usd_cents(account.RevenueUSDCents());
    // The three membership fields are constants here and do not depend on the account.
    common.set_member(false);
    common.set_member_age(0);
    common.set_member_time(0);
    common.set_resource_version(TextOf(account.ResVersion()));
    common.set_installed_at(account.InstalledAt());
    common.set_adjust_id(TextOf(account.AdjustId()));
    common.set_adid(TextOf(account.Adid()));
    common.set_idfa(TextOf(account.Idfa()));
    common.set_device_country(TextOf(account.Country()));
}

void BICommonBuilder::FillDevice(const StorageCommon& account, BiEvent::Common& common) {
    common.set_platform(DeviceHelper::GetPlatform());
    common.set_environment(kEnvironment);
    // The field is text, so the numeric version code is sent in decimal form; total memory below
    // is treated the same way.
    common.set_client_version(std::to_string(MirelNativeBridge::AndroidVersionCode()));
    // This is the build time. When BIManager adds a header late, it overwrites this field with the
    // time the event was queued.
    common.set_created_at(DeviceHelper::CurrentTimeMillis());
    common.set_device_id(DeviceHelper::GetDeviceId());
    const std::string osName = DeviceHelper::GetOSName();
    common.set_device_os_name(osName);
    common.set_device_os_version(osName);
    common.set_device_screen_resolution(DeviceHelper::GetResolution());
    common.set_device_language(DeviceHelper::GetLanguage());
    common.set_device_memory(std::to_string(DeviceHelper::GetTotalMemory()));
    common.set_device_model(DeviceHelper::GetDeviceModel());
    // A time zone stored in the account record takes precedence; the device's current one is used
    // only when the stored text is missing or empty.
    const std::string& storedZone = TextOf(account.TimeZone());
    common.set_device_timezone(storedZone.empty() ? DeviceHelper::GetTimezone() : storedZone);
    common.set_device_type(DeviceHelper::GetDeviceType());
    common.set_network_type(NetworkStatusName(DeviceHelper::GetNetworkStatus()));
    common.set_ip(DeviceHelper::GetLocalIp());
}

void BICommonBuilder::FillState(BiEvent::Common& common) {
    // The versions come from the storage manager itself, not from the account record, so this pass
    // needs no record.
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
        // Also catches a status value without a case above, so the function never returns null.
        default:
            return "Unknown";
    }
}

}  // namespace MirelSDK
