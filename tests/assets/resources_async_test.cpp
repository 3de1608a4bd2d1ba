/*
 * Checks asynchronous loads: when the bundle must be opened the answer arrives in a later frame,
 * when the asset is cached it arrives within the call, and a failure answers with null. LoadAsync
 * gathers the answers in a list and RunUntilAnswered runs the engine until the first one is in.
 * The tests then run a few more frames before counting, so a second answer would be noticed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/TextAsset.h"
#include "resources_fixture.h"

using engine::TextAsset;
using Strings = std::vector<std::string>;

namespace {

class ResourcesAsyncTest : public ResourcesFixture {
protected:
    // Starts an asynchronous load whose answers are collected in the returned list.
    std::shared_ptr<std::vector<std::shared_ptr<TextAsset>>> LoadAsync(const std::string& path) {
        // The callback holds its own share of the list, so it has somewhere to write even after
        // the caller has let go.
        auto answers = std::make_shared<std::vector<std::shared_ptr<TextAsset>>>();
        Resources().LoadResourceAsync<TextAsset>(
            path, [answers](std::shared_ptr<TextAsset> asset) { answers->push_back(std::move(asset)); });
        return answers;
    }
    bool RunUntilAnswered(const std::shared_ptr<std::vector<std::shared_ptr<TextAsset>>>& answers) {
        return TheEngine().RunUntil([&] { return !answers->empty(); }, 30);
    }
};

}  // namespace

TEST_F(ResourcesAsyncTest, LoadsTheBundleWithItsDependenciesAndCachesTheAsset) {
    Write("UI/UIGameLoad.txt", "loading");
    DependsOn("UI", {"common.ab"});
    Write("Common/Shared.txt", "shared");
    Pack();

    const auto answers = LoadAsync("UI/UIGameLoad");
    // No frame has run yet, so a load that has to open its bundle must not have answered.
    EXPECT_TRUE(answers->empty());
    ASSERT_TRUE(RunUntilAnswered(answers));
    Frames(3);
    ASSERT_EQ(answers->size(), 1u);
    ASSERT_TRUE(answers->front());
    EXPECT_EQ(answers->front()->Text(), "loading");
    EXPECT_EQ(OpenBundles(), (Strings{"common.ab", "ui.ab"}));

    // The other spelling reaches the same entry, because the cache key ignores case.
    const auto cached = LoadAsync("ui/uigameload");  // answered at once from the cache
    ASSERT_EQ(cached->size(), 1u);
    EXPECT_EQ(cached->front(), answers->front());
    // The bundle opened as a dependency also serves direct, synchronous loads.
    EXPECT_EQ(Resources().LoadResource<TextAsset>("Common/Shared")->Text(), "shared");
}

TEST_F(ResourcesAsyncTest, AnswersOnceWithNullWhenTheBundleCannotLoad) {
    Write("A/x.txt", "a");
    DependsOn("A", {"b.ab"});
    Write("B/x.txt", "b");
    DependsOn("B", {"a.ab"});
    Pack();
    // Written after packing, so it is present in the load folder but not listed in the version
    // file.
    engine::FileBytes::Write(FilePathTools::GetBundleLoadPath("bad.ab"),
                             engine::crypto::AsBytes("not a bundle"));

    const auto missing = LoadAsync("Missing/x");
    const auto bad = LoadAsync("Bad/x");
    const auto cyclic = LoadAsync("A/x");  // bundles that depend on each other still load
    // All three run together, so neither failure may hold up the load that works.
    ASSERT_TRUE(
        TheEngine().RunUntil([&] { return !missing->empty() && !bad->empty() && !cyclic->empty(); }, 30));
    Frames(5);
    ASSERT_EQ(missing->size(), 1u);
    EXPECT_FALSE(missing->front());
    ASSERT_EQ(bad->size(), 1u);
    EXPECT_FALSE(bad->front());
    EXPECT_TRUE(CapturedLog().Contains("### Cant load AB : bad.ab ###"));
    ASSERT_EQ(cyclic->size(), 1u);
    ASSERT_TRUE(cyclic->front());
    EXPECT_EQ(cyclic->front()->Text(), "a");

    // Once the file is there, a new request loads it.
    Write("Missing/x.txt", "found");
    Pack();
    // The same path that failed before: the null must not have been cached as its answer.
    const auto found = LoadAsync("Missing/x");
    ASSERT_TRUE(RunUntilAnswered(found));
    ASSERT_TRUE(found->front());
    EXPECT_EQ(found->front()->Text(), "found");
}
