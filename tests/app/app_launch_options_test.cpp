/*
 * Checks how command line arguments become options: the defaults, a value for each option, and the
 * exact message for each bad argument. Parse takes the arguments without the program's name and
 * reports a problem in its error string, where empty means success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LaunchOptions.h"

namespace {

TEST(LaunchOptionsTest, ReadsEveryOption) {
    // The content folder falls back to a default, while frames, data folder and server stay unset,
    // so an option not given can be told from one given.
    const LaunchOptions::Result none = LaunchOptions::Parse({});
    EXPECT_TRUE(none.error.empty());
    EXPECT_FALSE(none.options.frames);
    EXPECT_FALSE(none.options.dataFolder);
    EXPECT_EQ(none.options.contentFolder, "content");
    EXPECT_FALSE(none.options.serverUrl);

    const LaunchOptions::Result all =
        LaunchOptions::Parse({"--data", "/tmp/x", "--frames", "12", "--content", "/srv/content", "--server",
                              "http://127.0.0.1:9000", "--resources", "http://127.0.0.1:9000/roomres/"});
    ASSERT_TRUE(all.error.empty());
    EXPECT_EQ(all.options.frames, 12);
    EXPECT_EQ(all.options.dataFolder, "/tmp/x");
    EXPECT_EQ(all.options.contentFolder, "/srv/content");
    EXPECT_EQ(all.options.serverUrl, "http://127.0.0.1:9000");
    EXPECT_EQ(all.options.resourceUrl, "http://127.0.0.1:9000/roomres/");
}

TEST(LaunchOptionsTest, RejectsBadArgumentsWithAReason) {
    // A missing value and an empty one have different messages. The frame count must be a number
    // to its last character, so 5x is refused like ten, and -1 is refused as negative. The last
    // case also lacks --server, yet its empty address is what gets reported.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, not ten"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames, not -1"},
        {{"--frames", "5x"}, "--frames needs a whole number of frames, not 5x"},
        {{"--data", ""}, "--data needs a folder"},
        {{"--content", ""}, "--content needs a folder"},
        {{"--content"}, "--content needs a value"},
        {{"--server", ""}, "--server needs an address"},
        {{"--verbose"}, "unknown argument: --verbose"},
        {{"--resources", "http://127.0.0.1:1/roomres/"}, "--resources needs --server"},
        {{"--resources", ""}, "--resources needs an address"},
    };
    for (const auto& [arguments, error] : cases) {
        EXPECT_EQ(LaunchOptions::Parse(arguments).error, error);
    }
}

}  // namespace
