#pragma once

#include <string>

#include "assets/settings/VersionStatus.h"
#include "platform/json/MemberTable.h"

// The build settings: the server set, the game-server and resource-server addresses, the request secret
// and time-out, the cipher keys and a few switches. Held once loaded from the built-in resource
// "Settings/ConfigurationController". The build machine's key-store passwords are not runtime settings.
// Secrets are never logged.
class ConfigurationController {
public:
    static inline const std::string ConfigurationControllerPath = "Settings/ConfigurationController";

    // Throws SettingsAssetError naming the asset when it is missing or unreadable.
    static ConfigurationController& Instance();

    VersionStatus version = VersionStatus::DEBUG;
    std::string API_Server_URL_Release;
    std::string API_Server_Secret_Release;
    int API_Server_Timeout_Release = 15;
    std::string API_Server_URL_Beta;
    std::string API_Server_Secret_Beta;
    int API_Server_Timeout_Beta = 15;
    bool Socket_IO_Enabled = false;
    std::string Res_Server_URL_Release;
    std::string Res_Server_URL_Beta;
    bool AndroidKeyStoreUseConfiguration = false;
    std::string AndroidKeyStorePath;
    std::string AndroidKeyStoreAlias;
    std::string _AesKey;
    std::string _RC4Key;
    bool kUserPermissionLoginToken = true;
    bool kUserPermissionBasicInfo = true;
    bool kUserPermissionPublish = false;
    bool kUserPermissionFriendList = true;
    bool iOSAddPushNotification = false;
    std::string AESToolPath;
    std::string UPDATE_URL;
    std::string PrivacyPolicyURL;
    bool CanAddAtlasToObjectCache = true;
    bool DebugBuildAppBundle = false;
    bool ReleaseBuildAppBundle = false;
    // Key of the fallback cipher of bundle files (EncryptDecrypt): 16 ASCII characters.
    std::string EncryptDecryptKey;
    // Key and IV of the save cipher (AES-256-CBC): base64 of 32 and of 16 bytes. Every install and every
    // app version sharing stored settings must keep the same pair.
    std::string StorageCipherKey;
    std::string StorageCipherIV;
    // Base of the attribution service's tracker links; a tracker's token follows it directly.
    std::string AttributionTrackerUrl;
    // Facebook's graph host for profile pictures ("/{id}/picture…" follows it).
    std::string FacebookGraphHost;
    // Key of the signature of the local store's receipts, which the local game server checks.
    std::string StoreReceiptKey;

    // The _Release value when `version` is RELEASE, else the _Beta value.
    const std::string& APIServerURL() const;
    const std::string& APIServerSecret() const;
    int APIServerTimeout() const;
    const std::string& ResServerURL() const;
    bool BuildAppBundle() const;
    bool SocketIOEnabled() const { return Socket_IO_Enabled; }
    bool IsCanAddAtlasToObjectCache() const { return CanAddAtlasToObjectCache; }

    static const engine::json::MemberTable<ConfigurationController>& Members();

private:
    bool IsRelease() const { return version == VersionStatus::RELEASE; }
};
