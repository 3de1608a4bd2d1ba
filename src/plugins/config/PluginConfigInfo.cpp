/*
 * Keeps the records in a plain vector searched from the front, so a lookup is linear and insertion
 * order survives.
 */
#include "plugins/config/PluginConfigInfo.h"

#include <algorithm>

namespace Mirelkit {

std::shared_ptr<PluginsInfoBase> PluginConfigInfo::Find(const std::string& key) const {
    const auto found = std::ranges::find(m_Map, key, &Entry::first);
    return found == m_Map.end() ? nullptr : found->second;
}

void PluginConfigInfo::Set(const std::string& key, std::shared_ptr<PluginsInfoBase> record) {
    const auto found = std::ranges::find(m_Map, key, &Entry::first);
    if (found != m_Map.end()) {
        // Assigning in place keeps one entry per key: setting A, B and then A again leaves A
        // first.
        found->second = std::move(record);
    } else {
        m_Map.emplace_back(key, std::move(record));
    }
}

}  // namespace Mirelkit
