#pragma once

#include "net/save/StorageMember.h"
#include "platform/json/Codec.h"
#include "platform/json/Json.h"
#include "platform/json/MemberTable.h"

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
// Reading and writing are engine::json::MemberTable's: JSON members apply in their order,
// names the table does not know are ignored, a JSON null leaves the member as it is, lists append and
// maps set or add. A value of the wrong type throws engine::json::JsonError naming the member.
template <class T>
class StorageMemberTable : public engine::json::MemberTable<T, StorageMember<T>> {
public:
    using engine::json::MemberTable<T, StorageMember<T>>::MemberTable;

    void Clear(T& record) const {
        for (const StorageMember<T>& member : this->Entries()) member.Clear(record);
    }
    void Seed(const T& from, T& to) const {
        for (const StorageMember<T>& member : this->Entries()) member.Seed(from, to);
    }
    void Merge(T& from, T& to) const {
        for (const StorageMember<T>& member : this->Entries()) member.Merge(from, to);
    }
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
    static void Append(std::string& out, const R& value, const WriteOptions& options) {
        R::Table().Append(out, value, options);
    }
};

}  // namespace engine::json
