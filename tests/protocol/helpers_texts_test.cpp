/*
 * Checks that DesignPicturePath returns the small picture's address when one is set and the full
 * picture's address otherwise.
 */
#include <gtest/gtest.h>

#include "home/home_api.pb.h"
#include "protocol/DesignPicturePath.h"

namespace {

TEST(DesignPicturePathTest, SmallPictureFallsBackToFull) {
    RoomDetail design;
    design.set_result_img_url("full.jpg");
    EXPECT_EQ(DesignPicturePath::SmallOrFullAddress(design), "full.jpg");
    design.set_small_result_img_url("small.jpg");
    EXPECT_EQ(DesignPicturePath::SmallOrFullAddress(design), "small.jpg");
}

}  // namespace
