/*
 * Checks the path filter with a table of accepted and refused paths, then checks that Combine
 * joins an accepted path and returns no value for a refused one.
 */
#include <gtest/gtest.h>

#include "framework/SafePath.h"

TEST(SafePathTest, AcceptsPlainRelativePathsOnly) {
    using namespace std::string_literals;
    // Dots are refused when they form a whole ".." segment, so "..c" passes. The s suffix keeps an
    // embedded NUL; a plain literal would be cut to "a" and wrongly look acceptable.
    const struct {
        std::string path;
        bool safe;
    } cases[] = {
        {"configs.ab", true},
        {"ui/common.ab", true},
        {"room_img/a.b/..c", true},
        {"./x", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"a//b", false},
        {"a/", false},
        {"a\\..\\..\\x", false},
        {"C:\\x", false},
        {"a\\b", false},
        {"a\0/../x"s, false},
        {"a/b\0"s, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SafePath::IsSafeRelativePath(c.path), c.safe) << c.path;
}

TEST(SafePathTest, CombinesOnlySafePaths) {
    EXPECT_EQ(SafePath::Combine("/data/DownLoad/android", "ui/common.ab"),
              "/data/DownLoad/android/ui/common.ab");
    EXPECT_EQ(SafePath::Combine("/data", "../x"), std::nullopt);
}
