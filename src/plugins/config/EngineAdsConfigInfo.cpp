/*
 * Supplies the table that reads and writes this record, placing the two app ids after the plug-in
 * name and shared ad members.
 */
#include "plugins/config/EngineAdsConfigInfo.h"

namespace Mirelkit {

const engine::json::MemberTable<EngineAdsConfigInfo>& EngineAdsConfigInfo::Members() {
    static const engine::json::MemberTable<EngineAdsConfigInfo> table(
        Joined(AdsMembers<EngineAdsConfigInfo>(), {{"iOSAppID", &EngineAdsConfigInfo::iOSAppID},
                                                   {"AndroidAppID", &EngineAdsConfigInfo::AndroidAppID}}));
    return table;
}

}  // namespace Mirelkit
