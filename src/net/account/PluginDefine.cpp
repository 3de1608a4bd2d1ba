/*
 * Builds the one-line text of a plug-in's identity from its three strings, unescaped.
 */
#include "net/account/PluginDefine.h"

namespace Mirelkit {

std::string PluginDefine::ToString() const {
    return "[PluginDefine pluginId(" + m_PluginParam + "), pluginType(" + m_PluginName + "), pluginVersion(" +
           m_PluginVersion + "))]";
}

}  // namespace Mirelkit
