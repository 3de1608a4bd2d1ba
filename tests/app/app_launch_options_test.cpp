#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LaunchOptions.h"

namespace {

TEST(LaunchOptionsTest, ReadsFramesAndDataFolder) {
    const LaunchOptions::Result none = LaunchOptions::Parse({});
    EXPECT_TRUE(none.error.empty());
    EXPECT_FALSE(none.options.frames);
    EXPECT_FALSE(none.options.dataFolder);

    const LaunchOptions::Result both = LaunchOptions::Parse({"--data", "/tmp/x", "--frames", "12"});
    ASSERT_TRUE(both.error.empty());
    EXPECT_EQ(both.options.frames, 12);
    EXPECT_EQ(both.options.dataFolder, "/tmp/x");
}

TEST(LaunchOptionsTest, RejectsBadArgumentsWithAReason) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, not ten"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames, not -1"},
        {{"--frames", "5x"}, "--frames needs a whole number of frames, not 5x"},
        {{"--data", ""}, "--data needs a folder"},
        {{"--verbose"}, "unknown argument: --verbose"},
    };
    for (const auto& [arguments, error] : cases) {
        EXPECT_EQ(LaunchOptions::Parse(arguments).error, error);
    }
}

}  // namespace
