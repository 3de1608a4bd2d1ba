/*
 * Pins the error line's text: a fixed prefix, the message, then values joined by commas.
 */
#include <gtest/gtest.h>

#include "framework/utils/GameErrorLog.h"

TEST(GameErrorLogTest, TheLineAppendsEachValueAfterACommaInOrder) {
    EXPECT_EQ(GameErrorLog::Line("评分方案 _voteRoom为空"), "异常：评分方案 _voteRoom为空");
    EXPECT_EQ(GameErrorLog::Line("GetBag fail", {7, "abc", 4294967295u, true}),
              "异常：GetBag fail, 7, abc, 4294967295, True");
}
