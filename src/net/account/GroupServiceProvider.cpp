/*
 * Keeps the member list that group services share, in the order of adding, and tears it down in
 * reverse.
 */
#include "net/account/GroupServiceProvider.h"

#include <algorithm>

namespace Mirelkit {

void GroupServiceProvider::AddService(const std::shared_ptr<IServiceProvider>& provider) {
    // Identity is the pointer: two separate services with equal defines are both listed.
    if (!provider || std::ranges::find(m_AllService, provider) != m_AllService.end()) return;
    m_AllService.push_back(provider);
}

void GroupServiceProvider::DisposePlugin(const std::string& pluginId) {
    while (!m_AllService.empty()) {
        const std::shared_ptr<IServiceProvider> last = m_AllService.back();
        m_AllService.pop_back();
        // Already off the list here, so a throw cannot leave it to be disposed twice; last keeps
        // it alive during the call.
        last->DisposePlugin(pluginId);
    }
}

std::string GroupServiceProvider::ToString() const {
    std::string text = "{\n";
    for (const auto& member : m_AllService) {
        const PluginDefine& define = member->m_PluginDefine;
        text += "\tpluginId:" + define.m_PluginParam + ", pluginType:" + define.m_PluginName +
                ", version:" + define.m_PluginVersion + "\n";
    }
    return text + "}\n";
}

}  // namespace Mirelkit
