#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/save/StorageChange.h"
#include "net/save/StorageWarnings.h"
#include "platform/json/Codec.h"

namespace MirelSDK {

// A list inside a save record: every mutation marks the save changed, and forces a save in the next
// frame when SyncForce is set. Reads never mark. Indexes out of range throw std::out_of_range before
// anything changes or marks. Main thread only.
template <class T>
class StorageList {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    explicit StorageList(bool syncForce = false) : _syncForce(syncForce) {}

    bool SyncForce() const { return _syncForce; }
    void SyncForce(bool value) { _syncForce = value; }

    // Reads.
    std::size_t Count() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }
    const T& operator[](std::size_t index) const { return _items.at(index); }
    const std::vector<T>& Items() const { return _items; }
    bool Contains(const T& item) const {
        return std::find(_items.begin(), _items.end(), item) != _items.end();
    }
    template <class Converter>
    auto ConvertAll(Converter converter) const {
        std::vector<std::invoke_result_t<Converter, const T&>> converted;
        converted.reserve(_items.size());
        for (const T& item : _items) converted.push_back(converter(item));
        return converted;
    }

    // Mutations that change first and mark after.
    void Add(T item) {
        _items.push_back(std::move(item));
        Mark();
    }
    template <class Range>
    void AddRange(const Range& items) {
        _items.insert(_items.end(), std::begin(items), std::end(items));
        Mark();
    }
    void Insert(std::size_t index, T item) {
        CheckInsertIndex(index);
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        Mark();
    }
    template <class Range>
    void InsertRange(std::size_t index, const Range& items) {
        CheckInsertIndex(index);
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), std::begin(items),
                      std::end(items));
        Mark();
    }
    void Clear() {
        StorageWarnings::Deleting();
        _items.clear();
        Mark();
    }
    void RemoveAt(std::size_t index) {
        StorageWarnings::Deleting();
        CheckIndex(index);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        Mark();
    }
    void RemoveRange(std::size_t index, std::size_t count) {
        StorageWarnings::Deleting();
        if (index > _items.size() || count > _items.size() - index)
            throw std::out_of_range("StorageList.RemoveRange: range outside the list");
        const auto first = _items.begin() + static_cast<std::ptrdiff_t>(index);
        _items.erase(first, first + static_cast<std::ptrdiff_t>(count));
        Mark();
    }
    void Reverse() {
        StorageWarnings::Changing();
        std::reverse(_items.begin(), _items.end());
        Mark();
    }
    // `less` orders two elements (a strict weak ordering); equal elements keep their order.
    template <class Less = std::less<T>>
    void Sort(Less less = Less()) {
        StorageWarnings::Changing();
        std::stable_sort(_items.begin(), _items.end(), less);
        Mark();
    }
    // The indexer's set: marks only when the element at `index` differs.
    void Set(std::size_t index, T item) {
        CheckIndex(index);
        if (_items[index] == item) return;
        _items[index] = std::move(item);
        Mark();
    }

    // Mutations that mark first, so they mark even when nothing is removed.
    // Removes the first element equal to `item`; false when there is none.
    bool Remove(const T& item) {
        StorageWarnings::Deleting();
        Mark();
        const auto found = std::find(_items.begin(), _items.end(), item);
        if (found == _items.end()) return false;
        _items.erase(found);
        return true;
    }
    // Removes every element that `match` accepts; the number removed.
    template <class Match>
    std::size_t RemoveAll(Match match) {
        StorageWarnings::Deleting();
        Mark();
        return static_cast<std::size_t>(std::erase_if(_items, match));
    }

    // Loading from a save document: appends without marking.
    void AppendLoaded(std::vector<T> items) {
        _items.insert(_items.end(), std::make_move_iterator(items.begin()),
                      std::make_move_iterator(items.end()));
    }

private:
    void Mark() const { StorageChange::Mark(_syncForce); }
    void CheckIndex(std::size_t index) const {
        if (index >= _items.size()) throw std::out_of_range("StorageList: index outside the list");
    }
    void CheckInsertIndex(std::size_t index) const {
        if (index > _items.size()) throw std::out_of_range("StorageList: index outside the list");
    }

    std::vector<T> _items;
    bool _syncForce;
};

}  // namespace MirelSDK

// A JSON array: written in list order; read by appending every element, or nothing when one fails.
namespace engine::json {

template <class T>
struct Codec<MirelSDK::StorageList<T>> {
    static void Read(const Json& json, MirelSDK::StorageList<T>& value) {
        std::vector<T> elements;
        Codec<std::vector<T>>::Read(json, elements);
        value.AppendLoaded(std::move(elements));
    }
    static Json Write(const MirelSDK::StorageList<T>& value, const WriteOptions& options) {
        return Codec<std::vector<T>>::Write(value.Items(), options);
    }
    static void Append(std::string& out, const MirelSDK::StorageList<T>& value, const WriteOptions& options) {
        AppendValue(out, value.Items(), options);
    }
};

}  // namespace engine::json
