/*
 * Writes a plain base record, which has pluginName alone; PluginRecord overrides this for the
 * concrete types.
 */
#include "plugins/config/PluginsInfoBase.h"

#include "platform/json/MemberTable.h"

namespace Mirelkit {

engine::json::Json PluginsInfoBase::Write() const {
    static const engine::json::MemberTable<PluginsInfoBase> table(BaseMembers<PluginsInfoBase>());
    return table.Write(*this);
}

}  // namespace Mirelkit
