/*
 * Keeps byte arrays in memory under string keys and drops the least recently used ones when the
 * total would pass the limit. A list holds the entries in order of use, an index finds them by
 * key, and a counter tracks the summed lengths; adding, evicting and clearing update all three
 * under the exclusive lock.
 */
#include "framework/sdkfiles/FileMemoryCacheManager.h"

#include <mutex>

#include "framework/DebugUtil.h"

namespace MirelSDK {

std::int32_t FileMemoryCacheManager::LengthOf(const CacheEntry& entry) {
    return static_cast<std::int32_t>(entry.data->size());
}

void FileMemoryCacheManager::AddDataToMemoryCache(const std::string& key, SharedBytes data) {
    if (!data || key.empty() || data->size() >= static_cast<std::size_t>(maxSingleFileMemoryCacheSize))
        return;
    std::int32_t newSize = 0;
    {
        std::unique_lock lock(rwLockOfDataMemoryCache);
        // An entry under the same key goes first, so its length is not counted during eviction.
        if (const auto held = _index.find(key); held != _index.end()) _Remove(held->second);
        CacheEntry entry{std::move(data)};
        const std::int32_t length = LengthOf(entry);
        _EvictFor(length);
        dataMemoryCache.emplace_back(key, std::move(entry));
        _index[key] = std::prev(dataMemoryCache.end());
        _currentMemoryCacheSize += length;
        newSize = _currentMemoryCacheSize;
    }
    DebugUtil::Log("File data memory cache size : {0}", newSize);
}

void FileMemoryCacheManager::_Remove(UseOrder::iterator entry) {
    _currentMemoryCacheSize -= LengthOf(entry->second);
    // The index goes first, because the key passed here lives in the list node erased next.
    _index.erase(entry->first);
    dataMemoryCache.erase(entry);
}

void FileMemoryCacheManager::_EvictFor(std::int32_t incomingLength) {
    // 64-bit: the size may have been set from outside to anything.
    const std::int64_t needed = std::int64_t{_currentMemoryCacheSize} + incomingLength;
    std::int64_t collected = 0;
    auto oldest = dataMemoryCache.begin();
    // needed is fixed before the loop, so removed lengths are counted through collected. With
    // 50,000,000 bytes held and 5,000,000 coming, at least 2,571,200 must go.
    while (needed - collected > maxMemoryCacheSize && oldest != dataMemoryCache.end()) {
        collected += LengthOf(oldest->second);
        _Remove(oldest++);
    }
}

SharedBytes FileMemoryCacheManager::GetDataFromMemoryCache(const std::string& key) {
    if (key.empty()) return nullptr;
    // Exclusive: the read moves the entry to the newest end.
    std::unique_lock lock(rwLockOfDataMemoryCache);
    const auto held = _index.find(key);
    if (held == _index.end()) return nullptr;
    // splice moves the node without invalidating iterators, so the index needs no update.
    dataMemoryCache.splice(dataMemoryCache.end(), dataMemoryCache, held->second);
    return held->second->second.data;
}

void FileMemoryCacheManager::ClearMemoryCache() {
    std::unique_lock lock(rwLockOfDataMemoryCache);
    dataMemoryCache.clear();
    _index.clear();
    _currentMemoryCacheSize = 0;
}

std::int32_t FileMemoryCacheManager::CurrentMemoryCacheSize() const {
    std::shared_lock lock(rwLockOfDataMemoryCache);
    return _currentMemoryCacheSize;
}

void FileMemoryCacheManager::SetCurrentMemoryCacheSize(std::int32_t size) {
    std::unique_lock lock(rwLockOfDataMemoryCache);
    // Changes only the counter; the entries stay, but later evictions reckon with the new value.
    _currentMemoryCacheSize = size;
}

}  // namespace MirelSDK
