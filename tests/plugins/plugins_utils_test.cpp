/*
 * Tests the small helpers the plug-ins share: number mapping, text clean-up, collection, array and
 * dictionary look-ups, and the object pool. Most of the cases are edges, such as swapped bounds,
 * empty input, a missing key or an index just outside the array, because callers rely on getting a
 * plain default there and not a failure.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "plugins/utils/ArrayExtensions.h"
#include "plugins/utils/CollectionExtensions.h"
#include "plugins/utils/DictionaryExtensions.h"
#include "plugins/utils/ListExtensions.h"
#include "plugins/utils/ObjectPool.h"
#include "plugins/utils/Util.h"

namespace {

using namespace Mirelkit;

TEST(PluginUtilTest, Float01MapToIntegerMapsOntoTheOrderedRange) {
    struct Case {
        float value01;
        int a, b, expected;
    };
    // Bounds may come in either order, so 0.5 over 10 and 0 gives 5. Fractions go up: 0.01 over 0
    // to 10 is 0.1 and gives 1. A value above 1 stops at the upper bound, so 1.5 over 0 to 4 gives
    // 4.
    for (const Case& c : {Case{0.5f, 10, 0, 5}, Case{0.01f, 0, 10, 1}, Case{1.0f, 3, 3, 3},
                          Case{0.0f, 2, 8, 2}, Case{1.5f, 0, 4, 4}}) {
        EXPECT_EQ(Util::Float01MapToInteger(c.value01, c.a, c.b), c.expected)
            << c.value01 << " " << c.a << " " << c.b;
    }
}

TEST(PluginUtilTest, RemoveEmojiDropsCodePointsAboveTheBasicPlane) {
    // Accented and Chinese letters lie within the basic plane and stay. The skin tone sign in the
    // next case is a code point of its own above that plane, so it goes as well.
    EXPECT_EQ(Util::RemoveEmojiFromString("héllo 中文😀"), "héllo 中文");
    EXPECT_EQ(Util::RemoveEmojiFromString("😀👍🏽"), "");
    EXPECT_EQ(Util::RemoveEmojiFromString(""), "");
}

TEST(CollectionExtensionsTest, IndexOfExFindsTheFirstEqualElement) {
    const std::vector<std::string> texts = {"a", "b", "c"};
    EXPECT_EQ(CollectionExtensions::IndexOfEx(texts, std::string("b")), 1);
    EXPECT_EQ(CollectionExtensions::IndexOfEx(texts, std::string("d")), -1);
    EXPECT_EQ(CollectionExtensions::IndexOfEx(std::vector<std::string>{}, std::string("a")), -1);
    EXPECT_TRUE(CollectionExtensions::CheckContains(texts, std::string("c")));
}

TEST(CollectionExtensionsTest, SelectAndToStringExKeepTheOrder) {
    const std::vector<int> numbers = {1, 2, 3, 4};
    // The filter sees the original numbers and the mapping runs afterwards, so 2 and 4 pass and
    // become 4 and 8.
    const auto doubledEven = CollectionExtensions::Select<std::vector<int>, int>(
        numbers, [](const int& n) { return n % 2 == 0; }, [](const int& n) { return n * 2; });
    EXPECT_EQ(doubledEven, (std::vector<int>{4, 8}));
    EXPECT_EQ(CollectionExtensions::Select(numbers, nullptr), numbers);
    // Each element gets a comma, the last one too, and an empty list still has both braces.
    EXPECT_EQ(CollectionExtensions::ToStringEx(std::vector<int>{1, 2}, "n"), "n = {\n\t1,\n\t2,\n}");
    EXPECT_EQ(CollectionExtensions::ToStringEx(std::vector<int>{}, "n"), "n = {\n}");
    EXPECT_EQ(CollectionExtensions::ToHashSet(std::vector<int>{1, 1, 2}).size(), 2u);
}

TEST(ArrayExtensionsTest, GetWithDefaultOutsideTheArrayGivesTheDefault) {
    const std::vector<int> array = {7, 8};
    EXPECT_EQ(ArrayExtensions::GetWithDefault(array, -1, 0), 0);
    // Index 2 is one past the end of a two-element array, the first index for which the default is
    // given.
    EXPECT_EQ(ArrayExtensions::GetWithDefault(array, 2, 0), 0);
    EXPECT_EQ(ArrayExtensions::GetWithDefault(array, 1, 0), 8);
    EXPECT_EQ(ArrayExtensions::AppendEnumerable(ArrayExtensions::Append(array, 9), std::vector<int>{10}),
              (std::vector<int>{7, 8, 9, 10}));
    std::vector<int> list = {1};
    EXPECT_EQ(ListExtensions::Append(list, array), (std::vector<int>{1, 7, 8}));
}

TEST(DictionaryExtensionsTest, MissingKeysGiveTheDefault) {
    const std::map<std::string, int> map = {{"a", 1}};
    EXPECT_EQ(DictionaryExtensions::GetDefault(map, std::string("a"), 5), 1);
    EXPECT_EQ(DictionaryExtensions::GetDefault(map, std::string("b"), 5), 5);
    // Without a default of the caller's the result is the value type's own, 0 for int. The map is
    // const, so a look-up cannot add the missing key.
    EXPECT_EQ(DictionaryExtensions::GetValue(map, std::string("b")), 0);
}

struct Pooled {
    int value = 0;
};

TEST(ObjectPoolTest, AllocGivesTheLastFreedAndShrinkKeepsHalf) {
    ObjectPoolImp<Pooled> pool;
    auto first = pool.AllocTyped();
    auto second = pool.AllocTyped();
    pool.FreeTyped(first);
    pool.FreeTyped(second);
    // The pool works as a stack: second was freed last and comes out first, which leaves first as
    // the only cached object.
    EXPECT_EQ(pool.AllocTyped(), second);

    for (int i = 0; i < 4; ++i) pool.FreeTyped(std::make_shared<Pooled>());
    // One object left over plus the four just freed. Shrink halves and rounds down, so the count
    // goes 5, 2, 1, 0 and repeated calls empty the pool.
    ASSERT_EQ(pool.CachedCount(), 5u);
    pool.Shrink();
    EXPECT_EQ(pool.CachedCount(), 2u);
    pool.Shrink();
    EXPECT_EQ(pool.CachedCount(), 1u);
    pool.Shrink();
    EXPECT_EQ(pool.CachedCount(), 0u);

    // The untyped Free takes the pointer inside a std::any, so a wrong type is found only at run
    // time, by the cast.
    EXPECT_THROW(pool.Free(std::make_shared<int>(1)), std::bad_any_cast);
}

TEST(ObjectPoolTest, TheRegistryKeepsOnePoolPerTypeAndShrinksThemAll) {
    ObjectPoolImp<Pooled>& pool = ObjectPool::Get<Pooled>();
    EXPECT_EQ(&pool, &ObjectPool::Get<Pooled>());
    // The single cached object is gone after one Shrink, as half of 1 rounds down to 0. The
    // registry's pool is shared by the whole program, unlike the local pool in the test above.
    pool.Free(std::any(std::make_shared<Pooled>()));
    ObjectPool::Shrink();
    EXPECT_EQ(pool.CachedCount(), 0u);
}

}  // namespace
