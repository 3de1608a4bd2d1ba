// The stored settings as a damaged disk or an earlier version may leave them: the local save (its document
// and three versions), a value read through Utils::ReadFromLocal, the analytics backup and session state,
// and the stored player properties. Input: one byte choosing the key, one choosing how the value is stored
// (as it is, as base64, or through the device cipher, so that the fuzzer reaches what lies behind each
// layer), then the value.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <stdexcept>
#include <string>

#include "analytics/BIManager.h"
#include "framework/utils/Utils.h"
#include "net/account/PlayerPropertiesManager.h"
#include "net/save/LocalSave.h"
#include "net/save/RijndaelError.h"
#include "net/save/RijndaelManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "platform/crypto/Base64.h"
#include "platform/engine/Lifecycle.h"
#include "platform/prefs/Prefs.h"
#include "support/FuzzSupport.h"

namespace {

enum class Decoder { LocalSave, ReadFromLocal, AnalyticsBackup, PlayerProperties };

struct Slot {
    const char* key;
    Decoder decoder;
};

const std::array<Slot, 7> kSlots = {{
    {MirelSDK::LocalSave::kStorageData, Decoder::LocalSave},
    {MirelSDK::LocalSave::kStorageVersion, Decoder::LocalSave},
    {MirelSDK::LocalSave::kRemoteStorageVersion, Decoder::LocalSave},
    {"AnyLocalValue", Decoder::ReadFromLocal},
    {MirelSDK::BIManager::LOCAL_BI_LOG_KEY, Decoder::AnalyticsBackup},
    {MirelSDK::BIManager::SESSION_STATE_KEY, Decoder::AnalyticsBackup},
    {MirelSDK::PlayerPropertiesManager::PLAYER_PROPERTIES_KEY, Decoder::PlayerProperties},
}};

enum class Storing { AsItIs, Base64, DeviceCipher };

// False when the value cannot be stored that way (the device cipher takes no empty text).
bool Store(const char* key, Storing storing, const std::string& value) {
    switch (storing) {
        case Storing::AsItIs:
            engine::Prefs::SetString(key, value);
            return true;
        case Storing::Base64:
            engine::Prefs::SetString(key, engine::crypto::Base64::Encode(engine::crypto::AsBytes(value)));
            return true;
        case Storing::DeviceCipher:
            if (value.empty()) return false;
            MirelSDK::Utils::SaveToLocal(key, value);
            return true;
    }
    return false;
}

void ReadLocalSave() {
    MirelSDK::StorageCommon common;
    StorageDomora domora;
    MirelSDK::StorageBase* records[2] = {&common, &domora};
    MirelSDK::LocalSave::Read(records);
}

void ReadLocalValue(const char* key) {
    try {
        MirelSDK::Utils::ReadFromLocal(key, "");
    } catch (const std::invalid_argument&) {
    } catch (const MirelSDK::RijndaelError&) {
    }
}

// A start of the analytics manager reads the backup and the session state; it goes again at once, so
// that no upload is ever due.
void StartAnalytics() {
    const auto manager = MirelSDK::BIManager::Instance();
    fuzz::Frames(1);
    engine::DestroyImmediate(manager->GetSceneObject());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    static const bool cipherInstalled = [] {
        MirelSDK::RijndaelManager::Instance();
        return true;
    }();
    (void)cipherInstalled;
    FuzzedDataProvider input(data, size);
    const Slot& slot = kSlots[input.ConsumeIntegralInRange<size_t>(0, kSlots.size() - 1)];
    const auto storing = static_cast<Storing>(input.ConsumeIntegralInRange<int>(0, 2));
    if (!Store(slot.key, storing, input.ConsumeRemainingBytesAsString())) return 0;
    switch (slot.decoder) {
        case Decoder::LocalSave:
            ReadLocalSave();
            break;
        case Decoder::ReadFromLocal:
            ReadLocalValue(slot.key);
            break;
        case Decoder::AnalyticsBackup:
            StartAnalytics();
            break;
        case Decoder::PlayerProperties:
            MirelSDK::PlayerPropertiesManager::Instance()->Load();
            break;
    }
    engine::Prefs::DeleteAll();
    return 0;
}
