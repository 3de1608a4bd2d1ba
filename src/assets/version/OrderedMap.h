#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/json/Codec.h"

// A map (text keys unless told otherwise) that walks its entries in insertion order, with hashed look-ups.
template <class V, class K = std::string>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    bool Contains(const K& key) const { return _index.contains(key); }

    V* Find(const K& key) {
        const auto found = _index.find(key);
        return found == _index.end() ? nullptr : &_entries[found->second].second;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

    // Adds the entry at the end; false (and nothing changes) when the key is present.
    bool TryAdd(K key, V value) {
        if (Contains(key)) return false;
        _index.emplace(key, _entries.size());
        _entries.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // Replaces the value of a present key in place, or adds the entry at the end.
    void Set(K key, V value) {
        if (V* present = Find(key)) {
            *present = std::move(value);
        } else {
            TryAdd(std::move(key), std::move(value));
        }
    }

    // Removes the entry of `key`, keeping the others in order; false when it is absent.
    bool Remove(const K& key) {
        const auto found = _index.find(key);
        if (found == _index.end()) return false;
        const std::size_t position = found->second;
        _index.erase(found);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
        for (auto& [name, index] : _index) {
            if (index > position) --index;
        }
        return true;
    }

    void Clear() {
        _entries.clear();
        _index.clear();
    }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(_entries.size());
        for (const Entry& entry : _entries) keys.push_back(entry.first);
        return keys;
    }

private:
    std::vector<Entry> _entries;
    std::unordered_map<K, std::size_t> _index;
};

// A JSON object reads into an OrderedMap in member order (a repeated member keeps its first value) and
// writes back in map order.
namespace engine::json {

template <class V>
struct Codec<OrderedMap<V>> {
    static void Read(const Json& json, OrderedMap<V>& value) {
        if (!json.is_object()) detail::Mismatch("object", json);
        OrderedMap<V> entries;
        for (const auto& [key, member] : json.items()) {
            V element{};
            try {
                Codec<V>::Read(member, element);
            } catch (const JsonError& e) {
                throw e.Within(key);
            }
            entries.TryAdd(key, std::move(element));
        }
        value = std::move(entries);
    }
    // The keys are unique already, so members are appended without the object's linear look-up.
    static Json Write(const OrderedMap<V>& value, const WriteOptions& options) {
        Json object = Json::object();
        auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
        members.reserve(value.size());
        for (const auto& [key, element] : value) members.emplace_back(key, Codec<V>::Write(element, options));
        return object;
    }
    static void Append(std::string& out, const OrderedMap<V>& value, const WriteOptions& options) {
        out += '{';
        bool first = true;
        for (const auto& [key, element] : value) {
            if (!first) out += ',';
            first = false;
            AppendString(out, key);
            out += ':';
            AppendValue(out, element, options);
        }
        out += '}';
    }
};

}  // namespace engine::json
