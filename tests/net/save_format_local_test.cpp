/*
 * Tests the save kept on the device: LocalSave::Write puts the records and three version numbers
 * into Prefs, and LocalSave::Read brings them back. Reading has three outcomes. With nothing
 * stored it gives defaults and stores nothing, with a good save it gives the same values and
 * versions, and with an unreadable one it keeps the bad text under a backup key, logs an error and
 * gives defaults. A change counter checks that neither direction marks the records as changed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "assets/settings/ConfigurationController.h"
#include "framework/utils/Utils.h"
#include "net/save/LocalSave.h"
#include "net/save/SaveDocument.h"
#include "net/save/StorageChange.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/prefs/Prefs.h"
#include "support/SettingsFixture.h"

using MirelSDK::LocalSave;
using MirelSDK::SaveDocument;
using MirelSDK::SaveForm;
using MirelSDK::SaveVersions;
using MirelSDK::StorageBase;
using MirelSDK::StorageChange;
using MirelSDK::StorageCommon;
using MirelSDK::Utils;

namespace {

struct SaveRecords {
    // The server form also shows null texts, so a null and an empty text do not compare as equal.
    std::string Document() { return SaveDocument::Write(records, SaveForm::Server); }

    StorageCommon common;
    StorageDomora domora;
    StorageBase* records[2] = {&common, &domora};
};

class LocalSaveTest : public SettingsFixture {
protected:
    LocalSaveTest() {
        // Global and bound to this fixture, hence removed in the destructor.
        StorageChange::SetCounter([this](bool) { ++marks; });
    }
    ~LocalSaveTest() override { StorageChange::SetCounter(nullptr); }

    uint64_t marks = 0;
};

// Milliseconds. The fixture's clock has to stand at this value, because Write stamps UpdatedAt
// with the current time.
const uint64_t kFixedNowMillis = 1709294400000;

}  // namespace

TEST_F(LocalSaveTest, AFreshDeviceReadsDefaultsAndStoresNothing) {
    SaveRecords save;
    const std::string defaults = save.Document();
    EXPECT_EQ(LocalSave::Read(save.records), SaveVersions{});
    EXPECT_EQ(save.Document(), defaults);
    // A read on an empty device must not create the keys as a side effect, since a stored save is
    // what tells a later start that there was one.
    for (const char* key : {LocalSave::kStorageData, LocalSave::kStorageVersion,
                            LocalSave::kRemoteStorageVersion, LocalSave::kRemoteVersionLocal})
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
}

TEST_F(LocalSaveTest, WrittenSaveReadsBackAfterARestartWithTheSameValuesAndVersions) {
    SaveRecords save;
    save.common.PlayerId(UINT64_MAX);
    save.domora.Guide().GuideStepListNew().Add(3);
    save.domora.PigBank().NowPigLevel(2);
    marks = 0;
    // Three different numbers, so that two swapped keys would show; the largest 64-bit value would
    // also be lost in a signed or floating-point conversion.
    const SaveVersions versions{UINT64_MAX, 5, 7};

    // Written twice so that the second save goes over an existing one and must give the same
    // result.
    LocalSave::Write(save.records, versions);
    LocalSave::Write(save.records, versions);

    EXPECT_EQ(marks, 0u);
    // Write itself sets the stamp in the record, and yet that counts as no change: a mark here
    // would call for another save after each save.
    EXPECT_EQ(save.common.UpdatedAt(), kFixedNowMillis);
    EXPECT_EQ(Utils::ReadFromLocal(LocalSave::kRemoteVersionLocal, ""), "7");
    engine::Prefs::Reload();
    SaveRecords reopened;
    EXPECT_EQ(LocalSave::Read(reopened.records), versions);
    EXPECT_EQ(reopened.Document(), save.Document());
    EXPECT_EQ(marks, 0u);
}

TEST_F(LocalSaveTest, AnUnreadableSaveIsKeptAsideAndDefaultsAreUsed) {
    // Raw text skips the cipher and so fails at Base64 or deciphering, while text stored through
    // SaveToLocal deciphers well and fails later, in the JSON or the version number.
    const auto storeRaw = [](const char* key, const std::string& text) {
        engine::Prefs::SetString(key, text);
    };
    const auto storeEnciphered = [](const char* key, const std::string& text) {
        Utils::SaveToLocal(key, text);
    };
    // Uses the key and IV in force, so the block deciphers, but to zero bytes whose last one is no
    // valid padding count.
    const auto unpaddedBlock = [] {
        const auto decode = [](const std::string& text) { return *engine::crypto::Base64::Decode(text); };
        const ConfigurationController& settings = ConfigurationController::Instance();
        return engine::crypto::Base64::Encode(*engine::crypto::Aes::Encrypt(
            engine::crypto::AesMode::CBC, decode(settings.StorageCipherKey), decode(settings.StorageCipherIV),
            engine::crypto::Bytes(16, 0), engine::crypto::AesPadding::None));
    };
    struct Case {
        const char* label;
        std::function<void()> corrupt;
    };
    // The cases follow the path of a read from decoding to parsing. Eight Base64 characters with
    // one '=' are 5 bytes, less than a cipher block. In the last case the document is good and one
    // version is not, which must still reject the save as a whole.
    const Case cases[] = {
        {"bad base64", [&] { storeRaw(LocalSave::kStorageData, "not base64!"); }},
        {"not whole blocks", [&] { storeRaw(LocalSave::kStorageData, "AAECAwQ="); }},
        {"bad padding", [&] { storeRaw(LocalSave::kStorageData, unpaddedBlock()); }},
        {"bad JSON", [&] { storeEnciphered(LocalSave::kStorageData, R"({"StorageCommon":{)"); }},
        {"not an object", [&] { storeEnciphered(LocalSave::kStorageData, "[]"); }},
        {"wrong member type",
         [&] {
             // The country can be read before the wrong playerId is met, so a load that applied
             // fields as it went would leave "US" behind.
             storeEnciphered(LocalSave::kStorageData,
                             R"({"StorageCommon":{"country":"US","playerId":"12"}})");
         }},
        {"bad version text", [&] { storeEnciphered(LocalSave::kStorageVersion, "-3"); }},
    };
    for (const Case& each : cases) {
        // Also removes the backup of the previous case, which could otherwise pass for this one's.
        engine::Prefs::DeleteAll();
        // A readable save first, so that a half-applied one would show.
        SaveRecords written;
        written.common.Country("CN");
        written.domora.Guide().GuideStepListNew().Add(1);
        LocalSave::Write(written.records, {9, 9, 9});
        each.corrupt();
        // Taken after the damage, so it is the text the backup must hold; in the version case that
        // is the good document.
        const std::string badText = engine::Prefs::GetString(LocalSave::kStorageData);
        CapturedLog().Clear();
        // The setup above marked its own changes; from here on the read alone is counted.
        marks = 0;

        SaveRecords save;
        const std::string defaults = save.Document();
        EXPECT_EQ(LocalSave::Read(save.records), SaveVersions{}) << each.label;

        EXPECT_EQ(save.Document(), defaults) << each.label;
        EXPECT_EQ(marks, 0u) << each.label;
        EXPECT_EQ(engine::Prefs::GetString(std::string(LocalSave::kStorageData) + LocalSave::kBackupSuffix),
                  badText)
            << each.label;
        EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "The local save cannot be read"))
            << each.label;
    }
    CapturedLog().Clear();
}
