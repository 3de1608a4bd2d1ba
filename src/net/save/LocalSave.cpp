/*
 * Moves the save between the records in memory and four enciphered stored settings: one document
 * and three version numbers. Write commits all four together, StoreVersion replaces a single
 * version, and Read brings them back, or copies the stored values aside and falls back to
 * defaults. Each of the three installs the cipher first, since Utils enciphers and deciphers
 * through it.
 */
#include "net/save/LocalSave.h"

#include <string_view>
#include <utility>
#include <optional>
#include <stdexcept>
#include <string>

#include "framework/device/DeviceHelper.h"
#include "framework/utils/Utils.h"
#include "net/save/RijndaelManager.h"
#include "net/save/SaveDocument.h"
#include "net/save/StorageCommon.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/DecimalNumber.h"

namespace MirelSDK {

namespace {

constexpr const char* kSaveKeys[] = {LocalSave::kStorageData, LocalSave::kStorageVersion,
                                     LocalSave::kRemoteStorageVersion, LocalSave::kRemoteVersionLocal};

// The stored settings' cipher is the manager's; asking for it creates and installs it.
void RequireCipher() {
    RijndaelManager::Instance();
}

// Keeps an absent key, which gives nullopt, apart from a stored value that deciphers to an empty
// text.
std::optional<std::string> ReadDeciphered(const char* key) {
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    return Utils::ReadFromLocal(key, "");
}

// Decimal digits only (no sign, no spaces), within 64 bits.
uint64_t ParseVersion(const char* key, const std::string& text) {
    const std::optional<uint64_t> value = engine::ParseDecimal<uint64_t>(text);
    if (!value) throw std::invalid_argument(std::string(key) + " is not an unsigned decimal number");
    return *value;
}

// An absent version counts as 0, whereas a malformed one throws: "42" gives 42, but "-1" ends the
// whole read.
uint64_t ReadVersion(const char* key) {
    const std::optional<std::string> text = ReadDeciphered(key);
    return text ? ParseVersion(key, *text) : 0;
}

// Copies the raw stored text without deciphering it, so the copy does not depend on the cipher,
// which may be what failed. A key that is absent leaves any earlier backup under its name
// untouched.
void BackUpStoredSave() {
    for (const char* key : kSaveKeys)
        if (engine::Prefs::HasKey(key))
            engine::Prefs::SetString(std::string(key) + LocalSave::kBackupSuffix,
                                     engine::Prefs::GetString(key));
}

}  // namespace

void LocalSave::Write(std::span<StorageBase* const> records, const SaveVersions& versions) {
    RequireCipher();
    // The stamp goes on before the document is built, so that the stored document carries it.
    for (StorageBase* record : records)
        if (auto* common = dynamic_cast<StorageCommon*>(record))
            common->StampUpdatedAt(DeviceHelper::CurrentTimeMillis());
    const std::string document = SaveDocument::Write(records, SaveForm::Local);
    const std::string local = std::to_string(versions.local);
    const std::string remoteAck = std::to_string(versions.remoteAck);
    const std::string remoteSyn = std::to_string(versions.remoteSyn);
    // One commit: a document never stands beside the versions of another.
    const std::pair<std::string_view, std::string_view> entries[] = {
        {kStorageData, document}, {kStorageVersion, local}, {kRemoteStorageVersion, remoteAck},
        {kRemoteVersionLocal, remoteSyn}};
    // The entries are views into the strings above, which must therefore live until this call
    // returns.
    Utils::SaveAllToLocal(entries);
}

void LocalSave::StoreVersion(const char* key, uint64_t version) {
    RequireCipher();
    Utils::SaveToLocal(key, std::to_string(version));
}

SaveVersions LocalSave::Read(std::span<StorageBase* const> records, bool* fromDefaults) {
    if (fromDefaults) *fromDefaults = true;
    try {
        RequireCipher();
        const std::optional<std::string> document = ReadDeciphered(kStorageData);
        const SaveVersions versions{ReadVersion(kStorageVersion), ReadVersion(kRemoteStorageVersion),
                                    ReadVersion(kRemoteVersionLocal)};
        // Loaded only after all three versions have parsed, so a malformed version cannot leave
        // the records filled from a save that is then rejected.
        if (document) SaveDocument::Load(*document, records);
        if (fromDefaults) *fromDefaults = !document;
        return versions;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("The local save cannot be read; it is kept under the keys ending \"") +
                           kBackupSuffix + "\" and the save starts from its defaults: " + error.what());
        BackUpStoredSave();
        return {};
    }
}

}  // namespace MirelSDK
