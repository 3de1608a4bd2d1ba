/*
 * Chooses between the release and the other set of settings and binds them all to JSON. Each
 * accessor asks IsRelease() on every call and keeps no result, so the answer follows that test at
 * the moment of the call. Both sets sit in the one object that Instance obtains through
 * SettingsAsset, so switching between them needs no reload.
 */
#include "assets/settings/ConfigurationController.h"

#include "assets/settings/SettingsAsset.h"

using Self = ConfigurationController;

ConfigurationController& ConfigurationController::Instance() {
    return SettingsAsset<ConfigurationController>::Require(ConfigurationControllerPath);
}

// Returns a reference to the controller's own field, so a later change to that field shows through
// it; copy the string to keep a fixed value.
const std::string& ConfigurationController::APIServerURL() const {
    return IsRelease() ? API_Server_URL_Release : API_Server_URL_Beta;
}

// Uses the same test as APIServerURL, so address and secret come from the same set. A setting that
// must match the server should switch on IsRelease() too.
const std::string& ConfigurationController::APIServerSecret() const {
    return IsRelease() ? API_Server_Secret_Release : API_Server_Secret_Beta;
}

// The number is passed on as configured, with no range check or unit conversion here.
int ConfigurationController::APIServerTimeout() const {
    return IsRelease() ? API_Server_Timeout_Release : API_Server_Timeout_Beta;
}

const std::string& ConfigurationController::ResServerURL() const {
    return IsRelease() ? Res_Server_URL_Release : Res_Server_URL_Beta;
}

bool ConfigurationController::BuildAppBundle() const {
    // The alternative here is the Debug field, where the accessors above use a Beta one; both are
    // chosen whenever IsRelease() is false.
    return IsRelease() ? ReleaseBuildAppBundle : DebugBuildAppBundle;
}

const engine::json::MemberTable<ConfigurationController>& ConfigurationController::Members() {
    // Keys are spelled exactly like the fields, including the leading underscore of "_AesKey".
    // Release and Beta values have separate rows, so a new paired setting needs two. The table is
    // built once, on the first call, and shared afterwards.
    static const engine::json::MemberTable<Self> table{
        {"version", &Self::version},
        {"API_Server_URL_Release", &Self::API_Server_URL_Release},
        {"API_Server_Secret_Release", &Self::API_Server_Secret_Release},
        {"API_Server_Timeout_Release", &Self::API_Server_Timeout_Release},
        {"API_Server_URL_Beta", &Self::API_Server_URL_Beta},
        {"API_Server_Secret_Beta", &Self::API_Server_Secret_Beta},
        {"API_Server_Timeout_Beta", &Self::API_Server_Timeout_Beta},
        {"Socket_IO_Enabled", &Self::Socket_IO_Enabled},
        {"Res_Server_URL_Release", &Self::Res_Server_URL_Release},
        {"Res_Server_URL_Beta", &Self::Res_Server_URL_Beta},
        {"AndroidKeyStoreUseConfiguration", &Self::AndroidKeyStoreUseConfiguration},
        {"AndroidKeyStorePath", &Self::AndroidKeyStorePath},
        {"AndroidKeyStoreAlias", &Self::AndroidKeyStoreAlias},
        {"_AesKey", &Self::_AesKey},
        {"_RC4Key", &Self::_RC4Key},
        {"kUserPermissionLoginToken", &Self::kUserPermissionLoginToken},
        {"kUserPermissionBasicInfo", &Self::kUserPermissionBasicInfo},
        {"kUserPermissionPublish", &Self::kUserPermissionPublish},
        {"kUserPermissionFriendList", &Self::kUserPermissionFriendList},
        {"iOSAddPushNotification", &Self::iOSAddPushNotification},
        {"AESToolPath", &Self::AESToolPath},
        {"UPDATE_URL", &Self::UPDATE_URL},
        {"PrivacyPolicyURL", &Self::PrivacyPolicyURL},
        {"CanAddAtlasToObjectCache", &Self::CanAddAtlasToObjectCache},
        {"DebugBuildAppBundle", &Self::DebugBuildAppBundle},
        {"ReleaseBuildAppBundle", &Self::ReleaseBuildAppBundle},
        {"EncryptDecryptKey", &Self::EncryptDecryptKey},
        {"StorageCipherKey", &Self::StorageCipherKey},
        {"StorageCipherIV", &Self::StorageCipherIV},
        {"AttributionTrackerUrl", &Self::AttributionTrackerUrl},
        {"FacebookGraphHost", &Self::FacebookGraphHost},
        {"StoreReceiptKey", &Self::StoreReceiptKey},
    };
    return table;
}
