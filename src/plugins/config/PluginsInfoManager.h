#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "plugins/config/PluginConfigInfo.h"

namespace Mirelkit {

// The plug-in configuration, read once from the enciphered built-in text "PluginsConfig": one JSON object
// whose "m_Map" holds a record per configured service under its key. A missing text leaves no
// configuration; one that does not decipher or parse counts as one without records. The deciphered text
// holds keys and tokens and is never logged. Main thread only.
class PluginsInfoManager {
public:
    static constexpr const char* kResourceName = "PluginsConfig";
    static constexpr const char* kFileName = "PluginsConfig.txt";

    // The process's reader, created (and the configuration read) on first request.
    static PluginsInfoManager& Instance();

    // Reads the configuration with LoadPluginConfig(true).
    PluginsInfoManager();

    // Null when the resource does not exist (logged); an empty configuration when "m_Map" is missing or
    // not an object. Throws when the text does not decipher or parse, or a record member has the wrong
    // shape. Keys outside the known twelve are dropped.
    static std::shared_ptr<PluginConfigInfo> LoadPluginConfig(bool autoDecrypt);

    // False without a configuration.
    bool UsePlugin(const std::string& key) const;

    // The record under `key` when it is a T; null when it is another type. A missing key (or no
    // configuration) logs "Don't contain the plugin config : " with the key.
    template <class T>
    std::shared_ptr<T> GetPluginConfig(const std::string& key) const {
        const std::shared_ptr<PluginsInfoBase> record = Find(key);
        return std::dynamic_pointer_cast<T>(record);
    }

    // The authoring writer: the configuration as {"m_Map":{key: record, …}}, enciphered, written to
    // PluginsConfig.txt in the built-in resources folder. The running game never calls it.
    static void SaveToResourceJson(const PluginConfigInfo& info);

    std::shared_ptr<PluginConfigInfo> m_ConfigInfo;

private:
    // The record under `key`, logging a missing key.
    std::shared_ptr<PluginsInfoBase> Find(const std::string& key) const;
};

}  // namespace Mirelkit
