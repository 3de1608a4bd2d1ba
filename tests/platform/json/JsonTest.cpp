/*
 * Checks the JSON wrappers on plain text: member order and compact output, and the errors for text
 * that can't be parsed or written.
 */
#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include "platform/json/JsonError.h"

namespace engine::json {
namespace {

TEST(Json, ObjectsKeepInsertionOrderAndWriteWithoutSpaces) {
    Json object = Json::object();
    object["zeta"] = 1;
    object["alpha"] = Json::array({1, "two", nullptr});
    object["mid"] = {{"b", true}, {"a", 0.5}};
    EXPECT_EQ(WriteCompact(object), R"({"zeta":1,"alpha":[1,"two",null],"mid":{"b":true,"a":0.5}})");
    EXPECT_EQ(WriteCompact(Parse(R"( { "y" : 1 , "x" : [ ] } )")), R"({"y":1,"x":[]})");
}

TEST(Json, BadTextIsAClearError) {
    // Covers empty, cut-off and trailing text, and a byte that UTF-8 doesn't allow. Parse throws
    // where TryParse returns an empty result.
    for (const char* text : {"", "{", "[1,]", "{\"a\":1}x", "\"\xff\""}) {
        EXPECT_THROW(Parse(text), JsonError) << text;
        EXPECT_FALSE(TryParse(text)) << text;
    }
    EXPECT_EQ(TryParse("[1]"), Json::array({1}));
}

TEST(Json, WritingTextThatIsNotUtf8IsAnError) {
    // The byte 0xC3 opens a two-byte UTF-8 sequence whose second byte is missing.
    EXPECT_THROW(WriteCompact(Json(std::string("\xc3"))), JsonError);
}

}  // namespace
}  // namespace engine::json
