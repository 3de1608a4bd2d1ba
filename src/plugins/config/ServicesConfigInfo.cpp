/*
 * Builds the record's table from BaseMembers alone, on the first call, adding no further names.
 */
#include "plugins/config/ServicesConfigInfo.h"

namespace Mirelkit {

const engine::json::MemberTable<ServicesConfigInfo>& ServicesConfigInfo::Members() {
    static const engine::json::MemberTable<ServicesConfigInfo> table(BaseMembers<ServicesConfigInfo>());
    return table;
}

}  // namespace Mirelkit
