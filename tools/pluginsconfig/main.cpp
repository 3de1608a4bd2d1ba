// pluginsconfig: writes the plug-in configuration (test values only) as the built-in text PluginsConfig.
//
//   pluginsconfig [BUILTIN_DIR]     (default "content/builtin")
//
// The cipher key is the EncryptDecryptKey of the settings below BUILTIN_DIR. Nothing the file holds is
// printed: only where it went.
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "assets/settings/RequiredSettings.h"
#include "platform/engine/Application.h"
#include "plugins/config/AdNetworkConfigInfo.h"
#include "plugins/config/AdmobConfigInfo.h"
#include "plugins/config/AttributionConfigInfo.h"
#include "plugins/config/FacebookConfigInfo.h"
#include "plugins/config/PluginsInfoManager.h"
#include "plugins/config/ServicesConfigInfo.h"

namespace {

using namespace Mirelkit;

// Builds the whole configuration in memory from fixed literals, so each run hands the same values
// to the save in main. Fields not assigned here keep the defaults of their class.
PluginConfigInfo TestConfiguration() {
    auto facebook = std::make_shared<FacebookConfigInfo>();
    facebook->AppID = "test-facebook-app-id";

    auto attribution = std::make_shared<AttributionConfigInfo>();
    attribution->appToken = "test-attribution-app-token";
    attribution->events = {{"purchase", "test-purchase-event-token"}};
    attribution->trackers = {{"Invite", "test-invite-tracker-token"}};

    auto adNetwork = std::make_shared<AdNetworkConfigInfo>();
    adNetwork->SDKKey = "test-ad-network-sdk-key";
    // The floor beside each unit is a string, not a number: "0" here and "1.5" for the admob unit
    // below.
    adNetwork->AndroidInterstitialPlacementsWithEcpmFloor = {{"test-android-interstitial-unit", "0"}};
    adNetwork->AndroidRewardedPlacementsWithEcpmFloor = {{"test-android-rewarded-unit", "0"}};

    auto admob = std::make_shared<AdmobConfigInfo>();
    admob->adsWeight = 1;
    admob->interstitialWeight = 1;
    admob->AndroidInterstitialPlacementsWithEcpmFloor = {{"test-admob-interstitial-unit", "1.5"}};

    // Four entries are filed under the pluginName their own object carries, so the key follows the
    // class rather than a literal repeated here. The services entry takes its key from a class
    // constant and is stored as constructed.
    PluginConfigInfo info;
    info.Set(facebook->pluginName, facebook);
    info.Set(attribution->pluginName, attribution);
    info.Set(ServicesConfigInfo::kKey, std::make_shared<ServicesConfigInfo>());
    info.Set(adNetwork->pluginName, adNetwork);
    info.Set(admob->pluginName, admob);
    return info;
}

}  // namespace

constexpr const char* kHelp =
    "usage: pluginsconfig [BUILTIN_DIR]\n"
    "Writes the plug-in configuration (test values only) as the built-in text PluginsConfig below\n"
    "BUILTIN_DIR (default content/builtin), enciphered with the EncryptDecryptKey of its settings.\n"
    "  --help  this text\n";

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << kHelp;
        return 0;
    }
    // A lone --help has returned by now, so any other single argument starting with two dashes is
    // refused instead of being used as a directory name. For example, "--out" exits 2, as does
    // "--help x" with its two arguments, while "-out" is accepted as a directory.
    if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("--"))) {
        std::cerr << "usage: pluginsconfig [BUILTIN_DIR]\n";
        return 2;
    }
    // Must come before the settings are loaded, since they are looked up below this directory.
    engine::Application::SetBuiltinResourcesPath(argc == 2 ? argv[1] : "content/builtin");
    try {
        // The settings supply the cipher key, so they are loaded before the save. A false result
        // ends with exit code 1 and no message from this function; an exception gives the same
        // code with its text on stderr.
        if (!RequiredSettings::Load()) return 1;
        PluginsInfoManager::SaveToResourceJson(TestConfiguration());
    } catch (const std::exception& e) {
        std::cerr << "pluginsconfig: " << e.what() << "\n";
        return 1;
    }
    // Reached only when neither the load nor the save threw.
    std::cout << "pluginsconfig: wrote " << engine::Application::BuiltinResourcesPath() << "/"
              << PluginsInfoManager::kFileName << "\n";
    return 0;
}
