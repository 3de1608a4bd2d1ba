#pragma once

#include <string>
#include <unordered_map>

#include "net/api/APIEntry.h"

namespace MirelSDK {

// The endpoint table, keyed by request type name (exact, case-sensitive). Built once, on first read:
// the SDK rows, then the rows of every extension table; fixed afterwards.
class APIConfig {
public:
    using EntryMap = std::unordered_map<std::string, APIEntry>;

    virtual ~APIConfig() = default;

    static const EntryMap& APIEntries();
    // The entry of a request type; nullptr when the table has none.
    static const APIEntry* Find(const std::string& requestType);

    // Adds this table's rows to `entries`; a name already present throws std::logic_error.
    virtual void Load(EntryMap& entries) const;

protected:
    static void Add(EntryMap& entries, const std::string& requestType, APIEntry entry);
};

}  // namespace MirelSDK
