#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugins/config/PluginsInfoBase.h"

namespace Mirelkit {

// The plug-in configuration: the records by configuration key, in the order they were added.
struct PluginConfigInfo {
    using Entry = std::pair<std::string, std::shared_ptr<PluginsInfoBase>>;

    // The record under `key`; null when none.
    std::shared_ptr<PluginsInfoBase> Find(const std::string& key) const;
    // Adds the record, or replaces the one under the same key in its place.
    void Set(const std::string& key, std::shared_ptr<PluginsInfoBase> record);

    std::vector<Entry> m_Map;
};

}  // namespace Mirelkit
