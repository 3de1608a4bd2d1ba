#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "net/save/StorageBase.h"
#include "net/save/StorageDictionary.h"
#include "net/save/StorageList.h"
#include "platform/json/Member.h"

namespace MirelSDK {

template <class T>
class StorageMemberTable;

// A nested save record: a StorageBase with its own member table.
template <class R>
concept StorageRecordType = std::derived_from<R, StorageBase> && requires {
    { R::Table() } -> std::same_as<const StorageMemberTable<R>&>;
};

// One serialised member of save record T: its JSON name bound to a field, with what Clear, the document
// writer and the document reader do with it.
template <class T>
class StorageMember {
public:
    // A scalar (number, bool, text) with its setter: {"playerId", &T::playerId, &T::PlayerId}. Reading
    // sets the field directly; Clear goes through the setter, which marks when the value changes.
    template <class V>
    StorageMember(std::string name, V T::*field, std::type_identity_t<void (T::*)(V)> setter)
        : _json(std::move(name), field),
          _clear([setter](T& record) { (record.*setter)(ClearedValue<V>()); }),
          _seed([field](const T& from, T& to) { to.*field = from.*field; }),
          _merge([field](T& from, T& to) { to.*field = std::move(from.*field); }) {}

    // A list, a map or a nested record, created with the record and never replaced: {"guide", &T::guide}.
    template <class V>
    StorageMember(std::string name, V T::*field)
        : _json(std::move(name), field),
          _clear([field](T& record) { (record.*field).Clear(); }),
          _seed([field](const T& from, T& to) {
              if constexpr (StorageRecordType<V>) V::Table().Seed(from.*field, to.*field);
          }),
          _merge([field](T& from, T& to) { MergeLoaded(from.*field, to.*field); }) {}

    const std::string& Name() const { return _json.Name(); }
    engine::json::Json Write(const T& record, const engine::json::WriteOptions& options) const {
        return _json.Write(record, options);
    }
    void Append(std::string& out, const T& record, const engine::json::WriteOptions& options) const {
        _json.Append(out, record, options);
    }
    // Throws engine::json::JsonError naming the member.
    void Read(const engine::json::Json& json, T& record) const { _json.Read(json, record); }
    void Clear(T& record) const { _clear(record); }
    // Copies the scalars of `from` into the new record `to` (nested records included).
    void Seed(const T& from, T& to) const { _seed(from, to); }
    // Moves what `from` holds into `to` without marking: scalars set, lists appended, maps set or added.
    void Merge(T& from, T& to) const { _merge(from, to); }

private:
    template <class V>
    static V ClearedValue() {
        if constexpr (std::same_as<V, StorageText>) {
            return std::string();
        } else {
            return V{};
        }
    }

    template <class V>
    static void MergeLoaded(StorageList<V>& from, StorageList<V>& to) {
        to.AppendLoaded(from.Items());
    }
    template <class K, class V>
    static void MergeLoaded(StorageDictionary<K, V>& from, StorageDictionary<K, V>& to) {
        to.SetLoaded(from.Entries());
    }
    template <StorageRecordType R>
    static void MergeLoaded(R& from, R& to) {
        R::Table().Merge(from, to);
    }

    engine::json::Member<T> _json;
    std::function<void(T&)> _clear;
    std::function<void(const T&, T&)> _seed;
    std::function<void(T&, T&)> _merge;
};

}  // namespace MirelSDK
