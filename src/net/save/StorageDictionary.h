#pragma once

#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "assets/version/OrderedMap.h"
#include "net/save/StorageChange.h"
#include "net/save/StorageWarnings.h"
#include "platform/json/Codec.h"

namespace MirelSDK {

// A map inside a save record, walked in insertion order: every mutation marks the save changed, and
// forces a save in the next frame when SyncForce is set. Reads never mark. Keys are texts (the JSON
// object's member names). Main thread only.
template <class TKey, class TValue>
requires std::same_as<TKey, std::string>
class StorageDictionary {
public:
    using key_type = TKey;
    using mapped_type = TValue;
    using const_iterator = typename OrderedMap<TValue>::const_iterator;

    explicit StorageDictionary(bool syncForce = false) : _syncForce(syncForce) {}

    bool SyncForce() const { return _syncForce; }
    void SyncForce(bool value) { _syncForce = value; }

    // Reads.
    std::size_t Count() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    bool ContainsKey(const TKey& key) const { return _entries.Contains(key); }
    // The value of `key`, or null when absent.
    const TValue* Find(const TKey& key) const { return _entries.Find(key); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = _entries.Find(key);
        if (found) value = *found;
        return found != nullptr;
    }
    // The indexer's get: throws std::out_of_range for an absent key.
    const TValue& operator[](const TKey& key) const {
        const TValue* found = _entries.Find(key);
        if (!found) throw std::out_of_range("StorageDictionary: the key \"" + key + "\" is not present");
        return *found;
    }
    const OrderedMap<TValue>& Entries() const { return _entries; }

    // Adds the entry and marks; a key that is present is refused (false) and does not mark.
    bool Add(TKey key, TValue value) {
        if (!_entries.TryAdd(std::move(key), std::move(value))) return false;
        Mark();
        return true;
    }
    // The indexer's set: marks unless the key holds this value already.
    void Set(TKey key, TValue value) {
        if (const TValue* present = _entries.Find(key); present && *present == value) return;
        _entries.Set(std::move(key), std::move(value));
        Mark();
    }
    void Clear() {
        StorageWarnings::Deleting();
        _entries.Clear();
        Mark();
    }
    // Marks first, so it marks even when the key is absent; whether a key was removed.
    bool Remove(const TKey& key) {
        StorageWarnings::Deleting();
        Mark();
        if (!_entries.Contains(key)) return false;
        OrderedMap<TValue> kept;
        for (auto& [name, value] : _entries)
            if (name != key) kept.TryAdd(name, std::move(value));
        _entries = std::move(kept);
        return true;
    }

    // Loading from a save document: sets or adds each entry without marking.
    void SetLoaded(OrderedMap<TValue> entries) {
        for (auto& [key, value] : entries) _entries.Set(key, std::move(value));
    }

private:
    void Mark() const { StorageChange::Mark(_syncForce); }

    OrderedMap<TValue> _entries;
    bool _syncForce;
};

}  // namespace MirelSDK

// A JSON object: written in map order; read by setting or adding every member, or nothing when one fails.
namespace engine::json {

template <class TKey, class TValue>
struct Codec<MirelSDK::StorageDictionary<TKey, TValue>> {
    static void Read(const Json& json, MirelSDK::StorageDictionary<TKey, TValue>& value) {
        OrderedMap<TValue> entries;
        Codec<OrderedMap<TValue>>::Read(json, entries);
        value.SetLoaded(std::move(entries));
    }
    static Json Write(const MirelSDK::StorageDictionary<TKey, TValue>& value, const WriteOptions& options) {
        return Codec<OrderedMap<TValue>>::Write(value.Entries(), options);
    }
    static void Append(std::string& out, const MirelSDK::StorageDictionary<TKey, TValue>& value,
                       const WriteOptions& options) {
        AppendValue(out, value.Entries(), options);
    }
};

}  // namespace engine::json
