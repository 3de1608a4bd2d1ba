/*
 * Checks that hex colour texts parse into channels from 0 to 1, and that a refused text leaves the
 * caller's colour untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ColorUtility.h"

namespace {

TEST(ColorUtilityTest, HtmlHexTextsGiveTheirChannelsAndAnythingElseLeavesTheColour) {
    struct Case {
        std::string text;
        glm::vec4 color;
    };
    const std::vector<Case> parsed{{"#d2a572", {210 / 255.0f, 165 / 255.0f, 114 / 255.0f, 1}},
                                   {"#AC6116", {172 / 255.0f, 97 / 255.0f, 22 / 255.0f, 1}},
                                   {"#00000080", {0, 0, 0, 128 / 255.0f}}};
    for (const Case& c : parsed) {
        // Nine lies outside the channel range, so a channel left unwritten shows up.
        glm::vec4 color{9};
        EXPECT_TRUE(engine::ColorUtility::TryParseHtmlString(c.text, color)) << c.text;
        for (int channel = 0; channel < 4; ++channel) EXPECT_FLOAT_EQ(color[channel], c.color[channel]) << c.text;
    }
    // "#+2a572" and "#0x1234" have six characters after the hash, which a lenient number parser
    // could accept.
    for (const char* text : {"", "d2a572", "#d2a57", "#d2a5721", "#g2a572", "#+2a572", "#0x1234"}) {
        glm::vec4 color{9};
        EXPECT_FALSE(engine::ColorUtility::TryParseHtmlString(text, color)) << text;
        EXPECT_EQ(color, glm::vec4(9)) << text;
    }
}

}  // namespace
