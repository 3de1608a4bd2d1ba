#pragma once

#include <cstdint>
#include <list>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "framework/Manager.h"
#include "framework/sdkfiles/SharedBytes.h"

namespace MirelSDK {

// An in-memory cache of byte arrays by key, bounded in total size and per entry, evicting the least
// recently used entries first. Nothing is written to disk. Safe from any thread (the first Instance read
// excepted, see Manager).
class FileMemoryCacheManager : public Manager<FileMemoryCacheManager> {
public:
    struct CacheEntry {
        SharedBytes data;
    };

    // Does nothing for absent data, an empty key, or data of maxSingleFileMemoryCacheSize bytes or more.
    void AddDataToMemoryCache(const std::string& key, SharedBytes data);
    // The entry's data, which becomes the most recently used; null for an empty key or one not held.
    SharedBytes GetDataFromMemoryCache(const std::string& key);
    void ClearMemoryCache();

    std::int32_t CurrentMemoryCacheSize() const;
    void SetCurrentMemoryCacheSize(std::int32_t size);

    static constexpr std::int32_t maxMemoryCacheSize = 52428800;           // bound of the summed lengths
    static constexpr std::int32_t maxSingleFileMemoryCacheSize = 5242880;  // an entry must be shorter

private:
    using UseOrder = std::list<std::pair<std::string, CacheEntry>>;

    static std::int32_t LengthOf(const CacheEntry& entry);
    // Callers hold the exclusive lock.
    void _Remove(UseOrder::iterator entry);
    void _EvictFor(std::int32_t incomingLength);

    std::int32_t _currentMemoryCacheSize = 0;
    // Oldest use first; the index points into it.
    UseOrder dataMemoryCache;
    std::unordered_map<std::string, UseOrder::iterator> _index;
    mutable std::shared_mutex rwLockOfDataMemoryCache;
};
ENGINE_REGISTER_COMPONENT(FileMemoryCacheManager, "MirelSDK.FileMemoryCacheManager")

}  // namespace MirelSDK
