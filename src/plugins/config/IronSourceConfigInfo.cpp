/*
 * Describes the record's JSON form in a table made once, with the two per-platform app keys
 * following the shared ad members.
 */
#include "plugins/config/IronSourceConfigInfo.h"

namespace Mirelkit {

const engine::json::MemberTable<IronSourceConfigInfo>& IronSourceConfigInfo::Members() {
    static const engine::json::MemberTable<IronSourceConfigInfo> table(Joined(
        AdsMembers<IronSourceConfigInfo>(), {{"iOSAppKey", &IronSourceConfigInfo::iOSAppKey},
                                             {"AndroidAppKey", &IronSourceConfigInfo::AndroidAppKey}}));
    return table;
}

}  // namespace Mirelkit
