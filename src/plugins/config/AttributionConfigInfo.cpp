/*
 * Looks up event and tracker tokens by name through one shared linear search, and ties the app
 * token and both pair lists to their JSON names.
 */
#include "plugins/config/AttributionConfigInfo.h"

#include <algorithm>

namespace Mirelkit {

namespace {

std::string FirstValue(const std::vector<KVPair>& pairs, const std::string& key) {
    // Case-sensitive, in list order: with pairs {a,1} and {a,2} the key a gives 1. A missing key
    // looks the same to the caller as a pair with an empty value.
    const auto found = std::ranges::find(pairs, key, &KVPair::key);
    return found == pairs.end() ? std::string() : found->value;
}

}  // namespace

std::string AttributionConfigInfo::GetValue(const std::string& key) const {
    return FirstValue(events, key);
}

std::string AttributionConfigInfo::GetTrackerToken(const std::string& name) const {
    return FirstValue(trackers, name);
}

const engine::json::MemberTable<AttributionConfigInfo>& AttributionConfigInfo::Members() {
    static const engine::json::MemberTable<AttributionConfigInfo> table(
        Joined(BaseMembers<AttributionConfigInfo>(), {{"appToken", &AttributionConfigInfo::appToken},
                                                      {"events", &AttributionConfigInfo::events},
                                                      {"trackers", &AttributionConfigInfo::trackers}}));
    return table;
}

}  // namespace Mirelkit
