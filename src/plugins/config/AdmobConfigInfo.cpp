/*
 * Lists the JSON members of this record once, the inherited ad members ahead of the two
 * per-platform app ids.
 */
#include "plugins/config/AdmobConfigInfo.h"

namespace Mirelkit {

const engine::json::MemberTable<AdmobConfigInfo>& AdmobConfigInfo::Members() {
    static const engine::json::MemberTable<AdmobConfigInfo> table(
        Joined(AdsMembers<AdmobConfigInfo>(),
               {{"iOSAppID", &AdmobConfigInfo::iOSAppID}, {"AndroidAppID", &AdmobConfigInfo::AndroidAppID}}));
    return table;
}

}  // namespace Mirelkit
