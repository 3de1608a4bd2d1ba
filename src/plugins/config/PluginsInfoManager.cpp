/*
 * Turns the enciphered built-in text into typed records and answers lookups on them. The
 * constructor calls LoadPluginConfig, which deciphers and parses the text and then walks a table
 * of known keys, each paired with a function that reads its record type. The result stays in
 * m_ConfigInfo, which the queries consult and which may be null. SaveToResourceJson runs the same
 * path backwards, from records to enciphered file.
 */
#include "plugins/config/PluginsInfoManager.h"

#include <fstream>
#include <stdexcept>

#include "assets/bundles/EncryptDecrypt.h"
#include "platform/assets/BuiltinResources.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/json/Json.h"
#include "plugins/config/AdColonyConfigInfo.h"
#include "plugins/config/AdNetworkConfigInfo.h"
#include "plugins/config/AdmobConfigInfo.h"
#include "plugins/config/AttributionConfigInfo.h"
#include "plugins/config/AudienceConfigInfo.h"
#include "plugins/config/ChartboostConfigInfo.h"
#include "plugins/config/EngineAdsConfigInfo.h"
#include "plugins/config/FacebookConfigInfo.h"
#include "plugins/config/IronSourceConfigInfo.h"
#include "plugins/config/MediationNetworkConfigInfo.h"
#include "plugins/config/OneSignalConfigInfo.h"
#include "plugins/config/ServicesConfigInfo.h"

namespace Mirelkit {

namespace {

using engine::json::Json;

// Pairs a configuration key with the reader for its type, so that the load loop needs no branch
// per service. A new record type takes effect once it has an entry in kRecordTypes.
struct RecordType {
    const char* key;
    std::shared_ptr<PluginsInfoBase> (*read)(const Json& member);
};

template <class T>
std::shared_ptr<PluginsInfoBase> ReadRecord(const Json& member) {
    auto record = std::make_shared<T>();
    // Reads through T's own table into a full T, so the base pointer returned still casts back to
    // T in GetPluginConfig.
    T::Members().Read(member, *record);
    return record;
}

template <class T>
constexpr RecordType Type() {
    return {T::kKey, &ReadRecord<T>};
}

// The known keys, in reading order.
constexpr RecordType kRecordTypes[] = {
    Type<AdmobConfigInfo>(),      Type<AttributionConfigInfo>(),      Type<AdColonyConfigInfo>(),
    Type<AudienceConfigInfo>(),   Type<ServicesConfigInfo>(),         Type<FacebookConfigInfo>(),
    Type<ChartboostConfigInfo>(), Type<IronSourceConfigInfo>(),       Type<EngineAdsConfigInfo>(),
    Type<OneSignalConfigInfo>(),  Type<MediationNetworkConfigInfo>(), Type<AdNetworkConfigInfo>(),
};

std::string Deciphered(const std::string& text) {
    std::optional<std::string> plain = EncryptDecrypt::Decrypt(text);
    // Throwing here, and not returning an empty text, sends the case down the constructor's catch
    // path along with parse failures.
    if (!plain) throw std::runtime_error("the plug-in configuration is empty");
    return *plain;
}

}  // namespace

PluginsInfoManager& PluginsInfoManager::Instance() {
    // Never deleted, so the configuration stays usable while other static objects are destroyed at
    // exit.
    static PluginsInfoManager* const instance = new PluginsInfoManager();
    return *instance;
}

PluginsInfoManager::PluginsInfoManager() {
    try {
        m_ConfigInfo = LoadPluginConfig(true);
    } catch (const std::exception&) {
        // The failure's own text may quote the deciphered configuration: only its kind is logged.
        engine::Log::Error("the PluginConfig.txt file can not be read, no plugin is configured");
        // An empty configuration, not null, marks a text that was found but could not be read.
        // UsePlugin answers false for both.
        m_ConfigInfo = std::make_shared<PluginConfigInfo>();
        return;
    }
    if (!m_ConfigInfo) engine::Log::Warning("Load Plugin Config Failed!!");
}

std::shared_ptr<PluginConfigInfo> PluginsInfoManager::LoadPluginConfig(bool autoDecrypt) {
    const auto resource = engine::BuiltinResources::Load<engine::TextAsset>(kResourceName);
    if (!resource || !resource->Text()) {
        engine::Log::Error("the PluginConfig.txt file is not exist!!");
        return nullptr;
    }
    const std::string text = autoDecrypt ? Deciphered(*resource->Text()) : *resource->Text();
    const Json document = engine::json::Parse(text);
    auto info = std::make_shared<PluginConfigInfo>();
    // The end iterator stands for "no map", so valid JSON of another shape, such as [1,2], gives
    // an empty configuration and does not throw.
    const auto map = document.is_object() ? document.find("m_Map") : document.end();
    if (map == document.end() || !map->is_object()) return info;
    // The table's order decides the order of m_Map, whatever the text's order: FaceBook listed
    // before Admob still loads Admob first. If one record throws, those already read are lost with
    // the local info.
    for (const RecordType& type : kRecordTypes) {
        const auto member = map->find(type.key);
        if (member != map->end()) info->Set(type.key, type.read(*member));
    }
    engine::Log::Info("Load PluginConfig.txt from Resources Complete!");
    return info;
}

bool PluginsInfoManager::UsePlugin(const std::string& key) const {
    // The silent check: unlike Find, it logs nothing for a missing key, so it suits asking whether
    // an optional service is configured.
    return m_ConfigInfo && m_ConfigInfo->Find(key) != nullptr;
}

std::shared_ptr<PluginsInfoBase> PluginsInfoManager::Find(const std::string& key) const {
    std::shared_ptr<PluginsInfoBase> record = m_ConfigInfo ? m_ConfigInfo->Find(key) : nullptr;
    if (!record) engine::Log::Error("Don't contain the plugin config : " + key);
    return record;
}

void PluginsInfoManager::SaveToResourceJson(const PluginConfigInfo& info) {
    Json map = Json::object();
    // Write() is virtual, so each record emits its own type's members; every entry must hold a
    // record, as the pointer is used directly.
    for (const auto& [key, record] : info.m_Map) map[key] = record->Write();
    Json document = Json::object();
    document["m_Map"] = std::move(map);
    const std::optional<std::string> enciphered =
        EncryptDecrypt::Encrypt(engine::json::WriteCompact(document));
    const std::filesystem::path file =
        std::filesystem::path(engine::Application::BuiltinResourcesPath()) / kFileName;
    // Opened only once the text is ready, because trunc empties the old file at once; a throw
    // while writing the JSON or enciphering leaves that file as it was.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << enciphered.value_or("");
    // The explicit flush turns a failed open or write into an exception, which the stream's
    // destructor would not report.
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace Mirelkit
