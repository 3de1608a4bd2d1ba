#pragma once

#include <string>

#include "platform/json/MemberTable.h"

namespace Mirelkit {

// One key and its value in a configuration record's list.
struct KVPair {
    std::string key;
    std::string value;

    static const engine::json::MemberTable<KVPair>& Members() {
        static const engine::json::MemberTable<KVPair> table{{"key", &KVPair::key},
                                                             {"value", &KVPair::value}};
        return table;
    }

    bool operator==(const KVPair&) const = default;
};

}  // namespace Mirelkit
