#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PluginConfigFixture.h"
#include "framework/utils/Utils.h"
#include "plugins/config/AdNetworkConfigInfo.h"
#include "plugins/config/KVPair.h"

// The plug-in configuration in a test folder and stored settings enciphered by an identity cipher, so
// that a test can write and read them as plain text.
class AdsFixture : public PluginConfigFixture {
protected:
    AdsFixture() {
        MirelSDK::Utils::SetLocalCipher(
            {[](std::string_view plain) { return engine::crypto::Bytes(plain.begin(), plain.end()); },
             [](engine::crypto::ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }});
    }
    ~AdsFixture() override { MirelSDK::Utils::SetLocalCipher({}); }

    static std::shared_ptr<Mirelkit::AdNetworkConfigInfo> AdNetworkRecord(
        std::vector<Mirelkit::KVPair> interstitials, std::vector<Mirelkit::KVPair> rewarded) {
        auto record = std::make_shared<Mirelkit::AdNetworkConfigInfo>();
        record->SDKKey = "test-sdk-key";
        record->AndroidInterstitialPlacementsWithEcpmFloor = std::move(interstitials);
        record->AndroidRewardedPlacementsWithEcpmFloor = std::move(rewarded);
        return record;
    }

    static void Store(const std::string& key, const std::string& text) {
        MirelSDK::Utils::SaveToLocal(key, text);
    }
    static std::string Stored(const std::string& key) {
        return MirelSDK::Utils::ReadFromLocal(key, "(none)");
    }
};
