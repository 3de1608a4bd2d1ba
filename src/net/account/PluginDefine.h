#pragma once

#include <string>
#include <vector>

namespace Mirelkit {

// The identity of a started plug-in. The parameter may be a key or a token: never log a define that
// holds one.
struct PluginDefine {
    PluginDefine() = default;
    PluginDefine(std::string id, std::string type, std::string version)
        : m_PluginParam(std::move(id)), m_PluginName(std::move(type)), m_PluginVersion(std::move(version)) {}
    // The services list is not kept.
    PluginDefine(std::string id, std::string type, std::string version, const std::vector<int>& /*services*/)
        : PluginDefine(std::move(id), std::move(type), std::move(version)) {}

    // "[PluginDefine pluginId(param), pluginType(name), pluginVersion(version))]".
    std::string ToString() const;

    std::string m_PluginParam;
    std::string m_PluginName;  // also the plug-in's configuration key
    std::string m_PluginVersion;
};

}  // namespace Mirelkit
