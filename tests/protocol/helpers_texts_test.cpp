#include <gtest/gtest.h>

#include "home/home_api.pb.h"
#include "protocol/DesignPicturePath.h"

namespace {

TEST(DesignPicturePathTest, CacheFileNameIsTheLastPart) {
    const struct {
        const char* address;
        const char* name;
    } cases[] = {
        {"https://cdn.example/render/2024/abc_1.jpg", "abc_1.jpg"},
        {"abc.jpg", "abc.jpg"},
        {"https://cdn.example/render/", ""},
        {"https://cdn.example/..", ""},
        {"https://cdn.example/.", ""},
        {"https://cdn.example/a\\..\\b.jpg", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesignPicturePath::CacheFileName(c.address), c.name) << c.address;
    }
}

TEST(DesignPicturePathTest, SmallPictureFallsBackToFull) {
    RoomDetail design;
    design.set_result_img_url("full.jpg");
    EXPECT_EQ(DesignPicturePath::SmallOrFullAddress(design), "full.jpg");
    design.set_small_result_img_url("small.jpg");
    EXPECT_EQ(DesignPicturePath::SmallOrFullAddress(design), "small.jpg");
}

}  // namespace
