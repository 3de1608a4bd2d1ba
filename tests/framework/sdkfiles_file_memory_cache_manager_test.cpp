/*
 * Tests an in-memory cache of byte arrays that is bounded by total length and evicts the least
 * recently used entry. The fixture gets the cache from its manager and can fill it to 10 bytes
 * below the bound, so that one small addition forces an eviction. Reading an entry also makes it
 * recent, so the order of lookups in a test decides what is evicted next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/sdkfiles/FileMemoryCacheManager.h"
#include "support/EngineFixture.h"

namespace {

using MirelSDK::SharedBytes;
using MirelSDK::FileMemoryCacheManager;

// The size limit for one entry is exclusive, so the largest accepted length is one byte below it.
constexpr std::int32_t kLargestEntry = FileMemoryCacheManager::maxSingleFileMemoryCacheSize - 1;
// Ten of the largest entries fit within the bound (52428790 of 52428800); an eleventh does not.
constexpr int kLargestEntriesThatFit = 10;

// The content does not matter here; tests look at length and at pointer identity.
SharedBytes BytesOf(std::size_t size) {
    return std::make_shared<const engine::crypto::Bytes>(size, std::uint8_t{7});
}

class FileMemoryCacheTest : public EngineFixture {
protected:
    FileMemoryCacheTest() : cache(MirelSDK::Manager<FileMemoryCacheManager>::Instance()) {}

    // Entries share one array: the cache counts lengths, not distinct memory.
    void FillWithLargest(const std::string& prefix) {
        for (int i = 0; i < kLargestEntriesThatFit; ++i)
            cache->AddDataToMemoryCache(prefix + std::to_string(i), largest);
    }

    // Not a passive check: each successful lookup makes that entry the newest, so calling this
    // changes which entry goes next.
    std::vector<std::string> HeldOf(const std::vector<std::string>& keys) {
        std::vector<std::string> held;
        for (const std::string& key : keys)
            if (cache->GetDataFromMemoryCache(key)) held.push_back(key);
        return held;
    }

    engine::Ref<FileMemoryCacheManager> cache;
    SharedBytes largest = BytesOf(kLargestEntry);
};

TEST_F(FileMemoryCacheTest, RefusesWhatItMustNotHold) {
    struct Case {
        const char* what;
        std::string key;
        SharedBytes data;
        bool stored;
    };
    const Case cases[] = {
        {"5 MiB exactly", "a", BytesOf(FileMemoryCacheManager::maxSingleFileMemoryCacheSize), false},
        {"one byte less", "b", BytesOf(kLargestEntry), true},
        {"empty key", "", BytesOf(3), false},
        {"absent data", "c", nullptr, false},
        {"empty array", "d", BytesOf(0), true},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty cache, so the size checked below belongs to that entry
        // alone.
        cache->ClearMemoryCache();
        cache->AddDataToMemoryCache(c.key, c.data);
        EXPECT_EQ(cache->GetDataFromMemoryCache(c.key) != nullptr, c.stored) << c.what;
        // The length is read only when the entry was stored, which keeps the null case from being
        // dereferenced. An empty array counts as stored and adds 0.
        EXPECT_EQ(cache->CurrentMemoryCacheSize(), c.stored ? static_cast<std::int32_t>(c.data->size()) : 0)
            << c.what;
    }
}

TEST_F(FileMemoryCacheTest, HandsOutTheArrayItHoldsAndReplacesUnderOneKey) {
    SharedBytes first = BytesOf(10);
    cache->AddDataToMemoryCache("k", first);
    EXPECT_EQ(cache->GetDataFromMemoryCache("k"), first) << "the same array, not a copy";

    SharedBytes second = BytesOf(4);
    cache->AddDataToMemoryCache("k", second);
    EXPECT_EQ(cache->GetDataFromMemoryCache("k"), second);
    // 4 and not 14: replacing a key must take the old length off the total.
    EXPECT_EQ(cache->CurrentMemoryCacheSize(), 4);

    cache->ClearMemoryCache();
    EXPECT_EQ(cache->GetDataFromMemoryCache("k"), nullptr);
    EXPECT_EQ(cache->CurrentMemoryCacheSize(), 0);
}

TEST_F(FileMemoryCacheTest, EvictsTheLeastRecentlyUsedFirst) {
    FillWithLargest("e");  // e0 oldest ... e9 newest
    EXPECT_EQ(cache->CurrentMemoryCacheSize(), kLargestEntriesThatFit * kLargestEntry);

    ASSERT_TRUE(cache->GetDataFromMemoryCache("e0"));  // e0 becomes the newest; e1 the oldest
    // Eleven bytes is the smallest addition that overflows: 52428790 + 11 is one above the bound.
    // Evicting e1 alone makes enough room.
    cache->AddDataToMemoryCache("c", BytesOf(11));
    EXPECT_EQ(HeldOf({"e0", "e1", "e2", "c"}), (std::vector<std::string>{"e0", "e2", "c"}));
    EXPECT_EQ(cache->CurrentMemoryCacheSize(), (kLargestEntriesThatFit - 1) * kLargestEntry + 11);

    // The reads above made e3 the oldest: one more large entry evicts it and no more.
    cache->AddDataToMemoryCache("big", largest);
    EXPECT_EQ(HeldOf({"e3", "e4", "big"}), (std::vector<std::string>{"e4", "big"}));
    // Adding a large entry to nine large ones and 11 bytes again passes the bound by one. Dropping
    // e3 takes off as much as "big" adds, so the total is unchanged.
    EXPECT_EQ(cache->CurrentMemoryCacheSize(), (kLargestEntriesThatFit - 1) * kLargestEntry + 11);
}

TEST_F(FileMemoryCacheTest, ReplacingAHeldKeyNeverEvictsForItsOwnOldLength) {
    FillWithLargest("e");
    // If the old e5 were still counted, the total would come to eleven large entries and e0 would
    // be evicted for nothing. The old length has to be taken off before room is made.
    cache->AddDataToMemoryCache("e5", largest);
    EXPECT_EQ(HeldOf({"e0", "e5", "e9"}), (std::vector<std::string>{"e0", "e5", "e9"}));
    EXPECT_EQ(cache->CurrentMemoryCacheSize(), kLargestEntriesThatFit * kLargestEntry);
}

}  // namespace
