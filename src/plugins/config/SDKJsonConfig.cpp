/*
 * Pairs each JSON name with a pointer to the member it stands for, so one table describes a
 * record's fields. Both tables are static locals, built on the first call and returned by
 * reference to the same object afterwards.
 */
#include "plugins/config/SDKJsonConfig.h"

namespace Mirelkit {

const engine::json::MemberTable<PluginJsonConfig>& PluginJsonConfig::Members() {
    static const engine::json::MemberTable<PluginJsonConfig> table{
        {"id", &PluginJsonConfig::id},
        {"className", &PluginJsonConfig::className},
        {"services", &PluginJsonConfig::services},
        {"appId", &PluginJsonConfig::appId}};
    return table;
}

const engine::json::MemberTable<SDKJsonConfig>& SDKJsonConfig::Members() {
    static const engine::json::MemberTable<SDKJsonConfig> table{{"managed", &SDKJsonConfig::managed},
                                                                {"native", &SDKJsonConfig::native}};
    return table;
}

}  // namespace Mirelkit
