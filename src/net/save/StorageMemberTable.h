#pragma once

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/save/StorageMember.h"
#include "platform/json/Codec.h"
#include "platform/json/Json.h"

namespace MirelSDK {

// The serialised members of save record T, in their written order. One table per record drives Clear,
// writing and reading, so the member order is written once:
//
//     static const StorageMemberTable<StoragePigBank>& Table() {
//         static const StorageMemberTable<StoragePigBank> table{
//             {"activityId", &StoragePigBank::activityId, &StoragePigBank::ActivityId}, ...};
//         return table;
//     }
//
// Reading fills a record in place like engine::json::MemberTable: JSON members apply in their order,
// names the table does not know are ignored, a JSON null leaves the member as it is, lists append and
// maps set or add. A value of the wrong type throws engine::json::JsonError naming the member.
template <class T>
class StorageMemberTable {
public:
    StorageMemberTable(std::initializer_list<StorageMember<T>> members) : _members(members) {
        for (std::size_t i = 0; i < _members.size(); ++i)
            if (!_index.emplace(_members[i].Name(), i).second)
                throw std::invalid_argument("member table names \"" + _members[i].Name() + "\" twice");
    }

    engine::json::Json Write(const T& record, const engine::json::WriteOptions& options) const {
        engine::json::Json object = engine::json::Json::object();
        for (const StorageMember<T>& member : _members) {
            engine::json::Json value = member.Write(record, options);
            if (!(options.skipNulls && value.is_null())) object[member.Name()] = std::move(value);
        }
        return object;
    }

    void Read(const engine::json::Json& json, T& record) const {
        if (!json.is_object()) engine::json::detail::Mismatch("object", json);
        for (const auto& [name, value] : json.items()) {
            const auto found = _index.find(name);
            if (found != _index.end() && !value.is_null()) _members[found->second].Read(value, record);
        }
    }

    void Clear(T& record) const {
        for (const StorageMember<T>& member : _members) member.Clear(record);
    }
    void Seed(const T& from, T& to) const {
        for (const StorageMember<T>& member : _members) member.Seed(from, to);
    }
    void Merge(T& from, T& to) const {
        for (const StorageMember<T>& member : _members) member.Merge(from, to);
    }

    const std::vector<StorageMember<T>>& Entries() const { return _members; }

private:
    std::vector<StorageMember<T>> _members;
    std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace MirelSDK

// A nested save record is a JSON object of its members, filled in place.
namespace engine::json {

template <MirelSDK::StorageRecordType R>
struct Codec<R> {
    static void Read(const Json& json, R& value) { R::Table().Read(json, value); }
    static Json Write(const R& value, const WriteOptions& options) {
        return R::Table().Write(value, options);
    }
};

}  // namespace engine::json
